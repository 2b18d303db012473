// ParticleSystem: small effects (confetti at a win, puffs, sparks) simulated in world space in
// Update with Time::deltaTime x simulationSpeed, and drawn as camera-facing quads or small cubes
// through instancing. The particle array is sized once (maxParticles) when first needed; playing,
// emitting and dying allocate nothing. Its random numbers are its own, so effects never disturb
// the game's seeded Random.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Reflect.h"
#include "engine/math/Types.h"
#include "engine/render/Bounds.h"
#include "engine/render/ComponentList.h"
#include "engine/render/Material.h"

namespace burrow {

class Mesh;

enum class ParticleRenderMode { Billboard, Cube };
enum class ParticlePreset { None, Confetti };

template <>
struct EnumNames<ParticleRenderMode> {
    static constexpr std::pair<const char*, ParticleRenderMode> values[] = {
        {"Billboard", ParticleRenderMode::Billboard}, {"Cube", ParticleRenderMode::Cube}};
};
template <>
struct EnumNames<ParticlePreset> {
    static constexpr std::pair<const char*, ParticlePreset> values[] = {
        {"None", ParticlePreset::None}, {"Confetti", ParticlePreset::Confetti}};
};

class ParticleSystem : public Component {
public:
    struct Particle {
        Vector3 position;
        Vector3 velocity;
        Color color;
        float size;
        float rotation;         // degrees about the facing axis
        float angularVelocity;  // degrees per second
        float age;
        float lifetime;
    };

    int maxParticles = 128;
    bool playOnAwake = false;
    bool looping = false;
    float duration = 1.0f;           // seconds of continuous emission per play when not looping
    int burstCount = 0;              // emitted at once by Play
    float emissionRate = 0.0f;       // particles per second while playing
    float lifetime = 1.0f;           // seconds
    float lifetimeVariation = 0.0f;  // 0..1: lifetime scaled by 1 - v..1
    float startSpeed = 5.0f;         // world units per second
    float speedVariation = 0.0f;     // 0..1
    float startSize = 0.2f;          // world units
    float sizeVariation = 0.0f;      // 0..1
    float endSizeScale = 1.0f;       // size at the end of life, as a fraction of the start size
    Color startColor{1, 1, 1, 1};
    Color startColor2{1, 1, 1, 1};  // each particle takes a random mix of the two colours
    std::vector<Color> palette;     // when not empty, each particle picks one of these instead
    bool fadeOut = false;           // alpha to 0 over life (needs a transparent material)
    Vector3 gravity{0, -9.81f, 0};  // world units per second squared
    float drag = 0.0f;              // fraction of velocity lost per second
    Vector3 direction{0, 1, 0};     // emission axis in the object's space
    float spreadAngle = 30.0f;      // degrees from the axis; 180 emits in every direction
    float shapeRadius = 0.0f;       // particles start within this distance of the object
    float angularSpeed = 0.0f;      // degrees per second, random sign and amount up to this
    float simulationSpeed = 1.0f;
    ParticleRenderMode renderMode = ParticleRenderMode::Billboard;
    int sortingOrder = 0;

    // Sets the fields to a preset's look (confetti: a bright palette of spinning squares flung up
    // and falling, as at a win).
    void ApplyPreset(ParticlePreset preset);

    // Starts playing: the burst, then emission for `duration` (or forever when looping).
    void Play();
    // Stops emitting; particles already out live on unless `clear`.
    void Stop(bool clear = false);
    void Clear() { count_ = 0; }
    // Emits `count` particles now (as many as fit).
    void Emit(int count);
    // Playing until stopped or, when not looping, until the emission time is over and every
    // particle has died.
    bool isPlaying() const { return playing_; }
    bool isEmitting() const { return playing_ && (looping || time_ < duration); }
    int particleCount() const { return count_; }
    const Particle* particles() const { return pool_.data(); }
    // Advances the simulation by `seconds` (already scaled); Update calls it with the frame time.
    void Simulate(float seconds);
    // The box around every live particle (the object's position when there are none).
    Bounds bounds() const { return bounds_; }

    const Material* drawMaterial() const;
    void SetMaterial(std::shared_ptr<Material> m) { material_ = std::move(m); }
    const Mesh& drawMesh() const;
    // Size of a particle now (its start size scaled towards endSizeScale over life).
    float SizeOf(const Particle& p) const;
    Color ColorOf(const Particle& p) const;

    static const std::vector<ParticleSystem*>& all() { return ComponentList<ParticleSystem>::all(); }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    ~ParticleSystem() override;
    void Reflect(Reflector& r) override;

private:
    friend struct ComponentList<ParticleSystem>;
    void EnsurePool();
    float Random01();
    void Spawn();
    void RefreshBounds();

    int listIndex_ = -1;
    std::vector<Particle> pool_;
    int count_ = 0;
    bool playing_ = false;
    float time_ = 0.0f;
    float emitCarry_ = 0.0f;
    uint32_t rng_ = 0;
    Bounds bounds_;
    ParticlePreset preset_ = ParticlePreset::None;
    std::shared_ptr<Material> material_;
};

}  // namespace burrow
