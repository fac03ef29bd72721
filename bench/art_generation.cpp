// Start-up cost: the whole game built headless up to its first menu frame, then the art and sound
// it makes for itself: every sprite painted (on every core) and every clip synthesised; with
// --jobs it then repeats
// the painting job by job and the synthesis clip by clip on one thread to show where the time goes.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "app/Game.h"
#include "bench/GameBench.h"
#include "scene/art/ArtCatalogue.h"
#include "scene/sound/ClipNames.h"
#include "scene/sound/SoundCatalogue.h"

namespace {
using Clock = std::chrono::steady_clock;
double Ms(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}
}  // namespace

int main(int argc, char** argv) {
    const bool detail = argc > 1 && std::string(argv[1]) == "--jobs";

    {
        // The game as a fresh process starts it (headless): every builder, the art and the sound,
        // then the first frame, in which the menu starts.
        const auto a = Clock::now();
        app::Game game;
        const auto b = Clock::now();
        game.Step();
        const auto c = Clock::now();
        std::printf("start-up: game built in %.1f ms, first menu frame after %.1f ms, resident %.0f MB\n",
                    Ms(b - a), Ms(c - a), bench::ResidentMb());
    }

    const auto t0 = Clock::now();
    const scene::art::SpriteList art = scene::art::PaintArt();
    const auto t1 = Clock::now();
    size_t pixels = 0;
    for (const auto& s : art) pixels += size_t(s.image.w) * size_t(s.image.h);
    std::printf("art:   %zu sprites, %.2f Mpixel, %.1f MB, painted in %.1f ms\n", art.size(),
                double(pixels) / 1e6, double(pixels) * 4 / 1e6, Ms(t1 - t0));
    const auto t2 = Clock::now();
    const std::vector<engine::AudioClip> clips = scene::sound::SynthesiseClips();
    const auto t3 = Clock::now();
    size_t samples = 0;
    for (const auto& c : clips) samples += c.samples.size();
    std::printf(
        "sound: %zu clips, %.2f M samples, %.1f MB, synthesised in %.1f ms (clip by clip with --jobs)\n",
        clips.size(), double(samples) / 1e6, double(samples) * 2 / 1e6, Ms(t3 - t2));
    if (!detail) return 0;

    // Job by job on this thread: the slowest jobs bound the parallel time.
    const scene::art::PaintJobs jobs = scene::art::AllPaintJobs();
    struct Row {
        double ms;
        std::string names;
    };
    std::vector<Row> rows;
    double serial = 0;
    auto time = [&](auto&& run) {
        scene::art::SpriteList out;
        const auto a = Clock::now();
        run(out);
        Row row{Ms(Clock::now() - a), {}};
        for (const auto& s : out) row.names += s.name + " ";
        serial += row.ms;
        rows.push_back(row);
    };
    for (const auto& job : jobs.plain) time([&](scene::art::SpriteList& out) { job(out); });
    for (const auto& job : jobs.composed) time([&](scene::art::SpriteList& out) { job(art, out); });
    std::sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) { return a.ms > b.ms; });
    std::printf("one thread: %.1f ms over %zu jobs; slowest:\n", serial, rows.size());
    for (size_t i = 0; i < std::min<size_t>(rows.size(), 15); ++i)
        std::printf("  %6.1f ms  %s\n", rows[i].ms, rows[i].names.c_str());

    // Clip by clip on this thread.
    namespace s = scene::sound;
    namespace c = scene::clips;
    const std::vector<std::pair<const char*, std::function<engine::AudioClip()>>> synths = {
        {c::kMenuMusic, [] { return s::SynthesiseMenuMusic(c::kMenuMusic); }},
        {c::kGameMusic, [] { return s::SynthesiseLevelMusic(c::kGameMusic); }},
        {c::kTrafficHit, [] { return s::SynthesiseTrafficHit(c::kTrafficHit); }},
        {c::kPoliceHit, [] { return s::SynthesisePoliceHit(c::kPoliceHit); }},
        {c::kWin, [] { return s::SynthesiseWin(c::kWin); }},
        {c::kLicenseCollected, [] { return s::SynthesiseLicenseCollected(c::kLicenseCollected); }},
        {c::kLicenseMiss, [] { return s::SynthesiseLicenseMiss(c::kLicenseMiss); }},
        {c::kCarRoadPurchased, [] { return s::SynthesisePurchase(c::kCarRoadPurchased); }},
        {c::kButtonPress, [] { return s::SynthesiseButton(c::kButtonPress); }},
        {c::kStarCollect[0], [] { return s::SynthesiseStar(c::kStarCollect[0], 0); }},
        {c::kCarSwitchLane[0], [] { return s::SynthesiseLaneMove(c::kCarSwitchLane[0], 0); }},
    };
    std::printf("sound on one thread (the game runs the two music loops on threads of their own):\n");
    double sound = 0;
    for (const auto& [name, synth] : synths) {
        const auto a = Clock::now();
        const engine::AudioClip clip = synth();
        const double ms = Ms(Clock::now() - a);
        sound += ms;
        std::printf("  %6.1f ms  %s (%.2f s)\n", ms, name, double(clip.length()));
    }
    std::printf("  %6.1f ms  in all (one variant of each list timed)\n", sound);
    return 0;
}
