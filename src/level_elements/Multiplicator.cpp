#include "level_elements/Multiplicator.h"

#include <algorithm>

#include "characters/GuyController.h"
#include "engine/core/Reflect.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TextLabel.h"
#include "level_elements/ObstacleKit.h"

namespace burrow {

int Multiplicator::nextId_ = 0;

Multiplicator::Multiplicator() {
    // A busy gate holds a handful of guys at once; growing past this is rare.
    dublicateGuys.reserve(64);
}

float Multiplicator::getActualDifThreshold(float& total) {
    total = static_cast<float>(Count);
    return difThreshold * static_cast<float>(Count);
}

void Multiplicator::SetCount(int _count) {
    Count = _count;
    // Appended rather than "x" + ..., which trips a false -Wrestrict in g++ 12.
    std::string text = "x";
    text += std::to_string(Count);
    ObstacleKit::SetText(mul_Count_Text, text);
}

void Multiplicator::InitiateComponent() {
    if (isComponentInitiated) return;
    isComponentInitiated = true;
    id = ++nextId_;
    orgScale = transform->localScale();
    _collider2D = GetComponent<Collider2D>();
}

void Multiplicator::Activate() {
    if (isActivated) return;
    InitiateComponent();
    if (_collider2D) _collider2D->SetEnabled(true);
    isActivated = true;
}

void Multiplicator::Deactivate() {
    if (!isActivated) return;
    InitiateComponent();
    if (_collider2D) _collider2D->SetEnabled(false);
    isActivated = false;
}

void Multiplicator::ForceActivate() {
    InitiateComponent();
    if (_collider2D) _collider2D->SetEnabled(true);
    isActivated = true;
    // Undo a ForceDeactivate: an active gate must be seen.
    transform->SetLocalScale(orgScale);
}

void Multiplicator::ForceDeactivate() {
    InitiateComponent();
    if (_collider2D) _collider2D->SetEnabled(false);
    isActivated = false;
    transform->SetLocalScale(Vector3(0.0f));
}

void Multiplicator::doDublicate(GuyController* sender) {
    if (sender && sender->DoDublicate(this)) isDublicated();
}

void Multiplicator::isDublicated() {
    ObstacleKit::Sound(clip::Pump);
    ObstacleKit::Play(dublicate_vfx);
}

void Multiplicator::Start() {
    InitiateComponent();
    // The label shows the authored count from the start.
    SetCount(Count);
}

void Multiplicator::Update() { DublicateUpdate(); }

void Multiplicator::DublicateUpdate() {
    const float dt = Time::deltaTime;
    // Compacts in place, keeping the order of entry. Copies spawned here reach the trigger only
    // in a later physics step, so nothing is appended during the walk.
    size_t keep = 0;
    for (size_t i = 0; i < dublicateGuys.size(); ++i) {
        DublicateEnitie record = dublicateGuys[i];
        GuyController* guy = record.guyController.get();
        if (!guy || guy->isDeath) continue;
        if (record.time >= dublicateRate) {
            doDublicate(guy);
            continue;
        }
        record.time += dt;
        dublicateGuys[keep++] = record;
    }
    dublicateGuys.resize(keep);
}

void Multiplicator::OnTriggerEnter2D(Collider2D* other) {
    if (!other || !other->gameObject->CompareTag(v_BallTag)) return;
    GuyController* guy = ObstacleKit::Find<GuyController>(other);
    if (!guy) return;
    InitiateComponent();
    if (std::find(guy->dublicatorsIds.begin(), guy->dublicatorsIds.end(), id) != guy->dublicatorsIds.end()) return;
    dublicateGuys.push_back(DublicateEnitie{0.0f, guy});
}

void Multiplicator::Reflect(Reflector& r) {
    Obstacle::Reflect(r);
    r("v_BallTag", v_BallTag);
    r("dublicateRate", dublicateRate, Range::NonNegative());
    r("Count", Count, Range::NonNegative());
    r("mul_Count_Text", mul_Count_Text);
    r("dublicate_vfx", dublicate_vfx);
}

}  // namespace burrow
