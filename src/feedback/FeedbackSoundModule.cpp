/*
 * A plain run of registrations under literal names, separate from RegisterFeedbackComponents, so a
 * program that wants both sets calls both functions.
 */
#include "feedback/FeedbackSoundModule.h"

#include "engine/core/TypeRegistry.h"
#include "feedback/AudioController.h"
#include "feedback/SoundManager.h"
#include "feedback/SoundsManager.h"

namespace burrow {

void RegisterSoundComponents() {
    TypeRegistry::Register<SoundManager>("SoundManager", 200);
    TypeRegistry::Register<SoundsManager>("SoundsManager", 200);
    TypeRegistry::Register<AudioController>("AudioController", 200);
}

}  // namespace burrow
