// On each guy: shows the selected alternative of every layer and follows every change of
// selection. Pooled guys keep their subscription while parked, so a guy taken later already wears
// the current skin.
#pragma once

#include <vector>

#include "economy/CharacterItem.h"
#include "economy/ItemsManager.h"
#include "engine/core/Component.h"

namespace burrow {

class CharacterSkinHandler : public Component {
public:
    static constexpr int FallbackLayer = 1;

    int defaultActiveIndex = 0;          // the alternative shown without a fitting selection
    std::vector<CharacterItem> ItemsList;  // by layer
    bool OnCached = false;

    // Once per handler: subscribes to the catalogue's changes and applies the current selection.
    void Initialize();
    void OnRequestRecieved(const SkinPairs& pairs);
    void OnCharacterSkinChanged(const SkinPairs& pairs) { OnRequestRecieved(pairs); }
    void DeactivateAll();

    void Reflect(Reflector& r) override;

private:
    // Shows alternative `index` of layer entry `layer` when both exist.
    void Show(int layer, int index);
};

}  // namespace burrow
