#include "level_elements/PushElevation.h"

#include "characters/EnemeyCrowd.h"
#include "engine/core/Reflect.h"
#include "game_flow/CameraManagement.h"
#include "game_flow/UIManager.h"

namespace burrow {

PushElevation* PushElevation::Instance = nullptr;

void PushElevation::VirtAwake() { Instance = this; }

void PushElevation::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void PushElevation::Reset() {
    isFinished = false;
    pushingCharacters.clear();
}

void PushElevation::AddExternelPush() {
    if (pushingCharacters.empty()) return;
    ExternelPush += ExternelPushForcePerTap;
    if (UIManager::Instance) UIManager::Instance->TapBarFill();
    if (CameraManagement::Instance) CameraManagement::Instance->ShakeCam(2);
}

void PushElevation::Reflect(Reflector& r) {
    FinalSector::Reflect(r);
    r("finalEnemeyCrowd", finalEnemeyCrowd);
    r("ExternelPushForcePerTap", ExternelPushForcePerTap);
}

}  // namespace burrow
