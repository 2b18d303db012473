// The way out of a linked hole: guys whose fall has ended wait here in order of arrival and come
// out one per crowding query, as long as fewer than AvCount colliders crowd the exit.
#pragma once

#include <array>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/LayerMask.h"

namespace burrow {

class Collider2D;
class GuyController;

class ExitHole : public Component {
public:
    static constexpr int BufferSize = 10;

    float checkRate = 0.2f;
    LayerMask guysMask;
    // Centre of the crowding circle; its world scale along x is the radius.
    Transform* detector = nullptr;
    int AvCount = 10;
    // Sent here and not out yet (falling or waiting); a guy that dies or goes back to its pool
    // reads null from then on.
    std::vector<Ref<GuyController>> traveledGuys;
    // Fall ended, in order of arrival: the queue.
    std::vector<Ref<GuyController>> waitedGuys;
    bool isDetected = false;
    float DetectedTime = 0.0f;
    int currentAvCount = 0;
    std::array<Collider2D*, BufferSize> colliderBuffer{};

    ExitHole();

    int CurrentAvCount() const { return currentAvCount; }
    bool IsFull() const { return currentAvCount >= AvCount; }

    void AddTraveledGuy(GuyController* guyController);
    void FinishTraveledGuys(GuyController* guyController);
    // Puts `traveledTransform` on the exit in x and y; its z stays.
    void TeleportTransform(Transform* traveledTransform);
    void CrowdingUpdate();

    void Update() override;
    void Reflect(Reflector& r) override;

private:
    // A listed guy that died, left for its pool, or came out since, is no longer travelling.
    static bool IsStale(const Ref<GuyController>& guy);
    static bool Listed(const std::vector<Ref<GuyController>>& list, const GuyController* guy);
};

}  // namespace burrow
