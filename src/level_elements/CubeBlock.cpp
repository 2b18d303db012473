/*
 * Takes in guys on contact and counts them down until the block bursts. Start loads the counter
 * from DoorCount; a collision or a trigger entry, whichever isTrigger selects, goes through
 * Absorb, which kills the guy, lowers the counter and calls setCount to refresh the label or
 * burst. Update meanwhile eases the pivot along as the counter falls, and stops once the block is
 * destroyed.
 */
#include "level_elements/CubeBlock.h"

#include "characters/Entitie.h"
#include "engine/core/Reflect.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Collision2D.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TextLabel.h"
#include "level_elements/ObstacleKit.h"

namespace burrow {

void CubeBlock::Awake() {
    if (!_collider2D) _collider2D = GetComponent<Collider2D>();
}

void CubeBlock::Start() {
    // A DoorCount of 0 bursts the block and pays its coins right here, through setCount.
    _EnterdCrowdCount = DoorCount;
    setCount();
}

void CubeBlock::setCount() {
    if (_EnterdCrowdCount < 0) _EnterdCrowdCount = 0;
    ObstacleKit::SetText(countText, std::to_string(_EnterdCrowdCount));
    if (_EnterdCrowdCount > 0) {
        if (WallGfx) WallGfx->SetActive(true);
        if (_collider2D) _collider2D->SetEnabled(true);
        return;
    }
    Burst();
}

void CubeBlock::Burst() {
    if (isDestroyed) return;
    isDestroyed = true;
    if (WallGfx) WallGfx->SetActive(false);
    if (_collider2D) _collider2D->SetEnabled(false);
    ObstacleKit::Play(ExplosionEffect);
    ObstacleKit::AwardCoins(Pivot ? Pivot->position() : transform->position(), ObstacleKit::RewardCoins);
    ObstacleKit::Sound(clip::DestroyWall);
    ObstacleKit::Sound(clip::KeyCollected);
}

void CubeBlock::Update() {
    if (isDestroyed) return;
    PivotUpdate();
}

void CubeBlock::PivotUpdate() {
    if (!Pivot) return;
    // With DoorCount 10 and 4 guys still needed, filled is 0.6, so a MovingLength of 5 puts the
    // goal 3 units along up.
    float filled = DoorCount > 0 ? Mathf::Clamp01(1.0f - static_cast<float>(_EnterdCrowdCount) / DoorCount) : 1.0f;
    Vector3 goal = transform->up() * MovingLength * filled;
    Vector3 p = Pivot->localPosition();
    // Each frame covers a share of the remaining way; the clamp makes a frame longer than a third
    // of a second land on the goal instead of passing it.
    Pivot->SetLocalPosition(p + (goal - p) * Mathf::Clamp01(Time::deltaTime * 3.0f));
}

void CubeBlock::Absorb(Collider2D* other) {
    if (isDestroyed || !other || !other->gameObject->CompareTag(v_HitTag)) return;
    Entitie* entitie = ObstacleKit::Find<Entitie>(other);
    // A tagged collider without an Entitie neither dies nor counts.
    if (!entitie) return;
    entitie->DoDestroy(withSound, 0);
    --_EnterdCrowdCount;
    setCount();
}

void CubeBlock::OnCollisionEnter2D(const Collision2D& collision) {
    if (!isTrigger) Absorb(collision.collider);
}

void CubeBlock::OnTriggerEnter2D(Collider2D* other) {
    if (isTrigger) Absorb(other);
}

void CubeBlock::Reflect(Reflector& r) {
    Component::Reflect(r);
    r("DoorCount", DoorCount, Range::NonNegative());
    r("MovingPerCount", MovingPerCount, Range::NonNegative());
    r("MovingLength", MovingLength);
    r("countText", countText);
    r("v_HitTag", v_HitTag);
    r("withSound", withSound);
    r("isTrigger", isTrigger);
    r("_collider2D", _collider2D);
    r("WallGfx", WallGfx);
    r("Pivot", Pivot);
    r("ExplosionEffect", ExplosionEffect);
}

}  // namespace burrow
