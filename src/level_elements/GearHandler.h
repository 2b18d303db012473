// The bonus gear of the completed screen: an arrow swings over sectors marked with multipliers;
// stopped, it offers a rewarded advertisement that multiplies the level's coins by the sector
// under the arrow.
//
// It pays at most once per level: the stop control is not interactable from the tap until the
// advertisement answers, and stays so after a success. An answer counts only for the request it
// answers, while the gear is on screen in the level it was asked in; any other answer is dropped.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/CurveCodecs.h"
#include "engine/core/Ref.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Types.h"

namespace burrow {

class Button;
class GearStep;
class RectTransform;
class Text;

class GearHandler : public Component {
public:
    static constexpr float RewardCardsDelay = 1.0f;

    float ArrowTransitionSpeed = 1.0f;
    float height = 2.0f;
    std::vector<RectTransform*> gearSteps;
    std::vector<GearStep*> gearStepsComponents;  // parallel to gearSteps
    Transform* arrow = nullptr;
    Transform* pivot = nullptr;
    Text* CoinsDublicated = nullptr;
    AnimationCurve curveTransition = AnimationCurve::Linear(0, 0, 1, 0);
    // The gear's stop control, bound to StopGear while the gear is enabled.
    Button* stopButton = nullptr;

    float deltaTime = 0.0f;
    bool IsGearMoving = false;
    GearStep* currentGear = nullptr;
    bool IsWaitingForAd = false;  // a request is out; the stop control is not interactable
    bool IsClaimed = false;       // paid in this level; nothing more is offered until the next

    void StartGear();
    void StopGear();
    void UpdateGear();
    // The coins the current sector would add: level coins x (multiplier - 1).
    int DublicatedCoins() const;
    // The advertisement's answer to the request that is out; ignored when none is.
    void OnRewardedResult(const std::string& status);
    // The arrow's point in the gear's plane (canvas units for a screen widget).
    Vector3 ArrowPoint() const;
    // Where the reward's coins fly from, in screen pixels.
    Vector3 ArrowScreenPoint() const;

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void Reflect(Reflector& r) override;

private:
    void MoveArrow();
    void RefreshStopButton();
    int LevelLife() const;
    Ref<Button> bound_;
    int request_ = 0;       // changes with every request and whenever an answer must be dropped
    int requestLife_ = 0;   // the wallet's level life the request was made in
    int claimedLife_ = 0;   // and the one the claim was paid in
    int payout_ = 0;        // what the label showed when the player tapped
};

}  // namespace burrow
