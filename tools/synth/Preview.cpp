/*
 * Renders 16-bit samples into one RGB image in memory and writes it out as a PNG. WritePreview
 * rejects empty input, then stacks four panels from top to bottom, handing each draw function the
 * same Image and the y offset where its panel starts. Pixels are overwritten, never blended, so
 * axes and guide lines go in before the curves that cross them. Nothing reaches the disk until
 * every panel is drawn.
 */
#include "synth/Preview.h"

#include <stb_image_write.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <complex>
#include <stdexcept>

#include "synth/Dsp.h"

namespace burrow::synth {

namespace {

constexpr int kWidth = 1000;
constexpr int kWaveH = 160;
constexpr int kLevelH = 90;
constexpr int kSpecH = 220;
constexpr int kEdgeH = 130;
constexpr int kGap = 6;
// Four panels with three gaps between them: 160 + 90 + 220 + 130 + 18 = 618 rows. A new panel
// needs its height and a gap added here, and a matching step of top in WritePreview.
constexpr int kHeight = kWaveH + kLevelH + kSpecH + kEdgeH + 3 * kGap;

using Rgb = std::array<uint8_t, 3>;

struct Image {
    std::vector<uint8_t> px = std::vector<uint8_t>(static_cast<size_t>(kWidth * kHeight * 3), 18);
    void Set(int x, int y, Rgb c) {
        // Pixels outside the image are dropped, so callers may pass coordinates that overshoot
        // without checking them first.
        if (x < 0 || y < 0 || x >= kWidth || y >= kHeight) return;
        const size_t i = static_cast<size_t>((y * kWidth + x) * 3);
        px[i] = c[0];
        px[i + 1] = c[1];
        px[i + 2] = c[2];
    }
    // Both ends are inclusive and may come in either order, which lets the curves join a column to
    // the previous one whether they rise or fall.
    void VLine(int x, int y0, int y1, Rgb c) {
        if (y0 > y1) std::swap(y0, y1);
        for (int y = y0; y <= y1; ++y) Set(x, y, c);
    }
    void HLine(int y, int x0, int x1, Rgb c) {
        for (int x = x0; x <= x1; ++x) Set(x, y, c);
    }
};

constexpr Rgb kWave = {90, 190, 255};
constexpr Rgb kAxis = {70, 70, 85};
constexpr Rgb kMark = {230, 80, 80};
constexpr Rgb kLevel = {120, 230, 140};

// Dividing by 32768 maps -32768 to exactly -1, while 32767 lands just under 1.
float Sample(const std::vector<int16_t>& pcm, size_t i) { return static_cast<float>(pcm[i]) / 32768.0f; }

void DrawWave(Image& img, const std::vector<int16_t>& pcm, int top) {
    const int mid = top + kWaveH / 2;
    img.HLine(mid, 0, kWidth - 1, kAxis);
    const size_t n = pcm.size();
    for (int x = 0; x < kWidth; ++x) {
        const size_t a = n * static_cast<size_t>(x) / kWidth;
        // Each column covers at least one sample, so a recording with fewer than 1000 samples
        // repeats some instead of leaving gaps. With n = 500, columns 0 and 1 both show sample 0.
        const size_t b = std::max(a + 1, n * static_cast<size_t>(x + 1) / kWidth);
        // Starting from 0 rather than the first sample ties every bar to the centre line, even
        // where the signal stays on one side of it.
        float lo = 0.0f, hi = 0.0f;
        for (size_t i = a; i < b && i < n; ++i) {
            lo = std::min(lo, Sample(pcm, i));
            hi = std::max(hi, Sample(pcm, i));
        }
        img.VLine(x, mid - static_cast<int>(hi * (kWaveH / 2 - 2)),
                  mid - static_cast<int>(lo * (kWaveH / 2 - 2)), kWave);
    }
}

void DrawLevel(Image& img, const std::vector<int16_t>& pcm, int top) {
    // 0 dB at the top, -80 dB at the bottom; the -40 dB line is the edge-silence threshold.
    auto yFor = [&](double db) {
        // The clamp keeps very quiet columns on the panel's bottom row. For example, -40 dB gives
        // 0.5 * 89, truncated to row 44.
        return top + static_cast<int>(std::clamp(-db / 80.0, 0.0, 1.0) * (kLevelH - 1));
    };
    img.HLine(yFor(-40.0), 0, kWidth - 1, kAxis);
    img.HLine(yFor(-1.0), 0, kWidth - 1, kAxis);
    const size_t n = pcm.size();
    // A negative value means there is no previous column yet; real rows start at top, which is at
    // least 0.
    int prev = -1;
    for (int x = 0; x < kWidth; ++x) {
        const size_t a = n * static_cast<size_t>(x) / kWidth;
        const size_t b = std::max(a + 1, n * static_cast<size_t>(x + 1) / kWidth);
        float peak = 0.0f;
        for (size_t i = a; i < b && i < n; ++i) peak = std::max(peak, std::fabs(Sample(pcm, i)));
        const int y = yFor(GainToDb(peak));
        img.VLine(x, prev < 0 ? y : prev, y, kLevel);
        prev = y;
    }
}

// In-place, unscaled forward radix-2 transform; the length must be a power of two.
void Fft(std::vector<std::complex<double>>& a) {
    const size_t n = a.size();
    // Puts the input in bit-reversed order, which the butterflies below rely on. j counts with its
    // carry running from the top bit down: for n = 8 it goes 4, 2, 6 as i goes 1, 2, 3. Testing i
    // < j swaps each pair once, not back again.
    for (size_t i = 1, j = 0; i < n; ++i) {
        size_t bit = n >> 1;
        for (; j & bit; bit >>= 1) j ^= bit;
        j ^= bit;
        if (i < j) std::swap(a[i], a[j]);
    }
    for (size_t len = 2; len <= n; len <<= 1) {
        const std::complex<double> w = std::polar(1.0, -2.0 * kPi / static_cast<double>(len));
        for (size_t i = 0; i < n; i += len) {
            std::complex<double> wk = 1.0;
            for (size_t k = 0; k < len / 2; ++k) {
                const auto u = a[i + k];
                const auto v = a[i + k + len / 2] * wk;
                a[i + k] = u + v;
                a[i + k + len / 2] = u - v;
                wk *= w;
            }
        }
    }
}

Rgb Heat(double u) {
    // Limiting u here, and each channel below, keeps the casts to uint8_t in range. At u = 0.5 the
    // colour is (229, 0, 218).
    u = std::clamp(u, 0.0, 1.0);
    // Black through violet and orange to pale yellow.
    const double r = std::clamp(3.0 * u - 0.6, 0.0, 1.0);
    const double g = std::clamp(2.2 * u - 1.1, 0.0, 1.0);
    const double b = std::clamp(std::sin(kPi * u * 1.2) * 0.9, 0.0, 1.0);
    return {static_cast<uint8_t>(255 * r), static_cast<uint8_t>(255 * g), static_cast<uint8_t>(255 * b)};
}

void DrawSpectrogram(Image& img, const std::vector<int16_t>& pcm, int top) {
    // Must stay a power of two for Fft.
    constexpr size_t kN = 1024;
    constexpr double kLo = 40.0, kHi = 20000.0;
    std::vector<double> window(kN);
    for (size_t i = 0; i < kN; ++i) window[i] = 0.5 - 0.5 * std::cos(2.0 * kPi * static_cast<double>(i) / kN);
    std::vector<std::complex<double>> frame(kN);
    const size_t n = pcm.size();
    for (int x = 0; x < kWidth; ++x) {
        const long centre = static_cast<long>(n * static_cast<size_t>(x) / kWidth);
        for (size_t i = 0; i < kN; ++i) {
            // Signed, because the window around the first columns reaches before sample 0;
            // positions outside the recording read as silence.
            const long s = centre - static_cast<long>(kN / 2) + static_cast<long>(i);
            const double v =
                (s >= 0 && static_cast<size_t>(s) < n) ? Sample(pcm, static_cast<size_t>(s)) : 0.0;
            // Fft overwrites the frame, so every element is refilled for each column.
            frame[i] = v * window[i];
        }
        Fft(frame);
        for (int y = 0; y < kSpecH; ++y) {
            // Rows are spaced evenly in log frequency, from 20 kHz at y = 0 down to 40 Hz on the
            // last row.
            const double hz = kLo * std::pow(kHi / kLo, 1.0 - static_cast<double>(y) / (kSpecH - 1));
            const size_t bin = std::min(kN / 2, static_cast<size_t>(std::lround(hz * kN / kSampleRate)));
            // The Hann window sums to kN / 2 and a real sine splits between two mirrored bins, so
            // a full-scale sine centred on a bin peaks at kN / 4. Dividing by that makes it read
            // as 1.
            const double mag = std::abs(frame[bin]) / (kN / 4.0);
            img.Set(x, top + y, Heat((GainToDb(mag) + 100.0) / 100.0));
        }
    }
    for (double hz : {100.0, 1000.0, 10000.0}) {
        // Inverse of the row-to-frequency formula above, so change both together. 1000 Hz falls on
        // row 105 of the panel.
        const int y = top + static_cast<int>((1.0 - std::log(hz / kLo) / std::log(kHi / kLo)) * (kSpecH - 1));
        for (int x = 0; x < 12; ++x) img.Set(x, y, {255, 255, 255});
    }
}

// Plots `count` samples from `from` (wrapping around the end) across [x0, x1).
void DrawClose(Image& img, const std::vector<int16_t>& pcm, size_t from, size_t count, int x0, int x1,
               int top) {
    const int mid = top + kEdgeH / 2;
    img.HLine(mid, x0, x1 - 1, kAxis);
    // The -40 dB band: an edge inside it is silent enough.
    const int band = static_cast<int>(0.01 * (kEdgeH / 2 - 2));
    // The band works out at 0.01 * 63, which truncates to 0; the minimum of 1 keeps both lines off
    // the axis.
    img.HLine(mid - std::max(1, band), x0, x1 - 1, {50, 50, 62});
    img.HLine(mid + std::max(1, band), x0, x1 - 1, {50, 50, 62});
    int prevY = mid;
    for (int x = x0; x < x1; ++x) {
        // k stays below count for any non-zero count. Each column shows a single sample, not the
        // range it spans as in DrawWave.
        const size_t k = count * static_cast<size_t>(x - x0) / static_cast<size_t>(x1 - x0);
        const float v = Sample(pcm, (from + k) % pcm.size());
        const int y = mid - static_cast<int>(v * (kEdgeH / 2 - 2));
        img.VLine(x, x == x0 ? y : prevY, y, kWave);
        prevY = y;
    }
}

}  // namespace

void WritePreview(const std::filesystem::path& png, const std::vector<int16_t>& pcm, bool loop) {
    // Checked before drawing because DrawClose takes indices modulo pcm.size().
    if (pcm.empty()) throw std::runtime_error(png.string() + ": nothing to draw");
    Image img;
    int top = 0;
    DrawWave(img, pcm, top);
    top += kWaveH + kGap;
    DrawLevel(img, pcm, top);
    top += kLevelH + kGap;
    DrawSpectrogram(img, pcm, top);
    top += kSpecH + kGap;
    const size_t n = pcm.size();
    if (loop) {
        // Halving n stops the two sides of the seam from overlapping in a very short loop. Column
        // 500 then reads k = half, which wraps to sample 0, exactly where the mark is drawn.
        const size_t half = std::min(n / 2, static_cast<size_t>(SamplesFor(0.01)));
        DrawClose(img, pcm, n - half, 2 * half, 0, kWidth, top);
        img.VLine(kWidth / 2, top, top + kEdgeH - 1, kMark);
    } else {
        // A recording shorter than 20 ms is shown whole in both close-ups, stretched to the panel
        // width.
        const size_t edge = std::min(n, static_cast<size_t>(SamplesFor(0.02)));
        DrawClose(img, pcm, 0, edge, 0, kWidth / 2 - 4, top);
        DrawClose(img, pcm, n - edge, edge, kWidth / 2 + 4, kWidth, top);
        // Marks 2 ms into the start and 2 ms before the end.
        const int at = static_cast<int>(static_cast<double>(SamplesFor(0.002)) / static_cast<double>(edge) *
                                        (kWidth / 2 - 4));
        // With a full 20 ms edge, at is about a tenth of the 496-pixel panel, near column 49, and
        // the second mark mirrors it from the right.
        img.VLine(at, top, top + kEdgeH - 1, kMark);
        img.VLine(kWidth - 1 - at, top, top + kEdgeH - 1, kMark);
    }
    const std::string path = png.string();
    // The last argument is the row stride in bytes; stb returns 0 on failure.
    if (!stbi_write_png(path.c_str(), kWidth, kHeight, 3, img.px.data(), kWidth * 3)) {
        throw std::runtime_error(path + ": cannot write PNG");
    }
}

}  // namespace burrow::synth
