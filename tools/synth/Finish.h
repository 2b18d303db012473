// Turning a recipe's raw take into a shippable recording: DC removal, click-free edges (or a
// seamless loop seam), normalisation to a fixed peak, and 16-bit quantisation.
#pragma once

#include <cstdint>
#include <vector>

#include "synth/Dsp.h"

namespace burrow::synth {

inline constexpr double kPeakDbfs = -1.0;       // every recording peaks here
inline constexpr double kFadeIn = 0.003;        // seconds
inline constexpr double kFadeOut = 0.02;        // long enough to hide a truncated reverb tail
inline constexpr double kEdgeSilence = 0.0025;  // silent margin before and after each one-shot
inline constexpr double kLoopCrossfade = 0.25;  // loop recipes render this much beyond the loop

// A 15 Hz high-pass, then subtraction of whatever mean is left.
void RemoveDc(Buffer& b);
// Raised-cosine fades at both ends so the first and last samples are exactly 0.
void FadeEdges(Buffer& b, double fadeIn, double fadeOut);
// Removes what DC the fades left without moving the two end samples off 0.
void CentreBetweenEdges(Buffer& b);
// Folds the last `crossfade` seconds of `take` onto its start with an equal-power crossfade; the
// result is that much shorter and its last sample runs straight on into its first.
Buffer LoopSeam(const Buffer& take, double crossfade);
float Peak(const Buffer& b);
void Normalise(Buffer& b, double peakDbfs);

// One-shot: DC removal, fades, silent margins and normalisation.
Buffer FinishOneShot(Buffer raw);
// Loop: DC removal, seam, normalisation. `raw` must be longer than kLoopCrossfade.
Buffer FinishLoop(Buffer raw);

// Round to nearest, clamped to the 16-bit range.
std::vector<int16_t> ToPcm16(const Buffer& b);

}  // namespace burrow::synth
