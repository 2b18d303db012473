/*
 * Tests the advertisement calls and the validation of their settings. An ad reports its outcome
 * through a callback with a status, the placement and a value; it either does so at once or, when
 * simulated, after an overlay has run its time in a world stepped frame by frame. The switch
 * between these two ways is static, so each ad test sets it first and the simulated fixture turns
 * it off again. The settings tests need no world: they spoil a valid set of keys and check which
 * field is blamed.
 */
#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "game_flow/GameModule.h"
#include "game_flow/TempAssets.h"
#include "services/AdOverlay.h"
#include "services/QuaysideMax.h"
#include "services/QuaysideSettings.h"

namespace burrow::testing {
namespace {

// The callback holds a pointer to this object, so a Result must stay alive until its ad has ended.
// The value starts at -1 so that a reported 0 can be told from no report.
struct Result {
    int calls = 0;
    std::string status, placement;
    int value = -1;
    QuaysideMax::AdResult fn() {
        return [this](const std::string& s, const std::string& p, int v) {
            ++calls;
            status = s;
            placement = p;
            value = v;
        };
    }
};

TEST(QuaysideMaxTest, WithoutAWindowEveryAdvertisementSucceedsAtOnce) {
    QuaysideMax::simulateInWindow = false;
    Result r;
    QuaysideMax::ShowRewarded(r.fn(), "GemsAds", 150);
    // The callback has already run when the call returns; no world or frame is involved.
    EXPECT_EQ(r.calls, 1);
    EXPECT_EQ(r.status, "succeeded");
    EXPECT_EQ(r.placement, "GemsAds");
    EXPECT_EQ(r.value, 150);
    QuaysideMax::ShowInterstitial(r.fn(), "", 0);
    EXPECT_EQ(r.calls, 2);
}

class SimulatedAdTest : public ::testing::Test {
protected:
    void SetUp() override {
        Time::Reset();
        World::SetCurrent(&world);
        RegisterGameComponents();
        // Gives the overlay a duration of one second, which the frame counts in the tests rely on:
        // 60 frames make one ad.
        assets.Write("templates/AdOverlay", nlohmann::json{{"name", "Ad"}, {"components", {{{"type", "AdOverlay"}, {"duration", 1.0}}}}});
        QuaysideMax::simulateInWindow = true;
    }
    void TearDown() override {
        QuaysideMax::simulateInWindow = false;
        world.Clear();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.Frame(1.0f / 60.0f);
    }
    World world;
    TempAssets assets;
};

TEST_F(SimulatedAdTest, WatchedToTheEndSucceedsInRealTime) {
    Result r;
    Time::timeScale = 0.0f;  // the game may be paused behind it
    QuaysideMax::ShowRewarded(r.fn(), "", 0);
    EXPECT_TRUE(QuaysideMax::showing());
    Frames(30);
    EXPECT_EQ(r.calls, 0);
    // 30 frames are half a second, too early to finish. 61 in total are about 1.017 s, one frame
    // past the end to absorb rounding.
    Frames(31);
    EXPECT_EQ(r.calls, 1);
    EXPECT_EQ(r.status, "succeeded");
    EXPECT_FALSE(QuaysideMax::showing());
}

TEST_F(SimulatedAdTest, ClosedEarlyGrantsNothingAndOneAtATime) {
    Result r, busy;
    QuaysideMax::ShowRewarded(r.fn(), "GemsAds", 40);
    // The refused request is answered at once through its own callback, and the ad already showing
    // carries on.
    QuaysideMax::ShowRewarded(busy.fn(), "", 0);
    EXPECT_EQ(busy.status, "not_ready");
    Frames(10);
    AdOverlay::Current->Close();
    EXPECT_EQ(r.status, "closed");
    // The value comes back even though the ad was closed early, so a caller must decide on the
    // status and not on the value.
    EXPECT_EQ(r.value, 40);
    // Two more seconds run well past the ad's natural end, where a second report would appear if
    // closing had not ended it.
    Frames(120);
    EXPECT_EQ(r.calls, 1);
}

TEST(QuaysideSettingsTest, KeysAreCheckedAndNamed) {
    QuaysideSettings s;
    // A valid starting point: 32 capitals for one key and 80 + 6 = 86 characters for the other.
    // The cases then break one thing each, such as 31 characters, a lowercase letter or 87
    // characters.
    s.attributionApiKey = std::string(32, 'A');
    s.mediationSdkKey = std::string(80, 'a') + "-_0123";
    EXPECT_NO_THROW(QuaysideSettings::Validate(s, "QuaysideSettings.json"));
    struct Case {
        const char* field;
        std::function<void(QuaysideSettings&)> spoil;
    } cases[] = {
        {"/attributionApiKey", [](QuaysideSettings& q) { q.attributionApiKey.pop_back(); }},
        {"/attributionApiKey", [](QuaysideSettings& q) { q.attributionApiKey[3] = 'a'; }},
        {"/mediationSdkKey", [](QuaysideSettings& q) { q.mediationSdkKey += "x"; }},
        {"/mediationSdkKey", [](QuaysideSettings& q) { q.mediationSdkKey[0] = '!'; }},
        {"/socialAppId", [](QuaysideSettings& q) { q.useSocialSdk = true; }},
    };
    for (const Case& c : cases) {
        // Each case spoils a fresh copy, so the error can come only from its own change.
        QuaysideSettings bad = s;
        c.spoil(bad);
        try {
            QuaysideSettings::Validate(bad, "QuaysideSettings.json");
            ADD_FAILURE() << c.field;
        } catch (const AssetError& e) {
            EXPECT_EQ(e.jsonPath, c.field);
        }
    }
}

TEST(QuaysideSettingsTest, TheAuthoredResourceIsValid) {
    QuaysideSettings s = QuaysideSettings::Load();
    EXPECT_EQ(s.version, "2.5");
}

}  // namespace
}  // namespace burrow::testing
