// The game's sound identifiers, in the order their values are fixed.
#pragma once

namespace burrow {

enum class clip {
    claimGems = 0,
    KeyCollected = 1,
    SpikeUp = 2,
    SpikeDown = 3,
    Jump = 4,
    OpenChest = 5,
    FinalOpenChest = 6,
    PutingWall = 7,
    DestroyWall = 8,
    HoleFall = 9,
    Smash = 10,
    BigBossPunch = 11,
    Hit = 12,
    Multiply = 13,
    Pump = 14,
    Star = 15,
    Win = 16,
    Win2 = 17,
    Win3 = 18,
    LevelUp = 19,
    Fail = 20,
    GuysRemoved = 21,
    GuysAdded = 22,
    Tramp = 23,
    FinalStart = 24,
    fireworks = 25,
    fitality = 26,
    gemsCollect = 27,
    Wind = 28,
};

}  // namespace burrow
