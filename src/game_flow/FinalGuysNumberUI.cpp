/*
 * Writes two counts into optional text labels and publishes the latest enabled component through a
 * static pointer.
 */
#include "game_flow/FinalGuysNumberUI.h"

#include <string>

#include "engine/core/Reflect.h"
#include "engine/render/TextLabel.h"

namespace burrow {

FinalGuysNumberUI* FinalGuysNumberUI::Instance = nullptr;

void FinalGuysNumberUI::OnEnable() { Instance = this; }

void FinalGuysNumberUI::OnDestroy() {
    // Another instance may have taken over the pointer since, and destroying this one must not
    // clear it.
    if (Instance == this) Instance = nullptr;
}

void FinalGuysNumberUI::SetGuysCount(int count) {
    if (guysNumber) guysNumber->SetText(std::to_string(count));
}

void FinalGuysNumberUI::SetEnemiesCount(int count) {
    if (!EnemeysNumber) return;
    if (count == 0) {
        EnemeysNumber->gameObject->SetActive(false);
        return;
    }
    // Brings the label back after an earlier count of 0 hid it.
    EnemeysNumber->gameObject->SetActive(true);
    EnemeysNumber->SetText(std::to_string(count));
}

void FinalGuysNumberUI::Reflect(Reflector& r) {
    Component::Reflect(r);
    r("guysNumber", guysNumber);
    r("EnemeysNumber", EnemeysNumber);
}

}  // namespace burrow
