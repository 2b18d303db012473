/*
 * Lights a bonus step when a collider with the trigger tag enters it, and hands its multiplier to
 * the game manager. Start builds a tinted copy of the shared material, so colouring one step
 * leaves the others alone; the step then shows gray until the hit swaps that copy in. The trigged
 * flag and the disabled collider keep the hit to one until OnLevelRestart clears both.
 */
#include "level_elements/BonusStep.h"

#include <cstdio>

#include "engine/core/GameObject.h"
#include "engine/core/Reflect.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/TextLabel.h"
#include "game_flow/GameManager.h"
#include "level_elements/ObstacleKit.h"

namespace burrow {

std::string BonusStep::FormatBonus(float value) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "x%.1f", static_cast<double>(value));
    return buf;
}

void BonusStep::Start() { UpdateBonusText(); }

void BonusStep::UpdateBonusText() {
    if (!sharedMaterial) return;
    if (!Instance) {
        Instance = Material::CopyOf(sharedMaterial);
        Instance->name = sharedMaterial->name + "(Instance)";
    }
    Instance->SetColor(bonusColor);
    // With no gray material authored, the step shows its colour from the start.
    if (meshRenderer) meshRenderer->SetSharedMaterial(trigged || !GrayMaterial ? Instance : GrayMaterial);
    if (bonus_Text) bonus_Text->SetText(FormatBonus(bonus));
}

void BonusStep::OnTriggerEnter2D(Collider2D* other) {
    if (trigged || !other || !other->gameObject || !other->gameObject->CompareTag(trigger_tag)) return;
    if (_collider) _collider->SetEnabled(false);
    trigged = true;
    if (meshRenderer && Instance) meshRenderer->SetSharedMaterial(Instance);
    ObstacleKit::Sound(clip::gemsCollect);
    // Assigned, not added: after steps of 1.2 and 1.4 the level bonus is 1.4.
    if (GameManager::Instance) GameManager::Instance->LevelBonus = bonus;
}

void BonusStep::OnLevelRestart() {
    trigged = false;
    if (_collider) _collider->SetEnabled(true);
    if (meshRenderer && GrayMaterial) meshRenderer->SetSharedMaterial(GrayMaterial);
}

void BonusStep::OnDestroy() { Instance.reset(); }

void BonusStep::Reflect(Reflector& r) {
    Component::Reflect(r);
    r("trigger_tag", trigger_tag);
    r("bonus", bonus);
    r("meshRenderer", meshRenderer);
    r("bonus_Text", bonus_Text);
    r("_collider", _collider);
    r("GrayMaterial", GrayMaterial);
    r("sharedMaterial", sharedMaterial);
    r("bonusColor", bonusColor);
}

}  // namespace burrow
