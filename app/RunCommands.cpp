#include <sys/stat.h>

#include <cerrno>
#include <cstring>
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
    g.endsProcess = true;
    g.language = options.language;
    if (const std::string cache = UserCacheDir(); backend == Backend::Window && !cache.empty())
        g.artCacheDir = cache + "art";
    return g;
}

// Why a script cannot be read, or empty. A script is read as a stream: a regular file, a FIFO
// another program writes (the driver's pipe), a character device; a directory or a block device
// is none.
std::string ScriptProblem(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        switch (errno) {
            case ENOENT:
                return "does not exist";
            case EACCES:
                return "cannot be read (permission denied)";
            case ELOOP:
                return "cannot be read (a loop of symbolic links)";
            default:
                return std::string("cannot be read (") + std::strerror(errno) + ")";
        }
    }
    if (S_ISDIR(st.st_mode)) return "is a directory";
    if (S_ISBLK(st.st_mode)) return "is a block device, not a stream of commands";
    return {};
}

std::string ScriptRefusalLine(const std::string& path, const std::string& why) {
    return "twinlane: cannot read the script: " + Printable(path) + " " + why;
}

}  // namespace

std::string ScriptRefusal(const Options& options) {
    if (options.script.empty() || options.script == "-") return {};
    const std::string why = ScriptProblem(options.script);
    return why.empty() ? std::string() : ScriptRefusalLine(options.script, why);
}

int RunScriptCommand(const Options& options, std::ostream& out, std::ostream& err) {
    bool fromStdin = options.script == "-";
    std::ifstream file;
    if (!fromStdin) {
        // What the file is was checked (ScriptRefusal) before the data folder was taken. A FIFO
        // opens once its writer does, as a pipe should.
        file.open(options.script);
        if (!file) {
            err << ScriptRefusalLine(options.script, "cannot be read") << "\n";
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
