/*
 * Plays a recorded level from the command line in two passes. The loaded replay first runs in a
 * headless game, and its end is compared with the recorded outcome. When both agree, the result is
 * printed, or a second game in a window plays the same frames for a watcher. Both games get their
 * options from one helper and differ in the backend alone. A refused replay returns
 * kUsageExitCode, and a game that cannot start returns 1.
 */
#include <ostream>

#include "app/Commands.h"
#include "app/Game.h"
#include "app/bot/BotRun.h"
#include "app/replay/ReplayFile.h"
#include "app/replay/ReplayPlayer.h"

namespace app {

namespace {

// Gives the recorded end the type of a played one, so bot::Describe words both halves of the
// mismatch message alike.
bot::LevelResult AsResult(const replay::Outcome& o) {
    bot::LevelResult r;
    r.levelType = o.levelType;
    r.level = o.level;
    r.learning = o.learning;
    r.won = o.won;
    r.stars = o.stars;
    r.frames = o.frames;
    return r;
}

// The level number does not count for a learning level: level 3 matches a recorded 0 if both have
// `learning` set and the rest agrees.
bool EndsAsRecorded(const bot::LevelResult& r, const replay::Outcome& o) {
    return r.levelType == o.levelType && r.learning == o.learning && (r.learning || r.level == o.level) &&
           r.won == o.won && r.stars == o.stars && r.frames == o.frames;
}

GameOptions OptionsFor(const Options& options, const replay::Replay& replay, Backend backend) {
    GameOptions g = replay::ReplayGameOptions(replay, backend, options.assetsDir);
    g.width = options.width;
    g.height = options.height;
    g.fullscreen = options.fullscreen;
    g.fitToDisplay = !options.sizeGiven;
    g.language = options.language;
    g.endsProcess = true;
    g.renderer = options.renderer == "software" ? platform::RendererChoice::Software
                                                : platform::RendererChoice::Accelerated;
    return g;
}

}  // namespace

int RunReplayCommand(const Options& options, std::ostream& out, std::ostream& err) {
    // Ends in a space because the reasons that follow are predicates, such as "is damaged".
    const std::string refused = "twinlane: cannot play the replay: " + Printable(options.replay) + " ";
    std::string why;
    std::optional<replay::Replay> loaded = replay::Load(options.replay, why);
    if (!loaded) {
        err << refused << why << "\n";
        return kUsageExitCode;
    }
    if (loaded->header.version != TWINLANE_VERSION) {
        // Another version may play the same input differently: the replay would show a level
        // that never happened.
        err << refused << "was recorded by twinlane " << Printable(loaded->header.version) << ", this is "
            << TWINLANE_VERSION << "\n";
        return kUsageExitCode;
    }
    // Played headless first (hours of a replay take seconds): one that does not end exactly as
    // it was recorded is refused before anything of it is shown or printed.
    std::optional<bot::LevelResult> result;
    {
        // The block destroys this game before the windowed one is built.
        Game game(OptionsFor(options, *loaded, Backend::Headless));
        if (!game.ok()) {
            err << game.error() << "\n";
            return 1;
        }
        // Gets a copy: the outcome is compared below and the second pass plays the replay again.
        replay::ReplayPlayer player(game, *loaded);
        result = player.PlayToEnd();
        if (!result) {
            err << refused << "does not play as it was recorded (" << player.problem() << ")\n";
            return kUsageExitCode;
        }
        if (!EndsAsRecorded(*result, loaded->outcome) || player.framesLeft() != 0) {
            err << refused << "does not play as it was recorded: it ends as \"" << bot::Describe(*result)
                << "\", recorded as \"" << bot::Describe(AsResult(loaded->outcome)) << "\"\n";
            return kUsageExitCode;
        }
    }
    if (options.headless) {
        out << bot::Describe(*result) << std::endl;
        return 0;
    }
    Game game(OptionsFor(options, *loaded, Backend::Window));
    if (!game.ok()) {
        err << game.error() << "\n";
        return 1;
    }
    replay::ReplayPlayer player(game, std::move(*loaded));
    // Empty when the watcher leaves before the level ends, and then the loop below does not run.
    std::optional<bot::LevelResult> shown = player.PlayToEnd();
    // The panel stays up until the watcher leaves (a tap, Escape or B).
    while (shown && !player.left() && !game.quitRequested()) player.StepAfterEnd();
    return 0;
}

}  // namespace app
