/*
 * Carries out the small steps that level elements share, doing less or nothing when a singleton,
 * effect or label is absent. A timed count chains three of them: the overlap query fills the
 * element's buffer, CountGuy sorts each guy found, and SetCountText shows the result.
 */
#include "level_elements/ObstacleKit.h"

#include <algorithm>

#include "characters/GuyController.h"
#include "economy/CoinsManager.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TextLabel.h"
#include "feedback/SoundManager.h"

namespace burrow {

void ObstacleKit::Sound(clip c) {
    if (SoundManager::Instance) SoundManager::Instance->PushAudioToPlay(c, 0);
}

// Without a main camera the raw world position is passed on in place of a screen point.
void ObstacleKit::AwardCoins(Vector3 worldPosition, int amount) {
    if (!CoinsManager::Instance) return;
    Camera* cam = Camera::main();
    Vector3 from = cam ? cam->WorldToScreenPoint(worldPosition) : worldPosition;
    CoinsManager::Instance->AddCoins(from, amount, false);
}

void ObstacleKit::Play(ParticleSystem* effect) {
    if (effect) effect->Play();
}

void ObstacleKit::Replay(ParticleSystem* effect) {
    if (!effect) return;
    effect->Stop();
    effect->Play();
}

int ObstacleKit::OverlapTransformBox(const Transform* box, uint32_t mask, Collider2D** buffer, int length) {
    Vector3 p = box->position();
    Vector3 s = box->lossyScale();
    return Physics2D::OverlapBox(Vector2(p.x, p.y), Vector2(s.x, s.y), box->eulerAngles().z, mask, buffer, length);
}

GuyController* ObstacleKit::GuyOf(const Collider2D* collider) { return Find<GuyController>(collider); }

// A moving guy still raises `entered`, so with movingCounts false a label can read 10/10 while too
// few stand still to meet the goal.
bool ObstacleKit::CountGuy(const GuyController* guy, int& entered, int& counted, bool movingCounts) {
    if (!guy) return false;
    ++entered;
    if (guy->isMoving && !movingCounts) return false;
    ++counted;
    return true;
}

// With 12 entered and a goal of 10 the text is 10/10.
void ObstacleKit::SetCountText(TextLabel* label, int entered, int goal) {
    SetText(label, std::to_string(std::min(entered, goal)) + "/" + std::to_string(goal));
}

void ObstacleKit::SetText(TextLabel* label, const std::string& text) {
    if (label && label->text != text) label->SetText(text);
}

}  // namespace burrow
