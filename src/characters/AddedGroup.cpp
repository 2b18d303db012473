/*
 * Start gathers the enabled idle guys below the group and writes their number on the label;
 * changeAll later passes one crowd guy to each of them and hides the label.
 */
#include "characters/AddedGroup.h"

#include <string>

#include "characters/AddedGuy.h"
#include "engine/core/Reflect.h"
#include "engine/render/TextLabel.h"
#include "feedback/SoundManager.h"

namespace burrow {

void AddedGroup::Start() {
    addedGuys.clear();
    gameObject->GetComponentsInChildren<AddedGuy>(addedGuys, false);
    std::erase_if(addedGuys, [](AddedGuy* g) { return !g->enabled(); });
    // A group already set on a guy is kept.
    for (AddedGuy* g : addedGuys)
        if (!g->relatedAddedGroup) g->relatedAddedGroup = this;
    if (count_Text) {
        count_Text->SetText(std::to_string(addedGuys.size()));
        if (addedGuys.empty()) HideLabel();
    }
}

void AddedGroup::changeAll(GuyController* guy) {
    if (SoundManager::Instance) SoundManager::Instance->PushAudioToPlay(clip::Pump, 0);
    // A converted guy calls changeAll on its group again. The nesting ends because ChangeGuy marks
    // the guy first and returns at once for one already marked.
    for (AddedGuy* g : addedGuys)
        if (g) g->ChangeGuy(guy);
    HideLabel();
}

void AddedGroup::HideLabel() {
    if (!count_Text) return;
    Transform* holder = count_Text->transform->parent();
    // Never the group itself: hiding it would take the idle guys along.
    if (!holder || holder == transform) holder = count_Text->transform;
    holder->gameObject()->SetActive(false);
}

void AddedGroup::Reflect(Reflector& r) {
    Component::Reflect(r);
    r("count_Text", count_Text);
}

}  // namespace burrow
