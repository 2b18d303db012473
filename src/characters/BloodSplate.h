// The splat a character leaves where it dies: a stain in the team colour and a burst of drops.
// Splats come from two pools (guys 7977, enemies 8451) that the level reset initialises; a splat
// stays with the level's first section while its character's object goes back to its pool, and
// goes back to its own pool once it has lain for stayTime.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Types.h"

namespace burrow {

class ParticleSystem;
class SpriteRenderer;
class Template;

class BloodSplate : public Component {
public:
    // Splats kept free in each pool between levels, and the most a pool may ever hold.
    static constexpr int WarmCount = 160;
    static constexpr int MaxPerPool = 160;

    SpriteRenderer* spriteRenderer = nullptr;
    std::vector<ParticleSystem*> bloodEffect;  // the first one plays
    float stayTime = 3.0f;  // seconds the stain lies before it goes back to its pool; 0: until the level is rebuilt

    // Called on a splat just taken from its pool and placed.
    void Play(Transform* parent);
    void SetColor(Color color);

    // Takes a splat from pool `poolId` (made from `splat` when the pool is missing), places it at
    // `position` and plays it. Nothing when no splat can be had without going over MaxPerPool.
    static BloodSplate* Spawn(int poolId, const Template* splat, Vector3 position, Transform* parent);
    // Tops the splat pool `poolId` up to WarmCount free splats, making it from `splat` when the
    // level reset has not (nothing without either).
    static void WarmPool(int poolId, const Template* splat);

    void OnEnable() override;
    void Update() override;
    void Reflect(Reflector& r) override;

private:
    float lying_ = 0.0f;
};

}  // namespace burrow
