/*
 * Refreshes the shop's cases and runs the purchases that belong to the whole screen. Start wires
 * the buttons and does the first reset; from then on balance changes and reopening the screen lead
 * back to reset, which collects the cases again and passes each the current level. The random
 * unlock and the advertisement reward act through ShopCase and CoinsManager, and paging goes
 * through setScroleIndex, with the tabs following the page shown.
 */
#include "economy/ShopManager.h"

#include "economy/CoinsManager.h"
#include "economy/ShopCase.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Reflect.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollRect.h"
#include "feedback/TapsHandler.h"
#include "game_flow/GameManager.h"
#include "services/QuaysideMax.h"

namespace burrow {

void ShopManager::OnEnable() {
    // Paired with the Remove in OnDisable, so a closed shop does not react to the balance.
    if (CoinsManager::Instance) CoinsManager::Instance->onCoinsUpdated.Add(this, &ShopManager::reset);
    // Opening the shop shows what changed while it was closed (levels played, prizes won).
    if (wired_) reset();
}

void ShopManager::OnDisable() {
    if (CoinsManager::Instance) CoinsManager::Instance->onCoinsUpdated.Remove(this, &ShopManager::reset);
}

void ShopManager::Start() {
    CollectCases();
    if (UnlockRandom_Button) UnlockRandom_Button->onClick.Add(this, &ShopManager::onClickUnlockRandomButton);
    if (getGemsAds_Button) getGemsAds_Button->onClick.Add(this, &ShopManager::getGemsAds);
    // The index is captured by value, since the loop variable is gone by the time a tab is
    // pressed.
    for (size_t i = 0; i < tabButtons.size(); ++i)
        if (tabButtons[i]) tabButtons[i]->onClick.Add(this, [this, i] { setScroleIndex(static_cast<int>(i)); });
    if (scrollSnap) {
        scrollSnap->onPageChanged.Add(this, &ShopManager::OnPageChanged);
        // Called by hand so the tab bar matches the starting page without waiting for a page
        // change.
        OnPageChanged(scrollSnap->currentPage());
    }
    wired_ = true;
    reset();
}

void ShopManager::CollectCases() {
    casesShop.clear();
    gameObject->GetComponentsInChildren<ShopCase>(casesShop, true);
}

void ShopManager::reset() {
    CollectCases();
    const int coins = CoinsManager::Instance ? CoinsManager::Instance->Coins() : 0;
    if (UnlockRandom_Button) UnlockRandom_Button->interactable = coins >= UnlockRandomCost;
    const int level = GameManager::_levelIndex();
    for (ShopCase* c : casesShop) {
        c->reset();
        // This can also write: a case that has reached its level goes through Unlocked, which
        // stores its state.
        c->setUnlockPersentage(level);
    }
}

void ShopManager::onClickUnlockRandomButton() {
    if (CoinsManager::Instance) CoinsManager::Instance->RemoveCoins(UnlockRandomCost);
    const int coins = CoinsManager::Instance ? CoinsManager::Instance->Coins() : 0;
    if (UnlockRandom_Button) UnlockRandom_Button->interactable = coins >= UnlockRandomCost;
    UnlockRandom();
    // The case just unlocked may still be below its level. It then passes through Rest, which
    // keeps it open by reading the state Unlocked stored.
    reset();
}

bool ShopManager::UnlockRandom() {
    CollectCases();
    unlockedCases.clear();
    for (ShopCase* c : casesShop)
        if (c->locked && c->item && !c->item->Free) unlockedCases.push_back(c);
    if (unlockedCases.empty()) return false;
    // The size is passed as the upper bound, so this relies on Range leaving it out: 3 candidates
    // give 0, 1 or 2.
    ShopCase* pick = unlockedCases[static_cast<size_t>(Random::Range(0, static_cast<int>(unlockedCases.size())))];
    // This lifts the lock only; unless a purchase is already stored, the case is now for sale.
    pick->Unlocked();
    // The case's parent is taken as its page, so the pages' sibling order must match the page
    // numbers of the scroll view.
    if (Transform* page = pick->transform->parent()) setScroleIndex(page->GetSiblingIndex());
    return true;
}

void ShopManager::setScroleIndex(int panelIndex) {
    if (scrollSnap) scrollSnap->GoToPage(panelIndex);
}

void ShopManager::OnPageChanged(int page) {
    if (taps) taps->ShowTap(page);
}

void ShopManager::getGemsAds() {
    // The answer may come after the shop is gone, so the callback holds a Ref and checks it before
    // use. The coins granted are the value handed to the callback.
    Ref<ShopManager> self(this);
    QuaysideMax::ShowRewarded(
        [self](const std::string& status, const std::string&, int value) {
            ShopManager* s = self.get();
            if (!s || status != "succeeded" || !s->getGemsAds_Button || !CoinsManager::Instance) return;
            CoinsManager::Instance->AddCoins(CoinsManager::ScreenPointOf(s->getGemsAds_Button->transform), value, false);
        },
        "GemsAds", gemsAds);
}

void ShopManager::Reflect(Reflector& r) {
    Component::Reflect(r);
    r("UnlockRandomCost", UnlockRandomCost);
    r("gemsAds", gemsAds);
    r("scrollSnap", scrollSnap);
    r("UnlockRandom_Button", UnlockRandom_Button);
    r("getGemsAds_Button", getGemsAds_Button);
    r("tabButtons", tabButtons);
    r("taps", taps);
}

}  // namespace burrow
