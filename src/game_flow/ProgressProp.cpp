/*
 * Shows a progress cell's state by switching up to three objects on together rather than swapping
 * one for another.
 */
#include "game_flow/ProgressProp.h"

#include "engine/core/Reflect.h"
#include "engine/ui/Text.h"

namespace burrow {

void ProgressProp::setState(int s, const std::string& text) {
    state = s;
    if (!text.empty() && textCount) textCount->SetText(text);
    if (unavailable) unavailable->SetActive(true);
    // State 1 turns on selected alone, state 2 adds hightlighted, and 0 leaves just unavailable.
    if (selected) selected->SetActive(s == 1 || s == 2);
    if (hightlighted) hightlighted->SetActive(s == 2);
}

void ProgressProp::Reflect(Reflector& r) {
    Component::Reflect(r);
    r("textCount", textCount);
    r("unavailable", unavailable);
    r("selected", selected);
    r("hightlighted", hightlighted);
    r("icon", icon);
    r("number", number);
}

}  // namespace burrow
