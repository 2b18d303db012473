/*
 * Parameters sit in one flat vector, searched linearly by kind and name together. Setters go
 * through Slot, which appends an entry on first use, while getters use Find and add nothing. A
 * trigger is a flag under its own kind, raised by SetTrigger and lowered by ResetTrigger or
 * ConsumeTrigger.
 */
#include "engine/render/Animator.h"

namespace burrow {

// A character's first frame in play sets its parameters; the room is made with the character.
Animator::Animator() { params_.reserve(4); }

Animator::Parameter* Animator::Find(std::string_view n, Kind kind) {
    for (Parameter& p : params_)
        if (p.kind == kind && p.name == n) return &p;
    return nullptr;
}

const Animator::Parameter* Animator::Find(std::string_view n, Kind kind) const {
    for (const Parameter& p : params_)
        if (p.kind == kind && p.name == n) return &p;
    return nullptr;
}

// One name used with two kinds makes two independent entries. The returned reference holds only
// until the next append, which may move the vector, so callers write through it at once.
Animator::Parameter& Animator::Slot(std::string_view n, Kind kind) {
    if (Parameter* p = Find(n, kind)) return *p;
    params_.push_back(Parameter{std::string(n), kind});
    return params_.back();
}

void Animator::SetFloat(std::string_view n, float value) { Slot(n, Kind::Float).f = value; }
float Animator::GetFloat(std::string_view n) const {
    const Parameter* p = Find(n, Kind::Float);
    return p ? p->f : 0.0f;
}

void Animator::SetBool(std::string_view n, bool value) { Slot(n, Kind::Bool).b = value; }
bool Animator::GetBool(std::string_view n) const {
    const Parameter* p = Find(n, Kind::Bool);
    return p && p->b;
}

void Animator::SetInteger(std::string_view n, int value) { Slot(n, Kind::Int).i = value; }
int Animator::GetInteger(std::string_view n) const {
    const Parameter* p = Find(n, Kind::Int);
    return p ? p->i : 0;
}

void Animator::SetTrigger(std::string_view n) { Slot(n, Kind::Trigger).b = true; }
void Animator::ResetTrigger(std::string_view n) {
    if (Parameter* p = Find(n, Kind::Trigger)) p->b = false;
}
bool Animator::GetTrigger(std::string_view n) const {
    const Parameter* p = Find(n, Kind::Trigger);
    return p && p->b;
}
// Triggers do not count: two SetTrigger calls before a read still give a single true, and the
// first reader takes it.
bool Animator::ConsumeTrigger(std::string_view n) {
    Parameter* p = Find(n, Kind::Trigger);
    if (!p || !p->b) return false;
    p->b = false;
    return true;
}

// Matches any kind, and a parameter exists only once a setter has run for it.
bool Animator::HasParameter(std::string_view n) const {
    for (const Parameter& p : params_)
        if (p.name == n) return true;
    return false;
}

void Animator::Reflect(Reflector& r) {
    Component::Reflect(r);
    r("speed", speed);
}

}  // namespace burrow
