// The frame budget of the whole game: engine, every manager and a level of each type in play
// with the autopilot driving, headless, for a fixed number of frames in play per level type.
// Prints the logic time per frame, heap allocations per frame in steady play, simulated frames
// per second and peak memory; the last six lines are the tracked figures.
// The replaced operators below pair malloc with free, which GCC cannot see through.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#include <execinfo.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <new>
#include <string>
#include <vector>

#include "app/Game.h"
#include "app/bot/BotRun.h"
#include "bench/GameBench.h"
#include "engine/Engine.h"
#include "engine/FieldRegistry.h"

namespace {

std::atomic<bool> g_counting{false};
std::atomic<uint64_t> g_allocations{0};
// --trace-allocs: the call stacks of the first allocations in steady play go to stderr.
int g_tracesLeft = 0;
thread_local bool g_inTrace = false;

// Only the game's own thread counts: the analytics client writes its file on a thread of its own.
thread_local bool t_gameThread = false;

void CountAllocation() {
    if (!t_gameThread || !g_counting.load(std::memory_order_relaxed)) return;
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (g_tracesLeft > 0 && !g_inTrace) {
        g_inTrace = true;
        --g_tracesLeft;
        void* frames[24];
        int n = ::backtrace(frames, 24);
        ::write(2, "--- allocation in steady play\n", 31);
        ::backtrace_symbols_fd(frames, n, 2);
        g_inTrace = false;
    }
}

using bench::Percentile;

}  // namespace

void* operator new(std::size_t n) {
    CountAllocation();
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t n) {
    return operator new(n);
}
void* operator new(std::size_t n, std::align_val_t a) {
    CountAllocation();
    if (void* p = std::aligned_alloc(size_t(a), (n + size_t(a) - 1) / size_t(a) * size_t(a))) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t n, std::align_val_t a) {
    return operator new(n, a);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}

int main(int argc, char** argv) {
    t_gameThread = true;
    std::vector<std::string> args(argv + 1, argv + argc);
    if (!args.empty() && args[0] == "--trace-allocs") {
        args.erase(args.begin());
        g_tracesLeft = 20;
        if (!args.empty()) {
            g_tracesLeft = std::atoi(args[0].c_str());
            args.erase(args.begin());
        }
    }
    int framesPerType = args.size() > 0 ? std::atoi(args[0].c_str()) : 3000;
    int startLevel = args.size() > 1 ? std::atoi(args[1].c_str()) : 20;
    constexpr int kWarmFrames = 120;  // the first frames of each level fill caches and pools

    std::vector<double> frameUs;
    std::vector<double> levelMs;
    std::vector<double> endFrameUs;
    uint64_t steadyFrames = 0, steadyAllocs = 0;
    double totalSeconds = 0;
    uint64_t totalFrames = 0;

    // A first pass over every level type fills the recycled memory, the caches and the store;
    // the second pass is the one measured.
    for (int pass = 0; pass < 2; ++pass) {
        for (int type = 1; type <= 5; ++type) {
            const bool measured = pass == 1;
            auto dir =
                std::filesystem::temp_directory_path() / ("twinlane-bench-" + std::to_string(::getpid()));
            std::filesystem::remove_all(dir);
            std::filesystem::create_directories(dir);
            app::bot::PrepareSave(dir.string(), "", type, startLevel);
            {
                app::GameOptions g;
                g.dataDir = dir.string();
                g.seed = 1;
                app::Game game(g);

                app::bot::BotConfig cfg;
                cfg.levelType = type;
                engine::GameObject& holder = game.scene().CreateObject("Autopilot");
                auto& bot =
                    holder.AddComponent<app::bot::BotPlayer>(game.input(), cfg, app::bot::LaneCentres());
                int levelsEnded = 0;
                bot.onLevelEnd = [&](const app::bot::LevelResult&) { ++levelsEnded; };

                int inPlay = 0, warm = 0;
                bool wasPlaying = false;
                std::chrono::steady_clock::time_point levelStart;
                uint64_t guard = 0;
                while (inPlay < framesPerType && guard++ < uint64_t(framesPerType) * 20) {
                    bool playing = bench::InPlay();
                    if (playing && !wasPlaying) {
                        warm = 0;
                        levelStart = std::chrono::steady_clock::now();
                    }
                    if (!playing && wasPlaying && measured)
                        levelMs.push_back(std::chrono::duration<double, std::milli>(
                                              std::chrono::steady_clock::now() - levelStart)
                                              .count());
                    wasPlaying = playing;
                    bool steady = playing && warm >= kWarmFrames;
                    uint64_t before = g_allocations.load();
                    g_counting.store(steady && measured);
                    auto t0 = std::chrono::steady_clock::now();
                    game.Step();
                    auto t1 = std::chrono::steady_clock::now();
                    g_counting.store(false);
                    double us = std::chrono::duration<double, std::micro>(t1 - t0).count();
                    if (measured) {
                        totalSeconds += us / 1e6;
                        ++totalFrames;
                    }
                    if (playing) {
                        ++warm;
                        // The frame that ends the level writes the save and the analytics line: it is
                        // timed on its own, not as a frame of play.
                        bool stillPlaying = bench::InPlay();
                        if (!stillPlaying) {
                            if (measured) endFrameUs.push_back(us);
                        } else if (steady) {
                            ++inPlay;
                            if (measured) {
                                frameUs.push_back(us);
                                steadyAllocs += g_allocations.load() - before;
                                ++steadyFrames;
                            }
                        }
                    }
                }
                if (measured)
                    std::printf("type %d: %d frames in play measured, %d levels ended\n", type, inPlay,
                                levelsEnded);
            }
            std::filesystem::remove_all(dir);
        }
    }

    rusage u{};
    ::getrusage(RUSAGE_SELF, &u);
    double level = Percentile(levelMs, 0.5);
    std::printf("whole levels simulated: %zu, median %.1f ms of wall time each (play start to level end)\n",
                levelMs.size(), level);
    std::printf(
        "level-end frames (save handed to the writer thread, analytics line): median %.0f us, max %.0f us\n",
        Percentile(endFrameUs, 0.5),
        endFrameUs.empty() ? 0.0 : *std::max_element(endFrameUs.begin(), endFrameUs.end()));
    std::printf("frames in play over 1 ms: %zu of %zu (a busy machine preempts some)\n",
                size_t(std::count_if(frameUs.begin(), frameUs.end(), [](double us) { return us > 1000; })),
                frameUs.size());
    std::printf("logic_us_median: %.2f\n", Percentile(frameUs, 0.5));
    std::printf("logic_us_p99: %.2f\n", Percentile(frameUs, 0.99));
    std::printf("logic_us_max: %.2f\n",
                frameUs.empty() ? 0.0 : *std::max_element(frameUs.begin(), frameUs.end()));
    std::printf("allocs_per_frame: %.3f\n", steadyFrames ? double(steadyAllocs) / double(steadyFrames) : 0.0);
    std::printf("frames_per_second: %.0f\n", totalSeconds > 0 ? double(totalFrames) / totalSeconds : 0.0);
    std::printf("peak_rss_mb: %.1f\n", double(u.ru_maxrss) / 1024.0);
    return 0;
}
