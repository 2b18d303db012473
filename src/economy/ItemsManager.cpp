/*
 * Groups the catalogue by layer and turns an item into the (layer, index) pair that is stored,
 * announced and worn. Instantiate must run before the layer lists are of use; Awake does it. The
 * lists hold raw pointers to items owned through ShopItems, so they hold good only while those
 * items stay alive. Owned and locked states live in settings alone, while the selection is also
 * mirrored in SelectedItems for the event.
 */
#include "economy/ItemsManager.h"

#include <algorithm>
#include <set>

#include "economy/CharacterSkinHandler.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "engine/core/World.h"
#include "engine/settings/Settings.h"
#include "engine/ui/MeshImage.h"

namespace burrow {

ItemsManager* ItemsManager::Instance = nullptr;
Event<const SkinPairs&> ItemsManager::OnCharacterSkinChanged;

void ItemsManager::Awake() {
    Instance = this;
    Instantiate();
}

void ItemsManager::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void ItemsManager::Instantiate() {
    if (isCached) return;
    isCached = true;
    preperedItems.clear();
    std::set<int> ids;
    for (const auto& item : ShopItems) {
        // Skipped before indexing, so null slots take up no index: slots of layer 0, null, layer
        // 2, layer 0 give layer 0 two items with indices 0 and 1, and layer 2 one item.
        if (!item) continue;
        // A duplicate is only reported; both items stay in their lists and share their stored
        // state.
        if (!ids.insert(item->ID).second)
            Debug::LogError("skin catalogue: two items share the ID " + std::to_string(item->ID) + " (" + item->path + ")");
        std::vector<Item*>* list = nullptr;
        for (auto& [l, items] : preperedItems)
            if (l == item->Layer) list = &items;
        // The pointer into preperedItems is used at once and looked up afresh for each item, since
        // a later emplace_back may move the entries.
        if (!list) list = &preperedItems.emplace_back(item->Layer, std::vector<Item*>{}).second;
        list->push_back(item.get());
    }
    SelectedItems.clear();
    for (const auto& [layer, items] : preperedItems) SelectedItems.emplace_back(layer, GetSelection(layer));
}

std::vector<Item*>& ItemsManager::getItemsLayer(int layer) {
    for (auto& [l, items] : preperedItems)
        if (l == layer) return items;
    static std::vector<Item*> none;
    // One list serves all unknown layers, and callers may write to it, so it is emptied on each
    // request.
    none.clear();
    return none;
}

std::vector<int> ItemsManager::Layers() const {
    std::vector<int> out;
    for (const auto& entry : preperedItems) out.push_back(entry.first);
    return out;
}

int ItemsManager::GetSelection(int layer) const { return Settings::GetInt(SelectedKey(layer), -1); }

int ItemsManager::GetSelectionID(int layer) {
    const std::vector<Item*>& items = getItemsLayer(layer);
    int index = GetSelection(layer);
    if (index < 0 || index >= static_cast<int>(items.size())) return -1;
    return items[static_cast<size_t>(index)]->ID;
}

const SkinPairs& ItemsManager::GetActiveItems() const { return SelectedItems; }

void ItemsManager::SaveSelection(const Item& item) {
    const std::vector<Item*>& items = getItemsLayer(item.Layer);
    auto it = std::find(items.begin(), items.end(), &item);
    int index = -1;
    if (it != items.end()) {
        index = static_cast<int>(it - items.begin());
    } else {
        // A copy of a catalogue item: the same ID is the same item.
        for (size_t i = 0; i < items.size(); ++i)
            if (items[i]->ID == item.ID) index = static_cast<int>(i);
    }
    // An item missing from its layer's list is saved as index -1, which clears the layer's
    // selection.
    SaveSelection(item.Layer, index);
}

void ItemsManager::SaveSelection(int layer, int index) {
    bool found = false;
    for (auto& [l, selected] : SelectedItems)
        if (l == layer) {
            selected = index;
            found = true;
        }
    if (!found) SelectedItems.emplace_back(layer, index);
    // Both the copy in memory and the store are updated before the event, so a handler that asks
    // either one gets the new selection.
    Settings::SetInt(SelectedKey(layer), index);
    // A copy: a handler may change the selection while the others still read it.
    if (OnCharacterSkinChanged.Count() > 0) OnCharacterSkinChanged.Invoke(SkinPairs(SelectedItems));
}

void ItemsManager::GetItemState(int ID, const std::function<void(int, int)>& callback) const {
    if (!callback) return;
    callback(Settings::GetInt(ShopedKey(ID), -1), Settings::GetInt(LockedKey(ID), -1));
}

void ItemsManager::SetItemState(int ID, bool locked, bool shoped) {
    Settings::SetInt(ShopedKey(ID), shoped ? 1 : 0);
    Settings::SetInt(LockedKey(ID), locked ? 1 : 0);
    // Locking an item again does not take its ID off the list.
    if (!locked) AddLosedElement(ID);
}

Item* ItemsManager::FindItem(int ID) const {
    for (const auto& item : ShopItems)
        if (item && item->ID == ID) return item.get();
    return nullptr;
}

bool ItemsManager::DrawIcon(const Item& item, MeshImage* image) {
    if (!image || !iconModel) return false;
    if (!iconCopy_) {
        World* world = gameObject->world();
        iconHolder_ = world->CreateObject("IconModel", transform);
        iconHolder_->SetActive(false);
        iconCopy_ = burrow::Instantiate(iconModel, iconHolder_->transform(), world);
    }
    const std::vector<Item*>& items = getItemsLayer(item.Layer);
    int index = -1;
    for (size_t i = 0; i < items.size(); ++i)
        if (items[i]->ID == item.ID) index = static_cast<int>(i);
    if (auto* handler = iconCopy_->GetComponent<CharacterSkinHandler>()) {
        SkinPairs pairs;
        // With layers 0, 1 and 2 and an item at index 4 of layer 1, the pairs are (0, -1), (1, 4),
        // (2, -1).
        for (int layer : Layers()) pairs.emplace_back(layer, layer == item.Layer ? index : -1);
        handler->OnRequestRecieved(pairs);
    }
    image->yaw = item.ItemImage.yaw;
    image->pitch = item.ItemImage.pitch;
    image->up = iconUp;
    image->front = iconFront;
    image->Capture(iconCopy_);
    return image->triangleCount() > 0;
}

void ItemsManager::ShowItemPicture(const Item* item, MeshImage* picture) {
    if (!picture) return;
    if (item && Instance && Instance->DrawIcon(*item, picture)) return;
    picture->SetParts({});
}

bool ItemsManager::IsLosedElement(int ID) {
    const std::string list = Settings::GetString(LOSED_ELEMENT_Key, "");
    const std::string id = std::to_string(ID);
    size_t pos = 0;
    while ((pos = list.find('_', pos)) != std::string::npos) {
        size_t end = list.find('_', pos + 1);
        // Compares a whole entry between underscores: in "_12345_20000" the first runs from
        // position 1 to 5, so 1234 does not match it. The last entry has no closing underscore and
        // runs to the end of the string.
        if (list.compare(pos + 1, (end == std::string::npos ? list.size() : end) - pos - 1, id) == 0) return true;
        pos = pos + 1;
    }
    return false;
}

void ItemsManager::AddLosedElement(int ID) {
    if (IsLosedElement(ID)) return;
    Settings::SetString(LOSED_ELEMENT_Key, Settings::GetString(LOSED_ELEMENT_Key, "") + "_" + std::to_string(ID));
}

void ItemsManager::Reflect(Reflector& r) {
    Component::Reflect(r);
    r("ShopItems", ShopItems);
    r("iconModel", iconModel);
    r("iconUp", iconUp);
    r("iconFront", iconFront);
}

}  // namespace burrow
