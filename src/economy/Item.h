// One cosmetic item of the skin catalogue: a data asset under items/ ("items/Hat_Crown"), loaded
// once and shared, so every holder (the catalogue, shop cases, prizes) sees the same record.
#pragma once

#include <memory>
#include <string>

#include "engine/core/Reflect.h"

namespace burrow {

// How the item's icon is drawn: a guy wearing the item, seen from this angle.
struct ItemIconView {
    float yaw = 35.0f;    // degrees about the guy's up axis, 0 = face on
    float pitch = 20.0f;  // degrees looking down on the guy
    void Reflect(Reflector& r) {
        r("yaw", yaw);
        r("pitch", pitch);
    }
};

struct Item {
    int ID = 0;                // identity in stored keys, 10000..99999 (RandomID)
    int unlockLevelIndex = 1;  // level index from which the shop unlocks it
    int Layer = 0;             // slot of the character; items of one layer exclude each other
    int Cost = 100;            // coins
    ItemIconView ItemImage;    // the icon is rendered from the item on a guy
    bool Free = false;         // owned from the start; never for sale, never a prize
    bool Locked = false;       // starts locked
    std::string Name;          // shown under the icon
    std::string path;          // asset path it was loaded from (not authored)

    // Gives the item a fresh random ID in 10000..99999 (an authoring step).
    void RandomID();

    void Reflect(Reflector& r);

    // The item asset at `assetPath`, loaded once; throws AssetError naming the file and field.
    static std::shared_ptr<Item> Load(const std::string& assetPath);
};

// Orders items by unlockLevelIndex, lowest first; equal levels compare equal.
struct ItemReRange {
    // -1, 0 or 1.
    int Compare(const Item* x, const Item* y) const;
    bool operator()(const Item* x, const Item* y) const { return Compare(x, y) < 0; }
};

// Items in templates are asset paths: "item": "items/Hat_Crown".
template <>
struct FieldCodec<std::shared_ptr<Item>> {
    static void Read(const Json& j, std::shared_ptr<Item>& v, const ReadContext& c);
    static void Write(const std::shared_ptr<Item>& v, Json& j);
};

}  // namespace burrow
