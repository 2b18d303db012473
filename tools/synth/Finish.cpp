#include "synth/Finish.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace burrow::synth {

void RemoveDc(Buffer& b) {
    Biquad hp = Biquad::Highpass(15.0);
    for (float& x : b) x = hp.Process(x);
    if (b.empty()) return;
    double sum = 0.0;
    for (float x : b) sum += x;
    const float mean = static_cast<float>(sum / static_cast<double>(b.size()));
    for (float& x : b) x -= mean;
}

void FadeEdges(Buffer& b, double fadeIn, double fadeOut) {
    const size_t n = b.size();
    const size_t in = std::min(n, static_cast<size_t>(SamplesFor(fadeIn)));
    const size_t out = std::min(n, static_cast<size_t>(SamplesFor(fadeOut)));
    for (size_t i = 0; i < in; ++i) {
        b[i] *=
            static_cast<float>(0.5 - 0.5 * std::cos(kPi * static_cast<double>(i) / static_cast<double>(in)));
    }
    for (size_t i = 0; i < out; ++i) {
        // i counts back from the last sample, which gets gain 0.
        const double g = 0.5 - 0.5 * std::cos(kPi * static_cast<double>(i) / static_cast<double>(out));
        b[n - 1 - i] *= static_cast<float>(g);
    }
}

void CentreBetweenEdges(Buffer& b) {
    if (b.size() < 3) return;
    // Subtracting the mean in the shape of a sine-squared window keeps both ends at exactly 0.
    const double span = static_cast<double>(b.size() - 1);
    double sum = 0.0, weight = 0.0;
    for (size_t i = 0; i < b.size(); ++i) {
        const double w = std::sin(kPi * static_cast<double>(i) / span);
        sum += b[i];
        weight += w * w;
    }
    const double k = sum / weight;
    for (size_t i = 0; i < b.size(); ++i) {
        const double w = std::sin(kPi * static_cast<double>(i) / span);
        b[i] -= static_cast<float>(k * w * w);
    }
}

Buffer LoopSeam(const Buffer& take, double crossfade) {
    const size_t fade = static_cast<size_t>(SamplesFor(crossfade));
    if (take.size() <= 2 * fade) throw std::invalid_argument("loop take is shorter than twice its crossfade");
    const size_t n = take.size() - fade;
    Buffer out(take.begin(), take.begin() + static_cast<std::ptrdiff_t>(n));
    for (size_t i = 0; i < fade; ++i) {
        // Equal power suits the uncorrelated noise a loop is made of; at i = 0 the output is the
        // sample that followed the loop's last one in the take.
        const double u = (static_cast<double>(i) + 0.5) / static_cast<double>(fade);
        const double gIn = std::sin(0.5 * kPi * u);
        const double gOut = std::cos(0.5 * kPi * u);
        out[i] = static_cast<float>(take[i] * gIn + take[n + i] * gOut);
    }
    return out;
}

float Peak(const Buffer& b) {
    float p = 0.0f;
    for (float x : b) p = std::max(p, std::fabs(x));
    return p;
}

void Normalise(Buffer& b, double peakDbfs) {
    const float p = Peak(b);
    if (!(p > 0.0f) || !std::isfinite(p))
        throw std::invalid_argument("cannot normalise a silent or non-finite take");
    const float g = static_cast<float>(DbToGain(peakDbfs) / p);
    for (float& x : b) x *= g;
}

Buffer FinishOneShot(Buffer raw) {
    RemoveDc(raw);
    FadeEdges(raw, kFadeIn, kFadeOut);
    CentreBetweenEdges(raw);
    const size_t margin = static_cast<size_t>(SamplesFor(kEdgeSilence));
    Buffer out(margin, 0.0f);
    out.insert(out.end(), raw.begin(), raw.end());
    out.resize(out.size() + margin, 0.0f);
    Normalise(out, kPeakDbfs);
    return out;
}

Buffer FinishLoop(Buffer raw) {
    // The high-pass runs over the whole take before the seam is made, so its start-up transient
    // lands in the faded-in part and the loop stays continuous.
    Biquad hp = Biquad::Highpass(15.0);
    for (float& x : raw) x = hp.Process(x);
    Buffer loop = LoopSeam(raw, kLoopCrossfade);
    double sum = 0.0;
    for (float x : loop) sum += x;
    const float mean = static_cast<float>(sum / static_cast<double>(loop.size()));
    for (float& x : loop) x -= mean;
    Normalise(loop, kPeakDbfs);
    return loop;
}

std::vector<int16_t> ToPcm16(const Buffer& b) {
    std::vector<int16_t> out(b.size());
    for (size_t i = 0; i < b.size(); ++i) {
        const double v = std::round(static_cast<double>(b[i]) * 32767.0);
        out[i] = static_cast<int16_t>(std::clamp(v, -32768.0, 32767.0));
    }
    return out;
}

}  // namespace burrow::synth
