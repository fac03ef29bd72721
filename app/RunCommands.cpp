#include <fstream>
#include <iostream>
#include <random>

#include "app/Commands.h"
#include "app/Driver.h"
#include "app/Game.h"
#include "app/Paths.h"

namespace app {

namespace {

GameOptions GameOptionsFrom(const Options& options, Backend backend) {
    GameOptions g;
    g.backend = backend;
    g.dataDir = options.dataDir;
    g.assetsDir = options.assetsDir;
    g.seed = options.seed.value_or(uint64_t(std::random_device{}()) << 32 | std::random_device{}());
    g.width = options.width;
    g.height = options.height;
    g.fullscreen = options.fullscreen;
    g.renderer = options.renderer == "software" ? platform::RendererChoice::Software
                                                : platform::RendererChoice::Accelerated;
    g.echoLog = backend == Backend::Window;
    if (const std::string cache = UserCacheDir(); backend == Backend::Window && !cache.empty())
        g.artCacheDir = cache + "art";
    return g;
}

}  // namespace

int RunScriptCommand(const Options& options, std::ostream& out, std::ostream& err) {
    bool fromStdin = options.script == "-";
    std::ifstream file;
    if (!fromStdin) {
        file.open(options.script);
        if (!file) {
            err << "twinlane: cannot read the script " << Printable(options.script) << "\n";
            return kUsageExitCode;
        }
    }
    if (options.headless) Game::CatchStopSignals();
    Game game(GameOptionsFrom(options, options.headless ? Backend::Headless : Backend::Window));
    if (!game.ok()) {
        err << game.error() << "\n";
        return 1;
    }
    Driver driver(game);
    // From a pipe another program decides each next command from the last reply, so every
    // reply goes out at once.
    return driver.Run(fromStdin ? std::cin : file, out, err, options.strict, fromStdin);
}

int RunWindowCommand(const Options& options, std::ostream& /*out*/, std::ostream& err) {
    GameOptions g = GameOptionsFrom(options, Backend::Window);
    // The default size must not run off a small laptop screen; a size asked for is kept.
    g.fitToDisplay = !options.sizeGiven;
    Game game(g);
    if (!game.ok() || game.window() == nullptr) {
        err << game.error() << "\n";
        return 1;
    }
    return game.RunWindow();
}

}  // namespace app
