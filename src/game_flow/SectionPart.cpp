/*
 * Measures a level part, places it by the centre of its box, themes its pieces and spawns pickups
 * on it. Awake fills in a missing box or missing theme lists, and placing and theming then work
 * from those results. A boundMesh takes precedence over the box built from child renderers and is
 * read again at each placement.
 */
#include "game_flow/SectionPart.h"

#include "economy/InGameItemsManager.h"
#include "engine/core/Reflect.h"
#include "engine/core/Template.h"
#include "engine/render/MeshRenderer.h"
#include "game_flow/EnvironmentThemes.h"
#include "game_flow/ObjectTheme.h"

namespace burrow {

void SectionPart::Awake() {
    // Extents of exactly zero stand for "not baked yet".
    if (SectionBounds.extents == Vector3(0.0f) && !boundMesh) GenerateBound();
    if (objectThemes.empty() && environmentThemes.empty()) ReInstantiate();
}

void SectionPart::GenerateBound() {
    if (boundMesh) {
        SectionBounds = boundMesh->bounds();
        centerTransform = boundMesh->transform;
        return;
    }
    Transform* root = targetBounds ? targetBounds : transform;
    // The box starts as a point at the root, so the root's position is inside it even when the
    // meshes lie elsewhere, and with no enabled renderer it stays a point.
    Bounds b{root->position(), Vector3(0.0f)};
    std::vector<MeshRenderer*> renderers = root->gameObject()->GetComponentsInChildren<MeshRenderer>(false);
    for (MeshRenderer* mr : renderers)
        if (mr->enabled()) b.Encapsulate(mr->bounds());
    SectionBounds = b;
    centerTransform = root;
    offset = b.center - root->position();
}

void SectionPart::ReInstantiate() {
    objectThemes = gameObject->GetComponentsInChildren<ObjectTheme>(true);
    environmentThemes = gameObject->GetComponentsInChildren<EnvironmentThemes>(true);
}

void SectionPart::setPosition(Vector3 newPosition) {
    if (boundMesh) {
        SectionBounds = boundMesh->bounds();
        centerTransform = boundMesh->transform;
    } else if (!centerTransform) {
        centerTransform = transform;
    }
    Vector3 p = transform->position();
    Vector3 c = centerTransform->position();
    // Moves the part so that the box centre, not its pivot, lands on newPosition in y. With p.y
    // 10, c.y 12, offset.y 3 and a wanted y of 100, the part goes to 95, its centre transform to
    // 97 and the box centre to 100. This holds while centerTransform moves with the part; z is
    // taken as given.
    transform->SetPosition(Vector3(newPosition.x + p.x - c.x, newPosition.y + p.y - c.y - offset.y, newPosition.z));
}

void SectionPart::DoPreInstantiate() {
    for (ObjectTheme* t : objectThemes)
        if (t) t->DoInstantiate();
    for (EnvironmentThemes* t : environmentThemes)
        if (t) t->DoInstantiate();
}

void SectionPart::SpawnItem(int index) {
    if (!InGameItemsManager::Instance) return;
    const Template* item = InGameItemsManager::Instance->getItemPrefabIndex(index);
    if (!item) return;
    // An index with no spot spawns nothing, so a part may have fewer spots than there are pickups.
    if (index < 0 || index >= static_cast<int>(itemsPositions.size())) return;
    Transform* spot = itemsPositions[static_cast<size_t>(index)];
    if (!spot) return;
    Instantiate(item, spot->position(), Quaternion(1, 0, 0, 0), transform);
}

void SectionPart::Reflect(Reflector& r) {
    Component::Reflect(r);
    r("boundMesh", boundMesh);
    r("SectionBounds", SectionBounds);
    r("targetBounds", targetBounds);
    r("centerTransform", centerTransform);
    r("itemsPositions", itemsPositions);
    r("objectThemes", objectThemes);
    r("environmentThemes", environmentThemes);
    r("offset", offset);
}

}  // namespace burrow
