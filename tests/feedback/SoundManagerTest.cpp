/*
 * Checks which recording a sound request plays, on which source and at which pitch. Requests go
 * straight into PushAudioToPlay or come from a callback that runs each frame; advancing the world
 * moves the gate timers and the star pitch reset. What sounded is read from backend.plays, in
 * order, and from the dispatcher's public counters and indices. Tests that loop over cases clear
 * the world and that list before building the next dispatcher, so no gate or list position carries
 * over.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "SoundTestKit.h"
#include "feedback/SoundClip.h"
#include "feedback/SoundManager.h"

using namespace burrow;
using namespace burrow::soundkit;

namespace {

// Gate waits are counted in these frames: 4 give about 0.067 s, 6 give 0.1 s and 7 about 0.117 s.
constexpr float kFrame = 1.0f / 60.0f;
// A frame length that adds up exactly in floats, for gate timings.
constexpr float kExactFrame = 1.0f / 64.0f;

class SoundManagerTest : public SoundFixture {
protected:
    // Matches only at the start of the name, so "Star" finds "Star_0" but not "FinalStart". A
    // prefix such as "Win" would also take in "Win2". The records are copies and survive a later
    // clear of the backend's list.
    std::vector<PlayRecord> PlaysOf(const std::string& prefix) const {
        std::vector<PlayRecord> out;
        for (const PlayRecord& r : backend.plays)
            if (r.clip.rfind(prefix, 0) == 0) out.push_back(r);
        return out;
    }
    std::vector<std::string> Clips() const {
        std::vector<std::string> out;
        for (const PlayRecord& r : backend.plays) out.push_back(r.clip);
        return out;
    }
};

// The normal pitch is taken from the main source when the dispatcher is created, and destroying
// the object clears the static instance at once, without waiting for a frame.
TEST_F(SoundManagerTest, CreationSetsTheInstanceAndTakesTheMainSourcesPitch) {
    SoundManager* sm = MakeDispatcher({}, 1.25f);
    EXPECT_EQ(SoundManager::Instance, sm);
    EXPECT_FLOAT_EQ(sm->orgPitch, 1.25f);
    world.DestroyImmediate(sm->gameObject);
    EXPECT_EQ(SoundManager::Instance, nullptr);
}

// Every ungated single recording plays once on the main source at the normal pitch, overlapping.
TEST_F(SoundManagerTest, SingleRecordingsPlayOnTheMainSourceAtTheNormalPitch) {
    SoundManager* sm = MakeDispatcher({}, 1.1f);
    // Jump and FinalStart are single recordings too, but they have gates and would drop the second
    // of two requests in a row, so they are not in this table.
    const std::vector<std::pair<clip, std::string>> singles = {
        {clip::claimGems, "claimGems"},     {clip::KeyCollected, "KeyCollected"}, {clip::SpikeUp, "SpikeUp"},
        {clip::SpikeDown, "SpikeDown"},     {clip::OpenChest, "OpenChest"},     {clip::FinalOpenChest, "FinalOpenChest"},
        {clip::PutingWall, "PutingWall"},   {clip::DestroyWall, "DestroyWall"}, {clip::HoleFall, "HoleFall"},
        {clip::Multiply, "Multiply"},       {clip::Win, "Win"},                 {clip::Win2, "Win2"},
        {clip::Win3, "Win3"},               {clip::LevelUp, "LevelUp"},         {clip::Fail, "Fail"},
        {clip::fireworks, "fireworks"},     {clip::fitality, "fitality"},       {clip::gemsCollect, "gemsCollect"},
        {clip::Wind, "Wind"}};
    for (const auto& [c, name] : singles) {
        SCOPED_TRACE(name);
        backend.plays.clear();
        sm->_MainAudioSource->pitch = 1.7f;  // whatever played before
        // Twice in a row: no gate, both play.
        sm->PushAudioToPlay(c, 0);
        sm->PushAudioToPlay(c, 0);
        // Stops here on a wrong count. The expected pitch of 1.1 differs from both the stale 1.7
        // and a plain 1.0, so it can only come from the pitch stored at creation.
        ASSERT_EQ(backend.plays.size(), 2u);
        for (const PlayRecord& r : backend.plays) {
            EXPECT_EQ(r.clip, name);
            EXPECT_EQ(r.source, "Main");
            EXPECT_FLOAT_EQ(r.pitch, 1.1f);
            EXPECT_TRUE(r.oneShot);
        }
    }
}

TEST_F(SoundManagerTest, ValuesOutsideTheEnumerationDoNothing) {
    SoundManager* sm = MakeDispatcher();
    // -1 and 29 lie just outside the two ends of the range, and 1000 is far beyond it.
    for (int v : {-1, 29, 1000}) sm->PushAudioToPlay(static_cast<clip>(v), 0);
    EXPECT_TRUE(backend.plays.empty());
    // A closed gate counts as 1 in its field, so a sum of 0 means that none of the six was closed.
    EXPECT_EQ(sm->soundRuned + sm->soundRuned2 + sm->soundRuned3 + sm->soundRuned4 + sm->soundRuned5 + sm->soundRuned6, 0);
}

TEST_F(SoundManagerTest, ThirtyDeathsInOneFrameSmashOnceAndTheNextSmashComesOneTenthLaterWithTheNextRecording) {
    MakeDispatcher();
    // The callback stays installed and runs again in each later frame, which is what supplies the
    // requests in the loop below.
    Requests([] {
        for (int i = 0; i < 30; ++i) SoundManager::Instance->PushAudioToPlay(clip::Smash, 0);
    });
    world.Frame(kFrame);
    ASSERT_EQ(PlaysOf("Smash").size(), 1u);
    EXPECT_EQ(backend.plays[0].clip, "Smash_0");
    EXPECT_EQ(backend.plays[0].source, "Crowd");

    // Thirty more every frame until the next one gets through.
    int frames = 0;
    // The limit of 60 frames, one second, turns a gate that never reopens into a failed check
    // instead of an endless loop.
    while (PlaysOf("Smash").size() < 2 && frames < 60) {
        world.Frame(kFrame);
        ++frames;
    }
    const std::vector<PlayRecord> smashes = PlaysOf("Smash");
    ASSERT_EQ(smashes.size(), 2u);
    // Well over a hundred requests were dropped in between, yet the list moved by only one: a
    // smash stopped by the gate does not advance it. Pump behaves differently.
    EXPECT_EQ(smashes[1].clip, "Smash_1");
    const float gap = smashes[1].time - smashes[0].time;
    EXPECT_GE(gap, 0.1f - 1e-4f);
    // Gates can only reopen on a frame, so the gap may exceed 0.1 s by up to one frame. The small
    // tolerance absorbs rounding in the summed times.
    EXPECT_LE(gap, 0.1f + kFrame + 1e-4f);
}

// The length is the number of recordings in the fixture's list; the test sends one request more
// than that to see the wrap.
struct RotatingCase {
    clip audio;
    const char* prefix;
    int length;
    const char* source;
};

// Accepted requests step through the list and wrap around, each on its own source.
TEST_F(SoundManagerTest, RotatingListsStepThroughTheirRecordingsAndWrap) {
    const RotatingCase cases[] = {{clip::Hit, "Hit", 4, "Hits"},
                                  {clip::BigBossPunch, "BigBossPunch", 3, "Crowd"},
                                  {clip::Smash, "Smash", 4, "Crowd"},
                                  {clip::GuysAdded, "GuysAdded", 4, "Crowd"},
                                  {clip::GuysRemoved, "GuysRemoved", 4, "Crowd"}};
    for (const RotatingCase& c : cases) {
        SCOPED_TRACE(c.prefix);
        // Each case starts with a new dispatcher. Smash, BigBossPunch and the others would
        // otherwise meet list positions and gates left by the case before.
        world.Clear();
        backend.plays.clear();
        SoundManager* sm = MakeDispatcher();
        // A wrong pitch is set beforehand, so the 1.0 checked below has to be written by the
        // request itself.
        sm->_MainAudioSource_3->pitch = 1.6f;
        sm->_MainAudioSource_4->pitch = 1.6f;
        for (int i = 0; i <= c.length; ++i) {
            sm->PushAudioToPlay(c.audio, 0);
            Frames(12, kFrame);  // 0.2 s: every gate is open again
        }
        const std::vector<PlayRecord> plays = PlaysOf(c.prefix);
        ASSERT_EQ(plays.size(), static_cast<size_t>(c.length + 1));
        for (int i = 0; i <= c.length; ++i) {
            // With BigBossPunch and its 3 recordings, requests 0 to 3 play _0, _1, _2 and then _0
            // again.
            EXPECT_EQ(plays[i].clip, std::string(c.prefix) + "_" + std::to_string(i % c.length));
            EXPECT_EQ(plays[i].source, c.source);
            EXPECT_FLOAT_EQ(plays[i].pitch, 1.0f);
        }
    }
}

TEST_F(SoundManagerTest, GuysAddedAndGuysRemovedShareOnePositionAndOnlyAddedIsGated) {
    SoundManager* sm = MakeDispatcher();
    sm->PushAudioToPlay(clip::GuysAdded, 0);
    sm->PushAudioToPlay(clip::GuysAdded, 0);    // gate closed: dropped
    sm->PushAudioToPlay(clip::GuysRemoved, 0);  // no gate
    sm->PushAudioToPlay(clip::GuysRemoved, 0);
    sm->PushAudioToPlay(clip::GuysAdded, 0);  // still closed
    EXPECT_EQ(Clips(), (std::vector<std::string>{"GuysAdded_0", "GuysRemoved_1", "GuysRemoved_2"}));
    // Three of the five requests sounded and each moved the shared position by one; the two
    // dropped ones left it alone. Removing and adding therefore never repeat each other's last
    // entry.
    EXPECT_EQ(sm->GuysAddedIndex, 3);
}

// The period is in seconds. It is the time between beats for a timer that always runs, and the
// least distance between two sounds for one that runs only while closed.
struct GateCase {
    clip audio;
    const char* name;
    float period;
    bool alwaysRuns;  // the timer runs whether the gate is open or closed
};

// Idle time just short of the period, then one request every frame. A gate whose timer always
// runs reopens on its beat, so the second sound follows almost at once; a gate whose timer runs
// only while closed holds the full period after the first sound.
TEST_F(SoundManagerTest, FixedBeatGatesAndClosedTimeGatesHoldForDifferentTimes) {
    const GateCase cases[] = {{clip::Star, "Star", 0.06f, true},         {clip::FinalStart, "FinalStart", 0.06f, true},
                              {clip::Hit, "Hit", 0.08f, true},           {clip::Jump, "Jump", 0.08f, false},
                              {clip::GuysAdded, "GuysAdded", 0.08f, false}, {clip::Tramp, "Tramp", 0.08f, false},
                              {clip::Pump, "Pump", 0.1f, false},         {clip::BigBossPunch, "BigBossPunch", 0.1f, false},
                              {clip::Smash, "Smash", 0.1f, false}};
    for (const GateCase& c : cases) {
        SCOPED_TRACE(c.name);
        world.Clear();
        // Cleared together with the world, so that Requests below sets up a requester for the new
        // one.
        requester = nullptr;
        backend.plays.clear();
        // Starting again from zero keeps each time a small multiple of 1/64, which floats hold
        // exactly.
        Time::Reset();
        MakeDispatcher();
        // Idle for the whole frames that stay below the period.
        int idle = 0;
        while (static_cast<float>(idle + 1) * kExactFrame < c.period) ++idle;
        // For 0.06 s this is 3 frames, 0.046875 s. The frame of the first sound brings a timer
        // that always runs to 0.0625 s, past its period, and the gate is open again one frame
        // later.
        Frames(idle, kExactFrame);
        // A copy of the enum value goes into the callback, which runs during later frames.
        const clip audio = c.audio;
        Requests([audio] { SoundManager::Instance->PushAudioToPlay(audio, 0); });
        int frames = 0;
        while (PlaysOf(c.name).size() < 2 && frames < 40) {
            world.Frame(kExactFrame);
            ++frames;
        }
        const std::vector<PlayRecord> plays = PlaysOf(c.name);
        ASSERT_EQ(plays.size(), 2u);
        const float gap = plays[1].time - plays[0].time;
        if (c.alwaysRuns) {
            EXPECT_FLOAT_EQ(gap, kExactFrame);
        } else {
            // For 0.1 s, 6 frames give only 0.09375 s, so the second sound comes after 7, at
            // 0.109375 s. The idle time before the first sound does not count.
            EXPECT_GE(gap, c.period);
            EXPECT_LT(gap, c.period + kExactFrame);
        }
    }
}

TEST_F(SoundManagerTest, FiveCoinsClimbInPitchThenDropBackTwoSecondsAfterTheLastAndMoveToTheNextRecording) {
    SoundManager* sm = MakeDispatcher([this](SoundManager& s) { s.Star = MakeList("Star", 3); });
    int frame = 0;
    Requests([&frame] {
        // Coins fall on frames 0, 6, 12, 18 and 24, about 0.1 s apart, which is longer than the
        // 0.06 s beat. After that the callback stays silent, so nothing postpones the reset.
        if (frame % 6 == 0 && frame <= 24) SoundManager::Instance->PushAudioToPlay(clip::Star, 0);
        ++frame;
    });
    Frames(25, kFrame);
    const std::vector<PlayRecord> stars = PlaysOf("Star");
    ASSERT_EQ(stars.size(), 5u);
    for (size_t i = 0; i < stars.size(); ++i) {
        EXPECT_EQ(stars[i].clip, "Star_0");
        EXPECT_EQ(stars[i].source, "Stars");
        // The pitch is raised before the sound plays, so the first coin already has 1.05 and the
        // fifth 1.25.
        EXPECT_NEAR(stars[i].pitch, 1.0f + 0.05f * static_cast<float>(i + 1), 1e-5f);
    }
    const float lastStar = stars.back().time;

    // Up to 2 s after the last coin the pitch stays; from then on it is back and the list moved on.
    while (Time::time + kFrame < lastStar + 2.0f - 1e-3f) {
        // The loop condition looks one frame ahead and leaves a millisecond spare, so rounding
        // cannot carry it into the frame of the reset.
        world.Frame(kFrame);
        ASSERT_NEAR(sm->_MainAudioSource_2->pitch, 1.25f, 1e-5f) << "at " << Time::time;
        ASSERT_EQ(sm->StarIndex, 0);
    }
    // Two frames are enough to cross the 2 s mark wherever the loop stopped.
    Frames(2, kFrame);
    EXPECT_FLOAT_EQ(sm->_MainAudioSource_2->pitch, sm->orgPitch);
    EXPECT_EQ(sm->StarIndex, 1);
    EXPECT_FALSE(sm->pitchResetPending());

    sm->PushAudioToPlay(clip::Star, 0);
    EXPECT_EQ(backend.plays.back().clip, "Star_1");
    // The climb starts over from the normal pitch: 1.0 + 0.05.
    EXPECT_NEAR(backend.plays.back().pitch, 1.05f, 1e-5f);
}

TEST_F(SoundManagerTest, StarPitchStopsAtItsCeilingAndEachStarPostponesTheReset) {
    SoundManager* sm = MakeDispatcher();
    // One coin every 0.5 s for 6 s: the reset never comes, the pitch climbs to 1.4 and stays.
    for (int i = 0; i < 12; ++i) {
        sm->PushAudioToPlay(clip::Star, 0);
        // 30 frames are half a second, well inside the 2 s wait, so each star replaces a reset
        // that is still pending.
        Frames(30, kFrame);
    }
    const std::vector<PlayRecord> stars = PlaysOf("Star");
    ASSERT_EQ(stars.size(), 12u);
    for (const PlayRecord& r : stars) EXPECT_EQ(r.clip, "Star_0");
    // The eighth star reaches 1.0 + 8 * 0.05 = 1.4; the twelfth would be at 1.6 without the
    // ceiling.
    EXPECT_NEAR(stars[7].pitch, 1.4f, 1e-5f);
    EXPECT_NEAR(stars[11].pitch, 1.4f, 1e-5f);
    // The list moves on only with the reset, which is why all twelve stars played the same
    // recording.
    EXPECT_EQ(sm->StarIndex, 0);
}

TEST_F(SoundManagerTest, FinalStartRightAfterAStarResetsTheMainPitchButPlaysNothing) {
    SoundManager* sm = MakeDispatcher();
    sm->_MainAudioSource->pitch = 1.5f;
    sm->PushAudioToPlay(clip::Star, 0);
    // Star and FinalStart share a gate, and the star has just closed it. The main source's pitch
    // is restored before the gate is looked at, so that effect remains although the sound is
    // dropped.
    sm->PushAudioToPlay(clip::FinalStart, 0);
    EXPECT_EQ(Clips(), std::vector<std::string>{"Star_0"});
    EXPECT_FLOAT_EQ(sm->_MainAudioSource->pitch, sm->orgPitch);

    Frames(4, kFrame);  // past the 0.06 s beat
    sm->PushAudioToPlay(clip::FinalStart, 0);
    EXPECT_EQ(backend.plays.back().clip, "FinalStart");
    EXPECT_EQ(backend.plays.back().source, "Main");
}

TEST_F(SoundManagerTest, TrampPicksByIndexKeepsTheStarPitchAndCancelsItsReset) {
    SoundManager* sm = MakeDispatcher();
    sm->PushAudioToPlay(clip::Star, 0);
    Frames(6, kFrame);
    // For Tramp the second argument picks the recording. The list has 3 entries, so 7 becomes 2,
    // and -3 further down becomes 0.
    sm->PushAudioToPlay(clip::Tramp, 7);  // clamped to the last recording
    ASSERT_EQ(backend.plays.back().clip, "Tramp_2");
    EXPECT_EQ(backend.plays.back().source, "Stars");
    EXPECT_NEAR(backend.plays.back().pitch, 1.05f, 1e-5f);
    EXPECT_FALSE(sm->pitchResetPending());

    // The wait is longer than the 2 s after which a star's reset would have come. It would also
    // have moved StarIndex, so both values are checked.
    Frames(180, kFrame);  // 3 s: no reset comes
    EXPECT_NEAR(sm->_MainAudioSource_2->pitch, 1.05f, 1e-5f);
    EXPECT_EQ(sm->StarIndex, 0);

    sm->PushAudioToPlay(clip::Tramp, -3);
    EXPECT_EQ(backend.plays.back().clip, "Tramp_0");
}

TEST_F(SoundManagerTest, PumpWalksItsListThenRepeatsTheLastRecordingHigher) {
    SoundManager* sm = MakeDispatcher();
    for (int i = 0; i < 6; ++i) {
        sm->PushAudioToPlay(clip::Pump, 0);
        Frames(7, kFrame);  // past the 0.1 s gate
    }
    const std::vector<PlayRecord> pumps = PlaysOf("Pump");
    ASSERT_EQ(pumps.size(), 6u);
    const char* expected[] = {"Pump_0", "Pump_1", "Pump_2", "Pump_3", "Pump_3", "Pump_3"};
    // Four requests use up the list at normal pitch; only from the fifth on does the pitch rise.
    const float pitches[] = {1, 1, 1, 1, 2, 2};  // min(pitch + 1, 2)
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(pumps[i].clip, expected[i]) << i;
        EXPECT_FLOAT_EQ(pumps[i].pitch, pitches[i]) << i;
        EXPECT_EQ(pumps[i].source, "Crowd");
    }
    // Without this call the next pump would again be Pump_3 at pitch 2. The reset brings back both
    // the first recording and the normal pitch.
    sm->ResetPumpIndex();
    sm->PushAudioToPlay(clip::Pump, 0);
    EXPECT_EQ(backend.plays.back().clip, "Pump_0");
    EXPECT_FLOAT_EQ(backend.plays.back().pitch, 1.0f);
}

TEST_F(SoundManagerTest, PumpPitchClimbsFromTheSourcesCurrentPitchUpToItsCeiling) {
    SoundManager* sm = MakeDispatcher([this](SoundManager& s) {
        s.Pump = MakeList("Pump", 2);
        s.PitchDeltaChange = 0.5f;
        s.MaxPitchChange = 2.2f;
    });
    for (int i = 0; i < 6; ++i) {
        sm->PushAudioToPlay(clip::Pump, 0);
        Frames(7, kFrame);
    }
    std::vector<float> pitches;
    for (const PlayRecord& r : PlaysOf("Pump")) pitches.push_back(r.pitch);
    // Two recordings at 1.0, then steps of 0.5 on top of what the source has: 1.5, 2.0, and 2.5
    // cut to the ceiling of 2.2, where it stays.
    const std::vector<float> expected = {1.0f, 1.0f, 1.5f, 2.0f, 2.2f, 2.2f};
    ASSERT_EQ(pitches.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) EXPECT_FLOAT_EQ(pitches[i], expected[i]) << i;
}

TEST_F(SoundManagerTest, APumpDroppedByTheGateStillAdvancesTheSequence) {
    SoundManager* sm = MakeDispatcher();
    sm->PushAudioToPlay(clip::Pump, 0);
    sm->PushAudioToPlay(clip::Pump, 0);  // dropped
    sm->PushAudioToPlay(clip::Pump, 0);  // dropped
    // The position counts requests, not sounds: three were made and one was heard, so the next
    // plays Pump_3 and skips two recordings.
    EXPECT_EQ(sm->PumpIndex, 3);
    Frames(7, kFrame);
    sm->PushAudioToPlay(clip::Pump, 0);
    EXPECT_EQ(Clips(), (std::vector<std::string>{"Pump_0", "Pump_3"}));
    // The fourth request is still within the list: normal pitch.
    EXPECT_FLOAT_EQ(backend.plays.back().pitch, 1.0f);
    Frames(7, kFrame);
    sm->PushAudioToPlay(clip::Pump, 0);
    // The fifth request is past the end of the four recordings, so the pitch goes up by one step,
    // from 1 to 2.
    EXPECT_FLOAT_EQ(backend.plays.back().pitch, 2.0f);
}

// Each sound in turn loses its recording (every entry, for a list): its request plays nothing and
// changes nothing, and the next request of another sound plays as usual.
TEST_F(SoundManagerTest, AMissingRecordingSilencesOnlyItsOwnRequest) {
    struct Missing {
        clip audio;
        std::function<void(SoundManager&)> remove;
    };
    // Blanks the entries but keeps the list's length. BigBossPunch and GuysAdded are emptied with
    // clear() instead, so both a list of nulls and a list of no entries are covered.
    auto none = [](std::vector<AudioClip*>& list) {
        for (AudioClip*& c : list) c = nullptr;
    };
    const std::vector<Missing> cases = {
        {clip::claimGems, [](SoundManager& s) { s.claimGems = nullptr; }},
        {clip::KeyCollected, [](SoundManager& s) { s.KeyCollected = nullptr; }},
        {clip::SpikeUp, [](SoundManager& s) { s.SpikeUp = nullptr; }},
        {clip::SpikeDown, [](SoundManager& s) { s.SpikeDown = nullptr; }},
        {clip::Jump, [](SoundManager& s) { s.Jump = nullptr; }},
        {clip::OpenChest, [](SoundManager& s) { s.OpenChest = nullptr; }},
        {clip::FinalOpenChest, [](SoundManager& s) { s.FinalOpenChest = nullptr; }},
        {clip::PutingWall, [](SoundManager& s) { s.PutingWall = nullptr; }},
        {clip::DestroyWall, [](SoundManager& s) { s.DestroyWall = nullptr; }},
        {clip::HoleFall, [](SoundManager& s) { s.HoleFall = nullptr; }},
        {clip::Smash, [none](SoundManager& s) { none(s.Smash); }},
        {clip::BigBossPunch, [](SoundManager& s) { s.BigBossPunch.clear(); }},
        {clip::Hit, [none](SoundManager& s) { none(s.Hit); }},
        {clip::Multiply, [](SoundManager& s) { s.Multiply = nullptr; }},
        {clip::Pump, [none](SoundManager& s) { none(s.Pump); }},
        {clip::Star, [none](SoundManager& s) { none(s.Star); }},
        {clip::Win, [](SoundManager& s) { s.Win = nullptr; }},
        {clip::Win2, [](SoundManager& s) { s.Win2 = nullptr; }},
        {clip::Win3, [](SoundManager& s) { s.Win3 = nullptr; }},
        {clip::LevelUp, [](SoundManager& s) { s.LevelUp = nullptr; }},
        {clip::Fail, [](SoundManager& s) { s.Fail = nullptr; }},
        {clip::GuysRemoved, [none](SoundManager& s) { none(s.GuysRemoved); }},
        {clip::GuysAdded, [](SoundManager& s) { s.GuysAdded.clear(); }},
        {clip::Tramp, [none](SoundManager& s) { none(s.Tramp); }},
        {clip::FinalStart, [](SoundManager& s) { s.FinalStart = nullptr; }},
        {clip::fireworks, [](SoundManager& s) { s.fireworks = nullptr; }},
        {clip::fitality, [](SoundManager& s) { s.fitality = nullptr; }},
        {clip::gemsCollect, [](SoundManager& s) { s.gemsCollect = nullptr; }},
        {clip::Wind, [](SoundManager& s) { s.Wind = nullptr; }},
    };
    // Keeps the table at one case for each of the 29 sounds; a row lost or added shows up here.
    ASSERT_EQ(cases.size(), 29u);
    for (const Missing& m : cases) {
        SCOPED_TRACE(static_cast<int>(m.audio));
        world.Clear();
        backend.plays.clear();
        SoundManager* sm = MakeDispatcher(m.remove);
        // The pitches differ from the normal one, so a silent request that still restores a pitch
        // is caught by the comparison.
        sm->_MainAudioSource->pitch = 1.3f;
        sm->_MainAudioSource_2->pitch = 1.3f;
        sm->_MainAudioSource_3->pitch = 1.3f;
        // Gates, pitches and the pending star reset; list positions may move on.
        auto state = [sm] {
            // Everything is turned into floats so that a single comparison covers all of it. List
            // positions are left out because they may change.
            return std::vector<float>{static_cast<float>(sm->soundRuned),  static_cast<float>(sm->soundRuned2),
                                      static_cast<float>(sm->soundRuned3), static_cast<float>(sm->soundRuned4),
                                      static_cast<float>(sm->soundRuned5), static_cast<float>(sm->soundRuned6),
                                      sm->_MainAudioSource->pitch,         sm->_MainAudioSource_2->pitch,
                                      sm->_MainAudioSource_3->pitch,       sm->pitchResetPending() ? 1.0f : 0.0f};
        };
        const std::vector<float> before = state();
        sm->PushAudioToPlay(m.audio, 0);
        EXPECT_TRUE(backend.plays.empty());
        EXPECT_EQ(state(), before);

        // The follow-up sound must still have its recording, so Fail stands in when Win is the
        // missing one. Neither has a gate that could hide the result.
        const clip other = m.audio == clip::Win ? clip::Fail : clip::Win;
        sm->PushAudioToPlay(other, 0);
        ASSERT_EQ(backend.plays.size(), 1u);
        EXPECT_EQ(backend.plays[0].clip, other == clip::Win ? "Win" : "Fail");
    }
}

// A missing entry silences the request that lands on it; the list moves on, so the next request
// plays the next recording, and the gate was not closed by the silent one.
TEST_F(SoundManagerTest, AMissingEntryOfAListSilencesOnlyTheRequestThatLandsOnIt) {
    SoundManager* sm = MakeDispatcher([](SoundManager& s) {
        s.Hit[1] = nullptr;
        s.Star[0] = nullptr;
    });
    sm->PushAudioToPlay(clip::Hit, 0);
    // Six frames, 0.1 s, let the 0.08 s beat of Hit pass.
    Frames(6, kFrame);
    sm->PushAudioToPlay(clip::Hit, 0);  // lands on the missing one
    sm->PushAudioToPlay(clip::Hit, 0);  // same frame: the gate is still open
    Frames(6, kFrame);
    sm->PushAudioToPlay(clip::Hit, 0);
    Frames(6, kFrame);
    sm->PushAudioToPlay(clip::Hit, 0);
    // The second request fell on the empty slot 1 and moved the position to 2, the third played
    // Hit_2 in the same frame, and the last one wrapped to the start.
    EXPECT_EQ(Clips(), (std::vector<std::string>{"Hit_0", "Hit_2", "Hit_3", "Hit_0"}));

    backend.plays.clear();
    sm->PushAudioToPlay(clip::Star, 0);  // lands on the missing first star
    sm->PushAudioToPlay(clip::Star, 0);
    // A silent star moves the list on at once, while after a star that sounds the position waits
    // for the pitch reset.
    EXPECT_EQ(Clips(), std::vector<std::string>{"Star_1"});
    // The silent request did not raise the pitch either; otherwise this would be 1.10.
    EXPECT_NEAR(backend.plays.back().pitch, 1.05f, 1e-5f);
}

TEST_F(SoundManagerTest, NothingResetsTheDispatcherBetweenRequestsOfDifferentKinds) {
    SoundManager* sm = MakeDispatcher();
    sm->PushAudioToPlay(clip::Smash, 0);
    sm->PushAudioToPlay(clip::Hit, 0);
    sm->PushAudioToPlay(clip::Pump, 0);
    sm->PushAudioToPlay(clip::BigBossPunch, 0);
    sm->PushAudioToPlay(clip::Jump, 0);
    sm->PushAudioToPlay(clip::Star, 0);
    // Six kinds in one frame, six gates: all play, each closes only its own.
    EXPECT_EQ(Clips(), (std::vector<std::string>{"Smash_0", "Hit_0", "Pump_0", "BigBossPunch_0", "Jump", "Star_0"}));
    EXPECT_EQ(sm->soundRuned + sm->soundRuned2 + sm->soundRuned3 + sm->soundRuned4 + sm->soundRuned5 + sm->soundRuned6, 6);
}

TEST_F(SoundManagerTest, GetRandomAudioPicksEveryEntryAboutEquallyOften) {
    SoundManager* sm = MakeDispatcher();
    // An empty list gives null and does not draw an index from an empty range.
    EXPECT_EQ(sm->GetRandomAudio({}), nullptr);
    std::map<AudioClip*, int> counts;
    for (int i = 0; i < 4000; ++i) ++counts[sm->GetRandomAudio(sm->Hit)];
    // Exactly four keys also rules out a null result, which would have been counted as a fifth.
    ASSERT_EQ(counts.size(), 4u);
    for (AudioClip* c : sm->Hit) {
        // The expected count is 4000 / 4 = 1000. The margin of 150 is more than five standard
        // deviations, so an even picker practically never fails.
        EXPECT_GT(counts[c], 850);
        EXPECT_LT(counts[c], 1150);
    }
    EXPECT_TRUE(backend.plays.empty());
}

}  // namespace
