/*
 * Deals, turns and pays one reward card. A tap plays the pop-up, then the two side animations,
 * each started by the completion of the one before; FlipCard turns a card without a tap and joins
 * at the first side. OnSecondSideDone ends both paths and calls GetReward, which pays only if
 * Trigged is set: by the tap, or later by a watched advertisement. A missing animation is stepped
 * over by calling its completion method directly.
 */
#include "economy/RewardCard.h"

#include "economy/CardsRewardHandler.h"
#include "economy/CoinsManager.h"
#include "economy/ItemsManager.h"
#include "engine/core/Show.h"
#include "engine/core/Reflect.h"
#include "engine/tween/TweenAnimation.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/MeshImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game_flow/GameManager.h"
#include "services/QuaysideMax.h"

namespace burrow {

namespace {
// Restarting and then pausing leaves the animation at its beginning, ready but not running.
void Rewind(TweenAnimation* a) {
    if (!a) return;
    a->DORestart();
    a->DOPause();
}
void Play(TweenAnimation* a) {
    if (!a) return;
    a->DORestart();
    a->DOPlayForward();
}
// The point that paid coins are given as their origin. Without a RectTransform the component's
// plain position is used, and without a component the zero vector.
Vector3 ScreenCentre(const Component* c) {
    const RectTransform* r = c ? c->gameObject->GetComponent<RectTransform>() : nullptr;
    if (!r) return c ? c->transform->position() : Vector3(0.0f);
    Rect rc = r->GetWorldRect();
    return Vector3(rc.x + rc.width * 0.5f, rc.y + rc.height * 0.5f, 0.0f);
}
}  // namespace

void RewardCard::Start() { Wire(); }

// Once for the card's life: a handler whose target is the card ends with it.
void RewardCard::Wire() {
    if (wired_) return;
    wired_ = true;
    if (CardButton) CardButton->onClick.Add(this, &RewardCard::onCardClicked);
    if (RewardGetIt) RewardGetIt->onClick.Add(this, &RewardCard::onRewardGetItClicked);
    if (PopUpAnimation) PopUpAnimation->onComplete.Add(this, &RewardCard::OnPopUpDone);
    if (FirstSideAnimation) FirstSideAnimation->onComplete.Add(this, &RewardCard::OnFirstSideDone);
    if (SecondSideAnimation) SecondSideAnimation->onComplete.Add(this, &RewardCard::OnSecondSideDone);
}

void RewardCard::Initialize(CardsRewardHandler* handler, int rewardCoins, Item* rewardItem) {
    // A card may be dealt before its first frame; its buttons must answer from the first tap.
    Wire();
    handler_ = handler;
    if (CardButton) CardButton->interactable = true;
    if (RewardGetIt) RewardGetIt->interactable = true;
    Show(RewardGetIt, false);  // shown when the card is revealed
    Rewind(PopUpAnimation);
    Rewind(FirstSideAnimation);
    Rewind(SecondSideAnimation);
    coins = rewardCoins;
    if (coins_Text) coins_Text->SetText(std::string("+").append(std::to_string(coins)));
    item = rewardItem;
    isFliped = false;
    // Clears an unpaid reward of the last deal, so it cannot be paid out with the new coins or
    // item.
    Trigged = false;
    waiting_ = false;
    // Together with waiting_, this turns away an answer to a claim made before this deal.
    ++request_;
    Show(itemImage, item != nullptr);
    Show(coinsImage, item == nullptr);
    if (itemName_Text) itemName_Text->SetText(item ? item->Name : "");
    ItemsManager::ShowItemPicture(item, itemPicture);
}

// With a handler, its picked flag blocks cards that are still face down too; without one, only the
// card's own state counts.
bool RewardCard::CanBeTurned() const { return !isFliped && (!handler_ || !handler_->picked); }

void RewardCard::onCardClicked() {
    if (!CanBeTurned()) return;
    isFliped = true;
    // isFliped only says that the card has been turned; Trigged is what lets it pay, and FlipCard
    // leaves it unset.
    Trigged = true;
    if (CardButton) CardButton->interactable = false;
    Show(RewardGetIt, false);
    if (handler_) handler_->OnCardPicked();
    if (PopUpAnimation) {
        Play(PopUpAnimation);
    } else {
        OnPopUpDone();
    }
}

void RewardCard::FlipCard() {
    if (isFliped) return;
    isFliped = true;
    if (CardButton) CardButton->interactable = false;
    // A card turned this way pays nothing by itself; the button offers its reward for an
    // advertisement.
    Show(RewardGetIt, true);
    if (FirstSideAnimation) {
        Play(FirstSideAnimation);
    } else {
        OnFirstSideDone();
    }
}

void RewardCard::OnPopUpDone() {
    if (FirstSideAnimation) {
        Play(FirstSideAnimation);
    } else {
        OnFirstSideDone();
    }
}

void RewardCard::OnFirstSideDone() {
    if (SecondSideAnimation) {
        Play(SecondSideAnimation);
    } else {
        OnSecondSideDone();
    }
}

void RewardCard::OnSecondSideDone() {
    // The handler may be gone when the delay ends, so the callback holds a reference that it tests
    // then.
    Ref<CardsRewardHandler> handler = handler_;
    auto finished = [handler] {
        if (handler) handler->OnCardFinished();
    };
    if (GameManager::Instance)
        GameManager::Instance->delayedCalls().Add(CardsRewardHandler::RevealDelay, finished, this);
    else
        Tweens::DelayedCall(CardsRewardHandler::RevealDelay, finished);
    GetReward();
}

void RewardCard::GetReward() {
    if (!Trigged) return;
    // Cleared before paying, so one trigger pays at most once, however often GetReward is called.
    Trigged = false;
    if (item) {
        if (ItemsManager* items = ItemsManager::Instance) {
            // Stored as unlocked and owned, then selected at once; an item card pays no coins.
            items->SetItemState(item->ID, false, true);
            items->SaveSelection(*item);
        }
        return;
    }
    if (CoinsManager::Instance) CoinsManager::Instance->AddCoins(ScreenCentre(itemImage ? itemImage : coinsImage), coins, false);
}

void RewardCard::onRewardGetItClicked() {
    if (!isFliped || waiting_ || !RewardGetIt || !RewardGetIt->interactable) return;
    RewardGetIt->interactable = false;
    waiting_ = true;
    const int request = ++request_;
    // The answer may come late or twice, or after the card was dealt again: only the first answer
    // to the claim still out pays.
    QuaysideMax::ShowRewarded(
        [self = Ref<RewardCard>(this), request](const std::string& status, const std::string&, int) {
            if (self && self->request_ == request) self->OnRewardedResult(status);
        },
        "", 0);
}

void RewardCard::OnRewardedResult(const std::string& status) {
    if (!waiting_) return;
    waiting_ = false;
    // Changes the number, so a repeated answer fails the comparison in the callback.
    ++request_;
    if (status != "succeeded") return;  // the claim stays spent; continue is still there
    // Turning the card left nothing to pay, so the trigger is set here to let GetReward pay this
    // once.
    Trigged = true;
    GetReward();
    Show(RewardGetIt, false);
}

void RewardCard::Reflect(Reflector& r) {
    Component::Reflect(r);
    r("coinsImage", coinsImage);
    r("itemImage", itemImage);
    r("itemName_Text", itemName_Text);
    r("itemPicture", itemPicture);
    r("CardButton", CardButton);
    r("RewardGetIt", RewardGetIt);
    r("coins_Text", coins_Text);
    r("PopUpAnimation", PopUpAnimation);
    r("FirstSideAnimation", FirstSideAnimation);
    r("SecondSideAnimation", SecondSideAnimation);
}

}  // namespace burrow
