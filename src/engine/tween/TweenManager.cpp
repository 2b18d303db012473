#include "engine/tween/TweenManager.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/tween/TweenRecord.h"
#include "engine/tween/Tweens.h"

namespace burrow {

namespace {

// Frame times summed in floats land a hair either side of a duration; this much short counts
// as there, so a 1 s tween stepped 60 times by 1/60 s completes on the 60th step.
constexpr double kSlack = 1e-5;
// A sequence far behind (a huge step over a short looping sequence) replays only its last loops.
constexpr long kMaxLoopsPerStep = 64;

// Room for a busy level's tweens from the start; a busier one grows the pool a step at a time,
// so play does not allocate a record per new tween.
constexpr int kInitialRecords = 512;
constexpr int kGrowRecords = 128;

// Runs a callback held by a record. Moved out first, so a callback that replaces itself (or
// kills its tween) never destroys the callable it is running in; moving allocates nothing.
void Invoke(std::function<void()>& slot) {
    if (!slot) return;
    std::function<void()> fn = std::move(slot);
    slot = nullptr;
    fn();
    if (!slot) slot = std::move(fn);
}

Quaternion Slerp(Quaternion a, Quaternion b, float e) {
    if (e == 0.0f) return a;
    if (e == 1.0f) return b;
    return glm::slerp(a, b, e);
}

}  // namespace

TweenManager& TweenManager::Instance() {
    static TweenManager manager;
    return manager;
}

TweenManager::TweenManager() { Reserve(kInitialRecords); }
TweenManager::~TweenManager() = default;

// [SECTION] records

TweenRecord* TweenManager::New(TweenKind kind) {
    // The new slots are taken lowest first, as if each had been made on demand.
    if (free_.empty()) Reserve(static_cast<int>(records_.size()) + kGrowRecords);
    TweenRecord* r = records_[free_.back()].get();
    free_.pop_back();
    r->kind = kind;
    r->inUse = true;
    r->ease = kind == TweenKind::Sequence ? Ease::Linear : Tweens::defaultEase;
    active_.push_back(r);
    return r;
}

void TweenManager::Reserve(int count) {
    active_.reserve(static_cast<size_t>(count));
    free_.reserve(static_cast<size_t>(count));
    while (static_cast<int>(records_.size()) < count) {
        records_.push_back(std::make_unique<TweenRecord>());
        records_.back()->slot = static_cast<uint32_t>(records_.size() - 1);
        free_.insert(free_.begin(), records_.back()->slot);
    }
}

TweenRecord* TweenManager::Resolve(uint32_t slot, uint32_t generation) const {
    if (slot >= records_.size()) return nullptr;
    TweenRecord* r = records_[slot].get();
    return r->inUse && !r->killed && r->generation == generation ? r : nullptr;
}

Tween TweenManager::HandleOf(const TweenRecord* r) const { return r ? Tween(r->slot, r->generation) : Tween(); }

void TweenManager::Kill(TweenRecord* r, bool complete) {
    if (!r || r->killed) return;
    if (complete && !r->complete) CompleteNow(*r);
    if (r->killed) return;  // completing auto-killed it
    r->killed = true;
    ++r->generation;
    r->playing = false;
    for (TweenRecord* c : r->children) Kill(c, false);
    sweepPending_ = true;
}

void TweenManager::Sweep() {
    if (!sweepPending_) return;
    sweepPending_ = false;
    std::erase_if(active_, [this](TweenRecord* r) {
        if (!r->inUse) return true;   // recycled with its sequence earlier in this sweep
        if (r->parent) return true;   // its sequence drives it now
        if (!r->killed) return false;
        Recycle(r);
        return true;
    });
}

void TweenManager::Recycle(TweenRecord* r) {
    for (TweenRecord* c : r->children) Recycle(c);
    const uint32_t slot = r->slot, generation = r->generation;
    std::vector<TweenRecord*> children = std::move(r->children);
    children.clear();
    *r = TweenRecord();  // drops the callbacks' captures now
    r->slot = slot;
    r->generation = generation;
    r->children = std::move(children);
    free_.push_back(slot);
}

void TweenManager::Clear() {
    for (auto& up : records_)
        if (up->inUse && !up->killed && !up->parent) Kill(up.get(), false);
    if (busy_ == 0) Sweep();
}

int TweenManager::activeCount() const {
    int n = 0;
    for (const TweenRecord* r : active_) n += r->inUse && !r->killed && !r->parent ? 1 : 0;
    return n;
}

void TweenManager::OnObjectFreed(GameObject* go) {
    if (active_.empty()) return;
    const Transform* t = go->transform();
    // Compares pointers only: the transforms of earlier freed objects must not be read.
    for (auto& up : records_) {
        TweenRecord* r = up.get();
        if (r->inUse && !r->killed && (r->link == go || r->transform == t)) Kill(r, false);
    }
}

void TweenManager::OnObjectRenewed(GameObject* root) {
    if (active_.empty()) return;
    // One pass for the whole subtree: every object in it is alive, so parents may be walked.
    const Transform* top = root->transform();
    auto inside = [top](const Transform* t) {
        for (; t; t = t->parent())
            if (t == top) return true;
        return false;
    };
    for (auto& up : records_) {
        TweenRecord* r = up.get();
        if (!r->inUse || r->killed) continue;
        if ((r->link && inside(r->link->transform())) || inside(r->transform)) Kill(r, false);
    }
}

bool TweenManager::LinkDestroyed(const TweenRecord& r) {
    return (r.link && r.link->IsDestroyed()) || (r.transform && r.transform->gameObject()->IsDestroyed());
}

// [SECTION] step

void TweenManager::AfterUpdate() { Step(Time::deltaTime, Time::unscaledDeltaTime); }

void TweenManager::Step(float scaledDelta, float unscaledDelta) {
    ++busy_;
    // Tweens created by callbacks land past `n` and first move next step.
    const size_t n = active_.size();
    for (size_t i = 0; i < n; ++i) {
        TweenRecord* r = active_[i];
        if (r->killed || r->parent || !r->playing) continue;
        if (LinkDestroyed(*r)) {
            Kill(r, false);
            continue;
        }
        Advance(*r, r->unscaled ? unscaledDelta : scaledDelta);
    }
    --busy_;
    Sweep();
}

void TweenManager::Advance(TweenRecord& r, float dt) {
    if (r.backwards) {
        if (!r.started) {
            r.playing = false;
            return;
        }
        double next = r.elapsed - dt;
        const bool done = next <= kSlack;
        if (done) next = 0.0;
        Goto(r, done ? -1.0 : next, true);
        if (done) r.elapsed = 0.0;
        if (r.killed) return;
        Invoke(r.onUpdate);
        if (done && !r.killed) r.playing = false;
        return;
    }
    if (r.delayElapsed < r.delay) {
        r.delayElapsed += dt;
        if (r.delayElapsed + kSlack < r.delay) return;
        dt = std::max(0.0f, r.delayElapsed - r.delay);
        r.delayElapsed = r.delay;
    }
    if (!r.started) Start(r);
    const double total = r.loops < 0 ? std::numeric_limits<double>::infinity() : r.LoopsTotal();
    double next = r.elapsed + dt;
    const bool done = r.loops >= 0 && next + kSlack >= total;
    if (done) next = total;
    Goto(r, next, false);
    if (r.killed) return;
    Invoke(r.onUpdate);
    if (done && !r.killed && !r.complete) Finish(r);
}

void TweenManager::Start(TweenRecord& r) {
    r.started = true;
    const Transform* t = r.transform;
    if (!r.hasFrom) {
        switch (r.kind) {
            case TweenKind::Position:
            case TweenKind::Jump: r.from = Vector4(t->position(), 0.0f); break;
            case TweenKind::LocalPosition: r.from = Vector4(t->localPosition(), 0.0f); break;
            case TweenKind::Scale: r.from = Vector4(t->localScale(), 0.0f); break;
            case TweenKind::Rotation:
                r.from = Vector4(t->eulerAngles(), 0.0f);
                r.qFrom = t->rotation();
                break;
            case TweenKind::LocalRotation:
                r.from = Vector4(t->localEulerAngles(), 0.0f);
                r.qFrom = t->localRotation();
                break;
            case TweenKind::QuatRotation: r.qFrom = t->rotation(); break;
            case TweenKind::FloatValue:
                if (r.getFloat) r.from.x = r.getFloat();
                break;
            case TweenKind::VectorValue:
                if (r.getVector) r.from = Vector4(r.getVector(), 0.0f);
                break;
            case TweenKind::ColorValue:
                if (r.getColor) r.from = r.getColor();
                break;
            case TweenKind::Callback:
            case TweenKind::Sequence: break;
        }
    }
    if (r.relative && r.kind != TweenKind::Callback && r.kind != TweenKind::Sequence) {
        if (r.kind == TweenKind::QuatRotation) {
            r.qTo = r.qFrom * r.qTo;
        } else {
            r.to = r.from + r.to;
            r.slerp = false;  // a relative turn of 360 degrees means a whole turn
        }
    }
    if (r.slerp) r.qTo = Euler(Vector3(r.to));
}

void TweenManager::Goto(TweenRecord& r, double elapsed, bool silent) {
    const double previous = r.elapsed;
    r.elapsed = elapsed;
    if (r.kind == TweenKind::Sequence) {
        SequenceGoto(r, previous, elapsed, silent);
        return;
    }
    // Progress within the loop `elapsed` falls in, yoyo loops mirrored.
    float p;
    if (elapsed < 0.0) {
        p = 0.0f;
    } else {
        const double d = r.duration;
        long loop;
        double local;
        if (d <= 0.0 || (r.loops >= 0 && elapsed >= d * r.loops)) {
            loop = r.loops < 0 ? 0 : r.loops - 1;
            local = 1.0;
        } else {
            loop = static_cast<long>(std::floor(elapsed / d));
            local = std::clamp(elapsed / d - static_cast<double>(loop), 0.0, 1.0);
        }
        if (r.loopType == LoopType::Yoyo && (loop & 1)) local = 1.0 - local;
        p = static_cast<float>(local);
    }
    Apply(r, p);
}

void TweenManager::Apply(TweenRecord& r, float p) {
    const float e = Evaluate(r.ease, p);
    // Exact at both ends: e = 0 gives `from`, e = 1 gives `to`, bit for bit.
    const Vector4 v = r.from * (1.0f - e) + r.to * e;
    Transform* t = r.transform;
    switch (r.kind) {
        case TweenKind::Position: t->SetPosition(Vector3(v)); break;
        case TweenKind::LocalPosition: t->SetLocalPosition(Vector3(v)); break;
        case TweenKind::Scale: t->SetLocalScale(Vector3(v)); break;
        case TweenKind::Rotation:
            t->SetRotation(r.slerp ? Slerp(r.qFrom, r.qTo, e) : Euler(Vector3(v)));
            break;
        case TweenKind::LocalRotation:
            t->SetLocalRotation(r.slerp ? Slerp(r.qFrom, r.qTo, e) : Euler(Vector3(v)));
            break;
        case TweenKind::QuatRotation: t->SetRotation(Slerp(r.qFrom, r.qTo, e)); break;
        case TweenKind::Jump: {
            // The hops follow time, not the ease, so each one stays a true parabola.
            Vector3 pos(v);
            const float hops = p * static_cast<float>(r.numJumps);
            float f = hops - std::floor(hops);
            if (hops >= static_cast<float>(r.numJumps)) f = 0.0f;
            pos.y += r.jumpPower * 4.0f * f * (1.0f - f);
            t->SetPosition(pos);
            break;
        }
        case TweenKind::FloatValue:
            if (r.setFloat) r.setFloat(v.x);
            break;
        case TweenKind::VectorValue:
            if (r.setVector) r.setVector(Vector3(v));
            break;
        case TweenKind::ColorValue:
            if (r.setColor) r.setColor(v);
            break;
        case TweenKind::Callback:
        case TweenKind::Sequence: break;
    }
}

void TweenManager::Finish(TweenRecord& r) {
    r.complete = true;
    r.playing = false;
    Invoke(r.onComplete);
    if (!r.killed && r.complete && r.autoKill) Kill(&r, false);
}

void TweenManager::CompleteNow(TweenRecord& r) {
    if (r.complete) return;
    if (!r.started) Start(r);
    r.delayElapsed = r.delay;
    r.backwards = false;
    double end = r.LoopsTotal();
    if (r.loops < 0) end = r.duration > 0.0f ? (std::floor(r.elapsed / r.duration) + 1.0) * r.duration : 0.0;
    Goto(r, end, false);
    if (!r.killed) Finish(r);
}

void TweenManager::Rewind(TweenRecord& r) {
    r.delayElapsed = 0.0f;
    r.complete = false;
    r.backwards = false;
    r.playing = false;
    if (r.started) Goto(r, -1.0, true);
    r.elapsed = 0.0;
}

void TweenManager::Restart(TweenRecord& r) {
    Rewind(r);
    r.playing = true;
}

// [SECTION] sequences

bool TweenManager::Add(TweenRecord* s, TweenRecord* c, float at) {
    if (!s || !c || s == c) return false;
    if (s->started) {
        Debug::LogWarning("Sequence: cannot add to a sequence that has started");
        return false;
    }
    if (c->parent || c->started) {
        Debug::LogWarning("Sequence: a tween that has started or is in a sequence cannot be added");
        return false;
    }
    c->parent = s;
    c->startInParent = std::max(0.0f, at) + c->delay;  // its delay becomes a gap before it
    c->delay = c->delayElapsed = 0.0f;
    if (c->loops < 0) c->loops = 1;  // a sequence has to end
    c->elapsed = -1.0;
    c->playing = true;
    auto later = [](float start, const TweenRecord* x) { return start < x->startInParent; };
    s->children.insert(std::upper_bound(s->children.begin(), s->children.end(), c->startInParent, later), c);
    s->duration = std::max(s->duration, c->startInParent + c->LoopsTotal());
    sweepPending_ = true;  // takes it off the top-level list
    return true;
}

void TweenManager::SequenceGoto(TweenRecord& s, double from, double to, bool silent) {
    if (to < 0.0) {
        Span(s, -1.0, false, true);
        return;
    }
    const double d = s.duration;
    if (d <= 0.0) {
        Span(s, 0.0, true, silent);
        return;
    }
    const bool yoyo = s.loopType == LoopType::Yoyo;
    auto locate = [&](double e, long& loop, double& time) {
        double local;  // seconds into the loop
        if (s.loops >= 0 && e >= d * s.loops) {
            loop = s.loops - 1;
            local = d;
        } else {
            loop = static_cast<long>(std::floor(e / d));
            local = std::clamp(e - d * static_cast<double>(loop), 0.0, d);
        }
        if (yoyo && (loop & 1)) local = d - local;
        // Linear keeps the seconds as they are, so children land exactly on their own ends.
        if (s.ease != Ease::Linear) local = d * Evaluate(s.ease, static_cast<float>(local / d));
        time = std::clamp(local, 0.0, d);
    };
    auto loopStart = [&](long l) { return yoyo && (l & 1) ? d : 0.0; };
    auto loopEnd = [&](long l) { return yoyo && (l & 1) ? 0.0 : d; };

    long pl, nl;
    double pt, nt;
    locate(std::max(from, 0.0), pl, pt);
    locate(to, nl, nt);
    if (pl == nl) {
        Span(s, nt, nt >= pt, silent);
        return;
    }
    if (nl > pl) {
        Span(s, loopEnd(pl), loopEnd(pl) >= pt, silent);
        for (long l = std::max(pl + 1, nl - kMaxLoopsPerStep); l <= nl && !s.killed; ++l) {
            const double end = l == nl ? nt : loopEnd(l);
            if (yoyo) {
                Span(s, end, end >= loopStart(l), silent);
            } else {
                Span(s, -1.0, false, true);  // back to every child's start, then play the new loop
                Span(s, end, true, silent);
            }
        }
    } else {
        Span(s, loopStart(pl), loopStart(pl) >= pt, silent);
        for (long l = pl - 1; l >= std::max(nl, pl - kMaxLoopsPerStep) && !s.killed; --l) {
            const double end = l == nl ? nt : loopStart(l);
            if (yoyo) {
                Span(s, end, end >= loopEnd(l), silent);
            } else {
                Span(s, d, true, true);
                Span(s, end, false, silent);
            }
        }
    }
}

// Moves every child to sequence time `time` (-1: before the start). Forward, later children are
// applied last so they win over earlier ones on a shared property; backward, the earlier win.
void TweenManager::Span(TweenRecord& s, double time, bool forward, bool silent) {
    const size_t n = s.children.size();
    for (size_t k = 0; k < n && !s.killed; ++k) {
        TweenRecord* c = s.children[forward ? k : n - 1 - k];
        if (c->killed) continue;
        double local = time < 0.0 ? -1.0 : time - c->startInParent;
        if (local < 0.0)
            local = -1.0;
        else
            local = std::min(local, static_cast<double>(c->LoopsTotal()));
        ChildGoto(s, *c, local, forward, silent);
    }
}

void TweenManager::ChildGoto(TweenRecord& s, TweenRecord& c, double local, bool forward, bool silent) {
    if (local == c.elapsed) return;  // settled: leave it alone, something else may own the property now
    if (local < 0.0 && !c.started) {
        c.elapsed = local;
        return;
    }
    if (LinkDestroyed(c)) {
        Kill(&c, false);
        return;
    }
    if (!c.started) Start(c);
    const double before = c.elapsed;
    Goto(c, local, silent);
    if (c.killed || s.killed || silent) return;
    Invoke(c.onUpdate);
    const double total = c.LoopsTotal();
    if (forward && before < total && local >= total && !c.killed && !s.killed) Invoke(c.onComplete);
}

}  // namespace burrow
