/*
 * Runs one opening of the boxes. Initialize deals coins to the boxes and hides the prize in one;
 * onBoxOpend decides after an opening whether to go on, and Finish ends the round once keys or
 * boxes run out. A watched advertisement adds keys and reopens the cards, which starts another
 * round on the same deal. waiting_ and request_ tie an advertisement's answer to the request it
 * belongs to.
 */
#include "economy/MysterioBoxesHandler.h"

#include "economy/BoxCard.h"
#include "economy/InGameItemsManager.h"
#include "economy/ItemsManager.h"
#include "engine/core/Show.h"
#include "engine/core/Reflect.h"
#include "engine/core/Ref.h"
#include "engine/math/Random.h"
#include "engine/settings/Settings.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/MeshImage.h"
#include "engine/ui/Text.h"
#include "services/QuaysideMax.h"

namespace burrow {

void MysterioBoxesHandler::Start() {
    // Initialize calls this as well, so the flag keeps the click handler from being added twice.
    if (ReFillKeys && !wired_) {
        wired_ = true;
        ReFillKeys->onClick.Add(this, &MysterioBoxesHandler::OnReFillKeys);
    }
}

int MysterioBoxesHandler::Keys() const {
    return InGameItemsManager::Instance ? InGameItemsManager::Instance->GetCurrentKeyCount() : 0;
}

int MysterioBoxesHandler::UnopenedBoxes() const {
    int n = 0;
    for (const BoxCard* box : boxCards) n += box && !box->opened;
    return n;
}

void MysterioBoxesHandler::Initialize() {
    Start();  // the screen may open before its first frame
    Show(ButtonsContainer, coinsPack.empty());
    Show(ReFillKeys ? ReFillKeys->gameObject : nullptr, false);
    waiting_ = false;
    // Makes an answer to an advertisement from an earlier opening stale, so it cannot refill this
    // one.
    ++request_;
    for (BoxCard* box : boxCards) {
        if (!box) continue;
        const int coins =
            coinsPack.empty() ? 0 : coinsPack[static_cast<size_t>(Random::Range(0, static_cast<int>(coinsPack.size())))];
        box->Initialize(this, coins, nullptr);
    }
    repeatCount = 0;
    tmp_LockedItems.clear();
    for (const auto& item : boxCardItems)
        if (item && Settings::GetInt(ItemsManager::LockedKey(item->ID), -1) != 0) tmp_LockedItems.push_back(item.get());
    bestPrize = nullptr;
    if (!tmp_LockedItems.empty() && !boxCards.empty()) {
        bestPrize = tmp_LockedItems[static_cast<size_t>(Random::Range(0, static_cast<int>(tmp_LockedItems.size())))];
        if (bestPrizeName_Text) bestPrizeName_Text->SetText(bestPrize->Name);
        BoxCard* box = boxCards[static_cast<size_t>(Random::Range(0, static_cast<int>(boxCards.size())))];
        // Replaces the coin deal this box received in the loop above.
        if (box) box->Initialize(this, PrizeBoxCoins, bestPrize);
    }
    // Without a best prize its block has nothing to show.
    if (BestPrize) BestPrize->gameObject->SetActive(bestPrize != nullptr);
    ItemsManager::ShowItemPicture(bestPrize, itemPicture);
    // With no key to spend, no opened box would lead to Finish, so the closing buttons are shown
    // at once.
    if (Keys() <= 0) Finish();
}

void MysterioBoxesHandler::onBoxOpend() {
    if (Keys() > 0 && UnopenedBoxes() > 0) return;
    Finish();
}

void MysterioBoxesHandler::Finish() {
    Show(ButtonsContainer, true);
    // A repeatCount of 0 or 1 still allows a refill; at 2 the button stays hidden.
    Show(ReFillKeys ? ReFillKeys->gameObject : nullptr, repeatCount < MaxRefills && UnopenedBoxes() > 0);
    if (ReFillKeys) ReFillKeys->interactable = true;
    for (BoxCard* box : boxCards)
        if (box) box->Close();
}

void MysterioBoxesHandler::OnReFillKeys() {
    if (waiting_ || repeatCount >= MaxRefills) return;
    waiting_ = true;
    if (ReFillKeys) ReFillKeys->interactable = false;
    const int request = ++request_;
    QuaysideMax::ShowRewarded(
        [self = Ref<MysterioBoxesHandler>(this), request](const std::string& status, const std::string&, int) {
            if (self && self->request_ == request) self->OnRewardedResult(status);
        },
        "", 0);
}

void MysterioBoxesHandler::OnRewardedResult(const std::string& status) {
    if (!waiting_) return;
    waiting_ = false;
    // A second answer to the same request now carries an old number and is dropped.
    ++request_;
    if (status != "succeeded") {
        if (ReFillKeys) ReFillKeys->interactable = true;  // not watched: the player may try again
        return;
    }
    repeatCount += 1;
    Show(ButtonsContainer, false);
    Show(ReFillKeys ? ReFillKeys->gameObject : nullptr, false);
    if (InGameItemsManager::Instance) InGameItemsManager::Instance->AddKey(3);
    for (BoxCard* box : boxCards)
        if (box) box->ReOpen();
    // Keys can still be zero here when there is no InGameItemsManager; the round then ends rather
    // than waiting for a box that cannot be opened.
    if (Keys() <= 0 || UnopenedBoxes() == 0) Finish();
}

void MysterioBoxesHandler::Reflect(Reflector& r) {
    Component::Reflect(r);
    r("coinsPack", coinsPack);
    r("boxCards", boxCards);
    r("boxCardItems", boxCardItems);
    r("ButtonsContainer", ButtonsContainer);
    r("BestPrize", BestPrize);
    r("bestPrizeName_Text", bestPrizeName_Text);
    r("itemPicture", itemPicture);
    r("ReFillKeys", ReFillKeys);
}

}  // namespace burrow
