/*
 * Spawn takes a splat from its pool, places it and calls Play, which moves it under the level's
 * first section; Update counts the time it lies and returns it to the pool. WarmPool prepares the
 * free splats and the section's child list beforehand, so a fight need not build them.
 */
#include "characters/BloodSplate.h"

#include "characters/CharacterPools.h"
#include "engine/core/Pool.h"
#include "engine/core/Reflect.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "game_flow/LevelGenerator.h"

namespace burrow {

// Pooled objects are reused, so the time from the last use must not count.
void BloodSplate::OnEnable() { lying_ = 0.0f; }

void BloodSplate::Play(Transform* parent) {
    (void)parent;  // the splat belongs to the level, not to the character's holder
    if (LevelGenerator::Instance && LevelGenerator::Instance->FirstSection)
        transform->SetParent(LevelGenerator::Instance->FirstSection, true);
    lying_ = 0.0f;
    if (!bloodEffect.empty() && bloodEffect.front()) bloodEffect.front()->Play();
}

void BloodSplate::SetColor(Color color) {
    if (spriteRenderer) spriteRenderer->color = color;
    for (ParticleSystem* p : bloodEffect)
        if (p) {
            p->startColor = color;
            p->startColor2 = color;
        }
}

void BloodSplate::Update() {
    // A stayTime of 0 leaves the stain lying, with no return from here.
    if (stayTime <= 0.0f) return;
    lying_ += Time::deltaTime;
    if (lying_ < stayTime) return;
    lying_ = 0.0f;
    if (Pools* pools = Pools::Instance()) pools->Return(gameObject);
}

BloodSplate* BloodSplate::Spawn(int poolId, const Template* splat, Vector3 position, Transform* parent) {
    Pools* pools = Pools::Instance();
    if (!pools) return nullptr;
    ObjectPool* pool = pools->Find(poolId);
    if (!pool) {
        // With neither a pool nor a template there is nothing to make a splat from.
        if (!splat) return nullptr;
        pool = pools->Get(poolId, splat, nullptr);
    }
    // A fight bigger than the pool leaves fewer stains rather than building splats mid-fight.
    if (pool->countInactive() == 0 && pool->countAll() >= MaxPerPool) return nullptr;
    // Here the pool has a free splat or holds fewer than MaxPerPool in total; with 160 out and
    // none free, Spawn has already returned null.
    GameObject* go = pool->Take();
    // Placed before Play, which moves the splat under another parent and starts the burst.
    go->transform()->SetPosition(position);
    BloodSplate* b = go->GetComponent<BloodSplate>();
    if (b) b->Play(parent);
    return b;
}

void BloodSplate::WarmPool(int poolId, const Template* splat) {
    Pools* pools = Pools::Instance();
    if (!pools) return;
    ObjectPool* pool = pools->Find(poolId);
    if (!pool && splat) pool = pools->Get(poolId, splat, nullptr);
    CharacterPools::EnsureFree(pool, WarmCount);
    // The stains lie under the level's first section (Play): room for both pools' of them.
    if (pool && LevelGenerator::Instance && LevelGenerator::Instance->FirstSection) {
        Transform* section = LevelGenerator::Instance->FirstSection;
        // Two pools of at most 160 add up to 320 stains on top of the children already there.
        section->ReserveChildren(section->childCount() + 2 * MaxPerPool);
    }
}

void BloodSplate::Reflect(Reflector& r) {
    Component::Reflect(r);
    r("spriteRenderer", spriteRenderer);
    r("bloodEffect", bloodEffect);
    r("stayTime", stayTime, Range::NonNegative());
}

}  // namespace burrow
