// The boss level's end and the bonus areas: the boss, the push platform, the bonus steps, wall
// and door chain, the kick's explosion and the completed screen's bonus gear.
#pragma once

namespace burrow {

void RegisterBossComponents();

}  // namespace burrow
