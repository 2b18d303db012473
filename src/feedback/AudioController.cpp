/*
 * Adds the click handler when the component is enabled and removes the same one when it is
 * disabled, so enabling again does not stack a second handler.
 */
#include "feedback/AudioController.h"

#include "engine/audio/AudioListener.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"

namespace burrow {

void AudioController::ToggleAudio() {
    const bool paused = AudioListener::pause;
    AudioListener::pause = paused;
}

void AudioController::OnEnable() {
    if (Button* b = GetComponent<Button>()) b->onClick.Add(this, &AudioController::ToggleAudio);
}

void AudioController::OnDisable() {
    if (Button* b = GetComponent<Button>()) b->onClick.Remove(this, &AudioController::ToggleAudio);
}

}  // namespace burrow
