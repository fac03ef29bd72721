// Paints every picture and synthesises every clip once and prints what a game needs to know of
// them before they exist: each sprite's name, size, pixels per unit, pivot and the paint job that
// makes it, the plain jobs each composed job reads from, and each clip's format and length. The
// build compiles the result into the game (scene/AssetIndex.cpp).
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <future>
#include <set>
#include <string>
#include <vector>

#include "engine/Threads.h"
#include "scene/art/ArtCatalogue.h"
#include "scene/sound/SoundCatalogue.h"

namespace {

using scene::art::PaintedSprite;
using scene::art::SpriteList;

int Fail(const std::string& what) {
    std::fprintf(stderr, "asset_index: %s\n", what.c_str());
    return 1;
}

}  // namespace

int main() {
    const scene::art::PaintJobs jobs = scene::art::AllPaintJobs();
    const size_t plainJobs = jobs.plain.size();

    std::vector<std::future<SpriteList>> plain;
    for (const auto& job : jobs.plain)
        plain.push_back(std::async(engine::kInBackground, [&job] {
            SpriteList out;
            job(out);
            return out;
        }));
    // Every picture in job order, with the job that paints it beside it. The composed jobs'
    // pictures go after the plain ones, which are all the composed jobs see, as in the game.
    SpriteList painted;
    std::vector<size_t> jobOf;
    for (size_t j = 0; j < plainJobs; ++j) {
        for (PaintedSprite& s : plain[j].get()) {
            painted.push_back(std::move(s));
            jobOf.push_back(j);
        }
    }

    std::set<std::pair<size_t, size_t>> reads;  // (composed job, plain job)
    SpriteList composed;
    for (size_t c = 0; c < jobs.composed.size(); ++c) {
        std::vector<std::string> names;
        SpriteList out;
        scene::art::LogPaintedReads(&names);
        jobs.composed[c](painted, out);
        scene::art::LogPaintedReads(nullptr);
        for (const std::string& name : names) {
            auto it = std::find_if(painted.begin(), painted.end(),
                                   [&](const PaintedSprite& s) { return s.name == name; });
            if (it == painted.end())
                return Fail("composed job " + std::to_string(c) + " reads " + name +
                            ", which no plain job paints");
            reads.insert({plainJobs + c, jobOf[size_t(it - painted.begin())]});
        }
        for (PaintedSprite& s : out) {
            composed.push_back(std::move(s));
            jobOf.push_back(plainJobs + c);
        }
    }
    for (PaintedSprite& s : composed) painted.push_back(std::move(s));

    std::set<std::string> names;
    for (const PaintedSprite& s : painted)
        if (!names.insert(s.name).second) return Fail("two jobs paint " + s.name);

    // Changes whenever this build would paint any picture differently: the key of the pictures
    // kept on disk between runs.
    uint64_t key = 1469598103934665603ull;
    auto mix = [&key](uint64_t v) { key = (key ^ v) * 1099511628211ull; };
    for (const PaintedSprite& s : painted) {
        for (char c : s.name) mix(uint8_t(c));
        mix(uint64_t(s.image.w) << 32 | uint32_t(s.image.h));
        for (uint32_t px : s.image.rgba) mix(px);
    }

    std::printf("// Made by the build's asset_index; do not edit.\n");
    std::printf("constexpr uint64_t kArtKey = 0x%016llxull;\n", static_cast<unsigned long long>(key));
    std::printf("constexpr size_t kPlainJobs = %zu;\n", plainJobs);
    std::printf("constexpr size_t kComposedJobs = %zu;\n", jobs.composed.size());
    std::printf("constexpr IndexedSprite kSprites[] = {\n");
    for (size_t i = 0; i < painted.size(); ++i) {
        const PaintedSprite& s = painted[i];
        std::printf("    {\"%s\", %d, %d, %a, %a, %a, %zu},\n", s.name.c_str(), s.image.w, s.image.h,
                    double(s.pixelsPerUnit), double(s.pivot.x), double(s.pivot.y), jobOf[i]);
    }
    std::printf("};\n");
    std::printf("constexpr JobRead kReads[] = {\n");
    for (const auto& [composed, from] : reads) std::printf("    {%zu, %zu},\n", composed, from);
    if (reads.empty()) std::printf("    {0, 0},\n");
    std::printf("};\n");
    std::printf("constexpr size_t kReadCount = %zu;\n", reads.size());
    std::printf("constexpr IndexedClip kClips[] = {\n");
    for (const engine::AudioClip& clip : scene::sound::SynthesiseClips())
        std::printf("    {\"%s\", %d, %d, %zu},\n", clip.name.c_str(), clip.sampleRate, clip.channels,
                    clip.samples.size());
    std::printf("};\n");
    return 0;
}
