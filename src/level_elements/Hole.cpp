/*
 * Looks for guys over the hole at intervals and sends each one found either to the linked exit
 * hole or into a fall with no destination. Update drives the timer, and a physics query fills a
 * fixed buffer that is worked through at once.
 */
#include "level_elements/Hole.h"

#include "characters/GuyController.h"
#include "engine/core/Reflect.h"
#include "engine/core/Time.h"
#include "engine/physics/Physics2D.h"
#include "level_elements/ExitHole.h"
#include "level_elements/ObstacleKit.h"

namespace burrow {

void Hole::Update() { DetectUpdate(); }

void Hole::DetectUpdate() {
    DetectedTime += Time::deltaTime;
    // The comparison is strict and the timer restarts from zero, so checks lie a little more than
    // checkRate apart.
    if (DetectedTime <= checkRate) return;
    DetectedTime = 0.0f;

    const Transform* area = detector ? detector : transform;
    Vector3 p = area->position();
    int n = BoxDetector ? ObstacleKit::OverlapTransformBox(area, guysMask, colliderBuffer.data(), BufferSize)
                        : Physics2D::OverlapCircle(Vector2(p.x, p.y), area->lossyScale().x, guysMask,
                                                   colliderBuffer.data(), BufferSize);
    isDetected = n > 0;
    for (int i = 0; i < n; ++i) {
        Collider2D*& slot = colliderBuffer[static_cast<size_t>(i)];
        GuyController* guy = ObstacleKit::Find<GuyController>(slot);
        // Emptied after use, so no collider pointer outlives this check in the buffer.
        slot = nullptr;
        if (!guy) continue;
        if (exitHole)
            exitHole->AddTraveledGuy(guy);
        else
            guy->Teleport(nullptr);
    }
}

void Hole::Reflect(Reflector& r) {
    Component::Reflect(r);
    r("checkRate", checkRate, Range::NonNegative());
    r("guysMask", guysMask);
    r("detector", detector);
    r("exitHole", exitHole);
    r("BoxDetector", BoxDetector);
}

}  // namespace burrow
