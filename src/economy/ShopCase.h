// One item of the skin shop: its icon and its state, locked (overlay with the unlock bar and
// "LEVEL N"), for sale (price button) or owned (select button, with the mark when selected). The
// state is derived again from the catalogue's stored values on every refresh.
#pragma once

#include <memory>

#include "economy/Item.h"
#include "economy/UITarget.h"

namespace burrow {

class Button;
class GameObject;
class Image;
class MeshImage;
class Text;

class ShopCase : public UITarget {
public:
    std::shared_ptr<Item> item;
    GameObject* case_Unlock = nullptr;     // locked overlay
    GameObject* case_ShopPanel = nullptr;  // buy panel with the price button
    Text* case_ShopButton_Text = nullptr;
    Button* case_ShopButton = nullptr;
    Image* case_UnlockOver = nullptr;     // unlock progress fill, 0..1
    Image* case_UnlockOverlay = nullptr;
    Image* case_Image_Selected = nullptr;
    Text* case_Level_Unlocked = nullptr;  // "LEVEL " + unlockLevelIndex
    MeshImage* skinImage = nullptr;       // the item's icon
    Text* nameLabel = nullptr;
    Button* case_Button = nullptr;  // select (the case itself)
    bool selected = false;
    bool locked = false;
    bool perch = false;  // a purchase is still needed
    bool free = false;

    // Before the first frame, after wiring.
    void Rest();
    // Buy button interactable iff the balance covers the price.
    void reset();
    // Shows progress towards the unlock level and moves the case on; returns the ratio.
    float setUnlockPersentage(int currentLevelIndex);
    void Unlocked();
    void Locked();
    void PurshIt();
    void Selected();
    void UnSelected();
    void DO() override;

    void onShoped();
    void onClicked();

    void Start() override;
    void Reflect(Reflector& r) override;

private:
    void SetLabels();
    void ShowFree();
    void DeselectAll();
    void DrawIcon();
    bool iconDrawn_ = false;
};

}  // namespace burrow
