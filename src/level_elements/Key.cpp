/*
 * Collects the key on the first touch by a collider with v_playerTag. Feedback plays, the object
 * is switched off, and one key goes to InGameItemsManager if it exists.
 */
#include "level_elements/Key.h"

#include "economy/InGameItemsManager.h"
#include "engine/core/Reflect.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/ParticleSystem.h"
#include "feedback/SoundManager.h"
#include "game_flow/GameManager.h"
#include "level_elements/Coin.h"

namespace burrow {

void Key::OnTriggerEnter2D(Collider2D* other) {
    if (collected_ || !other || !other->gameObject->CompareTag(v_playerTag)) return;
    // Set before the rest, so a second guy touching the key in the same physics step adds nothing.
    collected_ = true;
    GameManager::VIB_Rigid_Instance();
    if (SoundManager::Instance) SoundManager::Instance->PushAudioToPlay(clip::claimGems, 0);
    PlayDetached(effect, transform);
    gameObject->SetActive(false);
    if (InGameItemsManager::Instance) InGameItemsManager::Instance->AddKey(1);
}

void Key::Reflect(Reflector& r) {
    Component::Reflect(r);
    r("v_playerTag", v_playerTag);
    r("effect", effect);
}

}  // namespace burrow
