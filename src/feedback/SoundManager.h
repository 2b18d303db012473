// The sound dispatcher: every game event names a `clip` and calls
// SoundManager::Instance->PushAudioToPlay(clip, 0). The dispatcher picks the recording, the source
// and the pitch, and drops requests that come too soon after the same kind of sound, so a crowd
// dying, multiplying or collecting coins in one frame sounds like one event, not fifty.
//
// Decisions:
// - Four sources, each playing overlapping one-shots: main, stars, crowd bursts, hits.
// - Six gates (0 = open, 1 = closed). `soundRuned` and `soundRuned2` reopen on a fixed beat (their
//   timers always run); the other four reopen a fixed time after they closed (their timers run only
//   while closed). Both kinds count whole frames.
// - Lists rotate: each accepted request moves to the next recording. `Pump` walks its list once and
//   then repeats the last recording higher; `Star` climbs in pitch while coins keep coming and
//   drops back, moving to the next recording, 2 s after the last one.
// - Any recording may be missing (null): its requests play nothing and nothing else changes. A
//   recording whose file cannot be loaded is left null with an error line, so one bad file never
//   silences the rest.
// - Nothing resets between levels: indices, gates and pitches carry over.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "feedback/SoundClip.h"

namespace burrow {

class AudioClip;
class AudioSource;

class SoundManager : public Component {
public:
    static SoundManager* Instance;

    // Single recordings, named after their clip.
    AudioClip* claimGems = nullptr;
    AudioClip* KeyCollected = nullptr;
    AudioClip* SpikeUp = nullptr;
    AudioClip* SpikeDown = nullptr;
    AudioClip* gemsCollect = nullptr;
    AudioClip* Wind = nullptr;
    AudioClip* fitality = nullptr;
    AudioClip* fireworks = nullptr;
    AudioClip* OpenChest = nullptr;
    AudioClip* FinalOpenChest = nullptr;
    AudioClip* DestroyWall = nullptr;
    AudioClip* PutingWall = nullptr;
    AudioClip* Jump = nullptr;
    AudioClip* HoleFall = nullptr;
    AudioClip* LevelUp = nullptr;
    AudioClip* Win = nullptr;
    AudioClip* Win2 = nullptr;
    AudioClip* Win3 = nullptr;
    AudioClip* Fail = nullptr;
    AudioClip* FinalStart = nullptr;
    AudioClip* Multiply = nullptr;

    // Lists of recordings; entries may be null.
    std::vector<AudioClip*> Hit;
    std::vector<AudioClip*> Smash;
    std::vector<AudioClip*> BigBossPunch;
    std::vector<AudioClip*> Pump;
    std::vector<AudioClip*> Star;
    std::vector<AudioClip*> Tramp;
    std::vector<AudioClip*> GuysRemoved;
    std::vector<AudioClip*> GuysAdded;

    AudioSource* _MainAudioSource = nullptr;    // everything not listed below
    AudioSource* _MainAudioSource_2 = nullptr;  // stars, Tramp
    AudioSource* _MainAudioSource_3 = nullptr;  // crowd bursts: Smash, Pump, BigBossPunch, GuysAdded/Removed
    AudioSource* _MainAudioSource_4 = nullptr;  // Hit

    float pitchChangeMaxTime = 2;         // seconds of quiet after the last star before its pitch drops back
    float PitchStarsDeltaChange = 0.05f;  // pitch added per star
    float MaxStarsPitchChange = 1.4f;     // highest star pitch
    float PitchDeltaChange = 1;           // pitch added per pump beyond the list
    float MaxPitchChange = 2;             // highest pump pitch
    float orgPitch = 1;                   // normal pitch of every source: the main source's, when created

    // Positions in the lists. GuysAddedIndex is shared by GuysAdded and GuysRemoved.
    int StarIndex = 0;
    int PumpIndex = 0;
    int HitIndex = 0;
    int GuysAddedIndex = 0;
    int BigBossPunchIndex = 0;
    int SmashIndex = 0;

    // Gates (0 = open) and their timers, seconds.
    int soundRuned = 0;   // Star, FinalStart: reopens on a 0.06 s beat
    int soundRuned2 = 0;  // Hit: reopens on a 0.08 s beat
    int soundRuned3 = 0;  // Jump, GuysAdded, Tramp: reopens 0.08 s after closing
    int soundRuned4 = 0;  // Pump: reopens 0.1 s after closing
    int soundRuned5 = 0;  // BigBossPunch: reopens 0.1 s after closing
    int soundRuned6 = 0;  // Smash: reopens 0.1 s after closing
    float time = 0;
    float time2 = 0;
    float time3 = 0;
    float time4 = 0;
    float time5 = 0;
    float time6 = 0;

    // Requests a sound; `index` matters only for Tramp (which recording of its list). A value
    // outside the enumeration does nothing.
    void PushAudioToPlay(clip audio, int index);
    // Starts the Pump sequence over from its first recording.
    void ResetPumpIndex() { PumpIndex = 0; }
    // A uniformly chosen entry of `list` (null for an empty list).
    AudioClip* GetRandomAudio(const std::vector<AudioClip*>& list) const;

    // A star pitch reset is waiting to run.
    bool pitchResetPending() const { return pitchResetPending_; }

    void Awake() override;
    void Update() override;
    void LateUpdate() override;
    void OnDestroy() override;
    void Reflect(Reflector& r) override;

private:
    void PlayOnce(AudioSource* source, AudioClip* recording);
    void PlaySingle(AudioClip* recording);
    // A rotating list: the entry at `listIndex` (wrapped) on `source`, behind `gate` if given.
    void PlayRotating(const std::vector<AudioClip*>& list, int& listIndex, int* gate, AudioSource* source);
    void PlayPump();
    void PlayStar();
    void PlayTramp(int index);
    void PlayJump();
    void PlayFinalStart();
    // The dispatcher's one timed routine is the star pitch reset; starting a star or a Tramp
    // cancels it.
    void StopAllRoutines() { pitchResetPending_ = false; }
    void StartPitchReset();

    bool pitchResetPending_ = false;
    float pitchResetStart_ = 0;  // Time::time when the pending reset was started
};

}  // namespace burrow
