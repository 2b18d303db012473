// The boss level's final push platform. So far only what the level build, the reset and the
// finger taps need; the push contest comes with the push platform work.
#pragma once

#include <vector>

#include "level_elements/FinalSector.h"

namespace burrow {

class EnemeyCrowd;
class GuyController;

class PushElevation : public FinalSector {
public:
    static PushElevation* Instance;

    EnemeyCrowd* finalEnemeyCrowd = nullptr;
    float ExternelPushForcePerTap = 0.2f;
    float ExternelPush = 0.0f;
    bool isFinished = false;
    std::vector<GuyController*> pushingCharacters;

    void VirtAwake() override;
    void VirtStart() override {}
    void Reset() override;
    void OpenDoor() override {}
    // A tap of the player while in play; counts only while guys are pushing.
    void AddExternelPush();

    void OnDestroy() override;
    void Reflect(Reflector& r) override;
};

}  // namespace burrow
