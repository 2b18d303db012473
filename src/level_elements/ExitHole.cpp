/*
 * Queues guys that fell through a linked hole and lets them out one at a time. AddTraveledGuy
 * lists a guy and starts its fall, FinishTraveledGuys puts it in the waiting queue when it lands,
 * and CrowdingUpdate counts colliders round the exit at intervals and releases the front guy if
 * there is room. A guy stays in traveledGuys while it waits, so that list covers both stages.
 */
#include "level_elements/ExitHole.h"

#include <algorithm>

#include "characters/GuyController.h"
#include "engine/core/Reflect.h"
#include "engine/core/Time.h"
#include "engine/physics/Physics2D.h"

namespace burrow {

ExitHole::ExitHole() {
    traveledGuys.reserve(64);
    waitedGuys.reserve(64);
}

bool ExitHole::IsStale(const Ref<GuyController>& ref) {
    const GuyController* guy = ref.get();
    return !guy || guy->isDeath || !guy->isInHole;
}

bool ExitHole::Listed(const std::vector<Ref<GuyController>>& list, const GuyController* guy) {
    return std::find(list.begin(), list.end(), guy) != list.end();
}

void ExitHole::AddTraveledGuy(GuyController* guyController) {
    if (!guyController) return;
    // Old entries go first, or a guy that had come out earlier could still be listed and be turned
    // away.
    std::erase_if(traveledGuys, IsStale);
    if (Listed(traveledGuys, guyController)) return;
    // Listed before the fall starts: a guy without a fall animation lands at once, from inside
    // Teleport, and must already count as sent here.
    traveledGuys.emplace_back(guyController);
    if (!guyController->Teleport(this)) std::erase(traveledGuys, guyController);
}

void ExitHole::FinishTraveledGuys(GuyController* guyController) {
    // A guy not sent here is ignored, and a second landing report doesn't give it a second place.
    if (!Listed(traveledGuys, guyController) || Listed(waitedGuys, guyController)) return;
    waitedGuys.emplace_back(guyController);
}

void ExitHole::TeleportTransform(Transform* traveledTransform) {
    if (!traveledTransform) return;
    Vector3 exit = transform->position();
    Vector3 p = traveledTransform->position();
    traveledTransform->SetPosition(Vector3(exit.x, exit.y, p.z));
}

void ExitHole::Update() { CrowdingUpdate(); }

void ExitHole::CrowdingUpdate() {
    DetectedTime += Time::deltaTime;
    if (DetectedTime <= checkRate) return;
    DetectedTime = 0.0f;

    const Transform* area = detector ? detector : transform;
    Vector3 p = area->position();
    currentAvCount = Physics2D::OverlapCircle(Vector2(p.x, p.y), area->lossyScale().x, guysMask, colliderBuffer.data(),
                                              BufferSize);
    isDetected = currentAvCount > 0;

    // Guys that died while waiting hold no place in the queue.
    std::erase_if(waitedGuys, IsStale);
    std::erase_if(traveledGuys, IsStale);
    // With AvCount 10, 9 colliders let one guy out and 10 let none; an AvCount of 0 keeps everyone
    // in.
    if (waitedGuys.empty() || currentAvCount >= AvCount) return;
    // The purge above has removed null entries, so the front can be used without a check.
    GuyController* guy = waitedGuys.front().get();
    waitedGuys.erase(waitedGuys.begin());
    std::erase(traveledGuys, guy);
    guy->ExitHole();
}

void ExitHole::Reflect(Reflector& r) {
    Component::Reflect(r);
    r("checkRate", checkRate, Range::NonNegative());
    r("guysMask", guysMask);
    r("detector", detector);
    r("AvCount", AvCount, Range::NonNegative());
}

}  // namespace burrow
