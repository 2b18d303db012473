// The authored dispatcher against the recordings the build generated (assets/sounds).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "SoundTestKit.h"
#include "engine/core/Assets.h"
#include "engine/core/Template.h"

using namespace burrow;
using namespace burrow::soundkit;

namespace fs = std::filesystem;

namespace {

// Taken from the source tree, not from the working directory, so the tests can be started from
// anywhere.
const fs::path kBuildAssets = fs::path(BURROW_SOURCE_DIR) / "assets";
// The build's record of the recordings it made, kept in the build tree.
const fs::path kManifest = fs::path(BURROW_BIN_DIR).parent_path() / "sounds" / "manifest.json";

class SoundTemplateTest : public SoundFixture {
protected:
    void SetUp() override {
        SoundFixture::SetUp();
        // A fatal failure in SetUp makes the framework skip the test body, so missing recordings
        // give this one message and not a series of null clips.
        ASSERT_TRUE(fs::exists(kManifest))
            << "no generated sounds in " << kBuildAssets << ": build the burrow_sounds target";
    }
    // The file name is only a label here: the JSON comes from the string, and the label is what an
    // AssetError reports as its file.
    GameObject* Build(const char* json) { return InstantiateNode(Json::parse(json), "inline.json", nullptr, &world); }
};

// A path with no file in the authored folder resolves in a search root, and loads from there.
TEST_F(SoundTemplateTest, ARecordingMissingFromTheAuthoredFolderIsFoundInASearchRoot) {
    const fs::path root = fs::temp_directory_path() / "burrow-sound-test-root";
    fs::create_directories(root / "sounds");
    // Overwriting lets the test run again when an interrupted run has left its folder behind.
    fs::copy_file(kBuildAssets / "sounds" / "Star_0.wav", root / "sounds" / "OnlyInTheSearchRoot.wav",
                  fs::copy_options::overwrite_existing);
    // The name must be absent from the authored folder, or the lookup would succeed without the
    // search root and prove nothing.
    ASSERT_FALSE(fs::exists(Assets::Root() + "/sounds/OnlyInTheSearchRoot.wav"));
    AudioClip::AddSearchRoot(root.string());
    EXPECT_EQ(fs::path(AudioClip::FileOf("sounds/OnlyInTheSearchRoot")), root / "sounds" / "OnlyInTheSearchRoot.wav");
    AudioClip* c = AudioClip::Load("sounds/OnlyInTheSearchRoot");
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->name(), "OnlyInTheSearchRoot");
    // The path stays the one that was asked for, without the root or the extension, wherever the
    // file was found.
    EXPECT_EQ(c->path(), "sounds/OnlyInTheSearchRoot");
    fs::remove_all(root);
}

// Every field of the authored dispatcher holds the recording of its own name, every list as many
// as the synthesiser made.
TEST_F(SoundTemplateTest, TheAuthoredDispatcherHasEveryRecordingAndItsFourSources) {
    std::ifstream in(kManifest);
    const Json manifest = Json::parse(in);
    std::map<std::string, int> variations;
    // Counts the files of each sound, so a list with four variations ends at 4. Loops are skipped
    // because they are not fields of the dispatcher.
    for (const Json& f : manifest["files"])
        if (!f["loop"].get<bool>()) ++variations[f["sound"].get<std::string>()];

    GameObject* go = Instantiate(Template::Load("templates/SoundManager"), nullptr, &world);
    SoundManager* sm = go->GetComponent<SoundManager>();
    ASSERT_NE(sm, nullptr);
    const std::map<std::string, AudioClip*> singles = {
        {"claimGems", sm->claimGems},   {"KeyCollected", sm->KeyCollected}, {"SpikeUp", sm->SpikeUp},
        {"SpikeDown", sm->SpikeDown},   {"gemsCollect", sm->gemsCollect},   {"Wind", sm->Wind},
        {"fitality", sm->fitality},     {"fireworks", sm->fireworks},       {"OpenChest", sm->OpenChest},
        {"FinalOpenChest", sm->FinalOpenChest}, {"DestroyWall", sm->DestroyWall}, {"PutingWall", sm->PutingWall},
        {"Jump", sm->Jump},             {"HoleFall", sm->HoleFall},         {"LevelUp", sm->LevelUp},
        {"Win", sm->Win},               {"Win2", sm->Win2},                 {"Win3", sm->Win3},
        {"Fail", sm->Fail},             {"FinalStart", sm->FinalStart},     {"Multiply", sm->Multiply}};
    for (const auto& [name, c] : singles) {
        SCOPED_TRACE(name);
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(c->name(), name);
        // A name the manifest lacks reads as 0 from the map and fails here, so a misspelt field
        // cannot pass.
        EXPECT_EQ(variations[name], 1);
    }
    const std::map<std::string, const std::vector<AudioClip*>*> lists = {
        {"Hit", &sm->Hit},   {"Smash", &sm->Smash}, {"BigBossPunch", &sm->BigBossPunch}, {"Pump", &sm->Pump},
        {"Star", &sm->Star}, {"Tramp", &sm->Tramp}, {"GuysRemoved", &sm->GuysRemoved},   {"GuysAdded", &sm->GuysAdded}};
    for (const auto& [name, list] : lists) {
        SCOPED_TRACE(name);
        // The length is compared first, since a shorter list would pass the loop below with
        // recordings missing at its end.
        ASSERT_EQ(static_cast<int>(list->size()), variations[name]);
        for (size_t i = 0; i < list->size(); ++i) {
            ASSERT_NE((*list)[i], nullptr);
            // Order matters as well: entry i must be the variation with number i, as the lists are
            // played by position.
            EXPECT_EQ((*list)[i]->name(), name + "_" + std::to_string(i));
        }
    }
    // 21 single recordings and 8 lists.
    EXPECT_EQ(singles.size() + lists.size(), 29u);

    ASSERT_TRUE(sm->_MainAudioSource && sm->_MainAudioSource_2 && sm->_MainAudioSource_3 && sm->_MainAudioSource_4);
    // One request for each of the four sources, in the order of the names below, which shows that
    // each field is wired to the right child.
    sm->PushAudioToPlay(clip::Win, 0);
    sm->PushAudioToPlay(clip::Star, 0);
    sm->PushAudioToPlay(clip::Smash, 0);
    sm->PushAudioToPlay(clip::Hit, 0);
    ASSERT_EQ(backend.plays.size(), 4u);
    const char* sources[] = {"Main", "Stars", "Crowd", "Hits"};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(backend.plays[i].source, sources[i]);
    // Nothing plays by itself when the dispatcher wakes.
    world.Frame(1.0f / 60.0f);
    EXPECT_EQ(backend.plays.size(), 4u);
}

// The JSON does not mention playOnAwake, so the one play expected right after building, before any
// frame, comes from the source's default. Zero volume does not keep it from starting.
TEST_F(SoundTemplateTest, TheDiggingLoopLoadsThroughAnAuthoredSource) {
    GameObject* go = Build(R"({"name": "DiggingSystem",
        "components": [{"type": "AudioSource", "clip": "sounds/Dig_loop", "loop": true, "volume": 0}]})");
    AudioSource* s = go->GetComponent<AudioSource>();
    ASSERT_NE(s->clip, nullptr);
    EXPECT_EQ(s->clip->name(), "Dig_loop");
    ASSERT_EQ(backend.plays.size(), 1u);
    EXPECT_TRUE(backend.plays[0].loop);
    EXPECT_TRUE(s->isPlaying());
}

// A recording whose file is missing or broken is left out on its own; the rest load and play.
TEST_F(SoundTemplateTest, AnUnloadableRecordingIsLeftOutAndTheRestOfTheDispatcherWorks) {
    const fs::path broken = fs::temp_directory_path() / "burrow-sound-test-broken.wav";
    {
        std::ofstream out(broken, std::ios::binary);
        out << "RIFF, but not really";
    }
    // Covers a missing file, a file that exists but cannot be decoded, given by its full path, and
    // a list with one missing entry. The child sources have playOnAwake off so that they add no
    // plays of their own. Only two of the four sources are wired, and the requests below need no
    // others.
    const std::string json = R"({"name": "SoundManager",
        "components": [{"type": "SoundManager", "_MainAudioSource": "Main", "_MainAudioSource_2": "Stars",
                        "Win": "sounds/NoSuchRecording", "Win2": ")" +
                             broken.string() + R"(", "Fail": "sounds/Fail",
                        "Star": ["sounds/NoSuchStar", "sounds/Star_1"]}],
        "children": [{"name": "Main", "components": [{"type": "AudioSource", "playOnAwake": false}]},
                     {"name": "Stars", "components": [{"type": "AudioSource", "playOnAwake": false}]}]})";
    GameObject* go = InstantiateNode(Json::parse(json), "inline.json", nullptr, &world);
    fs::remove(broken);
    SoundManager* sm = go->GetComponent<SoundManager>();
    EXPECT_EQ(sm->Win, nullptr);
    EXPECT_EQ(sm->Win2, nullptr);
    ASSERT_NE(sm->Fail, nullptr);
    // The failed entry keeps its slot as null, so the later recordings do not shift to other
    // positions.
    ASSERT_EQ(sm->Star.size(), 2u);
    EXPECT_EQ(sm->Star[0], nullptr);

    sm->PushAudioToPlay(clip::Win, 0);
    sm->PushAudioToPlay(clip::Win2, 0);
    sm->PushAudioToPlay(clip::Fail, 0);
    sm->PushAudioToPlay(clip::Star, 0);
    sm->PushAudioToPlay(clip::Star, 0);
    // Five requests give two sounds: Win and Win2 are silent, Fail plays, the first Star lands on
    // the null slot and the second plays Star_1.
    ASSERT_EQ(backend.plays.size(), 2u);
    EXPECT_EQ(backend.plays[0].clip, "Fail");
    EXPECT_EQ(backend.plays[1].clip, "Star_1");
}

// The value is raw JSON text pasted after the field name, so strings carry their own quotes.
struct BadField {
    const char* field;
    const char* value;
};

// A value of the wrong kind is an authoring fault: the template is refused, naming the file and
// the field, and nothing of it stays in the scene.
TEST_F(SoundTemplateTest, ARecordingOfTheWrongKindRefusesTheTemplate) {
    // A number for a recording, a lone string for a list, a list with one bad entry after a good
    // one, and an object for a list.
    const BadField cases[] = {{"Win", "5"}, {"Star", "\"sounds/Star_0\""}, {"Star", "[\"sounds/Star_0\", 7]"}, {"Hit", "{}"}};
    for (const BadField& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " = " + c.value);
        // Counted for each case, so an object left behind by one refusal is not blamed on the
        // next.
        const int before = world.objectCount();
        const std::string json = std::string(R"({"name": "SoundManager", "components": [{"type": "SoundManager", ")") +
                                 c.field + "\": " + c.value + "}]}";
        try {
            Build(json.c_str());
            ADD_FAILURE() << "accepted";
        } catch (const AssetError& e) {
            EXPECT_EQ(e.file, "inline.json");
            // Looks for the field anywhere in the path, which may also hold the component and the
            // entry within a list.
            EXPECT_NE(e.jsonPath.find(c.field), std::string::npos) << e.what();
        }
        EXPECT_EQ(world.objectCount(), before);
    }
}

}  // namespace
