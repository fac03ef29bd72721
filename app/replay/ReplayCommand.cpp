#include <ostream>

#include "app/Commands.h"
#include "app/Game.h"
#include "app/bot/BotRun.h"
#include "app/replay/ReplayFile.h"
#include "app/replay/ReplayPlayer.h"

namespace app {

int RunReplayCommand(const Options& options, std::ostream& out, std::ostream& err) {
    std::string why;
    std::optional<replay::Replay> loaded = replay::Load(options.replay, why);
    if (!loaded) {
        err << "twinlane: cannot play the replay " << options.replay << ": " << why << "\n";
        return kUsageExitCode;
    }
    if (loaded->header.version != TWINLANE_VERSION) {
        // Another version may play the same input differently: the replay would show a level
        // that never happened.
        err << "twinlane: cannot play the replay " << options.replay << ": it was recorded by twinlane "
            << loaded->header.version << ", this is " << TWINLANE_VERSION << "\n";
        return kUsageExitCode;
    }
    Backend backend = options.headless ? Backend::Headless : Backend::Window;
    GameOptions g = replay::ReplayGameOptions(*loaded, backend, options.assetsDir);
    g.width = options.width;
    g.height = options.height;
    g.fullscreen = options.fullscreen;
    g.fitToDisplay = !options.sizeGiven;
    g.renderer = options.renderer == "software" ? platform::RendererChoice::Software
                                                : platform::RendererChoice::Accelerated;
    Game game(g);
    if (!game.ok()) {
        err << game.error() << "\n";
        return 1;
    }
    replay::ReplayPlayer player(game, std::move(*loaded));
    std::optional<bot::LevelResult> result = player.PlayToEnd();
    if (backend == Backend::Window) {
        // The panel stays up until the watcher leaves (a tap, Escape or B).
        while (result && !player.left() && !game.quitRequested()) player.StepAfterEnd();
        return 0;
    }
    if (!result) {
        err << "twinlane: the replay " << options.replay << " did not play to its end: " << player.problem()
            << "\n";
        return 1;
    }
    out << bot::Describe(*result) << std::endl;
    return 0;
}

}  // namespace app
