// The feedback folder's haptics and shake components, registered by name (the sound classes
// register through RegisterSoundComponents).
#pragma once

namespace burrow {

void RegisterFeedbackComponents();

}  // namespace burrow
