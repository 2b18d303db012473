// The sound classes' registration, and where their recordings are found.
//
// The recordings are build output: the synthesiser writes them to <build>/assets/sounds, outside
// the authored asset folder. Registration adds the build's asset folder to the clip loader's
// search roots, so "sounds/Star_0" (a SoundManager field, the digging loop's AudioSource) resolves
// there when the authored folder has no such file.
#pragma once

#include <string>

namespace burrow {

// Registers SoundManager, SoundsManager and AudioController by name, and adds
// GeneratedAssetsFolder() (when there is one) to the clip loader's search roots.
void RegisterSoundComponents();

// The asset folder of the build the running executable belongs to (<build>/assets beside
// <build>/bin), or empty when it holds no generated sounds.
std::string GeneratedAssetsFolder();

}  // namespace burrow
