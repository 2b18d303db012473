// AudioListener: the ears. Its state is global (one listener per game); the component exists so
// authored scenes can carry one on their camera, and holds nothing of its own.
#pragma once

#include "engine/core/Component.h"

namespace burrow {

class AudioListener : public Component {
public:
    static float volume;  // 0..1, scales everything
    static bool pause;    // silences every voice and holds it where it is
};

}  // namespace burrow
