/*
 * Plays the loading screen frame by frame, from its first picture to the game scene taking over.
 * SetUp writes a two-scene project to temporary assets and loads scene 0, whose LoadingHandler
 * then does the rest as the tests advance time with Frames. Sixty frames stand for one second, so
 * the frame counts below are the handler's waits and fades.
 */
#include "GameFlowFixture.h"
#include "TempAssets.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Template.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIModule.h"
#include "game_flow/GameModule.h"
#include "game_flow/LoadingHandler.h"

namespace burrow::testing {
namespace {

using nlohmann::json;

TEST(LoadingPercentTest, WholePercentOfWhatIsLeft) {
    EXPECT_EQ(LoadingHandler::PercentText(0.72f), "28%");
    EXPECT_EQ(LoadingHandler::PercentText(0.0f), "100%");
    EXPECT_EQ(LoadingHandler::PercentText(1.0f), "0%");
    EXPECT_EQ(LoadingHandler::PercentText(0.005f), "100%");  // 99.5 rounds away from zero
}

class LoadingTest : public GameFlowTest {
protected:
    void SetUp() override {
        GameFlowTest::SetUp();
        // Both registrations come before the scene loads, because its JSON names components by
        // type.
        RegisterUIComponents();
        RegisterGameComponents();
        // List order gives the scene indices: 0 is Loading and 1 is Game.
        assets.Write("project", json{{"scenes", {"scenes/Loading", "scenes/Game"}}});
        assets.Write("scenes/Loading",
                     json{{"name", "Loading"},
                          {"objects",
                           {{{"name", "LoadingScreen"},
                             {"components",
                              {{{"type", "CanvasGroup"}},
                               {{"type", "LoadingHandler"}, {"canvas", "Canvas"}, {"canvasGroup", "."}, {"progress_Text", "Canvas/Percent"}}}},
                             {"children", {{{"name", "Canvas"}, {"children", {{{"name", "Percent"}, {"components", {{{"type", "Text"}}}}}}}}}}},
                            {{"name", "LoadingCamera"}}}}});
        assets.Write("scenes/Game", json{{"name", "Game"}, {"objects", {{{"name", "GameRoot"}}}}});
        assets.Use();
        scenes = std::make_unique<SceneManager>(&world);
        scenes->LoadScene(0);
        handler = LoadingHandler::Instance;
    }
    void TearDown() override {
        // The scene manager works on the fixture's world, so it goes first, while that world is
        // still whole.
        scenes.reset();
        GameFlowTest::TearDown();
    }
    TempAssets assets;
    std::unique_ptr<SceneManager> scenes;
    LoadingHandler* handler = nullptr;
};

TEST_F(LoadingTest, FirstFrameShowsThreeQuartersAndTwentyEightPercent) {
    ASSERT_NE(handler, nullptr);
    Frames(1);
    EXPECT_FLOAT_EQ(handler->Progress, 0.75f);
    // The text does not follow Progress here: 0.75 would read 25%, whereas 28% belongs to 0.72.
    EXPECT_EQ(handler->progress_Text->text, "28%");
}

TEST_F(LoadingTest, GameSceneLoadsAfterThreeSecondsThenTheScreenFadesForTwo) {
    ASSERT_NE(handler, nullptr);
    Frames(60 * 3);
    EXPECT_FALSE(scenes->IsLoaded(1)) << "2 s wait, a frame, then 1 s before activation";
    int frames = 0;
    // The limit of 60 turns a scene that never loads into a failed assertion instead of an endless
    // loop.
    while (!scenes->IsLoaded(1) && frames < 60) {
        Frames(1);
        ++frames;
    }
    ASSERT_TRUE(scenes->IsLoaded(1));
    EXPECT_LE(frames, 3) << "then one frame to start, one to step, one to activate";
    EXPECT_NE(world.Find("GameRoot"), nullptr);
    Frames(1);
    EXPECT_FALSE(scenes->IsLoaded(0));
    EXPECT_EQ(world.Find("LoadingCamera"), nullptr) << "the loading scene is unloaded";
    ASSERT_EQ(LoadingHandler::Instance, handler) << "the screen itself outlives its scene";
    auto* group = handler->GetComponent<CanvasGroup>();
    // Halfway through the two-second fade, so alpha should be near 0.5; the wide bounds allow for
    // the exact frame on which it began.
    Frames(60);
    EXPECT_GT(group->alpha, 0.3f);
    EXPECT_LT(group->alpha, 0.7f);
    EXPECT_TRUE(handler->enabled());
    // With the frames already run this makes 122, just past the 120 of the fade. The handler then
    // switches off itself and its canvas.
    Frames(61);
    EXPECT_FLOAT_EQ(group->alpha, 0.0f);
    EXPECT_FALSE(handler->enabled());
    EXPECT_FALSE(handler->canvas->activeSelf());
}

// The folders named are read while the screen waits, a file a frame; a file that cannot be read
// is left for the level that needs it and stops nothing.
TEST_F(LoadingTest, NamedFoldersAreReadAFileAFrameWhileTheScreenWaits) {
    ASSERT_NE(handler, nullptr);
    assets.Write("resources/Parts/A", json{{"name", "A"}});
    assets.WriteText("resources/Parts/B", "{\"name\": ");
    assets.Write("resources/Parts/C", json{{"name", "C"}});
    // Set before the first frame runs. The name is relative to resources, unlike the full path
    // Template::Load takes.
    handler->preloadFolders = {"Parts"};
    Frames(2);
    // With the files gone and the asset cache emptied, only a template already parsed can still
    // load. That separates A, read in time, from C.
    std::filesystem::remove_all(std::filesystem::path(assets.root()) / "resources");
    Assets::ClearCache();
    EXPECT_NO_THROW(Template::Load("resources/Parts/A")) << "read in the first frame";
    EXPECT_THROW(Template::Load("resources/Parts/C"), AssetError)
        << "not yet: the second frame read the broken one";
    // The wait goes on with B broken and C now missing, and the game scene must still arrive.
    Frames(60 * 3 + 3);
    EXPECT_TRUE(scenes->IsLoaded(1));
}

}  // namespace
}  // namespace burrow::testing
