/*
 * Buffers raw pointer events and turns them, one batch per ProcessEvents call, into finger state,
 * overlay calls and the two finger events. Everything lives in one function-local static: a fixed
 * pool of slots, the list of slots in use and two event buffers. Feeding only appends, so finger
 * state stays put until the batch runs.
 */
#include "engine/input/Touch.h"

#include <array>

#include "engine/core/Time.h"
#include "engine/ui/EventSystem.h"

namespace burrow {

Event<Finger*> Touch::onFingerDown;
Event<Finger*> Touch::onFingerUp;

namespace {

enum class Kind { Down, Move, Up };

struct Raw {
    Kind kind;
    int id;
    Vector2 pos;
};

struct State {
    // `active` points into this array, so it must never be resized or moved.
    std::array<Finger, Touch::kMaxFingers> pool{};
    std::vector<Finger*> active;
    std::vector<Raw> queue;
    std::vector<Raw> applying;  // the queue being applied; handlers may feed more meanwhile
    Vector2 pointer{0.0f};
    State() {
        active.reserve(Touch::kMaxFingers);
        queue.reserve(64);
        applying.reserve(64);
    }
};

State& S() {
    static State s;
    return s;
}

Finger* FindActive(int id) {
    for (Finger* f : S().active)
        if (f->index == id) return f;
    return nullptr;
}

Finger* FreeSlot() {
    for (Finger& f : S().pool)
        if (!f.isActive) return &f;
    return nullptr;
}

void ApplyDown(int id, Vector2 pos) {
    State& s = S();
    s.pointer = pos;
    if (Finger* f = FindActive(id)) {  // a repeated down without an up: treat it as a move
        f->screenPosition = pos;
        EventSystem::PointerMove(id, pos);
        return;
    }
    Finger* f = FreeSlot();
    if (!f) return;  // more fingers than any phone reports; the extra one is ignored
    *f = Finger{};
    f->index = id;
    f->screenPosition = f->startScreenPosition = f->lastScreenPosition = pos;
    f->isActive = true;
    // Hit-tested before PointerDown, so the stored answer reflects the overlay as it was before it
    // handled this press.
    f->isOverGui = EventSystem::IsOverGui(pos);
    f->startTime = Time::unscaledTime;
    s.active.push_back(f);
    EventSystem::PointerDown(id, pos);
    Touch::onFingerDown.Invoke(f);
}

void ApplyMove(int id, Vector2 pos) {
    State& s = S();
    Finger* f = FindActive(id);
    if (!f) {
        // Hover of a mouse with no button down only moves the pointer.
        if (s.active.empty()) s.pointer = pos;
        return;
    }
    f->screenPosition = pos;
    if (s.active.front() == f) s.pointer = pos;
    EventSystem::PointerMove(id, pos);
}

void ApplyUp(int id, Vector2 pos) {
    State& s = S();
    Finger* f = FindActive(id);
    if (!f) return;
    f->screenPosition = pos;
    if (s.active.front() == f) s.pointer = pos;
    f->isActive = false;
    // The finger leaves the list before the callbacks, so an onFingerUp handler no longer finds it
    // in activeFingers() but can still read its last position through the pointer.
    std::erase(s.active, f);
    EventSystem::PointerUp(id, pos);
    Touch::onFingerUp.Invoke(f);
}

}  // namespace

const std::vector<Finger*>& Touch::activeFingers() { return S().active; }

Vector2 Touch::pointerPosition() {
    const State& s = S();
    // The stored pointer counts only while nothing is down. The last finger to lift is the front
    // one, so ApplyUp has saved its position there.
    return s.active.empty() ? s.pointer : s.active.front()->screenPosition;
}

bool Touch::IsOverGui(Vector2 screenPos) { return EventSystem::IsOverGui(screenPos); }

void Touch::FeedDown(int id, Vector2 p) { S().queue.push_back({Kind::Down, id, p}); }
void Touch::FeedMove(int id, Vector2 p) { S().queue.push_back({Kind::Move, id, p}); }
void Touch::FeedUp(int id, Vector2 p) { S().queue.push_back({Kind::Up, id, p}); }

void Touch::ProcessEvents() {
    State& s = S();
    // Taken once, before the batch: a finger going from x = 10 to 14 and then 20 in one frame
    // shows a delta of 10, not 6.
    for (Finger* f : s.active) f->lastScreenPosition = f->screenPosition;
    // Events fed by a handler while these are applied wait for the next frame.
    s.applying.swap(s.queue);
    for (const Raw& e : s.applying) {
        switch (e.kind) {
            case Kind::Down:
                ApplyDown(e.id, e.pos);
                break;
            case Kind::Move:
                ApplyMove(e.id, e.pos);
                break;
            case Kind::Up:
                ApplyUp(e.id, e.pos);
                break;
        }
    }
    // Keeps the capacity and leaves an empty buffer for the next swap.
    s.applying.clear();
}

void Touch::Reset() {
    State& s = S();
    // Slots are reset in place, so pointers held by handlers still refer to a Finger, now
    // inactive.
    for (Finger& f : s.pool) f = Finger{};
    s.active.clear();
    s.queue.clear();
    s.applying.clear();
    s.pointer = Vector2(0.0f);
    EventSystem::CancelAll();
}

}  // namespace burrow
