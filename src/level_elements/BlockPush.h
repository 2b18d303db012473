// The push block (n/N): while N guys push it, it slides toward the height of its destination over
// a hole, settles there, closes the hole, pays 50 coins and becomes passable. Without enough
// pushers it coasts to a stop; it never loses the level.
#pragma once

#include <array>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Component.h"
#include "engine/core/LayerMask.h"

namespace burrow {

class BoxCollider2D;
class Collider2D;
class GuyController;
class Hole;
class Player;
class TextLabel;
class TweenAnimation;

class BlockPush : public Component {
public:
    static constexpr int BufferSize = 100;
    // Within one query, moving newcomers count only from this position on.
    static constexpr int MovingNewcomerFrom = 9;

    int BlockCount = 10;
    float PushingForce = 3.0f;
    LayerMask detectMask;
    TweenAnimation* WallTweenAnimation = nullptr;
    Transform* detectorTransform = nullptr;
    Transform* WallTransform = nullptr;
    Transform* DistinationTransform = nullptr;
    TextLabel* countText = nullptr;
    BoxCollider2D* wallCollider = nullptr;
    Hole* hole = nullptr;
    float detectRate = 0.2f;
    bool IsPushing = false;
    bool IsReached = false;
    float detectTime = 0.0f;
    bool isDetected = false;
    int _EnterdCrowdCount = 0;
    int CrowdCount = 0;
    Player* _playerInstance = nullptr;
    std::array<Collider2D*, BufferSize> collider2DBuffer{};
    // Found by the last query.
    std::vector<Ref<GuyController>> GuyControllers;
    // Every guy that has ever counted as pushing this block.
    std::vector<Ref<GuyController>> EnteredGuyControllers;
    float deltaPushing = 0.0f;

    BlockPush();

    void setCount();
    void onGuyEntered(GuyController* guy);
    void BlockUpdate();
    void DetectUpdate();
    void MoveUpdate();
    // The settling animation has finished.
    void OnBlockStucked();

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void Reflect(Reflector& r) override;

private:
    void ReleasePushers(std::vector<Ref<GuyController>>& list);
    TweenAnimation* subscribed_ = nullptr;
};

}  // namespace burrow
