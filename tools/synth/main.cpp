// burrow-synth: renders every recording the game plays into a folder, at build time.
//   burrow-synth OUTDIR [--manifest FILE] [--preview PNGDIR]
// --manifest writes the manifest there instead of OUTDIR/manifest.json; --preview also draws one sounds_<file>.png per recording for checking them by eye.
#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>

#include "synth/Bank.h"
#include "synth/Preview.h"

namespace {

// Returns 2 for a bad command line, so a calling build can tell it from the 1 that main returns
// when rendering or writing throws.
int Usage(const char* why) {
    std::fprintf(stderr, "burrow-synth: %s\nusage: burrow-synth OUTDIR [--manifest FILE] [--preview PNGDIR]\n", why);
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::string outDir, previewDir, manifest;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--preview") {
            if (i + 1 >= argc) return Usage("--preview needs a folder");
            // The increment consumes the value, so the loop does not see it again as OUTDIR. The
            // value is taken as it stands, even if it begins with a dash.
            previewDir = argv[++i];
        } else if (arg == "--manifest") {
            if (i + 1 >= argc) return Usage("--manifest needs a file");
            manifest = argv[++i];
        } else if (arg == "-h" || arg == "--help") {
            std::printf("usage: burrow-synth OUTDIR [--manifest FILE] [--preview PNGDIR]\n");
            return 0;
        } else if (!arg.empty() && arg[0] == '-') {
            return Usage(("unknown option " + arg).c_str());
        } else if (outDir.empty()) {
            // An empty argument also lands here and leaves outDir empty, so it ends as "missing
            // OUTDIR".
            outDir = arg;
        } else {
            return Usage(("unexpected argument " + arg).c_str());
        }
    }
    if (outDir.empty()) return Usage("missing OUTDIR");

    try {
        // The whole bank is rendered before WriteBank is called, so an exception while rendering
        // ends the run before that call.
        const auto bank = burrow::synth::RenderBank();
        burrow::synth::WriteBank(outDir, bank, manifest);
        if (!previewDir.empty()) {
            std::filesystem::create_directories(previewDir);
            for (const auto& r : bank) {
                // Drops folder and extension but keeps the suffix: Hit_0.wav gives
                // sounds_Hit_0.png.
                const std::string stem = std::filesystem::path(r.file).stem().string();
                burrow::synth::WritePreview(std::filesystem::path(previewDir) / ("sounds_" + stem + ".png"),
                                            r.pcm, r.loop);
            }
        }
        std::printf("burrow-synth: wrote %zu recordings to %s\n", bank.size(), outDir.c_str());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "burrow-synth: %s\n", e.what());
        return 1;
    }
    return 0;
}
