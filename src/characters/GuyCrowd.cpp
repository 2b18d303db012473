/*
 * Keeps `guys`, the list the other methods work on, in step with the objects under the crowd.
 * Gates, joining idle guys and deaths only take from or return to the pool and set isDirty; the
 * next Update then rebuilds the list once, announces the size and ends the level if nobody is
 * left. ReCreate rebuilds at once instead. Between a change and its refresh, guys and guysCount()
 * lag behind the hierarchy. GuysSortList is scratch shared by trimming and the nearest-guy search,
 * so its content must not be relied on across those calls.
 */
#include "characters/GuyCrowd.h"

#include <algorithm>

#include "characters/AddedGuy.h"
#include "characters/BloodSplate.h"
#include "characters/CharacterPools.h"
#include "characters/CrowdKit.h"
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

void GuyCrowd::Awake() {
    // GuyPool logs an error when the template or the pools are missing, so both are checked first
    // and an unset crowd passes quietly.
    if (PrefabGuyCrowd && Pools::Instance()) GuyPool();
}

void GuyCrowd::Start() {
    ReinstatiteComponents();
    // Height is measured from where the camera rig stands, so x and y come from the rig when there
    // is one; z stays the crowd's own.
    Vector3 rig = CameraManagement::Instance ? CameraManagement::Instance->transform->position() : transform->position();
    StartCrowdPosition = Vector3(rig.x, rig.y, transform->position().z);
    crowdPosition = StartCrowdPosition;
}

void GuyCrowd::Update() {
    if (isDirty) {
        // Cleared before the rebuild, so a listener that changes the crowd during the announcement
        // gets another refresh next frame.
        isDirty = false;
        ReinstatiteComponents();
    }
    StallUpdate(Time::deltaTime);
}

// Only unbroken idle time counts: a finger, one busy guy or a pause in play sets it back to zero.
// With StallSeconds at 10 and frames of 0.02 s, about 500 idle frames in a row lose the level.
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
    // Zeroed before GameOver, so another loss needs the full wait again instead of firing every
    // frame.
    stallTime = 0.0f;
    Debug::Log("the crowd has stalled");
    gm->GameOver();
}

// [SECTION] membership

void GuyCrowd::ReinstatiteComponents() {
    CrowdKit::Gather(gameObject, guys);
    TraceLine("guys").Add("count", guysCount());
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

// The refresh comes first because d is taken from the list's size. In game, 12 guys and a count of
// 15 give d = 3 and fill slots 12, 13 and 14; a count of 10 gives d = -2 and returns the last two.
// At a level start the list is emptied, so d equals count.
void GuyCrowd::ReCreate(int count, bool InGame) {
    ReinstatiteComponents();
    ObjectPool* pool = GuyPool();
    if (!pool) return;
    if (!InGame) {
        // A new start crowd: survivors of the last level would bring their speed, pose and
        // contacts along, so every guy goes back and the crowd is taken fresh.
        for (GuyController* g : guys) pool->Return(g->gameObject);
        // Returning a guy does not rewrite this list here, and d would otherwise count the guys
        // just sent back.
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
        // Trimming pops from a copy, taking guys from the end of the hierarchy order; `guys`
        // itself is rewritten by the refresh below.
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
                // Marks the copy as having passed the gate that made it, or that gate could
                // multiply it again. The search avoids a second entry when a pooled guy's list
                // already holds the id.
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

// The dirty mark precedes the null check, so even a null guy causes a refresh. The pool is looked
// up with Find, not GuyPool, so a death never creates and preloads a pool.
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
    // The guys share one template, so whichever splat is found last will do; with none found, null
    // is passed on.
    for (GuyController* g : guys)
        if (g && g->bloodSplate) splat = g->bloodSplate;
    BloodSplate::WarmPool(GuyController::BloodSplatePoolId, splat);
}

// [SECTION] layout

Vector3 GuyCrowd::SlotPosition(int i, float z) const {
    // Reflect accepts 0 for both counts, so they are raised to at least 1. ReRange must pass the
    // same values, or guys added in game would not line up with the start grid.
    return CrowdKit::SlotPosition(i, Space, std::max(1, RowCount), std::max(1, CollumeCount), z);
}

void GuyCrowd::ReRange() {
    ReinstatiteComponents();
    CrowdKit::LayOut(guys, Space, std::max(1, RowCount), std::max(1, CollumeCount));
}

// [SECTION] progress and queries

void GuyCrowd::doCharacterPosition(Vector3 pos) {
    // The crowd keeps only a new highest y, while the camera receives every reported position,
    // even after the level is finished.
    doCrowdPosition(pos);
    if (CameraManagement::Instance) CameraManagement::Instance->doCharacterPosition(pos, false);
}

void GuyCrowd::doCrowdPosition(Vector3 c_Position) {
    if (GameManager::Instance && GameManager::Instance->IsFinished) return;
    // The start height cancels out, so this can only raise y: with 3.0 stored, a report of 2.5
    // changes nothing and 3.4 is taken.
    if (c_Position.y - StartCrowdPosition.y > crowdPosition.y - StartCrowdPosition.y) crowdPosition.y = c_Position.y;
}

void GuyCrowd::RefreashCrowd() {
    // The full refresh is left to the next Update, so a mere query does not announce a size or
    // lose the level.
    if (CrowdKit::Refresh(guys, GuysSortList)) isDirty = true;
}

GuyController* GuyCrowd::GetCloserEnemey(const Transform* from) {
    RefreashCrowd();
    return CrowdKit::Nearest(GuysSortList, from);
}

Bounds GuyCrowd::GetBounds() const { return CrowdKit::BoundsOf(guys); }

bool GuyCrowd::IsVisibleFrom(const Bounds& bounds, const Camera* camera) {
    if (!camera) return false;
    Plane planes[6];
    camera->CalculateFrustumPlanes(planes);
    return Camera::TestPlanesAABB(planes, bounds);
}

// [SECTION] editor tools

void GuyCrowd::ReCreateEditor() {
    ReinstatiteComponents();
    // Only trims: a crowd smaller than Count is not filled up.
    CrowdKit::DestroyPast(guys, static_cast<size_t>(std::max(0, Count)));
    ReRange();
}

void GuyCrowd::ClearAll() {
    ReinstatiteComponents();
    CrowdKit::DestroyPast(guys, 1);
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
