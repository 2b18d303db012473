/*
 * Checks how the held key count is loaded, capped, stored and announced, and how a row of three
 * slots follows it. A test first writes the stored count under "KeyC", then instantiates the key
 * manager, which reads it on creation. AddKey and RemoveKey change the count and raise
 * onKeysCountChanged, a static event that the fixture records in a list and the display uses to
 * fill or empty its slots.
 */
#include "EconomyTestKit.h"
#include "economy/KeyUI.h"
#include "economy/KeysUIHandler.h"
#include "engine/tween/TweenAnimation.h"

namespace burrow::testing {
namespace {

class KeysTest : public EconomyTest {
protected:
    void SetUp() override {
        EconomyTest::SetUp();
        // The event is static and outlives the fixture, so this handler, which captures the
        // fixture, must be removed in TearDown under the same owner key.
        InGameItemsManager::onKeysCountChanged.Add(this, [this](int n) { raised.push_back(n); });
    }
    void TearDown() override {
        InGameItemsManager::onKeysCountChanged.RemoveAll(this);
        EconomyTest::TearDown();
    }
    InGameItemsManager* MakeKeys(int stored) {
        // Has to come before Instantiate, since a manager that has already loaded its count
        // ignores a later write.
        Settings::SetInt("KeyC", stored);
        return Instantiate(Template::Load("templates/KeyManager"))->GetComponent<InGameItemsManager>();
    }
    std::vector<int> raised;
};

struct AddCase {
    int held, add, after;
    bool raises;
};

// Sums past three are cut to three: 2 + 5 stores 3 and raises one event carrying 3, while 3 + 1
// leaves the count alone and raises nothing.
TEST_F(KeysTest, KeysAreCappedAtThree) {
    const AddCase cases[] = {
        {0, 1, 1, true}, {1, 3, 3, true}, {2, 5, 3, true}, {3, 1, 3, false}, {2, 1, 3, true},
    };
    for (const AddCase& c : cases) {
        raised.clear();
        InGameItemsManager* keys = MakeKeys(c.held);
        keys->AddKey(c.add);
        EXPECT_EQ(keys->GetCurrentKeyCount(), c.after) << c.held << " + " << c.add;
        EXPECT_EQ(Settings::GetInt("KeyC"), c.after) << c.held << " + " << c.add;
        EXPECT_EQ(raised, c.raises ? std::vector<int>{c.after} : std::vector<int>{})
            << c.held << " + " << c.add;
        world.Clear();
    }
}

TEST_F(KeysTest, RemovingAtZeroDoesNothing) {
    InGameItemsManager* keys = MakeKeys(2);
    keys->RemoveKey();
    keys->RemoveKey();
    keys->RemoveKey();
    EXPECT_EQ(keys->GetCurrentKeyCount(), 0);
    // The default of -1 tells a stored zero from an absent entry.
    EXPECT_EQ(Settings::GetInt("KeyC", -1), 0);
    EXPECT_EQ(raised, (std::vector<int>{1, 0}));
}

TEST_F(KeysTest, TheStoredCountIsLoadedOnceAndThePickupTemplatesGoByIndex) {
    InGameItemsManager* keys = MakeKeys(2);
    EXPECT_EQ(InGameItemsManager::Instance, keys);
    Settings::SetInt("KeyC", 0);  // written behind its back: the loaded count stands
    EXPECT_EQ(keys->GetCurrentKeyCount(), 2);
    ASSERT_NE(keys->getItemPrefabIndex(0), nullptr);
    EXPECT_EQ(keys->getItemPrefabIndex(0)->path, "templates/Key") << "the level generator spawns pickup 0";
    EXPECT_EQ(keys->getItemPrefabIndex(static_cast<int>(keys->ItemsPrefab.size())), nullptr);
    EXPECT_EQ(keys->getItemPrefabIndex(-1), nullptr);
}

class KeysDisplayTest : public KeysTest {
protected:
    KeysUIHandler* MakeDisplay() {
        return Instantiate(Template::Load("templates/KeysDisplay"))->GetComponent<KeysUIHandler>();
    }
    // Draws a slot as K when graphic and flag are both on, _ when both are off, and ? when they
    // disagree, so a mismatch fails the comparison with the expected string.
    static std::string Shown(KeysUIHandler* d) {
        std::string s;
        for (KeyUI* k : d->Keys)
            s += k->KeyGfx->activeSelf() ? (k->isActive ? "K" : "?") : (k->isActive ? "?" : "_");
        return s;
    }
};

TEST_F(KeysDisplayTest, SlotsFollowTheKeysHeld) {
    InGameItemsManager* keys = MakeKeys(1);
    KeysUIHandler* display = MakeDisplay();
    for (KeyUI* k : display->Keys) ASSERT_NE(k, nullptr);
    EXPECT_EQ(Shown(display), "K__");
    keys->AddKey(1);
    EXPECT_EQ(Shown(display), "KK_");
    keys->RemoveKey();
    keys->RemoveKey();
    EXPECT_EQ(Shown(display), "___");
    keys->AddKey(3);
    EXPECT_EQ(Shown(display), "KKK");
}

TEST_F(KeysDisplayTest, OnlyAFillingSlotPopsUp) {
    InGameItemsManager* keys = MakeKeys(1);
    KeysUIHandler* display = MakeDisplay();
    Frames(60);  // the first slot's pop-up is over
    KeyUI* first = display->Keys[0];
    KeyUI* second = display->Keys[1];
    EXPECT_TRUE(first->PopUpAnimation->tween().IsComplete());
    keys->AddKey(1);
    EXPECT_TRUE(first->PopUpAnimation->tween().IsComplete()) << "a full slot is left as it is";
    EXPECT_TRUE(second->PopUpAnimation->tween().IsPlaying());
    // Three frames are 0.05 s, early enough to catch the scale between 0 and 1.
    Frames(3);
    const float growing = second->KeyGfx->transform()->localScale().x;
    EXPECT_GT(growing, 0.0f);
    EXPECT_LT(growing, 1.0f);
    Frames(60);
    EXPECT_NEAR(second->KeyGfx->transform()->localScale().x, 1.0f, 1e-4f);
}

TEST_F(KeysDisplayTest, AHiddenDisplayStopsListeningAndNeverKeepsAHalfGrownKey) {
    InGameItemsManager* keys = MakeKeys(0);
    KeysUIHandler* display = MakeDisplay();
    keys->AddKey(1);
    // Two frames leave the pop-up unfinished, so the full scale checked after hiding must come
    // from the hiding itself.
    Frames(2);
    display->gameObject->SetActive(false);
    EXPECT_NEAR(display->Keys[0]->KeyGfx->transform()->localScale().x, 1.0f, 1e-4f);
    keys->AddKey(1);
    EXPECT_FALSE(display->Keys[1]->isActive) << "no longer subscribed";
    display->gameObject->SetActive(true);
    EXPECT_EQ(Shown(display), "KK_") << "caught up when shown again";
}

}  // namespace
}  // namespace burrow::testing
