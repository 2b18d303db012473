/*
 * Reads an item from its JSON asset, checks it and shares one record per path among its holders.
 * The field codec lets templates name items by path: reading goes through Load, writing gives the
 * path back. A reloaded JSON yields a new record, while holders of the old one keep it alive
 * through their shared pointers.
 */
#include "economy/Item.h"

#include <map>

#include "engine/math/Random.h"

namespace burrow {

namespace {
struct Loaded {
    const Json* source = nullptr;  // the cached JSON it was read from; a reloaded file reads anew
    std::shared_ptr<Item> item;
};
std::map<std::string, Loaded>& loadedItems() {
    static std::map<std::string, Loaded> m;
    return m;
}
}  // namespace

void Item::RandomID() { ID = Random::Range(10000, 100000); }

void Item::Reflect(Reflector& r) {
    r("ID", ID);
    r("unlockLevelIndex", unlockLevelIndex);
    r("Layer", Layer);
    r("Cost", Cost);
    r("ItemImage", ItemImage);
    r("Free", Free);
    r("Locked", Locked);
    r("Name", Name);
}

std::shared_ptr<Item> Item::Load(const std::string& assetPath) {
    const Json& j = Assets::LoadJson(assetPath);
    Loaded& slot = loadedItems()[assetPath];
    // A different address for the parsed JSON means the cached item came from an earlier parse.
    if (slot.item && slot.source == &j) return slot.item;
    ReadContext c{Assets::FileOf(assetPath), "", nullptr, nullptr};
    if (!j.is_object()) c.Fail("expected an item object");
    auto item = std::make_shared<Item>();
    Reflector r = Reflector::Reader(j, c);
    item->Reflect(r);
    r.CheckAllUsed({});
    if (item->ID <= 0) c.At("ID").Fail("an item needs a positive ID");
    if (item->Layer < 0) c.At("Layer").Fail("a layer is 0 or more");
    if (item->Cost < 0) c.At("Cost").Fail("a cost is 0 or more");
    if (item->unlockLevelIndex < 0) c.At("unlockLevelIndex").Fail("an unlock level is 0 or more");
    item->path = assetPath;
    // Stored only after every check has passed, so a bad asset leaves the earlier entry, if there
    // is one, untouched.
    slot = Loaded{&j, item};
    return item;
}

int ItemReRange::Compare(const Item* x, const Item* y) const {
    if (x->unlockLevelIndex > y->unlockLevelIndex) return 1;
    if (x->unlockLevelIndex < y->unlockLevelIndex) return -1;
    return 0;
}

void FieldCodec<std::shared_ptr<Item>>::Read(const Json& j, std::shared_ptr<Item>& v, const ReadContext& c) {
    // Cleared first, so a null entry or a failed read does not leave the previous item behind.
    v = nullptr;
    if (j.is_null()) return;  // an empty slot
    if (!j.is_string()) c.Fail("expected an item asset path, or null");
    const std::string path = j.get<std::string>();
    if (!Assets::Exists(path)) c.Fail("no item asset \"" + path + "\"");
    v = Item::Load(path);
}

void FieldCodec<std::shared_ptr<Item>>::Write(const std::shared_ptr<Item>& v, Json& j) {
    if (v)
        j = v->path;
    else
        j = nullptr;
}

}  // namespace burrow
