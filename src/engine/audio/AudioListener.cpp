/*
 * Start values of the global listener state: full volume, not paused.
 */
#include "engine/audio/AudioListener.h"

namespace burrow {

float AudioListener::volume = 1.0f;
bool AudioListener::pause = false;

}  // namespace burrow
