// How hard a range of levels is: picks the section folder, the final crowd's size factor and the
// boss's push force.
#pragma once

#include "engine/core/Reflect.h"

namespace burrow {

enum class DifficultyState { Tutoriale = 0, Easy = 1, Meduime = 2, Hard = 3 };

template <>
struct EnumNames<DifficultyState> {
    static constexpr std::pair<const char*, DifficultyState> values[] = {{"Tutoriale", DifficultyState::Tutoriale},
                                                                         {"Easy", DifficultyState::Easy},
                                                                         {"Meduime", DifficultyState::Meduime},
                                                                         {"Hard", DifficultyState::Hard}};
};

const char* DifficultyName(DifficultyState d);

}  // namespace burrow
