// The skin catalogue: every cosmetic item grouped by layer (one layer per slot of the character),
// the selected item of each layer and each item's owned and locked state, all in stored settings.
//
// Decisions:
// - Layers keep the order in which ShopItems first names them, and so do the pairs the change
//   event carries: every listener applies the layers in one known order.
// - A layer's list holds its items in ShopItems order; a guy's alternatives of that layer are
//   authored in the same order, so a selected index means the same on both sides.
// - Stored values are read on every question, never cached: boxes, cards and the progression
//   change them too, and whoever asks next sees the change.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "economy/Item.h"
#include "engine/core/Component.h"
#include "engine/core/Delegate.h"
#include "engine/math/Types.h"

namespace burrow {

class GameObject;
class MeshImage;
class Template;

// (layer, index within the layer) of every layer's selection.
using SkinPairs = std::vector<std::pair<int, int>>;

class ItemsManager : public Component {
public:
    static ItemsManager* Instance;
    static constexpr const char* SELECTED_ITEMS_Key = "SELECTED_Item_";
    static constexpr const char* SHOPED_ITEMS_Key = "SHOPED_Items";
    static constexpr const char* LOCKED_ITEMS_Key = "LOCKED_Items";
    static constexpr const char* LOSED_ELEMENT_Key = "LosedElement";

    // Raised with GetActiveItems() after every change of selection.
    static Event<const SkinPairs&> OnCharacterSkinChanged;

    std::vector<std::shared_ptr<Item>> ShopItems;  // authored; null slots allowed
    // A guy model wearing nothing but its defaults; icons are drawn from a copy of it.
    const Template* iconModel = nullptr;
    Vector3 iconUp{0, 1, 0};      // the icon model's up and front, in its own space
    Vector3 iconFront{0, 0, -1};

    // Layer -> the layer's items (insertion order of the layers kept).
    std::vector<std::pair<int, std::vector<Item*>>> preperedItems;
    // Layer -> selected index within the layer's list, -1 for none.
    std::vector<std::pair<int, int>> SelectedItems;
    bool isCached = false;

    // Builds the two maps once.
    void Instantiate();
    // The layer's list itself (callers may sort it in place); a layer with no items gets an
    // empty list.
    std::vector<Item*>& getItemsLayer(int layer);
    // Layers in the order ShopItems first names them.
    std::vector<int> Layers() const;
    // Stored selected index of the layer, -1 if none.
    int GetSelection(int layer) const;
    // ID of the layer's selected item, -1 when the stored index does not fit the layer.
    int GetSelectionID(int layer);
    const SkinPairs& GetActiveItems() const;
    // Selects `item` within its layer, stores it and raises OnCharacterSkinChanged.
    void SaveSelection(const Item& item);
    void SaveSelection(int layer, int index);
    // callback(shoped, locked) with the stored values, -1 for never stored.
    void GetItemState(int ID, const std::function<void(int shoped, int locked)>& callback) const;
    // Stores both states; an unlocked item is also listed in "LosedElement".
    void SetItemState(int ID, bool locked, bool shoped);
    // The item with this ID, or null.
    Item* FindItem(int ID) const;

    // Draws the item's icon into `image`: the icon model wearing the item (and the defaults of
    // every other layer), seen as the item's ItemImage asks. False without an icon model.
    bool DrawIcon(const Item& item, MeshImage* image);
    // An item tile of the reward screens: the item's icon in `picture`, or an empty picture for none.
    static void ShowItemPicture(const Item* item, MeshImage* picture);

    // Whether "LosedElement" lists the ID.
    static bool IsLosedElement(int ID);
    // Adds the ID to "LosedElement" unless it is there already.
    static void AddLosedElement(int ID);

    static std::string SelectedKey(int layer) { return SELECTED_ITEMS_Key + std::to_string(layer); }
    static std::string ShopedKey(int ID) { return SHOPED_ITEMS_Key + std::to_string(ID); }
    static std::string LockedKey(int ID) { return LOCKED_ITEMS_Key + std::to_string(ID); }

    void Awake() override;
    void OnDestroy() override;
    void Reflect(Reflector& r) override;

private:
    GameObject* iconHolder_ = nullptr;  // inactive: the model below it is never drawn nor run
    GameObject* iconCopy_ = nullptr;
};

}  // namespace burrow
