/*
 * Takes one prize box through a round: Initialize deals the prize and shows the closed side, Open
 * trades a key for it, and Close and ReOpen only switch the button. A null `item` means a coin
 * pack. `opened` keeps a box from paying twice until the next Initialize clears it.
 */
#include "economy/BoxCard.h"

#include "economy/CoinsManager.h"
#include "economy/InGameItemsManager.h"
#include "economy/ItemsManager.h"
#include "economy/MysterioBoxesHandler.h"
#include "engine/core/Show.h"
#include "engine/core/Reflect.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/MeshImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace burrow {

void BoxCard::Start() { Wire(); }

// Once for the box's life: a handler whose target is the box ends with it.
void BoxCard::Wire() {
    // Start and Initialize both come here, in either order; a second Add would make one tap call
    // Open twice. Without a button the flag stays false, so a later call can still wire it.
    if (wired_ || !button) return;
    wired_ = true;
    button->onClick.Add(this, &BoxCard::Open);
}

void BoxCard::Initialize(MysterioBoxesHandler* handler, int coinscount, Item* prize) {
    Wire();
    handler_ = handler;
    coinsCount = coinscount;
    item = prize;
    opened = false;
    if (coinsCount_Text) coinsCount_Text->SetText(std::string("+").append(std::to_string(coinscount)));
    if (button) button->interactable = true;
    Show(firstSide, true);
    Show(SecondSide, false);
    Show(ItemPanel, item != nullptr);
    Show(coinsPanel, item == nullptr);
    if (itemName_Text) itemName_Text->SetText(item ? item->Name : "");
    ItemsManager::ShowItemPicture(item, itemPicture);
}

void BoxCard::Open() {
    if (opened) return;
    InGameItemsManager* keys = InGameItemsManager::Instance;
    if (!keys || keys->GetCurrentKeyCount() <= 0) return;  // a box costs a key
    // Set before anything is paid, so a call that comes back in during the payout returns at once.
    opened = true;
    Show(SecondSide, true);
    Show(firstSide, false);
    if (button) button->interactable = false;
    if (item) {
        if (ItemsManager* items = ItemsManager::Instance) {
            items->SetItemState(item->ID, false, true);
            items->SaveSelection(*item);
        }
    } else if (CoinsManager::Instance) {
        Vector3 from = transform->position();
        if (const RectTransform* r = gameObject->GetComponent<RectTransform>()) {
            Rect rc = r->GetWorldRect();
            // Coins start from the middle of the box: x = 100 with width 40 gives 120. Without a
            // RectTransform the transform's position serves.
            from = Vector3(rc.x + rc.width * 0.5f, rc.y + rc.height * 0.5f, 0.0f);
        }
        CoinsManager::Instance->AddCoins(from, coinsCount, false);
    }
    // The key goes before the handler is told, so the handler sees the reduced count.
    keys->RemoveKey();
    if (handler_) handler_->onBoxOpend();
}

void BoxCard::ReOpen() {
    // Close leaves `opened` alone, which is how a paid box stays disabled here.
    if (button) button->interactable = !opened;
}

void BoxCard::Close() {
    if (button) button->interactable = false;
}

void BoxCard::Reflect(Reflector& r) {
    Component::Reflect(r);
    r("coinsCount_Text", coinsCount_Text);
    r("itemImage", itemImage);
    r("itemName_Text", itemName_Text);
    r("itemPicture", itemPicture);
    r("coinsPanel", coinsPanel);
    r("ItemPanel", ItemPanel);
    r("firstSide", firstSide);
    r("SecondSide", SecondSide);
    r("button", button);
}

}  // namespace burrow
