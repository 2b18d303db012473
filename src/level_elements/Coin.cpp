/*
 * Pays out a pickup once when a collider with the player tag touches it, then hides it. The coins,
 * vibration, sound and effect are all started before the object is deactivated.
 */
#include "level_elements/Coin.h"

#include "economy/CoinsManager.h"
#include "engine/core/Reflect.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "feedback/SoundManager.h"
#include "game_flow/GameManager.h"

namespace burrow {

void PlayDetached(ParticleSystem* effect, Transform* pickup) {
    if (!effect) return;
    effect->transform->SetParent(pickup->parent(), true);
    effect->Play();
}

void Coin::OnTriggerEnter2D(Collider2D* other) {
    if (collected_ || !other || !other->gameObject->CompareTag(v_playerTag)) return;
    // Set before anything is paid, so a second guy touching the coin gets nothing.
    collected_ = true;
    if (CoinsManager::Instance) {
        Camera* cam = Camera::main();
        // Without a main camera the coins start from the zero point.
        Vector3 from = cam ? cam->WorldToScreenPoint(transform->position()) : Vector3(0.0f);
        CoinsManager::Instance->AddCoins(from, amount, false);
    }
    GameManager::VIB_Rigid_Instance();
    if (SoundManager::Instance) SoundManager::Instance->PushAudioToPlay(clip::Star, 0);
    PlayDetached(effect, transform);
    gameObject->SetActive(false);
}

void Coin::Reflect(Reflector& r) {
    Component::Reflect(r);
    r("v_playerTag", v_playerTag);
    r("amount", amount, Range::NonNegative());
    r("effect", effect);
}

}  // namespace burrow
