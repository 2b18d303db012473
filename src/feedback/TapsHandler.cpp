/*
 * Switches a tab bar by turning objects on and off; each ShowTap call sets the three lists afresh,
 * so no earlier selection has to be remembered.
 */
#include "feedback/TapsHandler.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Reflect.h"

namespace burrow {

namespace {
void Show(const std::vector<GameObject*>& list, size_t i, bool on) {
    if (i < list.size() && list[i]) list[i]->SetActive(on);
}
}  // namespace

void TapsHandler::ShowTap(int index) {
    // Runs to the longest list; Show skips null entries and those a shorter list lacks.
    size_t n = std::max(backTaps.size(), std::max(frontTaps.size(), Panels.size()));
    for (size_t i = 0; i < n; ++i) {
        bool selected = static_cast<int>(i) == index;
        Show(backTaps, i, !selected);
        Show(frontTaps, i, selected);
        Show(Panels, i, selected);
    }
}

void TapsHandler::Reflect(Reflector& r) {
    Component::Reflect(r);
    r("backTaps", backTaps);
    r("frontTaps", frontTaps);
    r("Panels", Panels);
}

}  // namespace burrow
