// TweenManager: owns every tween record and advances them in the frame's tween step (after
// Update). One shared instance; RegisterTweenSubsystem adds it to the world being run.
//
// [SECTION] records    pooled, reused with a new generation, so handles of dead tweens stay inert
// [SECTION] step       delay, start-value capture, apply, OnUpdate, completion; then the sweep
// [SECTION] sequences  children driven by their sequence's clock, loop by loop
//
// Callbacks may create or kill tweens (themselves included): a kill only flags the record, and
// the record returns to the pool in the sweep at the end of the step. Tweens created during a
// step first move in the next one. A steady step allocates nothing.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/World.h"
#include "engine/tween/Tween.h"

namespace burrow {

struct TweenRecord;
enum class TweenKind : uint8_t;

class TweenManager : public Subsystem {
public:
    static TweenManager& Instance();
    ~TweenManager() override;

    // Step 4: every tween by Time::deltaTime, or Time::unscaledDeltaTime when it asked for it.
    void AfterUpdate() override;
    // Kills (without callbacks) the tweens linked to an object being freed.
    void OnObjectFreed(GameObject* go) override;
    // The same for a subtree a pool hands out or takes back: its old life's tweens end there.
    void OnObjectRenewed(GameObject* root) override;

    // One step with explicit times, for tools and tests.
    void Step(float scaledDelta, float unscaledDelta);
    // Kills every tween without callbacks and returns the records to the pool.
    void Clear();
    // Grows the pool so `count` tweens can live without allocating records.
    void Reserve(int count);

    int activeCount() const;
    int pooledCount() const { return static_cast<int>(records_.size()); }

private:
    friend class Tween;
    friend class Sequence;
    friend class Tweens;
    TweenManager();

    // [SECTION] records
    TweenRecord* New(TweenKind kind);
    TweenRecord* Resolve(uint32_t slot, uint32_t generation) const;
    TweenRecord* Resolve(const Tween& t) const { return Resolve(t.slot_, t.generation_); }
    Tween HandleOf(const TweenRecord* r) const;
    void Kill(TweenRecord* r, bool complete);
    void Sweep();
    void Recycle(TweenRecord* r);

    // [SECTION] step
    void Advance(TweenRecord& r, float dt);
    void Start(TweenRecord& r);
    void Goto(TweenRecord& r, double elapsed, bool silent);
    void Apply(TweenRecord& r, float progress);
    void Finish(TweenRecord& r);
    void Rewind(TweenRecord& r);
    void Restart(TweenRecord& r);
    void CompleteNow(TweenRecord& r);
    static bool LinkDestroyed(const TweenRecord& r);

    // [SECTION] sequences
    bool Add(TweenRecord* seq, TweenRecord* child, float at);
    void SequenceGoto(TweenRecord& s, double from, double to, bool silent);
    void Span(TweenRecord& s, double time, bool forward, bool silent);
    void ChildGoto(TweenRecord& s, TweenRecord& c, double local, bool forward, bool silent);

    std::vector<std::unique_ptr<TweenRecord>> records_;
    std::vector<uint32_t> free_;
    std::vector<TweenRecord*> active_;  // top-level tweens, in creation order
    int busy_ = 0;                      // > 0 while stepping, so kills wait for the sweep
    bool sweepPending_ = false;
};

}  // namespace burrow
