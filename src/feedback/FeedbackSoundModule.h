// The sound classes' registration. The recordings are build output: the synthesiser writes them
// into the asset folder's sounds/ (ignored by git), so "sounds/Star_0" loads like any asset.
#pragma once

namespace burrow {

// Registers SoundManager, SoundsManager and AudioController by name.
void RegisterSoundComponents();

}  // namespace burrow
