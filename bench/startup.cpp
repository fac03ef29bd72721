// Start-up time: from starting the twinlane process to its first frame, as a player (or a test
// harness) waits for it. Starts the real binary through the script driver, which answers
// "frames 1" only once that frame has run (in a window: drawn and presented), and times the
// reply from fork(). Each mode runs several times with a fresh data folder (a first launch);
// prints min / median / max, the resident memory after a second on the menu and the peak.
// Each figure has a floor measured in the same run, the runs of game and floor taking turns:
// startup_floor, a program linked to SDL2 alone that answers a line, and the same program with
// an empty window and renderer. A window start finds the pictures an earlier start kept in the
// cache folder; the first start after installing (an empty cache folder) is measured too. The
// table at the end gives every figure beside its floor.
// Then the same start inside this process, split into its steps.
//
//   startup [RUNS] [path/to/twinlane]
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/Game.h"
#include "bench/GameBench.h"

namespace {

using Clock = std::chrono::steady_clock;

double Ms(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

struct Run {
    bool ok = false;
    double firstFrameMs = 0;
    double menuMb = 0;  // resident after a second on the menu
    double peakMb = 0;
};

bool ReadLine(int fd, std::string& line) {
    line.clear();
    char c;
    while (read(fd, &c, 1) == 1) {
        if (c == '\n') return true;
        line += c;
    }
    return false;
}

// The cache folder a later start finds filled (the first untimed run of a mode fills it).
std::filesystem::path WarmCache() {
    return std::filesystem::temp_directory_path() / ("twinlane-startup-cache-" + std::to_string(::getpid()));
}

// `freshCache`: an empty cache folder, as on the first start after installing.
Run StartOnce(const std::string& binary, const std::vector<std::string>& args, std::vector<std::string> env,
              bool freshCache = false) {
    Run run;
    std::filesystem::path data =
        std::filesystem::temp_directory_path() / ("twinlane-startup-" + std::to_string(::getpid()));
    std::filesystem::remove_all(data);
    std::filesystem::create_directories(data);
    env.push_back("XDG_CACHE_HOME=" + (freshCache ? data / "cache" : WarmCache()).string());
    if (freshCache) {
        // Only the game's own cache is empty: the graphics driver's compiled shaders are kept, as
        // they are for the floor (they stay from any earlier program on a player's machine).
        std::error_code ec;
        std::filesystem::create_directories(WarmCache() / "mesa_shader_cache", ec);
        std::filesystem::create_directories(data / "cache", ec);
        std::filesystem::create_directory_symlink(WarmCache() / "mesa_shader_cache",
                                                  data / "cache" / "mesa_shader_cache", ec);
    }
    int in[2], out[2];
    if (pipe(in) != 0 || pipe(out) != 0) return run;
    auto start = Clock::now();
    pid_t pid = fork();
    if (pid == 0) {
        dup2(in[0], 0);
        dup2(out[1], 1);
        int devnull = open("/dev/null", O_WRONLY);
        dup2(devnull, 2);
        for (int fd : {in[0], in[1], out[0], out[1], devnull}) close(fd);
        for (const std::string& e : env) putenv(const_cast<char*>(e.c_str()));
        std::vector<std::string> all = args;
        all.insert(all.end(), {"--data-dir", data.string(), "--seed", "1"});
        std::vector<char*> argv{const_cast<char*>(binary.c_str())};
        for (std::string& a : all) argv.push_back(a.data());
        argv.push_back(nullptr);
        execv(binary.c_str(), argv.data());
        _exit(127);
    }
    close(in[0]);
    close(out[1]);
    const char first[] = "frames 1\n";
    std::string reply;
    if (write(in[1], first, sizeof first - 1) == ssize_t(sizeof first - 1) && ReadLine(out[0], reply) &&
        reply == "ok") {
        run.firstFrameMs = Ms(Clock::now() - start);
        run.ok = true;
    }
    // A second of menu, so the memory figure is the menu's rather than the first frame's.
    const char menu[] = "seconds 1\n";
    if (write(in[1], menu, sizeof menu - 1) < 0 || !ReadLine(out[0], reply)) run.ok = false;
    run.menuMb = bench::ResidentMb(pid);
    const char quit[] = "quit\n";
    if (write(in[1], quit, sizeof quit - 1) < 0) run.ok = false;
    close(in[1]);
    while (ReadLine(out[0], reply)) {
    }
    close(out[0]);
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    run.peakMb = double(usage.ru_maxrss) / 1024.0;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) run.ok = false;
    std::filesystem::remove_all(data);
    return run;
}

struct Figure {
    bool ok = false;
    double ms = 0, menuMb = 0, peakMb = 0;  // medians of the runs, the peak of all
};

struct Mode {
    const char* name;
    std::string binary;
    std::vector<std::string> args, env;
    std::vector<Run> runs;
    bool failed = false;
    bool freshCache = false;
};

// Every mode once per round, so a machine that grows busy weighs on game and floor alike.
void RunModes(std::vector<Mode>& modes, int rounds) {
    for (Mode& m : modes)
        if (!m.freshCache) StartOnce(m.binary, m.args, m.env);  // fills the cache a later start finds
    for (int i = 0; i < rounds; ++i)
        for (Mode& m : modes) {
            if (m.failed) continue;
            Run r = StartOnce(m.binary, m.args, m.env, m.freshCache);
            if (!r.ok) {
                std::printf("%-28s did not start (run %d)\n", m.name, i + 1);
                m.failed = true;
                continue;
            }
            m.runs.push_back(r);
        }
}

Figure Report(const Mode& m) {
    Figure f;
    if (m.failed || m.runs.empty()) return f;
    std::vector<double> ms, menu;
    for (const Run& r : m.runs) {
        ms.push_back(r.firstFrameMs);
        menu.push_back(r.menuMb);
        f.peakMb = std::max(f.peakMb, r.peakMb);
    }
    std::sort(ms.begin(), ms.end());
    std::sort(menu.begin(), menu.end());
    f.ok = true;
    f.ms = ms[ms.size() / 2];
    f.menuMb = menu[menu.size() / 2];
    std::printf(
        "%-28s first frame after min %6.1f  median %6.1f  max %6.1f ms;  on the menu %.1f MB "
        "(median), peak %.1f MB\n",
        m.name, ms.front(), f.ms, ms.back(), f.menuMb, f.peakMb);
    return f;
}

// `--version`: the process's own start and exit, nothing of the game.
double VersionMs(const std::string& binary, int runs) {
    std::vector<double> ms;
    for (int i = 0; i < runs; ++i) {
        auto start = Clock::now();
        pid_t pid = fork();
        if (pid == 0) {
            int devnull = open("/dev/null", O_WRONLY);
            dup2(devnull, 1);
            dup2(devnull, 2);
            execl(binary.c_str(), binary.c_str(), "--version", nullptr);
            _exit(127);
        }
        int status = 0;
        waitpid(pid, &status, 0);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return 0;
        ms.push_back(Ms(Clock::now() - start));
    }
    std::sort(ms.begin(), ms.end());
    return ms.empty() ? 0 : ms[ms.size() / 2];
}

void TimeRow(const char* figure, const Figure& f, const Figure& floor, double goalRatio) {
    if (!f.ok || !floor.ok) {
        std::printf("| %-44s | %9s | %9s | %6s | %-22s |\n", figure, "-", "-", "-", "not measured");
        return;
    }
    char goal[64];
    std::snprintf(goal, sizeof goal, "at most %.1fx", goalRatio);
    std::printf("| %-44s | %6.1f ms | %6.1f ms | %5.2fx | %-22s |\n", figure, f.ms, floor.ms, f.ms / floor.ms,
                goal);
}

void MemoryRow(const char* figure, const Figure& f, const Figure& floor, double goalAbove) {
    if (!f.ok || !floor.ok) {
        std::printf("| %-44s | %9s | %9s | %6s | %-22s |\n", figure, "-", "-", "-", "not measured");
        return;
    }
    char above[32], goal[64];
    std::snprintf(above, sizeof above, "+%.0f MB", f.menuMb - floor.menuMb);
    std::snprintf(goal, sizeof goal, "at most floor + %.0f MB", goalAbove);
    std::printf("| %-44s | %6.1f MB | %6.1f MB | %6s | %-22s |\n", figure, f.menuMb, floor.menuMb, above,
                goal);
}

// The steps of a start inside one process: the first Game (scene, art, sound, store) pays for
// everything made once per process; a second Game shows what is left per scene. The window
// backend adds SDL, the renderer and the first upload of every drawn sprite and text.
void InProcess(app::Backend backend, const char* name) {
    for (int round = 1; round <= 2; ++round) {
        auto dir =
            std::filesystem::temp_directory_path() / ("twinlane-startup-in-" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        auto t0 = Clock::now();
        app::GameOptions options;
        options.backend = backend;
        options.dataDir = dir.string();
        options.seed = 1;
        app::Game game(options);
        auto t1 = Clock::now();
        game.Step();
        auto t2 = Clock::now();
        game.Step();
        auto t3 = Clock::now();
        std::printf("%s, %s start in this process: built %6.1f ms, first frame %6.2f ms, second %5.2f ms\n",
                    name, round == 1 ? "first" : "second", Ms(t1 - t0), Ms(t2 - t1), Ms(t3 - t2));
        std::filesystem::remove_all(dir);
    }
}

}  // namespace

int main(int argc, char** argv) {
    int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 10;
    const std::filesystem::path here = std::filesystem::read_symlink("/proc/self/exe").parent_path();
    std::string binary = argc > 2 ? argv[2] : (here / "twinlane").string();
    const std::string floor = (here / "startup_floor").string();
    for (const std::string& b : {binary, floor})
        if (access(b.c_str(), X_OK) != 0) {
            std::fprintf(stderr, "startup: no program at %s\n", b.c_str());
            return 1;
        }
    std::printf("%s, %d runs each, fresh data folder every run, game and floor taking turns\n",
                binary.c_str(), runs);
    const std::vector<std::string> quiet{"SDL_VIDEODRIVER=offscreen", "SDL_AUDIODRIVER=dummy"};
    const std::vector<std::string> x11{"SDL_VIDEODRIVER=x11", "SDL_AUDIODRIVER=dummy"};
    const bool display = std::getenv("DISPLAY") != nullptr;
    std::vector<Mode> modes{
        {"headless", binary, {"--headless", "--script", "-"}, quiet, {}},
        {"floor: SDL2 program, a line", floor, {}, quiet, {}},
    };
    if (display) {
        // Software: SDL's own renderer; gpu: OpenGL, which is Mesa's software rasteriser where
        // there is no GPU (Xvfb).
        modes.push_back({"window (X11, gpu)", binary, {"--script", "-", "--renderer", "gpu"}, x11, {}});
        modes.push_back({"floor: bare window, gpu", floor, {"window", "gpu"}, x11, {}});
        modes.push_back(
            {"window (X11, software)", binary, {"--script", "-", "--renderer", "software"}, x11, {}});
        modes.push_back({"floor: bare window, software", floor, {"window", "software"}, x11, {}});
        // The first start after installing: nothing painted is kept yet.
        modes.push_back({"window, gpu, nothing cached",
                         binary,
                         {"--script", "-", "--renderer", "gpu"},
                         x11,
                         {},
                         false,
                         true});
        modes.push_back({"window, software, nothing cached",
                         binary,
                         {"--script", "-", "--renderer", "software"},
                         x11,
                         {},
                         false,
                         true});
    }
    RunModes(modes, runs);
    std::vector<Figure> f;
    for (const Mode& m : modes) f.push_back(Report(m));
    if (!display) std::printf("%-28s skipped: no DISPLAY (run under xvfb-run -a for it)\n", "window (X11)");
    const double version = VersionMs(binary, runs);
    std::printf("twinlane --version: median %.1f ms\n", version);

    // The figures of the start-up table, each beside its floor from the runs above.
    Figure none;
    std::printf("\n| %-44s | %9s | %9s | %6s | %-22s |\n", "figure", "measured", "floor", "ratio", "goal");
    std::printf("|%s|%s|%s|%s|%s|\n", std::string(46, '-').c_str(), std::string(11, '-').c_str(),
                std::string(11, '-').c_str(), std::string(8, '-').c_str(), std::string(24, '-').c_str());
    auto at = [&](size_t i) -> const Figure& { return i < f.size() ? f[i] : none; };
    TimeRow("start to the first frame, headless", at(0), at(1), 3.0);
    TimeRow("the same in a window, gpu", at(2), at(3), 1.3);
    TimeRow("the same in a window, software", at(4), at(5), 1.3);
    TimeRow("the same, first start (nothing cached), gpu", at(6), at(3), 1.3);
    TimeRow("the same, first start (nothing cached), software", at(7), at(5), 1.3);
    MemoryRow("resident on the menu, window, gpu", at(2), at(3), 35);
    MemoryRow("resident on the menu, window, software", at(4), at(5), 35);
    if (at(0).ok)
        std::printf("| %-44s | %6.1f MB | %9s | %6s | %-22s |\n", "resident on the menu, headless",
                    at(0).menuMb, "", "", "at most 40 MB");
    if (at(1).ok && version > 0)
        std::printf("| %-44s | %6.1f ms | %6.1f ms | %5.2fx | %-22s |\n", "twinlane --version", version,
                    at(1).ms, version / at(1).ms, "");
    std::printf("(heap allocations per frame in play, fresh and warmed: frame_budget)\n\n");

    InProcess(app::Backend::Headless, "headless");
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    if (!display) setenv("SDL_VIDEODRIVER", "offscreen", 0);
    InProcess(app::Backend::Window, "window");
    std::filesystem::remove_all(WarmCache());
    return 0;
}
