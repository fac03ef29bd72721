// The frame budget of the whole game: engine, every manager and a level of each type in play
// with the autopilot driving, headless, for a fixed number of frames in play per level type.
// Prints the game's logic time per frame (the autopilot's own time apart), heap allocations per
// frame in play of the first level of each type in a fresh process and in a warmed second pass,
// simulated frames per second and peak memory; the last lines are the tracked figures.
//
//   frame_budget [--trace-allocs [N]] [frames-per-type] [first-level]
//   frame_budget --fresh TYPE LEVEL   (one fresh process's first level; run by the above)
// The replaced operators below pair malloc with free, which GCC cannot see through.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#include <execinfo.h>
#include <sys/resource.h>
#include <sys/wait.h>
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
#include "bench/CountingAllocator.h"
#include "bench/GameBench.h"
#include "engine/Engine.h"
#include "engine/FieldRegistry.h"
#include "platform/headless/ScriptedInput.h"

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
        ::write(2, "--- allocation in play\n", 24);
        ::backtrace_symbols_fd(frames, n, 2);
        g_inTrace = false;
    }
}

using bench::Percentile;
using Clock = std::chrono::steady_clock;

double Us(Clock::duration d) {
    return std::chrono::duration<double, std::micro>(d).count();
}

// The autopilot with a stopwatch: its own time is taken out of the game's.
class TimedBot : public app::bot::BotPlayer {
public:
    using BotPlayer::BotPlayer;
    void Update() override {
        auto t0 = Clock::now();
        BotPlayer::Update();
        spent += Clock::now() - t0;
    }
    Clock::duration spent{};
};

struct Figures {
    std::vector<double> gameUs, botUs;  // frames in play, after the warm-up
    std::vector<double> levelMs, endFrameUs;
    uint64_t frames = 0, allocs = 0;  // frames in play counted, allocations in them
    double totalSeconds = 0;
    uint64_t totalFrames = 0;
};

// Plays levels of one type from `level` on a fresh save until `framesInPlay` frames in play
// after the first `warmFrames` of each level are seen (or, with `firstLevelOnly`, the first
// level ends). Allocations are counted in those frames when `count` is set.
void PlayType(int type, int level, int framesInPlay, int warmFrames, bool firstLevelOnly, bool count,
              Figures& f) {
    auto dir = std::filesystem::temp_directory_path() / ("twinlane-bench-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    app::bot::PrepareSave(dir.string(), "", type, level);
    {
        app::GameOptions g;
        g.dataDir = dir.string();
        g.seed = 1;
        app::Game game(g);

        app::bot::BotConfig cfg;
        cfg.levelType = type;
        engine::GameObject& holder = game.scene().CreateObject("Autopilot");
        auto& bot = holder.AddComponent<TimedBot>(game.input(), cfg, app::bot::LaneCentres());
        int levelsEnded = 0;
        bot.onLevelEnd = [&](const app::bot::LevelResult&) { ++levelsEnded; };

        int inPlay = 0, warm = 0;
        bool wasPlaying = false;
        Clock::time_point levelStart;
        uint64_t guard = 0;
        while (inPlay < framesInPlay && guard++ < uint64_t(framesInPlay) * 20) {
            bool playing = bench::InPlay();
            if (playing && !wasPlaying) {
                warm = 0;
                levelStart = Clock::now();
            }
            if (!playing && wasPlaying) {
                f.levelMs.push_back(
                    std::chrono::duration<double, std::milli>(Clock::now() - levelStart).count());
                if (firstLevelOnly) break;
            }
            wasPlaying = playing;
            bool steady = playing && warm >= warmFrames;
            uint64_t before = g_allocations.load();
            g_counting.store(steady && count);
            bot.spent = {};
            auto t0 = Clock::now();
            game.Step();
            auto t1 = Clock::now();
            g_counting.store(false);
            double us = Us(t1 - t0);
            f.totalSeconds += us / 1e6;
            ++f.totalFrames;
            if (!playing) continue;
            ++warm;
            // The frame that ends the level writes the save and the analytics line: it is timed on
            // its own, not as a frame of play.
            if (!bench::InPlay()) {
                f.endFrameUs.push_back(us);
            } else if (steady) {
                ++inPlay;
                double botUs = Us(bot.spent);
                f.gameUs.push_back(us - botUs);
                f.botUs.push_back(botUs);
                f.allocs += g_allocations.load() - before;
                ++f.frames;
            }
        }
        if (!firstLevelOnly && count)
            std::printf("type %d: %d frames in play measured, %d levels ended\n", type, inPlay, levelsEnded);
    }
    std::filesystem::remove_all(dir);
}

// The first level of each type, each in a process of its own that has played nothing before.
// Returns allocations per frame in play over all of them.
double FreshAllocationsPerFrame(int level, int traces) {
    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    uint64_t frames = 0, allocs = 0;
    for (int type = 1; type <= 5; ++type) {
        int out[2];
        if (pipe(out) != 0) return -1;
        pid_t pid = fork();
        if (pid == 0) {
            dup2(out[1], 1);
            close(out[0]);
            close(out[1]);
            std::string t = std::to_string(type), l = std::to_string(level), n = std::to_string(traces);
            execl(self.c_str(), self.c_str(), "--fresh", t.c_str(), l.c_str(), n.c_str(), nullptr);
            _exit(127);
        }
        close(out[1]);
        std::string reply;
        char buf[256];
        for (ssize_t n; (n = read(out[0], buf, sizeof buf)) > 0;) reply.append(buf, size_t(n));
        close(out[0]);
        int status = 0;
        waitpid(pid, &status, 0);
        unsigned long long a = 0, fr = 0;
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 ||
            std::sscanf(reply.c_str(), "fresh %llu %llu", &a, &fr) != 2) {
            std::printf("type %d, fresh process: did not finish\n", type);
            return -1;
        }
        std::printf("type %d, fresh process, first level: %llu allocations in %llu frames in play\n", type, a,
                    fr);
        allocs += a;
        frames += fr;
    }
    return frames ? double(allocs) / double(frames) : 0.0;
}

}  // namespace

void OnHeapAllocation() {
    CountAllocation();
}

int main(int argc, char** argv) {
    t_gameThread = true;
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() == 4 && args[0] == "--fresh") {
        g_tracesLeft = std::atoi(args[3].c_str());
        Figures f;
        PlayType(std::atoi(args[1].c_str()), std::atoi(args[2].c_str()), 1 << 20, 0, true, true, f);
        std::printf("fresh %llu %llu\n", (unsigned long long)f.allocs, (unsigned long long)f.frames);
        return 0;
    }
    int traces = 0;
    if (!args.empty() && args[0] == "--trace-allocs") {
        args.erase(args.begin());
        traces = 20;
        if (!args.empty()) {
            traces = std::atoi(args[0].c_str());
            args.erase(args.begin());
        }
    }
    int framesPerType = args.size() > 0 ? std::atoi(args[0].c_str()) : 3000;
    int startLevel = args.size() > 1 ? std::atoi(args[1].c_str()) : 20;
    constexpr int kWarmFrames = 120;  // the first frames of each level fill caches

    const double fresh = FreshAllocationsPerFrame(startLevel, traces);
    g_tracesLeft = traces;

    // A first pass over every level type fills the recycled memory, the caches and the store;
    // the second pass is the one measured.
    Figures warmUp, f;
    for (int type = 1; type <= 5; ++type)
        PlayType(type, startLevel, framesPerType, kWarmFrames, false, false, warmUp);
    for (int type = 1; type <= 5; ++type)
        PlayType(type, startLevel, framesPerType, kWarmFrames, false, true, f);

    std::vector<double> stepUs(f.gameUs.size());
    for (size_t i = 0; i < stepUs.size(); ++i) stepUs[i] = f.gameUs[i] + f.botUs[i];
    auto maxOf = [](const std::vector<double>& v) {
        return v.empty() ? 0.0 : *std::max_element(v.begin(), v.end());
    };
    rusage u{};
    ::getrusage(RUSAGE_SELF, &u);
    std::printf("whole levels simulated: %zu, median %.1f ms of wall time each (play start to level end)\n",
                f.levelMs.size(), Percentile(f.levelMs, 0.5));
    std::printf(
        "level-end frames (save handed to the writer thread, analytics line): median %.0f us, max %.0f us\n",
        Percentile(f.endFrameUs, 0.5), maxOf(f.endFrameUs));
    std::printf("frames in play over 1 ms (game alone): %zu of %zu (a busy machine preempts some)\n",
                size_t(std::count_if(f.gameUs.begin(), f.gameUs.end(), [](double us) { return us > 1000; })),
                f.gameUs.size());
    std::printf(
        "autopilot per frame: median %.2f us, p99 %.2f us; game and autopilot together: median %.2f us\n",
        Percentile(f.botUs, 0.5), Percentile(f.botUs, 0.99), Percentile(stepUs, 0.5));
    std::printf("logic_us_median: %.2f\n", Percentile(f.gameUs, 0.5));
    std::printf("logic_us_p99: %.2f\n", Percentile(f.gameUs, 0.99));
    std::printf("logic_us_max: %.2f\n", maxOf(f.gameUs));
    std::printf("fresh_allocs_per_frame: %.3f\n", fresh);
    std::printf("allocs_per_frame: %.3f\n", f.frames ? double(f.allocs) / double(f.frames) : 0.0);
    std::printf("frames_per_second: %.0f\n",
                f.totalSeconds > 0 ? double(f.totalFrames) / f.totalSeconds : 0.0);
    std::printf("peak_rss_mb: %.1f\n", double(u.ru_maxrss) / 1024.0);
    return 0;
}
