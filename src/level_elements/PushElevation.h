// The boss level's final push platform. Closed while the final enemy crowd lives; then the guys
// that reach it push a wall against the boss, the player's taps add a boost, and the wall's height
// between two points scores the contest: at the boss's end the boss is kicked by the force margin,
// at the guys' end the level is lost.
#pragma once

#include "engine/core/Ref.h"

#include <array>
#include <vector>

#include "level_elements/FinalSector.h"

namespace burrow {

class Animator;
class Boss;
class Collider2D;
class EnemeyCrowd;
class GuyController;
class UpgradesShop;

class PushElevation : public FinalSector {
public:
    static PushElevation* Instance;
    static constexpr int BufferSize = 200;
    static constexpr float KickEvaluation = 0.95f;
    static constexpr float CloseEvaluation = 0.3f;
    static constexpr float LoseEvaluation = 0.02f;

    float DetectRate = 0.2f;
    Animator* openDoor = nullptr;
    Transform* StartPoint = nullptr;
    Transform* EndPoint = nullptr;
    Transform* PushCenterWall = nullptr;
    Transform* detectorTransform = nullptr;
    Boss* boss = nullptr;
    float PushForcePerCharacter = 0.2f;
    float ExternelPushForcePerTap = 0.2f;
    float WallMass = 100.0f;
    float FinishingForceMag = 1.0f;
    float KickingForce = 1.0f;
    EnemeyCrowd* finalEnemeyCrowd = nullptr;

    bool isDetected = false;
    bool isFirstDetected = false;
    bool isFinished = false;
    bool isDoorOpened = false;
    float pushEvaluation = 0.0f;
    float OrgEvaluation = 0.0f;
    std::vector<Ref<GuyController>> pushingCharacters;
    int pushUpgradeItemID = 200;
    UpgradesShop* pushUpgradeItem = nullptr;
    float detectTime = 0.0f;
    std::array<Collider2D*, BufferSize> collidersBuffer{};
    int additionelCrowd = 0;
    float BossPushForce = 0.0f;
    float PushForce = 0.0f;
    float ExternelPush = 0.0f;
    float finishingForce = 0.0f;
    float guysPushForce = 0.0f;
    bool isWinnig = false;

    PushElevation();

    void VirtAwake() override;
    void VirtStart() override;
    void Reset() override;
    // The platform has no door of its own to swing at the win.
    void OpenDoor() override {}
    // A tap of the player while in play; counts only while guys are pushing.
    void AddExternelPush();
    void onEnemies(EnemeyCrowd* enemeyCrowd, int count);
    void OnCharacterEnter(GuyController* guy);
    void DetectUpdate();
    void PushUpdate(float dt);
    void DecisionUpdate();
    void PushBoss();
    // The wall's normalised height between the two end points.
    float WallEvaluation() const;

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void OnDestroy() override;
    void Reflect(Reflector& r) override;

private:
    void PlaceWall(float e);
    Ref<EnemeyCrowd> subscribed_;
};

}  // namespace burrow
