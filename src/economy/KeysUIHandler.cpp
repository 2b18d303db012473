/*
 * Shows the held key count on the slots while the component is enabled, through a subscription
 * that OnEnable adds and OnDisable takes away.
 */
#include "economy/KeysUIHandler.h"

#include "economy/InGameItemsManager.h"
#include "economy/KeyUI.h"
#include "engine/core/Reflect.h"

namespace burrow {

void KeysUIHandler::OnEnable() {
    InGameItemsManager::onKeysCountChanged.Add(this, &KeysUIHandler::setKeys);
    // Changes made while disabled raised no call here, so the count is read afresh.
    setKeys(InGameItemsManager::Instance ? InGameItemsManager::Instance->GetCurrentKeyCount() : 0);
}

void KeysUIHandler::OnDisable() {
    InGameItemsManager::onKeysCountChanged.Remove(this, &KeysUIHandler::setKeys);
}

void KeysUIHandler::setKeys(int x) {
    for (int i = 0; i < 3; ++i)
        if (KeyUI* slot = Keys[static_cast<size_t>(i)]) slot->SetActive(i < x);
}

void KeysUIHandler::Reflect(Reflector& r) {
    Component::Reflect(r);
    r("Keys", Keys);
}

}  // namespace burrow
