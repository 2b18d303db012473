// The skin shop screen: pages of cases in a paging view, the random unlock and the coins for an
// advertisement. It keeps no state of its own; every change of the balance refreshes every case.
#pragma once

#include <vector>

#include "engine/core/Component.h"

namespace burrow {

class Button;
class ScrollRect;
class ShopCase;
class TapsHandler;

class ShopManager : public Component {
public:
    int UnlockRandomCost = 150;  // coins
    int gemsAds = 150;           // coins granted by the advertisement
    ScrollRect* scrollSnap = nullptr;
    Button* UnlockRandom_Button = nullptr;
    Button* getGemsAds_Button = nullptr;
    std::vector<ShopCase*> casesShop;
    std::vector<ShopCase*> unlockedCases;
    // The tab bar: tab i shows page i; the page shown picks the highlighted tab.
    std::vector<Button*> tabButtons;
    TapsHandler* taps = nullptr;

    void reset();
    // Unlocks one random locked, non-free case; false with no candidate.
    bool UnlockRandom();
    void setScroleIndex(int panelIndex);
    void onClickUnlockRandomButton();
    void getGemsAds();

    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void Reflect(Reflector& r) override;

private:
    void CollectCases();
    void OnPageChanged(int page);
    bool wired_ = false;
};

}  // namespace burrow
