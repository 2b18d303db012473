// One level-range record: how the levels around StartFromLevel are built.
#pragma once

#include "engine/core/Reflect.h"
#include "game_flow/DifficultyState.h"

namespace burrow {

struct LevelsSectionInfo {
    int StartFromLevel = 0;  // 0-based level index the record is centred on
    int SectionCount = 1;    // sections between the start part and the end part
    DifficultyState difficultyState = DifficultyState::Tutoriale;
    int StartEnemeyCount = 30;  // lower bound of the final enemy crowd
    int StartGuyCount = 5;      // start crowd before upgrades

    void Reflect(Reflector& r);
};

}  // namespace burrow
