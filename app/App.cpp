#include "app/App.h"

#include <csignal>
#include <ostream>

#include "app/Commands.h"
#include "app/Options.h"
#include "app/Paths.h"
#include "engine/FolderLock.h"
#include "platform/sdl/MessageBox.h"

namespace app {

int RunTwinlane(int argc, char** argv, std::ostream& out, std::ostream& err) {
    // Past a file-size limit a write fails (the store then plays on as on a full disk) instead
    // of the signal killing the game.
    std::signal(SIGXFSZ, SIG_IGN);
    ParsedCommandLine parsed = ParseCommandLine(argc, argv);
    if (parsed.exit) {
        out << parsed.output;
        if (!parsed.error.empty()) err << parsed.error << "\n";
        out.flush();
        return parsed.exitCode;
    }
    Options options = parsed.options;

    ResolvedFolder assets = ResolveAssetsDir(options);
    if (!assets.error.empty()) {
        err << assets.error << "\n";
        return kUsageExitCode;
    }
    if (!assets.warning.empty()) err << assets.warning << "\n";
    options.assetsDir = assets.path;
    // A replay plays from its own save in memory: the data folder is neither made nor read.
    if (!options.replay.empty()) return RunReplayCommand(options, out, err);

    if (const std::string refusal = ScriptRefusal(options); !refusal.empty()) {
        err << refusal << "\n";
        return kUsageExitCode;
    }

    // The soak plays thousands of frames of random input: without --data-dir it works in a
    // folder of its own and never touches the player's save. --verify-levels plays in folders of
    // its own too. Neither so much as makes the player's folder.
    const std::string givenDataDir = options.dataDir;
    const bool ownFolders = options.verifyLevels || (options.soak && givenDataDir.empty());
    if (!ownFolders) {
        ResolvedFolder data = ResolveDataDir(options);
        if (!data.warning.empty()) err << data.warning << "\n";
        options.dataDir = data.path;
    }

    // One game per data folder, held to the end of this function: two copies on one save would
    // each write their own memory over the other's progress.
    // The read-only tools (--notifications, --export-progress) take no lock: they only read, and
    // SQLite's readers wait out a running game's commits, so a player can back up while playing.
    engine::FolderLock lock;
    const bool readsOnly = options.notifications || !options.exportProgress.empty();
    const bool usesFolder = !readsOnly && !options.verifyLevels && !options.dataDir.empty() &&
                            (!options.soak || !givenDataDir.empty());
    const std::string mode =
        !options.importProgress.empty() ? "twinlane --import-progress"
        : options.soak                  ? "twinlane --soak"
        : options.bot                   ? (options.headless ? "twinlane --headless --bot" : "twinlane --bot")
        : !options.script.empty() ? (options.headless ? "twinlane --headless --script" : "twinlane --script")
                                  : "the Twin Lane window";
    if (usesFolder && !lock.Acquire(options.dataDir, mode)) {
        const bool refused = !lock.error().empty();
        const std::string line = refused ? "twinlane: " + lock.error()
                                         : "twinlane: the data folder " + Printable(options.dataDir) +
                                               " is in use by " + lock.holder() +
                                               "; close that one first, or give this one another --data-dir";
        err << line << "\n";
        const bool window = !options.headless && !options.notifications && !options.soak &&
                            options.exportProgress.empty() && options.importProgress.empty();
        if (window)
            platform::ShowErrorBox(
                refused ? "Twin Lane cannot use its data folder" : "Twin Lane is already running", line);
        return refused ? kUsageExitCode : kFolderInUseExitCode;
    }

    if (options.notifications) return RunNotificationsCommand(options, out, err);
    if (!options.exportProgress.empty()) return RunExportProgressCommand(options, out, err);
    if (!options.importProgress.empty()) return RunImportProgressCommand(options, out, err);
    if (options.verifyLevels) return RunVerifyLevelsCommand(options, out, err);
    if (options.soak) {
        Options soak = options;
        soak.dataDir = givenDataDir;
        return RunSoakCommand(soak, out, err);
    }
    if (options.bot) return RunBotCommand(options, out, err);
    if (!options.script.empty()) return RunScriptCommand(options, out, err);
    return RunWindowCommand(options, out, err);
}

}  // namespace app
