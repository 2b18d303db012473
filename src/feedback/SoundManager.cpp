/*
 * Turns a sound request into at most one one-shot on one of four sources. PushAudioToPlay routes
 * the request to a play method, which checks the recording and any gate, sets the pitch, plays and
 * closes the gate; Update reopens gates as time passes. Stars also start a countdown that
 * LateUpdate finishes by restoring their pitch and moving to the next recording. Gates, sources
 * and list positions are shared between some kinds of sound, so changing one kind can affect
 * another.
 */
#include "feedback/SoundManager.h"

#include <algorithm>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/Time.h"
#include "engine/math/Random.h"
#include "feedback/SoundsManager.h"

namespace burrow {

namespace {

// Authored recordings are read through these rather than the engine's strict clip field: a path
// whose WAV is missing or unreadable leaves that one recording null, with an error line naming
// the template and the field, instead of refusing the whole dispatcher. A value of the wrong kind
// is still an authoring fault and refuses the template.
struct RecordingField {
    // A reference to the owner's pointer, so reading through this temporary wrapper fills the real
    // field.
    AudioClip*& clip;
};
struct RecordingListField {
    std::vector<AudioClip*>& clips;
};

// Only AssetError is caught here. The call to Fail for a wrong kind of value stands outside the
// try block, so that fault is not turned into a silent recording.
AudioClip* LoadRecording(const Json& j, const ReadContext& c) {
    if (j.is_null()) return nullptr;
    if (!j.is_string()) c.Fail("expected the asset path of a recording, or null");
    try {
        return AudioClip::Load(j.get<std::string>());
    } catch (const AssetError& e) {
        Debug::LogError(c.File() + ": " + c.Path() + ": recording left silent: " + e.what());
        return nullptr;
    }
}

void WriteRecording(const AudioClip* clip, Json& j) {
    if (clip)
        j = clip->path();
    else
        j = nullptr;
}

// Wraps a rotating index into [0, n).
size_t Wrap(int index, size_t n) {
    // The signed 64-bit type lets a negative index wrap too: for -1 and n = 3 the remainder is -1,
    // adding 3 gives 2, and the last % keeps it at 2. n must not be 0; callers return early on an
    // empty list.
    const long long m = static_cast<long long>(n);
    return static_cast<size_t>(((static_cast<long long>(index) % m) + m) % m);
}

// Holds an index at the nearest end: with n = 3, -4 gives 0 and 7 gives 2. n must be at least 1,
// as n - 1 would wrap around for 0.
size_t Clamp(int index, size_t n) {
    if (index <= 0) return 0;
    return std::min(static_cast<size_t>(index), n - 1);
}

}  // namespace

// These specialisations must stand before SoundManager::Reflect, which uses them; the language
// does not allow specialising a template after its first implicit use.
template <>
struct FieldCodec<RecordingField> {
    static void Read(const Json& j, RecordingField& v, const ReadContext& c) { v.clip = LoadRecording(j, c); }
    static void Write(const RecordingField& v, Json& j) { WriteRecording(v.clip, j); }
};

template <>
struct FieldCodec<RecordingListField> {
    static void Read(const Json& j, RecordingListField& v, const ReadContext& c) {
        if (!j.is_array()) c.Fail("expected an array of recordings");
        // The list gets its full length first, so a recording that fails to load leaves a null in
        // its own slot and the later ones keep their authored positions.
        v.clips.assign(j.size(), nullptr);
        for (size_t i = 0; i < j.size(); ++i) v.clips[i] = LoadRecording(j[i], c.At(i));
    }
    static void Write(const RecordingListField& v, Json& j) {
        j = Json::array();
        for (const AudioClip* clip : v.clips) {
            Json item;
            WriteRecording(clip, item);
            j.push_back(item);
        }
    }
};

SoundManager* SoundManager::Instance = nullptr;

void SoundManager::Reflect(Reflector& r) {
    Component::Reflect(r);
    // The wrapper is a local, but it holds a reference to the member, so what the reflector reads
    // into it lands in the dispatcher.
    auto one = [&r](const char* name, AudioClip*& clip) {
        RecordingField f{clip};
        r(name, f);
    };
    auto list = [&r](const char* name, std::vector<AudioClip*>& clips) {
        RecordingListField f{clips};
        r(name, f);
    };
    one("claimGems", claimGems);
    one("KeyCollected", KeyCollected);
    one("SpikeUp", SpikeUp);
    one("SpikeDown", SpikeDown);
    one("gemsCollect", gemsCollect);
    one("Wind", Wind);
    one("fitality", fitality);
    one("fireworks", fireworks);
    one("OpenChest", OpenChest);
    one("FinalOpenChest", FinalOpenChest);
    one("DestroyWall", DestroyWall);
    one("PutingWall", PutingWall);
    one("Jump", Jump);
    one("HoleFall", HoleFall);
    one("LevelUp", LevelUp);
    one("Win", Win);
    one("Win2", Win2);
    one("Win3", Win3);
    one("Fail", Fail);
    one("FinalStart", FinalStart);
    one("Multiply", Multiply);
    list("Hit", Hit);
    list("Smash", Smash);
    list("BigBossPunch", BigBossPunch);
    list("Pump", Pump);
    list("Star", Star);
    list("Tramp", Tramp);
    list("GuysRemoved", GuysRemoved);
    list("GuysAdded", GuysAdded);
    r("_MainAudioSource", _MainAudioSource);
    r("_MainAudioSource_2", _MainAudioSource_2);
    r("_MainAudioSource_3", _MainAudioSource_3);
    r("_MainAudioSource_4", _MainAudioSource_4);
    r("pitchChangeMaxTime", pitchChangeMaxTime);
    r("PitchStarsDeltaChange", PitchStarsDeltaChange);
    r("MaxStarsPitchChange", MaxStarsPitchChange);
    r("PitchDeltaChange", PitchDeltaChange);
    r("MaxPitchChange", MaxPitchChange);
}

void SoundManager::Awake() {
    Instance = this;
    // Taken before the dispatcher changes any pitch; later plays return to this value.
    if (_MainAudioSource) orgPitch = _MainAudioSource->pitch;
    // The dispatcher lives from the start of the scene; the settings screen may never open.
    SoundsManager::ApplyStoredVolume();
}

void SoundManager::OnDestroy() {
    // If a later dispatcher has already taken over Instance, destroying this one must not clear
    // it.
    if (Instance == this) Instance = nullptr;
}

void SoundManager::Update() {
    const float dt = Time::deltaTime;
    // The first two gates reopen on a fixed beat, however long ago they closed.
    time += dt;
    // The timer restarts from 0, dropping any overshoot. At 0.025 s a frame this beat falls on
    // every third frame (0.075), so a gate closed just before it reopens almost at once.
    if (time >= 0.06f) {
        soundRuned = 0;
        time = 0;
    }
    time2 += dt;
    if (time2 >= 0.08f) {
        soundRuned2 = 0;
        time2 = 0;
    }
    // The other four reopen a fixed time after they closed.
    auto afterClosing = [dt](int& gate, float& timer, float period) {
        // The timer rests at 0 while the gate is open, so each closing gets its full period. At
        // 0.025 s a frame a 0.08 s gate reopens on the fourth Update after closing.
        if (gate == 0) return;
        timer += dt;
        if (timer >= period) {
            gate = 0;
            timer = 0;
        }
    };
    afterClosing(soundRuned3, time3, 0.08f);
    afterClosing(soundRuned4, time4, 0.1f);
    afterClosing(soundRuned5, time5, 0.1f);
    afterClosing(soundRuned6, time6, 0.1f);
}

// The pitch reset runs after every Update of its frame, as a timed routine would.
void SoundManager::LateUpdate() {
    // The star recording advances here, not in PlayStar, so a run of stars keeps one recording and
    // changes only in pitch.
    if (!pitchResetPending_ || Time::time - pitchResetStart_ < pitchChangeMaxTime) return;
    pitchResetPending_ = false;
    if (_MainAudioSource_2) _MainAudioSource_2->pitch = orgPitch;
    ++StarIndex;
}

void SoundManager::StartPitchReset() {
    // A later star overwrites the start time, so the quiet period is counted from the last star
    // that got through.
    pitchResetPending_ = true;
    pitchResetStart_ = Time::time;
}

AudioClip* SoundManager::GetRandomAudio(const std::vector<AudioClip*>& list) const {
    if (list.empty()) return nullptr;
    return list[static_cast<size_t>(Random::Range(0, static_cast<int>(list.size())))];
}

void SoundManager::PlayOnce(AudioSource* source, AudioClip* recording) {
    if (source && recording) source->PlayOneShot(recording);
}

void SoundManager::PlaySingle(AudioClip* recording) {
    if (!recording || !_MainAudioSource) return;
    _MainAudioSource->pitch = orgPitch;
    PlayOnce(_MainAudioSource, recording);
}

// An accepted request moves the index on and closes the gate even when `source` is null, so
// rotation and timing do not depend on the sources being set.
void SoundManager::PlayRotating(const std::vector<AudioClip*>& list, int& listIndex, int* gate, AudioSource* source) {
    if (list.empty()) return;
    AudioClip* entry = list[Wrap(listIndex, list.size())];
    // Checked before the gate: a null entry is passed over even while the gate is closed, and it
    // does not close an open one.
    if (!entry) {
        // Silent, but the list moves on: staying would silence every later request of the kind.
        ++listIndex;
        return;
    }
    // A dropped request leaves the index alone, so its recording is the next one heard.
    if (gate && *gate != 0) return;
    if (source) {
        // Pump shares one of these sources and may have left its pitch raised.
        source->pitch = orgPitch;
        PlayOnce(source, entry);
    }
    ++listIndex;
    if (gate) *gate = 1;
}

void SoundManager::PlayPump() {
    if (Pump.empty()) return;
    // Every request that gets this far moves the sequence on, also one the gate then drops.
    const int i = PumpIndex;
    ++PumpIndex;
    // Once past the end, the clamp keeps returning the last recording until ResetPumpIndex.
    AudioClip* entry = Pump[Clamp(i, Pump.size())];
    if (!entry || soundRuned4 != 0) return;
    soundRuned4 = 1;
    if (!_MainAudioSource_3) return;
    AudioSource& source = *_MainAudioSource_3;
    // PumpIndex already counts this request. With three recordings, requests 1 to 3 play at
    // orgPitch and the fourth (4 > 3) adds PitchDeltaChange; from pitch 1 with the default values
    // that gives 2, which is also the cap. The max with 0 keeps a negative index from becoming a
    // huge unsigned number.
    if (static_cast<size_t>(std::max(PumpIndex, 0)) > Pump.size())
        source.pitch = std::min(source.pitch + PitchDeltaChange, MaxPitchChange);
    else
        source.pitch = orgPitch;
    PlayOnce(&source, entry);
}

void SoundManager::PlayStar() {
    if (Star.empty()) return;
    AudioClip* entry = Star[Wrap(StarIndex, Star.size())];
    if (!entry) {
        // Silent, and the next coin starts the chain on the next recording (see PlayRotating).
        ++StarIndex;
        return;
    }
    // A star dropped here does not restart the countdown either.
    if (soundRuned != 0) return;
    StopAllRoutines();
    StartPitchReset();
    if (_MainAudioSource_2) {
        AudioSource& source = *_MainAudioSource_2;
        // The pitch rises before playing, so from pitch 1 with the defaults the first star sounds
        // at 1.05, the next at 1.1, and so on up to 1.4.
        source.pitch = std::min(source.pitch + PitchStarsDeltaChange, MaxStarsPitchChange);
        PlayOnce(&source, entry);
    }
    soundRuned = 1;
}

void SoundManager::PlayTramp(int index) {
    if (Tramp.empty()) return;
    // The caller picks the entry, and an index outside the list gives the first or last one.
    AudioClip* entry = Tramp[Clamp(index, Tramp.size())];
    if (!entry || soundRuned3 != 0) return;
    // Cancels a pending star pitch reset, leaving the stars' pitch where it is.
    StopAllRoutines();
    // Plays at whatever pitch the source has now. The cancelled reset does not advance StarIndex,
    // so later stars stay on the same recording until a reset runs.
    PlayOnce(_MainAudioSource_2, entry);
    soundRuned3 = 1;
}

void SoundManager::PlayJump() {
    // The gate is shared with GuysAdded and Tramp, so a jump within 0.08 s of either is dropped,
    // and the reverse.
    if (!Jump || soundRuned3 != 0) return;
    PlaySingle(Jump);
    soundRuned3 = 1;
}

void SoundManager::PlayFinalStart() {
    if (!FinalStart) return;
    // Done before the gate check, so even a dropped request puts the main source back to its
    // normal pitch.
    if (_MainAudioSource) _MainAudioSource->pitch = orgPitch;
    if (soundRuned != 0) return;
    PlaySingle(FinalStart);
    soundRuned = 1;
}

void SoundManager::PushAudioToPlay(clip audio, int index) {
    switch (audio) {
        case clip::claimGems: PlaySingle(claimGems); break;
        case clip::KeyCollected: PlaySingle(KeyCollected); break;
        case clip::SpikeUp: PlaySingle(SpikeUp); break;
        case clip::SpikeDown: PlaySingle(SpikeDown); break;
        case clip::Jump: PlayJump(); break;
        case clip::OpenChest: PlaySingle(OpenChest); break;
        case clip::FinalOpenChest: PlaySingle(FinalOpenChest); break;
        case clip::PutingWall: PlaySingle(PutingWall); break;
        case clip::DestroyWall: PlaySingle(DestroyWall); break;
        case clip::HoleFall: PlaySingle(HoleFall); break;
        case clip::Smash: PlayRotating(Smash, SmashIndex, &soundRuned6, _MainAudioSource_3); break;
        case clip::BigBossPunch: PlayRotating(BigBossPunch, BigBossPunchIndex, &soundRuned5, _MainAudioSource_3); break;
        case clip::Hit: PlayRotating(Hit, HitIndex, &soundRuned2, _MainAudioSource_4); break;
        case clip::Multiply: PlaySingle(Multiply); break;
        case clip::Pump: PlayPump(); break;
        case clip::Star: PlayStar(); break;
        case clip::Win: PlaySingle(Win); break;
        case clip::Win2: PlaySingle(Win2); break;
        case clip::Win3: PlaySingle(Win3); break;
        case clip::LevelUp: PlaySingle(LevelUp); break;
        case clip::Fail: PlaySingle(Fail); break;
        // Has no gate, so requests in one frame can overlap. The index is shared with GuysAdded
        // but wrapped by each list's own size: 5 means entry 1 in a list of four and entry 2 in a
        // list of three.
        case clip::GuysRemoved: PlayRotating(GuysRemoved, GuysAddedIndex, nullptr, _MainAudioSource_3); break;
        case clip::GuysAdded: PlayRotating(GuysAdded, GuysAddedIndex, &soundRuned3, _MainAudioSource_3); break;
        case clip::Tramp: PlayTramp(index); break;
        case clip::FinalStart: PlayFinalStart(); break;
        case clip::fireworks: PlaySingle(fireworks); break;
        case clip::fitality: PlaySingle(fitality); break;
        case clip::gemsCollect: PlaySingle(gemsCollect); break;
        case clip::Wind: PlaySingle(Wind); break;
        default: break;  // not a sound of the game
    }
}

}  // namespace burrow
