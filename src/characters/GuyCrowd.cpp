#include "characters/GuyCrowd.h"

#include <algorithm>

#include "characters/AddedGuy.h"
#include "characters/BloodSplate.h"
#include "characters/CharacterPools.h"
#include "characters/EntitieComparable.h"
#include "characters/GuyController.h"
#include "engine/core/Log.h"
#include "engine/core/Pool.h"
#include "engine/core/Reflect.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "engine/input/Touch.h"
#include "engine/core/Trace.h"
#include "engine/render/Camera.h"
#include "engine/render/Plane.h"
#include "engine/tween/TweenAnimation.h"
#include "game_flow/CameraManagement.h"
#include "game_flow/GameManager.h"
#include "level_elements/Multiplicator.h"

namespace burrow {

// [SECTION] lifecycle

GuyCrowd::GuyCrowd() {
    // A gate batch may take the crowd a little past the cap.
    guys.reserve(MaxGuys + 16);
    GuysSortList.reserve(MaxGuys + 16);
}

void GuyCrowd::Start() {
    ReinstatiteComponents();
    Vector3 rig = CameraManagement::Instance ? CameraManagement::Instance->transform->position() : transform->position();
    StartCrowdPosition = Vector3(rig.x, rig.y, transform->position().z);
    crowdPosition = StartCrowdPosition;
}

void GuyCrowd::Update() {
    if (isDirty) {
        isDirty = false;
        ReinstatiteComponents();
    }
    StallUpdate(Time::deltaTime);
}

void GuyCrowd::StallUpdate(float dt) {
    GameManager* gm = GameManager::Instance;
    if (!gm || !gm->onGame || StallSeconds <= 0.0f) {
        stallTime = 0.0f;
        return;
    }
    bool busy = !Touch::activeFingers().empty();
    for (size_t i = 0; i < guys.size() && !busy; ++i) {
        const GuyController* g = guys[i];
        busy = g->isMoving || g->isFighting || g->isPushing || g->isInHole;
    }
    stallTime = busy ? 0.0f : stallTime + dt;
    if (stallTime < StallSeconds) return;
    stallTime = 0.0f;
    Debug::Log("the crowd has stalled");
    gm->GameOver();
}

// [SECTION] membership

void GuyCrowd::ReinstatiteComponents() {
    guys.clear();
    gameObject->GetComponentsInChildren<GuyController>(guys, false);
    // Guys parked in the pool are inactive and already left out; a disabled component is a guy
    // on its way out.
    std::erase_if(guys, [](GuyController* g) { return !g->enabled() || g->IsDestroyed(); });
    if (Trace::enabled()) Trace::Emit("guys", TraceFields{{"count", guysCount()}});
    onGuysArrayChanged.Invoke(guysCount());
    if (GameManager::Instance && guys.empty()) GameManager::Instance->GameOver();
}

ObjectPool* GuyCrowd::GuyPool() {
    Pools* pools = Pools::Instance();
    if (!pools || !PrefabGuyCrowd) {
        Debug::LogError("GuyCrowd \"" + gameObject->name + "\": no guy template (PrefabGuyCrowd) or no object pools");
        return nullptr;
    }
    if (ObjectPool* p = pools->Find(PrefabGuyCrowd)) return p;
    return pools->Get(PrefabGuyCrowd, transform, std::max(0, PoolPreload));
}

void GuyCrowd::ReCreate(int count, bool InGame) {
    ReinstatiteComponents();
    ObjectPool* pool = GuyPool();
    if (!pool) return;
    if (!InGame) {
        // A new start crowd: survivors of the last level would bring their speed, pose and
        // contacts along, so every guy goes back and the crowd is taken fresh.
        for (GuyController* g : guys) pool->Return(g->gameObject);
        guys.clear();
    }
    int d = count - guysCount();
    if (d > 0) {
        // In game the guys already there keep their places; the new ones take the next slots.
        const int firstSlot = guysCount();
        for (int i = 0; i < d; ++i) {
            GameObject* go = pool->Take(transform);
            if (InGame) {
                Transform* t = go->transform();
                t->SetLocalPosition(SlotPosition(firstSlot + i, t->localPosition().z));
            }
            if (GuyController* g = go->GetComponent<GuyController>()) g->doReset(InGame);
        }
    } else {
        GuysSortList = guys;
        for (int i = 0; i < -d && !GuysSortList.empty(); ++i) {
            pool->Return(GuysSortList.back()->gameObject);
            GuysSortList.pop_back();
        }
    }
    // The counters and the live list follow at once, not at the next change of membership.
    if (InGame)
        ReinstatiteComponents();
    else
        ReRange();
}

void GuyCrowd::InstantiateGuy(int count, Vector3 pos, Quaternion rot, Multiplicator* multiplicator) {
    ObjectPool* pool = GuyPool();
    if (pool) {
        for (int i = 0; i < count; ++i) {
            GameObject* go = pool->Take(transform, pos, rot);
            GuyController* g = go->GetComponent<GuyController>();
            if (g) {
                g->doReset(false);
                if (multiplicator &&
                    std::find(g->dublicatorsIds.begin(), g->dublicatorsIds.end(), multiplicator->id) == g->dublicatorsIds.end())
                    g->dublicatorsIds.push_back(multiplicator->id);
            }

        }
    }
    isDirty = true;
}

void GuyCrowd::DoDublicateGuy(AddedGuy* addedGuy) {
    if (guysCount() >= MaxGuys || !addedGuy) return;
    ObjectPool* pool = GuyPool();
    if (!pool) return;
    GameObject* go = pool->Take(transform, addedGuy->transform->position(), Quaternion(1.0f, 0.0f, 0.0f, 0.0f));
    GameManager::VIB_Rigid_Instance();
    if (GuyController* g = go->GetComponent<GuyController>()) {
        g->doReset(false);
        if (g->tweenAnimation) g->tweenAnimation->DORestart();
    }
    isDirty = true;
}

void GuyCrowd::OnGuyDestroyed(GuyController* guyController) {
    isDirty = true;
    if (!guyController) return;
    if (Pools* pools = Pools::Instance())
        if (ObjectPool* pool = PrefabGuyCrowd ? pools->Find(PrefabGuyCrowd) : nullptr) pool->Return(guyController->gameObject);
}

void GuyCrowd::reset() {
    crowdPosition = StartCrowdPosition;
    stallTime = 0.0f;
    for (GuyController* g : guys)
        if (g && !g->IsDestroyed()) g->doReset(false);
    // Between levels, not in play: fill the pool the level's deaths will draw their splats from.
    const Template* splat = nullptr;
    for (GuyController* g : guys)
        if (g && g->bloodSplate) splat = g->bloodSplate;
    BloodSplate::WarmPool(GuyController::BloodSplatePoolId, splat);
}

// [SECTION] layout

Vector3 GuyCrowd::SlotPosition(int i, float z) const {
    float S = Space;
    int R = std::max(1, RowCount);
    int C = std::max(1, CollumeCount);
    float x = S * C * static_cast<float>(i % C) - 0.5f * S * static_cast<float>(C * C);
    float y = -S * R * static_cast<float>(i / R);
    return Vector3(x, y, z);
}

void GuyCrowd::ReRange() {
    ReinstatiteComponents();
    for (size_t i = 0; i < guys.size(); ++i) {
        Transform* t = guys[i]->transform;
        t->SetLocalPosition(SlotPosition(static_cast<int>(i), t->localPosition().z));
    }
}

// [SECTION] progress and queries

void GuyCrowd::doCharacterPosition(Vector3 pos) {
    doCrowdPosition(pos);
    if (CameraManagement::Instance) CameraManagement::Instance->doCharacterPosition(pos, false);
}

void GuyCrowd::doCrowdPosition(Vector3 c_Position) {
    if (GameManager::Instance && GameManager::Instance->IsFinished) return;
    if (c_Position.y - StartCrowdPosition.y > crowdPosition.y - StartCrowdPosition.y) crowdPosition.y = c_Position.y;
}

void GuyCrowd::RefreashCrowd() {
    GuysSortList = guys;
    size_t before = GuysSortList.size();
    std::erase_if(GuysSortList, [](const GuyController* g) { return !g || g->IsDestroyed(); });
    if (GuysSortList.size() != before) isDirty = true;
}

GuyController* GuyCrowd::GetCloserEnemey(const Transform* from) {
    RefreashCrowd();
    if (GuysSortList.empty() || !from) return GuysSortList.empty() ? nullptr : GuysSortList.front();
    // Only the first entry of the sorted list is ever used: finding the least is enough.
    EntitieComparable cmp(from->position());
    return EntitieComparable::Nearest(GuysSortList, cmp);
}

Bounds GuyCrowd::GetBounds() const {
    if (guys.empty() || !guys.front() || guys.front()->IsDestroyed()) return Bounds{};
    Bounds b = Bounds::FromCenterSize(guys.front()->transform->position(), Vector3(1.0f));
    for (size_t i = 1; i < guys.size(); ++i)
        if (guys[i] && !guys[i]->IsDestroyed()) b.Encapsulate(guys[i]->transform->position());
    return b;
}

bool GuyCrowd::IsVisibleFrom(const Bounds& bounds, const Camera* camera) {
    if (!camera) return false;
    Plane planes[6];
    camera->CalculateFrustumPlanes(planes);
    return Camera::TestPlanesAABB(planes, bounds);
}

// [SECTION] editor tools

void GuyCrowd::ReCreateEditor() {
    ReinstatiteComponents();
    while (static_cast<int>(guys.size()) > std::max(0, Count)) {
        GameObject* go = guys.back()->gameObject;
        guys.pop_back();
        DestroyImmediate(go);
    }
    ReRange();
}

void GuyCrowd::ClearAll() {
    ReinstatiteComponents();
    for (size_t i = guys.size(); i-- > 1;) DestroyImmediate(guys[i]->gameObject);
    if (guys.size() > 1) guys.erase(guys.begin() + 1, guys.end());
}

void GuyCrowd::Reflect(Reflector& r) {
    Component::Reflect(r);
    r("PrefabGuyCrowd", PrefabGuyCrowd);
    r("Count", Count, Range::NonNegative());
    r("Space", Space);
    r("RowCount", RowCount, Range::NonNegative());
    r("CollumeCount", CollumeCount, Range::NonNegative());
    r("PoolPreload", PoolPreload, Range::NonNegative());
    r("StallSeconds", StallSeconds, Range::NonNegative());
}

}  // namespace burrow
