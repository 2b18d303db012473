// The keys held between levels (stored under "KeyC", at most three) and the in-level pickup
// templates that section parts spawn by index.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Delegate.h"

namespace burrow {

class Template;

class InGameItemsManager : public Component {
public:
    static InGameItemsManager* Instance;
    static constexpr const char* KeysCount_Key = "KeyC";
    static constexpr int KeysCap = 3;  // the keys display and the boxes screen know three keys

    // Raised with the new count after every change.
    static Event<int> onKeysCountChanged;

    std::vector<const Template*> ItemsPrefab;  // pickup templates by index
    int MaxKeys = 3;                           // no key is added once this many are held
    int currentCollectedKeys = 0;
    bool onCached = false;

    // Loads the stored count once.
    void PreInstantiate();
    // Adds keys up to three; nothing (and no event) when MaxKeys are held already.
    void AddKey(int count);
    // One key fewer; nothing at zero.
    void RemoveKey();
    int GetCurrentKeyCount();
    // The pickup template at `index`, or null.
    const Template* getItemPrefabIndex(int index) const;

    void Awake() override;
    void OnDestroy() override;
    void Reflect(Reflector& r) override;

private:
    void Changed();
};

}  // namespace burrow
