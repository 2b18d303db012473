/*
 * Draws and changes the state of a single shop item. The item's catalogue fields give the
 * defaults, values kept by ItemsManager override them, and Rest turns the two into what is shown.
 * Level progress enters through setUnlockPersentage, which goes on to Rest, Unlocked or the free
 * display, while buying and selecting both end in Selected, which saves the choice. DeselectAll
 * has to run before Selected, because it clears this case along with its neighbours.
 */
#include "economy/ShopCase.h"

#include "economy/CoinsManager.h"
#include "economy/ItemsManager.h"
#include "engine/core/Show.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/MeshImage.h"
#include "engine/ui/Text.h"
#include "game_flow/GameManager.h"

namespace burrow {

namespace {
void Interactable(Button* b, bool on) {
    if (b) b->interactable = on;
}
// Without a wallet the balance counts as 0, so any item with a price above that stays
// unaffordable.
int Balance() { return CoinsManager::Instance ? CoinsManager::Instance->Coins() : 0; }
}  // namespace

void ShopCase::Start() {
    SetLabels();
    if (case_Button) case_Button->onClick.Add(this, &ShopCase::onClicked);
    if (case_ShopButton) case_ShopButton->onClick.Add(this, &ShopCase::onShoped);
    Rest();
}

void ShopCase::SetLabels() {
    if (!item) return;
    if (case_Level_Unlocked) case_Level_Unlocked->SetText("LEVEL " + std::to_string(item->unlockLevelIndex));
    if (case_ShopButton) {
        if (case_ShopButton_Text) case_ShopButton_Text->SetNumber(item->Cost);
        Interactable(case_ShopButton, Balance() >= item->Cost);
    }
    if (nameLabel) nameLabel->SetText(item->Name);
    DrawIcon();
}

void ShopCase::DrawIcon() {
    // iconDrawn_ stays false until ItemsManager reports success, so each later SetLabels tries
    // again; after that the icon is not drawn a second time.
    if (iconDrawn_ || !skinImage || !item || !ItemsManager::Instance) return;
    iconDrawn_ = ItemsManager::Instance->DrawIcon(*item, skinImage);
}

void ShopCase::Rest() {
    if (!item) return;
    SetLabels();
    free = item->Free;
    bool isLocked = item->Locked;
    // Default for an item with nothing stored: a free, unlocked one counts as owned, any other as
    // not bought.
    bool isShoped = item->Free ? !item->Locked : false;
    int selectedID = -1;
    if (ItemsManager* m = ItemsManager::Instance) {
        // An answer of -1 leaves the catalogue default standing. The callback writes to locals
        // that are read just below, so it has to run before GetItemState returns.
        m->GetItemState(item->ID, [&](int shoped, int lockedState) {
            if (shoped != -1) isShoped = shoped == 1;
            if (lockedState != -1) isLocked = lockedState == 1;
        });
        selectedID = m->GetSelectionID(item->Layer);
    }
    // With no selection for the item's layer (-1), the free item carries the mark.
    bool isSelected = selectedID == -1 ? item->Free : selectedID == item->ID;
    Interactable(case_Button, false);
    if (isLocked) {
        Show(case_Unlock, true);
        Show(case_ShopPanel, false);
        Show(case_Image_Selected, false);
        locked = true;
    } else {
        Show(case_Unlock, false);
        Debug::Log(isShoped ? "True" : "False");
        Interactable(case_Button, isShoped);
        Show(case_ShopPanel, !isShoped);
        Show(case_Image_Selected, false);
        locked = false;
        perch = !isShoped;
    }
    // Set after both branches, so this line, not the hiding above, decides whether the mark shows.
    Show(case_Image_Selected, isSelected);
    selected = isSelected;
    if (item->Free && case_ShopPanel) ShowFree();
}

void ShopCase::ShowFree() {
    locked = false;
    Interactable(case_Button, true);
    Show(case_ShopPanel, false);
    Show(case_Unlock, false);
}

void ShopCase::reset() {
    if (item) Interactable(case_ShopButton, Balance() >= item->Cost);
}

float ShopCase::setUnlockPersentage(int levelIndex) {
    if (!item) return 0.0f;
    // Clamped to 0..1: level 3 of an unlock level of 12 fills 0.25, and level 15 stays at 1. An
    // unlock level of 0 or less counts as reached, which also avoids dividing by zero.
    float ratio = item->unlockLevelIndex > 0
                      ? Mathf::Clamp01(static_cast<float>(levelIndex) / static_cast<float>(item->unlockLevelIndex))
                      : 1.0f;
    if (case_UnlockOver) case_UnlockOver->fillAmount = ratio;
    if (item->Free)
        ShowFree();
    else if (levelIndex < item->unlockLevelIndex)
        Rest();
    else
        Unlocked();
    return ratio;
}

// Lifts the lock, then decides between for sale and owned: perch starts true, and only a stored
// purchase or a free item clears it.
void ShopCase::Unlocked() {
    if (!item) return;
    locked = false;
    Show(case_Unlock, false);
    perch = true;
    if (ItemsManager* m = ItemsManager::Instance)
        m->GetItemState(item->ID, [&](int shoped, int) {
            if (shoped != -1) perch = shoped != 1;
        });
    if (item->Free) perch = false;
    // Selecting stays closed while the item is for sale, or it could be worn without paying.
    Interactable(case_Button, !perch);
    Show(case_ShopPanel, perch);
    // Stored so that a later Rest can find the case unlocked even below its level. The flags go in
    // as locked, then owned, the reverse of the order in GetItemState's callback.
    if (ItemsManager::Instance) ItemsManager::Instance->SetItemState(item->ID, false, !perch);
}

void ShopCase::Locked() {
    if (!item) return;
    // An item the catalogue does not lock cannot be locked from here; it takes the unlocked path
    // instead.
    if (!item->Locked) {
        Unlocked();
        return;
    }
    locked = true;
    perch = true;
    Interactable(case_Button, false);
    Show(case_Unlock, true);
    Show(case_ShopPanel, false);
    Show(case_Image_Selected, false);
    if (ItemsManager::Instance) ItemsManager::Instance->SetItemState(item->ID, true, false);
}

// The price is taken first, so the reset calls made by DeselectAll inside PurshIt compare prices
// with the balance after payment.
void ShopCase::onShoped() {
    if (!item) return;
    if (CoinsManager::Instance) CoinsManager::Instance->RemoveCoins(item->Cost);
    PurshIt();
}

void ShopCase::PurshIt() {
    if (!item) return;
    Show(case_ShopPanel, false);
    Interactable(case_Button, true);
    if (ItemsManager::Instance) ItemsManager::Instance->SetItemState(item->ID, false, true);
    DeselectAll();
    perch = false;
    Selected();
}

void ShopCase::onClicked() {
    DeselectAll();
    Selected();
}

void ShopCase::DeselectAll() {
    Transform* parent = transform->parent();
    Transform* grand = parent ? parent->parent() : nullptr;
    // Starts two levels up, which takes in the cases on sibling pages too; with fewer ancestors it
    // starts at the highest one there is.
    Transform* root = grand ? grand : parent ? parent : transform;
    for (ShopCase* c : root->gameObject()->GetComponentsInChildren<ShopCase>(true)) {
        c->UnSelected();
        c->reset();
    }
}

void ShopCase::Selected() {
    selected = true;
    Show(case_Image_Selected, true);
    // UnSelected never touches the stored choice, so the old selection stays saved until this call
    // replaces it.
    if (item && ItemsManager::Instance) ItemsManager::Instance->SaveSelection(*item);
}

void ShopCase::UnSelected() {
    selected = false;
    Show(case_Image_Selected, false);
}

// Gives the item without taking coins: Unlocked may leave it for sale, and PurshIt then stores it
// as owned and selects it.
void ShopCase::DO() {
    Unlocked();
    PurshIt();
}

void ShopCase::Reflect(Reflector& r) {
    UITarget::Reflect(r);
    r("item", item);
    r("case_Unlock", case_Unlock);
    r("case_ShopPanel", case_ShopPanel);
    r("case_ShopButton_Text", case_ShopButton_Text);
    r("case_ShopButton", case_ShopButton);
    r("case_UnlockOver", case_UnlockOver);
    r("case_UnlockOverlay", case_UnlockOverlay);
    r("case_Image_Selected", case_Image_Selected);
    r("case_Level_Unlocked", case_Level_Unlocked);
    r("skinImage", skinImage);
    r("nameLabel", nameLabel);
    r("case_Button", case_Button);
}

}  // namespace burrow
