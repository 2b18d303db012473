/*
 * Runs the progress bar towards the next locked item of a layer and the offer at its end.
 * Initialization rereads the recorded ids, picks the target and starts a tween from the last shown
 * progress to the new one; when it ends, ShowFinishProgressionElement opens the offer if the
 * target is reached. Either button then records the item's id in the settings, which makes the
 * next opening choose another item. request_ and waiting_ tie an advertisement's answer to the
 * opening that asked for it.
 */
#include "economy/ElementProgression.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "economy/ItemsManager.h"
#include "engine/core/Show.h"
#include "engine/core/Reflect.h"
#include "engine/core/Ref.h"
#include "engine/settings/Settings.h"
#include "engine/tween/TweenAnimation.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/MeshImage.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game_flow/GameManager.h"
#include "services/QuaysideMax.h"

namespace burrow {

void ElementProgression::Start() {
    // Initialization may call this before the engine does; without the flag each button would get
    // its handler twice and one click would count as two.
    if (wired_) return;
    wired_ = true;
    if (GetIt) GetIt->onClick.Add(this, &ElementProgression::OnGetItClicked);
    if (LoseIt) LoseIt->onClick.Add(this, &ElementProgression::OnLoseItClicked);
}

// The buttons' handlers end with this component; the tween is linked to its object.
void ElementProgression::OnDestroy() { tween_.Kill(); }

// [SECTION] the completed-element list

const std::vector<int>& ElementProgression::getLosedElements() {
    if (OnCachedIds) return _losedIds;
    _savedLosedIds = Settings::GetString(LosedElement_Key, "");
    _losedIds.clear();
    size_t at = 0;
    // Splits at underscores. The stored text begins with one, so "_12_7" gives an empty piece,
    // which is skipped, then 12 and 7. After the last piece, at becomes size + 1 and ends the
    // loop.
    while (at <= _savedLosedIds.size()) {
        size_t end = _savedLosedIds.find('_', at);
        if (end == std::string::npos) end = _savedLosedIds.size();
        const std::string piece = _savedLosedIds.substr(at, end - at);
        if (!piece.empty()) {
            char* stop = nullptr;
            const long id = std::strtol(piece.c_str(), &stop, 10);
            // A piece counts only if it is a number to its last character: "12" is taken, "12x" is
            // dropped.
            if (stop && *stop == '\0') _losedIds.push_back(static_cast<int>(id));
        }
        at = end + 1;
    }
    OnCachedIds = true;
    return _losedIds;
}

bool ElementProgression::checkLosedElements(const Item& item) {
    const std::vector<int>& ids = getLosedElements();
    return std::find(ids.begin(), ids.end(), item.ID) != ids.end();
}

void ElementProgression::setLosedElements(int Id) {
    const std::vector<int>& ids = getLosedElements();
    // An id is recorded once, so repeated calls do not lengthen the stored text.
    if (std::find(ids.begin(), ids.end(), Id) != ids.end()) return;
    // Appends to the stored text, so "_12" with id 7 becomes "_12_7"; the cache is stale from here
    // until Refreash reads it back.
    Settings::SetString(LosedElement_Key, Settings::GetString(LosedElement_Key, "") + "_" + std::to_string(Id));
    Refreash();
}

void ElementProgression::Refreash() {
    OnCachedIds = false;
    getLosedElements();
}

// [SECTION] opening

std::string ElementProgression::PercentLabel(float progression) {
    return std::to_string(std::lround(static_cast<double>(progression) * 100.0)) + "%";
}

// Only the image's fill is clamped to 0 to 1. Progress can pass 1 when the level is beyond the
// unlock level, and the label then shows it, for example 125% for 1.25.
void ElementProgression::ShowProgress(float value) {
    if (FillProgression) FillProgression->SetValue(value);
    if (currentProgressionElement) currentProgressionElement->fillAmount = std::clamp(value, 0.0f, 1.0f);
    if (progression_text) progression_text->SetText(PercentLabel(value));
}

void ElementProgression::SetButtons(bool interactable) {
    if (GetIt) GetIt->interactable = interactable;
    if (LoseIt) LoseIt->interactable = interactable;
}

void ElementProgression::Initialization() {
    Start();  // the screen may open before its first frame
    Show(MainContainer, true);
    Show(GetSkinContainer, false);
    SetButtons(true);
    waiting_ = false;
    // Makes the answer to a request from an earlier opening stale, so it cannot act on the target
    // chosen below.
    ++request_;
    // A tween of an earlier opening would otherwise go on writing to the same bar as the new one.
    tween_.Kill();

    std::vector<Item*> items;
    if (ItemsManager::Instance) {
        std::vector<Item*>& layer = ItemsManager::Instance->getItemsLayer(layerElements);
        // The layer is held by reference, so this reorders the vector itself, not just the copy in
        // items; being stable, it keeps equal items in their order.
        std::stable_sort(layer.begin(), layer.end(), ItemReRange());
        items = layer;
    }
    Refreash();

    targetItem = nullptr;
    if (currentProgressionElement) {
        // Fully transparent black marks the colour as not saved yet. It is saved at the first
        // opening, since reaching the target paints the image white, and put back at each later
        // one.
        if (orgSkinColor == Color(0.0f, 0.0f, 0.0f, 0.0f)) orgSkinColor = currentProgressionElement->color;
        currentProgressionElement->color = orgSkinColor;
    }
    // The first item in sorted order that is locked, not free and not recorded becomes the target;
    // null entries are skipped.
    for (Item* item : items)
        if (item && item->Locked && !item->Free && !checkLosedElements(*item)) {
            targetItem = item;
            break;
        }
    if (!targetItem) {
        Show(ProgressionContainer, false);
        return;
    }
    Show(ProgressionContainer, true);
    const int level = GameManager::_levelIndex();
    // At level index 4 an unlock level of 10 gives 5 / 10 = 0.5. An unlock level of 0 or less
    // counts as reached, which also avoids dividing by zero.
    currentProgression = targetItem->unlockLevelIndex > 0
                             ? static_cast<float>(level + 1) / static_cast<float>(targetItem->unlockLevelIndex)
                             : 1.0f;
    if (targetName_Text) targetName_Text->SetText(targetItem->Name);
    ItemsManager::ShowItemPicture(targetItem, itemPicture);
    ShowProgress(lastProgression);
    tween_ = Tweens::Value(lastProgression, currentProgression, FillDuration, [self = Ref<ElementProgression>(this)](float v) {
                 if (self) self->progressionUpdate(v);
             })
                 .SetEase(e_EaseType)
                 .SetLink(gameObject)
                 .OnComplete([self = Ref<ElementProgression>(this)] {
                     if (self) self->ShowFinishProgressionElement();
                 });
}

void ElementProgression::progressionUpdate(float progression) {
    // Kept at every step, so an opening that interrupts the tween continues from where the bar
    // stood.
    lastProgression = progression;
    ShowProgress(progression);
}

void ElementProgression::ShowFinishProgressionElement() {
    if (currentProgression >= 1.0f) {
        Show(MainContainer, false);
        Show(GetSkinContainer, true);
        if (currentProgressionElement) currentProgressionElement->color = Color(1.0f, 1.0f, 1.0f, 1.0f);
    }
    ShowProgress(currentProgression);
}

// [SECTION] take it or give it up

void ElementProgression::OnGetItClicked() {
    if (!targetItem || waiting_) return;
    SetButtons(false);
    waiting_ = true;
    // The callback keeps this number. If it is 3 and the screen is opened again, request_ becomes
    // 4 and the late answer is ignored.
    const int request = ++request_;
    QuaysideMax::ShowRewarded(
        [self = Ref<ElementProgression>(this), request](const std::string& status, const std::string&, int) {
            if (self && self->request_ == request) self->OnRewardedResult(status);
        },
        "", 0);
}

void ElementProgression::OnRewardedResult(const std::string& status) {
    if (!waiting_) return;
    waiting_ = false;
    // Retires the number as well, so a second callback for the same request is dropped.
    ++request_;
    if (status != "succeeded" || !targetItem) return;  // both buttons stay spent until the next opening
    Show(MainContainer, true);
    Show(GetSkinContainer, false);
    // Recorded before the catalogue is updated, so the item counts as completed even when there is
    // no ItemsManager.
    setLosedElements(targetItem->ID);
    if (ItemsManager* items = ItemsManager::Instance) {
        items->SetItemState(targetItem->ID, false, true);
        items->SaveSelection(*targetItem);
    }
    lastProgression = currentProgression;
}

void ElementProgression::OnLoseItClicked() {
    // While an advertisement is out the item cannot be given up, so the two outcomes exclude each
    // other.
    if (!targetItem || waiting_) return;
    SetButtons(false);
    Show(MainContainer, true);
    Show(GetSkinContainer, false);
    setLosedElements(targetItem->ID);
    lastProgression = currentProgression;
}

void ElementProgression::Reflect(Reflector& r) {
    Component::Reflect(r);
    r("layerElements", layerElements);
    r("FillProgression", FillProgression);
    r("progression_text", progression_text);
    r("currentOverlayProgressionElement", currentOverlayProgressionElement);
    r("currentProgressionElement", currentProgressionElement);
    r("completedProgressionElement", completedProgressionElement);
    r("targetName_Text", targetName_Text);
    r("itemPicture", itemPicture);
    r("GetIt", GetIt);
    r("LoseIt", LoseIt);
    r("ProgressionContainer", ProgressionContainer);
    r("MainContainer", MainContainer);
    r("GetSkinContainer", GetSkinContainer);
    r("e_EaseType", e_EaseType);
}

}  // namespace burrow
