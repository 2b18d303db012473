/*
 * Keeps a fixed table of sixteen pointer slots that the functions here share through Pointers(). A
 * down claims a slot and may record a pressed control and a scroll view, moves feed one or the
 * other, and an up empties the slot and decides on the click. A control counts the fingers
 * pressing it, so a dropped press goes through Release to keep that count right; Forget only
 * clears the pointers to its component.
 */
#include "engine/ui/EventSystem.h"

#include <array>

#include "engine/ui/Graphic.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UISystem.h"

namespace burrow {

float EventSystem::dragThreshold = 10.0f;

namespace {

struct Pointer {
    int id = 0;
    bool active = false;
    Selectable* press = nullptr;
    ScrollRect* scroll = nullptr;
    bool dragging = false;
    Vector2 downPos{0.0f};
};

std::array<Pointer, 16>& Pointers() {
    static std::array<Pointer, 16> pointers;
    return pointers;
}

Pointer* FindPointer(int id) {
    for (Pointer& p : Pointers())
        if (p.active && p.id == id) return &p;
    return nullptr;
}

Selectable* SelectableAbove(const Graphic* g) {
    return g ? g->gameObject->GetComponentInParent<Selectable>() : nullptr;
}

}  // namespace

void EventSystem::Release(Selectable* s) {
    if (!s) return;
    // Several fingers may press one control: after the first of two lifts, the count is 1 and
    // pointerInside_ is kept.
    if (s->pressCount_ > 0) --s->pressCount_;
    if (s->pressCount_ == 0) s->pointerInside_ = false;
    s->RefreshTint();
}

void EventSystem::PointerDown(int id, Vector2 pos) {
    // A repeated down for a held id first ends the old press at the new position, so an id never
    // owns two slots.
    if (FindPointer(id)) PointerUp(id, pos);
    Pointer* slot = nullptr;
    for (Pointer& p : Pointers())
        if (!p.active) {
            slot = &p;
            break;
        }
    // With all sixteen slots taken the finger is ignored, and its later moves and up find no slot.
    if (!slot) return;
    *slot = Pointer{};
    slot->id = id;
    slot->active = true;
    slot->downPos = pos;
    Graphic* hit = UISystem::Raycast(pos);
    // The slot stays claimed without a hit, so this finger's moves and up do nothing.
    if (!hit) return;
    slot->scroll = hit->gameObject->GetComponentInParent<ScrollRect>();
    if (slot->scroll && !slot->scroll->isActiveAndEnabled()) slot->scroll = nullptr;
    Selectable* s = SelectableAbove(hit);
    if (s && s->IsInteractable()) {
        slot->press = s;
        ++s->pressCount_;
        s->pointerInside_ = true;
        s->RefreshTint();
        s->OnPointerDown(pos);
    }
}

void EventSystem::PointerMove(int id, Vector2 pos) {
    Pointer* p = FindPointer(id);
    if (!p) return;
    // A slider keeps its finger; anything else inside a scroll view yields once the finger travels.
    bool pressIsDragControl = dynamic_cast<Slider*>(p->press) != nullptr;
    // Travel is measured straight from the down position: at a threshold of 10, an offset of (6,
    // 8) just starts the drag.
    if (p->scroll && !p->dragging && !pressIsDragControl && glm::length(pos - p->downPos) >= dragThreshold) {
        p->dragging = true;
        Release(p->press);
        p->press = nullptr;
        // Beginning at the down position lets the OnDrag below deliver the distance already
        // travelled.
        p->scroll->OnBeginDrag(p->downPos);
    }
    if (p->dragging) p->scroll->OnDrag(pos);
    if (p->press) {
        p->press->pointerInside_ = SelectableAbove(UISystem::Raycast(pos)) == p->press;
        p->press->RefreshTint();
        if (p->press->IsInteractable()) p->press->OnPointerMove(pos);
    }
}

void EventSystem::PointerUp(int id, Vector2 pos) {
    Pointer* p = FindPointer(id);
    if (!p) return;
    // Copied and emptied before the callbacks, so a handler that calls back into this class finds
    // the pointer already gone.
    Pointer done = *p;
    *p = Pointer{};
    if (done.dragging && done.scroll) done.scroll->OnEndDrag(pos);
    if (Selectable* s = done.press) {
        bool inside = SelectableAbove(UISystem::Raycast(pos)) == s;
        Release(s);
        if (inside && s->IsInteractable()) s->OnClick();
    }
}

void EventSystem::CancelAll() {
    for (Pointer& p : Pointers()) {
        if (!p.active) continue;
        Selectable* s = p.press;
        // A slot stores no latest position, so the drag ends where the finger went down.
        if (p.dragging && p.scroll) p.scroll->OnEndDrag(p.downPos);
        p = Pointer{};
        Release(s);
    }
}

void EventSystem::Forget(const Component* c) {
    for (Pointer& p : Pointers()) {
        if (!p.active) continue;
        if (p.press == c) p.press = nullptr;
        if (p.scroll == c) {
            p.scroll = nullptr;
            p.dragging = false;
        }
    }
}

bool EventSystem::IsOverGui(Vector2 pos) { return UISystem::Raycast(pos) != nullptr; }

}  // namespace burrow
