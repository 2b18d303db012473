// The skin catalogue: its stored keys, the selection fallbacks, the change event, the skin
// handler's choice of alternatives, and the shipped items against the guy that wears them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <set>

#include "economy/CharacterSkinHandler.h"
#include "economy/EconomyTestKit.h"
#include "economy/ItemsManager.h"
#include "engine/core/AssetError.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game_flow/TempAssets.h"

namespace burrow::testing {
namespace {

// Two sources of a catalogue: the shipped template, for checks on authored data, and a small
// hand-made one whose IDs and indices the tests can state outright.
class SkinCatalogueTest : public EconomyTest {
protected:
    ItemsManager* MakeCatalogue() {
        GameObject* go = Instantiate(Template::Load("templates/ItemsManager"));
        return go->GetComponent<ItemsManager>();
    }
    // A hand-made catalogue: layer 1 with three items, layer 0 with two.
    ItemsManager* MakeSmallCatalogue() {
        GameObject* go = world.CreateObject("Catalogue");
        auto* m = go->AddComponent<ItemsManager>();
        // Parallel arrays: item i gets ids[i] and layers[i]. Layer 1 comes before layer 0, so a
        // catalogue that sorted its layers can be told from one that keeps their first appearance.
        int ids[] = {111, 112, 113, 201, 202};
        int layers[] = {1, 1, 1, 0, 0};
        for (int i = 0; i < 5; ++i) {
            auto item = std::make_shared<Item>();
            item->ID = ids[i];
            item->Layer = layers[i];
            m->ShopItems.push_back(item);
            // The null lands between 112 and 113. ShopItems then has six slots while layer 1 has
            // three items, and 113 must get index 2 in its layer, not 3.
            if (i == 1) m->ShopItems.push_back(nullptr);  // an empty slot is skipped
        }
        // The list was filled after the component was added, so the flag is cleared before
        // Instantiate for the layers to be built from the full list.
        m->isCached = false;
        m->Instantiate();
        return m;
    }
};

TEST_F(SkinCatalogueTest, LayersKeepTheCatalogueOrderAndSkipEmptySlots) {
    ItemsManager* m = MakeSmallCatalogue();
    EXPECT_EQ(m->Layers(), (std::vector<int>{1, 0}));
    // ASSERT rather than EXPECT, because the next lines index into this vector.
    ASSERT_EQ(m->getItemsLayer(1).size(), 3u);
    EXPECT_EQ(m->getItemsLayer(1)[1]->ID, 112);
    EXPECT_EQ(m->getItemsLayer(1)[2]->ID, 113);
    EXPECT_TRUE(m->getItemsLayer(7).empty());
    EXPECT_EQ(m->Layers().size(), 2u) << "asking for an unknown layer must not create it";
    // Nothing stored: every layer's selection is -1.
    EXPECT_EQ(m->GetActiveItems(), (SkinPairs{{1, -1}, {0, -1}}));
}

TEST_F(SkinCatalogueTest, StoredSelectionIndexThatDoesNotFitReadsAsNone) {
    // GetSelection hands back the stored number unchecked, while GetSelectionID turns it into an
    // item ID only if it is a valid index in the layer. With three items, stored 2 gives 2 and
    // 113, but stored 3 gives 3 and -1.
    struct Case {
        int stored;  // INT32_MIN: nothing stored
        int selection;
        int selectionID;
    };
    const Case cases[] = {{INT32_MIN, -1, -1}, {-1, -1, -1}, {-7, -7, -1}, {0, 0, 111},
                          {2, 2, 113},         {3, 3, -1},   {99999, 99999, -1}};
    ItemsManager* m = MakeSmallCatalogue();
    for (const Case& c : cases) {
        // Clearing the key first keeps the rows independent; the INT32_MIN row then writes nothing
        // and reads a key that is truly absent.
        Settings::DeleteKey("SELECTED_Item_1");
        if (c.stored != INT32_MIN) Settings::SetInt("SELECTED_Item_1", c.stored);
        EXPECT_EQ(m->GetSelection(1), c.selection) << "stored " << c.stored;
        EXPECT_EQ(m->GetSelectionID(1), c.selectionID) << "stored " << c.stored;
    }
}

TEST_F(SkinCatalogueTest, EveryWriteGoesToItsStoredKey) {
    ItemsManager* m = MakeSmallCatalogue();
    struct Case {
        std::function<void()> act;
        std::string key;
        int value;
    };
    // SaveSelection stores a position, not an ID: 113 is third in layer 1, so 2 is written.
    // SetItemState takes the locked flag before the shoped flag and writes each as 0 or 1 under
    // its own key, so (112, true, false) gives LOCKED 1 and SHOPED 0.
    const Case cases[] = {
        {[&] { m->SaveSelection(*m->getItemsLayer(1)[2]); }, "SELECTED_Item_1", 2},
        {[&] { m->SaveSelection(0, 1); }, "SELECTED_Item_0", 1},
        {[&] { m->SetItemState(112, true, false); }, "SHOPED_Items112", 0},
        {[&] { m->SetItemState(112, true, false); }, "LOCKED_Items112", 1},
        {[&] { m->SetItemState(201, false, true); }, "SHOPED_Items201", 1},
        {[&] { m->SetItemState(201, false, true); }, "LOCKED_Items201", 0},
    };
    for (const Case& c : cases) {
        // An empty store before each action means the value read can come from that action alone.
        // The default -100 is a value no action writes, so a missing key cannot pass for a stored
        // 0.
        Settings::DeleteAll();
        c.act();
        EXPECT_EQ(Settings::GetInt(c.key, -100), c.value) << c.key;
    }
}

TEST_F(SkinCatalogueTest, ItemStateIsMinusOneUntilStoredAndUnlockingListsTheIdOnce) {
    ItemsManager* m = MakeSmallCatalogue();
    // Starting from 5 shows that the callback really ran and delivered -1.
    int shoped = 5, locked = 5;
    // The callback gets shoped first and locked second, the reverse of the argument order of
    // SetItemState.
    m->GetItemState(113, [&](int s, int l) { shoped = s, locked = l; });
    EXPECT_EQ(shoped, -1);
    EXPECT_EQ(locked, -1);
    m->GetItemState(113, nullptr);  // no callback: nothing happens

    m->SetItemState(113, true, false);  // locked: not a completed element
    EXPECT_EQ(Settings::GetString("LosedElement", "none"), "none");
    // Neither locked nor bought still counts as completed: the list depends on the lock alone. The
    // catalogue holds no item 11, so the call works on the number without looking it up.
    m->SetItemState(11, false, false);
    m->SetItemState(113, false, true);
    m->SetItemState(113, false, true);
    m->SetItemState(1, false, false);  // "1" is a prefix of neither "_11" nor "_113" as a whole
    // IDs stand in the order of their first unlocking, and the second call for 113 adds nothing. A
    // plain text search for "_1" would find it inside "_11" and wrongly leave out the last entry.
    EXPECT_EQ(Settings::GetString("LosedElement"), "_11_113_1");
    m->GetItemState(113, [&](int s, int l) { shoped = s, locked = l; });
    EXPECT_EQ(shoped, 1);
    EXPECT_EQ(locked, 0);
}

TEST_F(SkinCatalogueTest, OneSelectionRaisesOneEventCarryingEveryLayer) {
    ItemsManager* m = MakeSmallCatalogue();
    std::vector<SkinPairs> seen;
    // Only its address matters: it is the key under which the callback is added and removed.
    int owner = 0;
    ItemsManager::OnCharacterSkinChanged.Add(&owner, [&](const SkinPairs& p) { seen.push_back(p); });
    m->SaveSelection(*m->getItemsLayer(0)[1]);
    // Removed ahead of the assertions. The event is static, and an ASSERT that returned early
    // would leave in it a callback that refers to locals which are gone.
    ItemsManager::OnCharacterSkinChanged.RemoveAll(&owner);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0], (SkinPairs{{1, -1}, {0, 1}}));
}

// A handler with layer entries 0 and 1, three alternatives each.
struct HandlerRig {
    CharacterSkinHandler* handler = nullptr;
    GameObject* alt[2][3] = {};
    explicit HandlerRig(World& world) {
        GameObject* root = world.CreateObject("Guy");
        handler = root->AddComponent<CharacterSkinHandler>();
        handler->defaultActiveIndex = 0;
        handler->ItemsList.resize(2);
        for (int l = 0; l < 2; ++l)
            for (int i = 0; i < 3; ++i) {
                char name[8];
                std::snprintf(name, sizeof name, "L%d_%d", l, i);
                alt[l][i] = world.CreateObject(name, root->transform());
                handler->ItemsList[static_cast<size_t>(l)].Items.push_back(alt[l][i]);
            }
    }
    // Joins the names of the active alternatives in layer order, such as "L0_2 L1_1". One
    // comparison thus checks both that the right ones are on and that the others are off. It reads
    // activeSelf, so it also works while the root is inactive.
    std::string Shown() const {
        std::string s;
        for (int l = 0; l < 2; ++l)
            for (int i = 0; i < 3; ++i)
                if (alt[l][i]->activeSelf()) {
                    if (!s.empty()) s += ' ';
                    s += alt[l][i]->name;
                }
        return s;
    }
};

TEST_F(SkinCatalogueTest, HandlerShowsTheSelectionOrEachLayersDefault) {
    struct Case {
        SkinPairs pairs;
        std::string shown;
    };
    // Each pair is a layer and an index. Layer 1 falls back to its default when no pair names it;
    // layer 0 in that case shows nothing, as the first and fifth rows have it.
    const Case cases[] = {
        {{}, "L1_0"},                       // nothing at all: layer 1's default
        {{{0, -1}, {1, -1}}, "L0_0 L1_0"},  // nothing selected: each layer's default
        {{{0, 2}, {1, 1}}, "L0_2 L1_1"},
        {{{0, 3}, {1, 1}}, "L0_0 L1_1"},    // out of range: the layer's default
        {{{5, 1}}, "L1_0"},                 // a layer the guy does not have: layer 1's default
        {{{-1, 0}, {0, 1}}, "L0_1 L1_0"},
    };
    // One rig serves all rows, so a request must also hide what the last one showed: after "L0_0
    // L1_1", the pair {5, 1} has to leave just "L1_0".
    HandlerRig rig(world);
    for (const Case& c : cases) {
        rig.handler->OnRequestRecieved(c.pairs);
        EXPECT_EQ(rig.Shown(), c.shown);
    }
}

TEST_F(SkinCatalogueTest, HandlersFollowEverySelectionAfterInitialize) {
    ItemsManager* m = MakeSmallCatalogue();
    Settings::SetInt("SELECTED_Item_0", 1);
    m->isCached = false;
    m->Instantiate();
    HandlerRig a(world), b(world);
    a.handler->Initialize();
    a.handler->Initialize();  // once per handler
    // Initialize applies the stored selection at once, without waiting for an event. Layer 1 has
    // nothing stored and shows its default.
    EXPECT_EQ(a.Shown(), "L0_1 L1_0");
    // The alternatives are children of the guy's root, so their parent is the object to park. The
    // handler on it must still hear later selections.
    b.alt[0][0]->transform()->parent()->gameObject()->SetActive(false);  // a parked guy
    b.handler->Initialize();
    m->SaveSelection(1, 2);
    EXPECT_EQ(a.Shown(), "L0_1 L1_2");
    EXPECT_EQ(b.Shown(), "L0_1 L1_2");
    // One subscription for each handler; a repeated Initialize that subscribed again would make
    // this 3.
    EXPECT_EQ(ItemsManager::OnCharacterSkinChanged.Count(), 2);
}

TEST_F(SkinCatalogueTest, ShippedCatalogueFitsTheGuyThatWearsIt) {
    ItemsManager* m = MakeCatalogue();
    ASSERT_GE(m->ShopItems.size(), 14u);
    ASSERT_GE(m->Layers().size(), 2u);
    std::set<int> ids;
    // Starting values that fail the range checks below if no item is locked, so the catalogue must
    // have at least one.
    int minUnlock = 1000, maxUnlock = 0;
    for (const auto& item : m->ShopItems) {
        ASSERT_TRUE(item);
        EXPECT_TRUE(ids.insert(item->ID).second) << item->path << " repeats ID " << item->ID;
        // Five digits exactly. IDs of equal length also cannot be prefixes of one another in the
        // completed-element list.
        EXPECT_GE(item->ID, 10000);
        EXPECT_LE(item->ID, 99999);
        EXPECT_FALSE(item->Name.empty()) << item->path;
        if (item->Locked) {
            minUnlock = std::min(minUnlock, item->unlockLevelIndex);
            maxUnlock = std::max(maxUnlock, item->unlockLevelIndex);
        }
        if (!item->Free) {
            EXPECT_LE(item->Cost, 1000) << item->path << " costs more than a few levels pay";
        }
    }
    // The first lock has to open by level 10, and the last one somewhere from level 40 to level
    // 50.
    EXPECT_LE(minUnlock, 10);
    EXPECT_GE(maxUnlock, 40);
    EXPECT_LE(maxUnlock, 50);

    GameObject* guy = Instantiate(Template::Load("templates/Guy"));
    auto* handler = guy->GetComponentInChildren<CharacterSkinHandler>(true);
    ASSERT_TRUE(handler);
    for (int layer : m->Layers()) {
        const std::vector<Item*>& items = m->getItemsLayer(layer);
        EXPECT_EQ(std::count_if(items.begin(), items.end(), [](const Item* i) { return i->Free; }), 1)
            << "layer " << layer << " needs exactly one free item, its default";
        // The handler has a single default index for all its layers, so the free item must sit at
        // the same position in each of them.
        EXPECT_TRUE(items[static_cast<size_t>(handler->defaultActiveIndex)]->Free) << "layer " << layer;
        // The layer number is used directly as an index into ItemsList, hence the bound is
        // asserted first.
        ASSERT_LT(layer, static_cast<int>(handler->ItemsList.size()));
        const auto& alts = handler->ItemsList[static_cast<size_t>(layer)].Items;
        ASSERT_EQ(alts.size(), items.size()) << "layer " << layer;
        for (size_t i = 0; i < items.size(); ++i) {
            ASSERT_TRUE(alts[i]);
            // A stored selection is a position, so the two lists must agree index by index. If one
            // were reordered, the guy would wear a different item from the one chosen, with no
            // error to show for it.
            EXPECT_EQ("items/" + alts[i]->name, items[i]->path) << "alternative " << i << " of layer " << layer;
        }
    }
}

TEST_F(SkinCatalogueTest, MalformedItemNamesItsFileAndField) {
    TempAssets assets;
    struct Case {
        nlohmann::json item;
        std::string field;
    };
    // One fault in each row: a text where a number belongs, an ID of zero, a negative layer, and a
    // key that an item does not have. The last makes a misspelt field an error rather than a
    // silently ignored one.
    const Case cases[] = {
        {{{"ID", 12345}, {"Cost", "cheap"}}, "/Cost"},
        {{{"ID", 0}}, "/ID"},
        {{{"ID", 12345}, {"Layer", -1}}, "/Layer"},
        {{{"ID", 12345}, {"Price", 5}}, "/Price"},
    };
    int n = 0;
    for (const Case& c : cases) {
        // A fresh path for each row, items/Bad0 to items/Bad3, so no load can be answered by what
        // an earlier row left behind.
        const std::string path = "items/Bad" + std::to_string(n++);
        assets.Write(path, c.item);
        try {
            Item::Load(path);
            // Does not end the test, so the remaining rows still run.
            ADD_FAILURE() << c.item.dump() << " was accepted";
        } catch (const AssetError& e) {
            EXPECT_NE(e.file.find("Bad"), std::string::npos) << e.what();
            EXPECT_EQ(e.jsonPath, c.field) << e.what();
        }
    }
}

}  // namespace
}  // namespace burrow::testing
