// Paints every picture and synthesises every clip once and prints what a game needs to know of
// them before they exist: each sprite's name, size, pixels per unit, pivot and the paint job that
// makes it, the plain jobs each composed job reads from, and each clip's format and length. The
// build compiles the result into the game (scene/AssetIndex.cpp).
#include <algorithm>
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

struct Found {
    PaintedSprite sprite;
    size_t job;
};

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
    SpriteList painted;
    std::vector<Found> found;
    for (size_t j = 0; j < plainJobs; ++j) {
        for (PaintedSprite& s : plain[j].get()) {
            found.push_back({s, j});
            painted.push_back(std::move(s));
        }
    }

    std::set<std::pair<size_t, size_t>> reads;  // (composed job, plain job)
    for (size_t c = 0; c < jobs.composed.size(); ++c) {
        std::vector<std::string> names;
        SpriteList out;
        scene::art::LogPaintedReads(&names);
        jobs.composed[c](painted, out);
        scene::art::LogPaintedReads(nullptr);
        for (const std::string& name : names) {
            auto it = std::find_if(found.begin(), found.end(),
                                   [&](const Found& f) { return f.sprite.name == name; });
            if (it == found.end())
                return Fail("composed job " + std::to_string(c) + " reads " + name +
                            ", which no plain job paints");
            reads.insert({plainJobs + c, it->job});
        }
        for (PaintedSprite& s : out) found.push_back({std::move(s), plainJobs + c});
    }

    std::set<std::string> names;
    for (const Found& f : found)
        if (!names.insert(f.sprite.name).second) return Fail("two jobs paint " + f.sprite.name);

    std::printf("// Made by the build's asset_index; do not edit.\n");
    std::printf("constexpr size_t kPlainJobs = %zu;\n", plainJobs);
    std::printf("constexpr size_t kComposedJobs = %zu;\n", jobs.composed.size());
    std::printf("constexpr IndexedSprite kSprites[] = {\n");
    for (const Found& f : found) {
        const PaintedSprite& s = f.sprite;
        std::printf("    {\"%s\", %d, %d, %a, %a, %a, %zu},\n", s.name.c_str(), s.image.w, s.image.h,
                    double(s.pixelsPerUnit), double(s.pivot.x), double(s.pivot.y), f.job);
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
