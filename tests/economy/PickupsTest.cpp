/*
 * Drops physics bodies onto coins and keys and checks who collects them, how often, and what the
 * wallet, key count, haptics and effects show afterwards. A collecting test makes the wallet or
 * key manager first, places a pickup under a parent object, drops tagged characters above it, then
 * lets them fall for a fixed number of frames. The physics world is made anew for each test and
 * destroyed after the objects that use it.
 */
#include <memory>

#include "EconomyTestKit.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/PhysicsWorld2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/ParticleSystem.h"
#include "level_elements/Coin.h"
#include "level_elements/Key.h"

namespace burrow::testing {
namespace {

class PickupsTest : public EconomyTest {
protected:
    void SetUp() override {
        EconomyTest::SetUp();
        physics = std::make_unique<PhysicsWorld2D>(&world);
        physics->SetGravity(Vector2(0.0f, -10.0f));
        section = world.CreateObject("Section");
    }
    void TearDown() override {
        // Empties the world while the physics world still exists, so bodies and colliders go
        // before the simulation they belong to; the second Clear in the base finds nothing left.
        world.Clear();
        physics.reset();
        EconomyTest::TearDown();
    }
    // A character falling from above the pickup, with a guy's size.
    GameObject* Drop(const char* tag, float height) {
        GameObject* go = world.CreateObject(tag);
        go->tag = tag;
        // The tag decides the layer: GoodGuy goes to Guys and any other tag to Enemies.
        go->layer = Project::LayerIndex(std::string(tag) == "GoodGuy" ? "Guys" : "Enemies");
        go->transform()->SetPosition(Vector3(0.0f, height, 0.0f));
        go->AddComponent<Rigidbody2D>();
        go->AddComponent<CircleCollider2D>()->SetRadius(0.12f);
        return go;
    }
    template <class T>
    T* Place(const char* templ) {
        GameObject* go =
            Instantiate(Template::Load(templ), Vector3(0.0f), Quaternion(1, 0, 0, 0), section->transform());
        return go->GetComponent<T>();
    }
    void Fall() {
        // Ninety frames are 1.5 s; at gravity 10 a free fall covers about 11 units in that time,
        // well past the highest drop of 1.5. Unlike Frames, this loop does not reopen the haptic
        // cool-down.
        for (int i = 0; i < 90; ++i) world.Frame(1.0f / 60.0f);
    }

    std::unique_ptr<PhysicsWorld2D> physics;
    GameObject* section = nullptr;
};

TEST_F(PickupsTest, TheFirstOfSeveralGuysCollectsACoinOnce) {
    CoinsManager* wallet = MakeWallet(0);
    Coin* coin = Place<Coin>("templates/Coin");
    coin->amount = 5;
    wallet->Multiplie = 2;
    // Kept before the fall, because collecting moves the effect from the coin to the section.
    ParticleSystem* effect = coin->effect;
    ASSERT_NE(effect, nullptr);
    // Starts the four guys at 0.6, 0.9, 1.2 and 1.5, so they reach the coin one after another.
    // Only the first may pay: 5 times the multiplier 2 gives 10.
    for (int i = 0; i < 4; ++i) Drop("GoodGuy", 0.6f + 0.3f * static_cast<float>(i));
    Fall();
    EXPECT_TRUE(coin->collected());
    EXPECT_FALSE(coin->gameObject->activeSelf());
    EXPECT_EQ(wallet->LevelCoins, 10);
    EXPECT_EQ(trace.Events("coins").size(), 1u);
    EXPECT_EQ(Haptics::record(), (std::vector<HapticKind>{HapticKind::Rigid}));
    // The effect plays on where the coin was, left with the section.
    EXPECT_EQ(effect->transform->parent(), section->transform());
    EXPECT_TRUE(effect->gameObject->activeInHierarchy());
    EXPECT_TRUE(effect->isPlaying() || effect->particleCount() == 0);
    // LevelCoins counts the 10 at once, while Coins() is checked after the flying coins have had
    // time to land.
    LandAll();
    EXPECT_EQ(wallet->Coins(), 10);
}

TEST_F(PickupsTest, AnEnemyNeverCollectsAPickup) {
    CoinsManager* wallet = MakeWallet(0);
    InGameItemsManager* keys =
        Instantiate(Template::Load("templates/KeyManager"))->GetComponent<InGameItemsManager>();
    Coin* coin = Place<Coin>("templates/Coin");
    GameObject* keyObject = world.CreateObject("KeySpot");
    keyObject->transform()->SetPosition(Vector3(2.0f, 0.0f, 0.0f));
    Key* key = Instantiate(Template::Load("templates/Key"), keyObject->transform())->GetComponent<Key>();
    Drop("BadGuy", 0.6f);
    GameObject* other = Drop("BadGuy", 0.6f);
    // Drop places at x = 0, so this one is moved over the key before the first physics frame.
    other->transform()->SetPosition(Vector3(2.0f, 0.6f, 0.0f));
    Fall();
    EXPECT_FALSE(coin->collected());
    EXPECT_TRUE(coin->gameObject->activeSelf());
    EXPECT_FALSE(key->collected());
    EXPECT_EQ(wallet->LevelCoins, 0);
    EXPECT_EQ(keys->GetCurrentKeyCount(), 0);
    EXPECT_TRUE(Haptics::record().empty());
}

TEST_F(PickupsTest, AKeyAddsOneKeyOnce) {
    Settings::SetInt("KeyC", 1);
    InGameItemsManager* keys =
        Instantiate(Template::Load("templates/KeyManager"))->GetComponent<InGameItemsManager>();
    Key* key = Place<Key>("templates/Key");
    Drop("GoodGuy", 0.6f);
    Drop("GoodGuy", 0.9f);
    Fall();
    EXPECT_TRUE(key->collected());
    EXPECT_FALSE(key->gameObject->activeSelf());
    EXPECT_EQ(keys->GetCurrentKeyCount(), 2);
    EXPECT_EQ(Settings::GetInt("KeyC"), 2);
}

// A full count takes no fourth key and raises no event, yet the pickup still disappears, leaves
// its effect behind and vibrates.
TEST_F(PickupsTest, AKeyCollectedWithFullKeysIsStillCollected) {
    Settings::SetInt("KeyC", 3);
    InGameItemsManager* keys =
        Instantiate(Template::Load("templates/KeyManager"))->GetComponent<InGameItemsManager>();
    int raised = 0;
    InGameItemsManager::onKeysCountChanged.Add(this, [&](int) { ++raised; });
    Key* key = Place<Key>("templates/Key");
    ParticleSystem* effect = key->effect;
    ASSERT_NE(effect, nullptr);
    Drop("GoodGuy", 0.6f);
    Fall();
    // The handler captures a local by reference and must be gone before the test returns.
    InGameItemsManager::onKeysCountChanged.RemoveAll(this);
    EXPECT_FALSE(key->gameObject->activeSelf());
    EXPECT_EQ(effect->transform->parent(), section->transform());
    EXPECT_EQ(Haptics::record(), (std::vector<HapticKind>{HapticKind::Rigid}));
    EXPECT_EQ(keys->GetCurrentKeyCount(), 3);
    EXPECT_EQ(raised, 0);
}

TEST_F(PickupsTest, ThePickupsSitOnThePickupsLayerAsTriggers) {
    for (const char* t : {"templates/Coin", "templates/Key"}) {
        GameObject* go = Instantiate(Template::Load(t));
        EXPECT_EQ(go->layer, Project::LayerIndex("Pickups")) << t;
        auto* c = go->GetComponent<Collider2D>();
        ASSERT_NE(c, nullptr) << t;
        EXPECT_TRUE(c->isTrigger()) << t;
    }
    // A row of coins for section parts.
    GameObject* row = Instantiate(Template::Load("templates/CoinRow"));
    EXPECT_EQ(row->GetComponentsInChildren<Coin>().size(), 5u);
}

}  // namespace
}  // namespace burrow::testing
