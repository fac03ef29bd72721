// Frame time of the window: how long drawing and presenting a frame in play takes, with each
// renderer, at a window size (default the full 1080 x 1920 game), while the autopilot plays a
// level in real time. Run it where there is a display (xvfb-run gives one):
//
//   xvfb-run -s "-screen 0 1200x2000x24" build/release/window_frames [FRAMES] [WIDTH HEIGHT]
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

#include "app/Game.h"
#include "app/bot/BotRun.h"
#include "bench/GameBench.h"
#include "engine/Engine.h"
#include "platform/sdl/SdlPlatform.h"

namespace {

// Measures one renderer, from preparing a save to printing one line of results. The process id in
// the directory name keeps runs going on at the same time apart.
void Measure(platform::RendererChoice choice, const char* label, int frames, int width, int height) {
    auto dir =
        std::filesystem::temp_directory_path() / ("twinlane-window-frames-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    app::bot::PrepareSave(dir.string(), "", 1, 20);
    {
        // The game lives in an inner block so that it is destroyed before the directory it was
        // given for its data is removed.
        app::GameOptions g;
        g.backend = app::Backend::Window;
        g.dataDir = dir.string();
        g.width = width;
        g.height = height;
        g.renderer = choice;
        app::Game game(g);
        if (!game.ok() || game.window() == nullptr) {
            std::printf("%-9s no window: %s\n", label, game.error().c_str());
            return;
        }
        std::vector<double> draw, present;
        draw.reserve(size_t(frames));
        present.reserve(size_t(frames));
        bool playing = false;
        // Both samples of a frame are stored together, so draw and present stay equally long and
        // draw.size() counts frames for both.
        game.window()->SetFrameTimer([&](double d, double p) {
            if (!playing) return;
            draw.push_back(d);
            present.push_back(p);
        });
        app::bot::BotConfig cfg;
        cfg.levelType = 1;
        engine::GameObject& holder = game.scene().CreateObject("Autopilot");
        holder.AddComponent<app::bot::BotPlayer>(game.input(), cfg, app::bot::LaneCentres());
        // Frames outside play are stepped but not counted, so the guard bounds the wait: 600
        // frames are given up after 6000 steps, and the printed count is then smaller.
        for (int guard = 0; int(draw.size()) < frames && guard < frames * 10; ++guard) {
            // Read before the step, so a frame that begins in play counts even if play ends during
            // it.
            playing = bench::InPlay();
            game.Step();
        }
        using bench::Percentile;
        std::printf(
            "%-9s %-10s %5zu frames in play: draw median %5.2f  p99 %5.2f  max %6.2f ms; "
            "present median %5.2f  max %6.2f ms; resident %.0f MB\n",
            label, game.window()->rendererName().c_str(), draw.size(), Percentile(draw, 0.5),
            Percentile(draw, 0.99), Percentile(draw, 1), Percentile(present, 0.5), Percentile(present, 1),
            bench::ResidentMb());
    }
    std::filesystem::remove_all(dir);
}

}  // namespace

int main(int argc, char** argv) {
    // Text that is no number gives 0 from atoi, which is raised to 1.
    const int frames = argc > 1 ? std::max(1, std::atoi(argv[1])) : 600;
    // The size needs both numbers: with only "300 720" argc is 3 and the window stays 1080 x 1920.
    const int width = argc > 3 ? std::atoi(argv[2]) : 1080;
    const int height = argc > 3 ? std::atoi(argv[3]) : 1920;
    if (std::getenv("DISPLAY") == nullptr && std::getenv("WAYLAND_DISPLAY") == nullptr) {
        std::fprintf(stderr,
                     "window_frames: no display; run it under xvfb-run -s \"-screen 0 1200x2000x24\"\n");
        return 1;
    }
    // The final 0 keeps an audio driver already chosen in the environment.
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    std::printf("window %d x %d, a level of type 1 played by the autopilot in real time\n", width, height);
    // A renderer that gets no window prints its error, and the run goes on.
    Measure(platform::RendererChoice::Software, "software", frames, width, height);
    Measure(platform::RendererChoice::Accelerated, "gpu", frames, width, height);
    return 0;
}
