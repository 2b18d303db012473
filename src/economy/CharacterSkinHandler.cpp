/*
 * Turns a selection, a list of layer and index pairs, into active and inactive objects on one
 * character. Initialize subscribes once and applies the selection of the moment; later changes
 * come in through the same OnRequestRecieved. That method hides everything first and then goes
 * through the pairs, so nothing of the former selection stays visible.
 */
#include "economy/CharacterSkinHandler.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace burrow {

void CharacterSkinHandler::Initialize() {
    if (OnCached) return;
    OnCached = true;
    ItemsManager::OnCharacterSkinChanged.Add(this, &CharacterSkinHandler::OnRequestRecieved);
    // Every guy's first life in play asks: a copy of the selection would be made each time.
    static const SkinPairs none;
    OnRequestRecieved(ItemsManager::Instance ? ItemsManager::Instance->GetActiveItems() : none);
}

void CharacterSkinHandler::Show(int layer, int index) {
    if (layer < 0 || layer >= static_cast<int>(ItemsList.size())) return;
    const std::vector<GameObject*>& items = ItemsList[static_cast<size_t>(layer)].Items;
    if (index < 0 || index >= static_cast<int>(items.size())) return;
    if (GameObject* go = items[static_cast<size_t>(index)]) go->SetActive(true);
}

void CharacterSkinHandler::OnRequestRecieved(const SkinPairs& pairs) {
    DeactivateAll();
    // Without any pair, only FallbackLayer shows something: its default alternative.
    if (pairs.empty()) Show(FallbackLayer, defaultActiveIndex);
    for (const auto& [layer, index] : pairs) {
        if (layer < 0 || layer >= static_cast<int>(ItemsList.size())) {
            // A pair for a layer this character lacks, say layer 5 of three, falls back to the
            // default of layer 1; Show ignores it if that is missing too.
            Show(FallbackLayer, defaultActiveIndex);
        } else if (index >= 0 && index < static_cast<int>(ItemsList[static_cast<size_t>(layer)].Items.size())) {
            Debug::Log(std::to_string(layer) + " : " + std::to_string(index));
            Show(layer, index);
        } else {
            Show(layer, defaultActiveIndex);
        }
    }
}

void CharacterSkinHandler::DeactivateAll() {
    for (CharacterItem& entry : ItemsList)
        for (GameObject* go : entry.Items)
            if (go) go->SetActive(false);
}

void CharacterSkinHandler::Reflect(Reflector& r) {
    Component::Reflect(r);
    r("defaultActiveIndex", defaultActiveIndex);
    r("ItemsList", ItemsList);
}

}  // namespace burrow
