// Start-up time: from starting the twinlane process to its first frame, as a player (or a test
// harness) waits for it. Starts the real binary through the script driver, which answers
// "frames 1" only once that frame has run (in a window: drawn and presented), and times the
// reply from fork(). Each mode runs several times with a fresh data folder (a first launch);
// prints min / median / max, the resident memory after a second on the menu and the peak.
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

#include <SDL.h>

#include <iostream>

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

Run StartOnce(const std::string& binary, const std::vector<std::string>& args,
              const std::vector<std::string>& env) {
    Run run;
    std::filesystem::path data =
        std::filesystem::temp_directory_path() / ("twinlane-startup-" + std::to_string(::getpid()));
    std::filesystem::remove_all(data);
    std::filesystem::create_directories(data);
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

void Report(const char* mode, const std::string& binary, int runs, const std::vector<std::string>& args,
            const std::vector<std::string>& env) {
    std::vector<double> ms, menu;
    double peak = 0;
    for (int i = 0; i < runs; ++i) {
        Run r = StartOnce(binary, args, env);
        if (!r.ok) {
            std::printf("%-28s did not start (run %d)\n", mode, i + 1);
            return;
        }
        ms.push_back(r.firstFrameMs);
        menu.push_back(r.menuMb);
        peak = std::max(peak, r.peakMb);
    }
    std::sort(ms.begin(), ms.end());
    std::sort(menu.begin(), menu.end());
    std::printf(
        "%-28s first frame after min %6.1f  median %6.1f  max %6.1f ms;  on the menu %.1f MB "
        "(median), peak %.1f MB\n",
        mode, ms.front(), ms[ms.size() / 2], ms.back(), menu[menu.size() / 2], peak);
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

// The floor under the window figures: SDL opening a window and a renderer and presenting one
// empty frame, nothing of the game. Answers the first line as the driver answers "frames 1".
int BareWindow(bool software) {
    std::string line;
    if (!std::getline(std::cin, line)) return 1;
    if (software) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
    SDL_Window* window = SDL_CreateWindow("startup", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 540, 960,
                                          SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    const Uint32 flags =
        software ? SDL_RENDERER_SOFTWARE : SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC;
    SDL_Renderer* renderer = window != nullptr ? SDL_CreateRenderer(window, -1, flags) : nullptr;
    if (renderer == nullptr) return 1;
    SDL_RenderClear(renderer);
    SDL_RenderPresent(renderer);
    std::cout << "ok" << std::endl;
    while (std::getline(std::cin, line) && line != "quit") std::cout << "ok" << std::endl;
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 2 && std::string(argv[1]) == "--bare-window")
        return BareWindow(std::string(argv[2]) == "software");
    int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 10;
    std::string binary =
        argc > 2 ? argv[2]
                 : (std::filesystem::read_symlink("/proc/self/exe").parent_path() / "twinlane").string();
    if (access(binary.c_str(), X_OK) != 0) {
        std::fprintf(stderr, "startup: no twinlane binary at %s\n", binary.c_str());
        return 1;
    }
    std::printf("%s, %d runs each, fresh data folder every run\n", binary.c_str(), runs);
    Report("headless", binary, runs, {"--headless", "--script", "-"},
           {"SDL_VIDEODRIVER=offscreen", "SDL_AUDIODRIVER=dummy"});
    Report("window (offscreen driver)", binary, runs, {"--script", "-"},
           {"SDL_VIDEODRIVER=offscreen", "SDL_AUDIODRIVER=dummy"});
    if (std::getenv("DISPLAY") != nullptr) {
        // Software: SDL's own renderer; gpu: OpenGL, which is Mesa's software rasteriser where
        // there is no GPU (Xvfb).
        const std::vector<std::string> x11{"SDL_VIDEODRIVER=x11", "SDL_AUDIODRIVER=dummy"};
        Report("window (X11, software)", binary, runs, {"--script", "-", "--renderer", "software"}, x11);
        Report("window (X11, gpu)", binary, runs, {"--script", "-", "--renderer", "gpu"}, x11);
        const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
        Report("bare SDL window, software", self, runs, {"--bare-window", "software"}, x11);
        Report("bare SDL window, gpu", self, runs, {"--bare-window", "gpu"}, x11);
    } else {
        std::printf("%-28s skipped: no DISPLAY (run under xvfb-run for it)\n", "window (X11)");
    }
    InProcess(app::Backend::Headless, "headless");
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    if (std::getenv("DISPLAY") == nullptr) setenv("SDL_VIDEODRIVER", "offscreen", 0);
    InProcess(app::Backend::Window, "window");
    return 0;
}
