/*
 * Holds a renderer's materials and caches the mesh it draws. The mesh comes from the MeshFilter on
 * the same object, found on first need, and the filter updates or clears that cache itself.
 * Enabling and disabling add and remove the renderer in a shared component list.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/core/GameObject.h"
#include "engine/render/MeshFilter.h"

namespace burrow {

const std::shared_ptr<Material>& MeshRenderer::sharedMaterialPtr() const {
    // Gives the returned reference something lasting to point at when there are no materials.
    static const std::shared_ptr<Material> none;
    return materials_.empty() ? none : materials_[0];
}

void MeshRenderer::SetSharedMaterial(std::shared_ptr<Material> m) {
    if (materials_.empty())
        materials_.push_back(std::move(m));
    else
        materials_[0] = std::move(m);
    ownsCopy_ = false;
    KeepFirst();
}

void MeshRenderer::SetSharedMaterials(std::vector<std::shared_ptr<Material>> list) {
    materials_ = std::move(list);
    KeepFirst();
}

Material* MeshRenderer::material() {
    // Repeated calls return the same copy, so edits accumulate on it.
    if (ownsCopy_ && !materials_.empty() && materials_[0]) return materials_[0].get();
    std::shared_ptr<Material> source =
        sharedMaterialPtr() ? sharedMaterialPtr() : Material::Default(ShaderKind::Lit);
    std::shared_ptr<Material> copy = Material::CopyOf(source);
    SetSharedMaterial(copy);
    // Set after SetSharedMaterial, which clears the flag.
    ownsCopy_ = true;
    return copy.get();
}

MeshFilter* MeshRenderer::filter() const {
    // Only a found filter is cached; without one, each call searches again.
    if (!filter_ && gameObject) {
        filter_ = gameObject->GetComponent<MeshFilter>();
        mesh_ = filter_ ? filter_->mesh() : nullptr;
    }
    return filter_;
}

Mesh* MeshRenderer::mesh() const {
    // Visiting the filter for its mesh was a cache miss per renderer per frame.
    return filter() ? mesh_ : nullptr;
}

Bounds MeshRenderer::bounds() const {
    Mesh* m = mesh();
    if (!m) return Bounds{transform->position(), Vector3(0)};
    return m->bounds().Transformed(transform->localToWorldMatrix());
}

void MeshRenderer::Awake() { filter(); }
void MeshRenderer::OnEnable() {
    world_ = gameObject->world();
    ComponentList<MeshRenderer>::Add(this);
}
void MeshRenderer::OnDisable() { ComponentList<MeshRenderer>::Remove(this); }
// Repeated here so the list keeps no dangling pointer if OnDisable did not run.
MeshRenderer::~MeshRenderer() { ComponentList<MeshRenderer>::Remove(this); }

void MeshRenderer::Reflect(Reflector& r) {
    Component::Reflect(r);
    // "material" is a read-only shorthand for the first slot; writing emits just "materials".
    if (r.mode == Reflector::Mode::Read) {
        std::shared_ptr<Material> single = sharedMaterialPtr();
        r("material", single);
        if (single != sharedMaterialPtr()) SetSharedMaterial(single);
    }
    r("materials", materials_);
    KeepFirst();
    r("castShadows", castShadows);
    r("receiveShadows", receiveShadows);
    r("sortingOrder", sortingOrder);
}

}  // namespace burrow
