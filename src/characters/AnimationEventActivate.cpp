/*
 * Passes animation events on to scene objects, the sound and camera singletons and the boss,
 * skipping whichever is absent. Objects are switched before the matching event fires, so its
 * listeners find them in their new state.
 */
#include "characters/AnimationEventActivate.h"

#include "characters/Boss.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflect.h"
#include "feedback/SoundManager.h"
#include "game_flow/CameraManagement.h"

namespace burrow {

void AnimationEventActivate::Activate() {
    for (GameObject* go : activateObjects)
        if (go) go->SetActive(true);
    ActivateEvent.Invoke();
}

void AnimationEventActivate::Deactivate() {
    for (GameObject* go : activateObjects)
        if (go) go->SetActive(false);
    DeactivateEvent.Invoke();
}

void AnimationEventActivate::BossHit() {
    if (SoundManager::Instance) SoundManager::Instance->PushAudioToPlay(clip::BigBossPunch, 0);
}

void AnimationEventActivate::BossShake() {
    BossHit();
    if (CameraManagement::Instance) CameraManagement::Instance->ShakeCam(0);
}

// After a wall hit the payout waits for this call, since Boss::OnWall ends the flight without
// scheduling one.
void AnimationEventActivate::BossOnWallFinished() {
    if (boss) boss->OnWallFinished();
}

void AnimationEventActivate::Reflect(Reflector& r) {
    Component::Reflect(r);
    r("boss", boss);
    r("activateObjects", activateObjects);
}

}  // namespace burrow
