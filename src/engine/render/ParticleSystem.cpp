/*
 * Keeps live particles packed at the front of a fixed pool and steps them in world space. Play,
 * Emit and Simulate add particles through Spawn, which relies on its callers to check for room;
 * Simulate also ages, moves and removes them. All three finish by refreshing the bounds the render
 * system culls with. SizeOf and ColorOf derive the drawn look from age, so the stored start values
 * stay unchanged.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/Mesh.h"

namespace burrow {

namespace {
// Shared by all systems and advanced by each Awake, so systems that wake one after another get
// different random sequences.
uint32_t nextSeed = 0x9E3779B9u;
}

void ParticleSystem::ApplyPreset(ParticlePreset preset) {
    preset_ = preset;
    if (preset != ParticlePreset::Confetti) return;
    burstCount = 80;
    // With no emission and a zero duration the effect is one burst, and it counts as playing until
    // the last piece has died.
    emissionRate = 0.0f;
    looping = false;
    duration = 0.0f;
    lifetime = 2.5f;
    lifetimeVariation = 0.3f;
    startSpeed = 9.0f;
    speedVariation = 0.5f;
    startSize = 0.25f;
    sizeVariation = 0.3f;
    endSizeScale = 0.6f;
    palette = {{1.00f, 0.36f, 0.42f, 1}, {1.00f, 0.78f, 0.20f, 1}, {0.30f, 0.82f, 0.50f, 1},
               {0.28f, 0.62f, 1.00f, 1}, {0.72f, 0.45f, 1.00f, 1}, {1.00f, 0.55f, 0.20f, 1}};
    gravity = Vector3(0, -9.0f, 0);
    drag = 0.8f;
    direction = Vector3(0, 1, 0);
    spreadAngle = 40.0f;
    angularSpeed = 540.0f;
    renderMode = ParticleRenderMode::Billboard;
    // The pool must hold the whole burst, or Emit would cut it short: a limit of 50 becomes 80,
    // while the default 128 stays.
    if (maxParticles < burstCount) maxParticles = burstCount;
}

void ParticleSystem::EnsurePool() {
    int cap = std::max(0, maxParticles);
    // Checked on each use because maxParticles is a public field. Shrinking drops the particles
    // past the new end, so count_ is cut to match. A resize may move the array, so pointers from
    // particles() do not outlast it.
    if (static_cast<int>(pool_.size()) != cap) {
        pool_.resize(static_cast<size_t>(cap));
        count_ = std::min(count_, cap);
    }
}

float ParticleSystem::Random01() {
    // xorshift32: cheap, and private to this system.
    if (rng_ == 0) rng_ = 0x2545F491u;
    // Zero would map to itself here for good, hence the reseed above.
    rng_ ^= rng_ << 13;
    rng_ ^= rng_ >> 17;
    rng_ ^= rng_ << 5;
    // The top 24 bits fit a float exactly, so the result runs from 0 up to but not including 1.
    return static_cast<float>(rng_ >> 8) * (1.0f / 16777216.0f);
}

void ParticleSystem::Play() {
    EnsurePool();
    playing_ = true;
    // Restarts the emission clock without clearing, so particles from an earlier play live on
    // beside the new burst.
    time_ = 0.0f;
    emitCarry_ = 0.0f;
    Emit(burstCount);
}

void ParticleSystem::Stop(bool clear) {
    // Simulate moves particles whether or not this flag is set; it gates just the emission.
    playing_ = false;
    if (clear) Clear();
}

void ParticleSystem::Emit(int n) {
    EnsurePool();
    for (int i = 0; i < n && count_ < static_cast<int>(pool_.size()); ++i) Spawn();
    // Updates the box at once, so a new burst can pass culling before the next Simulate.
    RefreshBounds();
}

void ParticleSystem::Spawn() {
    Particle& p = pool_[static_cast<size_t>(count_++)];
    // A direction within spreadAngle of the axis, uniform over that cap of the sphere.
    Vector3 axis = glm::length(direction) > 0.0f ? glm::normalize(direction) : Vector3(0, 1, 0);
    axis = transform->TransformDirection(axis);
    float cosMax = std::cos(Mathf::Clamp(spreadAngle, 0.0f, 180.0f) * Mathf::Deg2Rad);
    // Area on a sphere grows evenly with the cosine, so a uniform cosine gives a uniform cap. A
    // spread of 60 degrees gives cosMax 0.5 and cosines between 0.5 and 1; 180 gives -1 and the
    // full sphere.
    float cosT = 1.0f - Random01() * (1.0f - cosMax);
    // Rounding can push the difference just below zero, and its root would be NaN.
    float sinT = std::sqrt(std::max(0.0f, 1.0f - cosT * cosT));
    float phi = Random01() * 2.0f * Mathf::PI;
    // Crossing the axis with a parallel vector gives zero length, which cannot be normalised, so a
    // nearly vertical axis uses x instead.
    Vector3 helper = std::abs(axis.y) < 0.99f ? Vector3(0, 1, 0) : Vector3(1, 0, 0);
    Vector3 u = glm::normalize(glm::cross(axis, helper));
    Vector3 v = glm::cross(axis, u);
    Vector3 dir = axis * cosT + (u * std::cos(phi) + v * std::sin(phi)) * sinT;

    p.position = transform->position() + dir * (shapeRadius * Random01());
    // Variation only slows: speed 9 with variation 0.5 gives 4.5 to 9.
    p.velocity = dir * startSpeed * (1.0f - speedVariation * Random01());
    if (!palette.empty())
        p.color = palette[std::min(palette.size() - 1, static_cast<size_t>(Random01() * palette.size()))];
    else
        p.color = Lerp(startColor, startColor2, Random01());
    p.size = startSize * (1.0f - sizeVariation * Random01());
    p.rotation = Random01() * 360.0f;
    p.angularVelocity = angularSpeed * (Random01() * 2.0f - 1.0f);
    p.age = 0.0f;
    // The floor keeps age / lifetime in SizeOf and ColorOf from dividing by zero.
    p.lifetime = std::max(1e-3f, lifetime * (1.0f - lifetimeVariation * Random01()));
}

void ParticleSystem::Simulate(float dt) {
    if (dt <= 0.0f) return;
    EnsurePool();
    if (playing_) {
        if (looping || time_ < duration) {
            // The last step counts just the time left, so a long frame does not emit past the
            // duration.
            float emitTime = looping ? dt : std::min(dt, duration - time_);
            emitCarry_ += emissionRate * emitTime;
            int n = static_cast<int>(emitCarry_);
            // Carries the fraction over: 2.5 due spawns 2 and leaves 0.5 for the next step.
            // Particles that find the pool full are dropped, not carried.
            emitCarry_ -= static_cast<float>(n);
            for (int i = 0; i < n && count_ < static_cast<int>(pool_.size()); ++i) Spawn();
        }
        time_ += dt;
    }
    // Clamped at zero because a long step with strong drag would otherwise reverse the velocity.
    // Drag 0.8 over 0.5 s keeps 0.6.
    float keep = std::max(0.0f, 1.0f - drag * dt);
    for (int i = 0; i < count_;) {
        Particle& p = pool_[static_cast<size_t>(i)];
        p.age += dt;
        if (p.age >= p.lifetime) {
            // The last live particle fills the gap, and i stays put so that the moved one is
            // stepped too. Pool order therefore changes as particles die.
            p = pool_[static_cast<size_t>(--count_)];
            continue;
        }
        p.velocity = (p.velocity + gravity * dt) * keep;
        p.position += p.velocity * dt;
        p.rotation += p.angularVelocity * dt;
        ++i;
    }
    if (playing_ && !looping && time_ >= duration && count_ == 0) playing_ = false;
    RefreshBounds();
}

void ParticleSystem::RefreshBounds() {
    if (count_ == 0) {
        bounds_ = Bounds{transform->position(), Vector3(0)};
        return;
    }
    Vector3 lo = pool_[0].position, hi = lo;
    float biggest = 0.0f;
    for (int i = 0; i < count_; ++i) {
        lo = glm::min(lo, pool_[static_cast<size_t>(i)].position);
        hi = glm::max(hi, pool_[static_cast<size_t>(i)].position);
        biggest = std::max(biggest, pool_[static_cast<size_t>(i)].size);
    }
    // Positions are centres, so the box grows on each side by the largest start size.
    bounds_ = Bounds::FromMinMax(lo - Vector3(biggest), hi + Vector3(biggest));
}

float ParticleSystem::SizeOf(const Particle& p) const {
    // A particle of size 0.25 with endSizeScale 0.6 measures 0.2 at half its life.
    return p.size * Mathf::LerpUnclamped(1.0f, endSizeScale, p.age / p.lifetime);
}

Color ParticleSystem::ColorOf(const Particle& p) const {
    Color c = p.color;
    if (fadeOut) c.a *= 1.0f - p.age / p.lifetime;
    return c;
}

const Material* ParticleSystem::drawMaterial() const {
    return material_ ? material_.get() : Material::Default(ShaderKind::Unlit).get();
}

const Mesh& ParticleSystem::drawMesh() const {
    return renderMode == ParticleRenderMode::Cube ? *Mesh::Cube() : *Mesh::Quad();
}

void ParticleSystem::Awake() {
    rng_ = nextSeed;
    nextSeed = nextSeed * 1664525u + 1013904223u;
    if (rng_ == 0) rng_ = 1;
    EnsurePool();
}

void ParticleSystem::OnEnable() {
    ComponentList<ParticleSystem>::Add(this);
    // Runs at each enable, not just the first, because OnDisable stops and clears the system.
    if (playOnAwake && !playing_) Play();
}

void ParticleSystem::OnDisable() {
    ComponentList<ParticleSystem>::Remove(this);
    Stop(true);
}

// Without this, a system destroyed while still listed would leave a dangling pointer for the
// render walk.
ParticleSystem::~ParticleSystem() { ComponentList<ParticleSystem>::Remove(this); }

void ParticleSystem::Update() { Simulate(Time::deltaTime * simulationSpeed); }

void ParticleSystem::Reflect(Reflector& r) {
    Component::Reflect(r);
    // The preset goes first so the fields after it can adjust its look.
    ParticlePreset preset = preset_;
    r("preset", preset);
    // Applied on reading, and only when the preset changes, so reading the same preset again does
    // not reset tuned fields.
    if (r.mode == Reflector::Mode::Read && preset != preset_) ApplyPreset(preset);
    r("maxParticles", maxParticles);
    r("playOnAwake", playOnAwake);
    r("looping", looping);
    r("duration", duration);
    r("burstCount", burstCount);
    r("emissionRate", emissionRate);
    r("lifetime", lifetime);
    r("lifetimeVariation", lifetimeVariation);
    r("startSpeed", startSpeed);
    r("speedVariation", speedVariation);
    r("startSize", startSize);
    r("sizeVariation", sizeVariation);
    r("endSizeScale", endSizeScale);
    r("startColor", startColor);
    r("startColor2", startColor2);
    r("palette", palette);
    r("fadeOut", fadeOut);
    r("gravity", gravity);
    r("drag", drag);
    r("direction", direction);
    r("spreadAngle", spreadAngle);
    r("shapeRadius", shapeRadius);
    r("angularSpeed", angularSpeed);
    r("simulationSpeed", simulationSpeed);
    r("renderMode", renderMode);
    r("sortingOrder", sortingOrder);
    r("material", material_);
}

}  // namespace burrow
