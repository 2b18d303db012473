/*
 * Keeps the count of held keys in memory and in the settings store, and hands out pickup templates
 * by index. The stored count is read lazily: each method that reads or changes the count calls
 * PreInstantiate first, so it works even before Awake has run. Both kinds of change end in
 * Changed, which stores the count before listeners hear of it.
 */
#include "economy/InGameItemsManager.h"

#include <algorithm>

#include "engine/core/Reflect.h"
#include "engine/core/Template.h"
#include "engine/settings/Settings.h"

namespace burrow {

InGameItemsManager* InGameItemsManager::Instance = nullptr;
Event<int> InGameItemsManager::onKeysCountChanged;

void InGameItemsManager::Awake() {
    Instance = this;
    PreInstantiate();
}

void InGameItemsManager::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void InGameItemsManager::PreInstantiate() {
    if (onCached) return;
    currentCollectedKeys = Settings::GetInt(KeysCount_Key, 0);
    onCached = true;
}

void InGameItemsManager::AddKey(int count) {
    PreInstantiate();
    if (currentCollectedKeys >= MaxKeys) return;
    // The sum is cut at KeysCap: holding 2 and adding 3 gives min(5, 3) = 3, and the surplus is
    // dropped.
    currentCollectedKeys = std::min(currentCollectedKeys + count, KeysCap);
    Changed();
}

void InGameItemsManager::RemoveKey() {
    PreInstantiate();
    if (currentCollectedKeys <= 0) return;
    --currentCollectedKeys;
    Changed();
}

void InGameItemsManager::Changed() {
    Settings::SetInt(KeysCount_Key, currentCollectedKeys);
    onKeysCountChanged.Invoke(currentCollectedKeys);
}

int InGameItemsManager::GetCurrentKeyCount() {
    PreInstantiate();
    return currentCollectedKeys;
}

const Template* InGameItemsManager::getItemPrefabIndex(int index) const {
    if (index < 0 || index >= static_cast<int>(ItemsPrefab.size())) return nullptr;
    return ItemsPrefab[static_cast<size_t>(index)];
}

void InGameItemsManager::Reflect(Reflector& r) {
    Component::Reflect(r);
    r("ItemsPrefab", ItemsPrefab);
    r("MaxKeys", MaxKeys);
}

}  // namespace burrow
