/*
 * Turns the command-line options for playing, verifying and soaking levels into calls on the
 * autopilot code, then reports in text and an exit code. Results go to `out`, usage errors and
 * failures to `err`. The play command builds one Game and lets PlayLevels step it, printing each
 * level from a callback; the verify command hands a table of types, levels and seeds to
 * VerifyLevels and tallies the entries that come back. The soak command passes its options to Soak
 * and prints the report.
 */
#include <cstdint>
#include <map>
#include <ostream>
#include <random>

#include "app/Commands.h"
#include "app/Game.h"
#include "app/bot/BotRun.h"
#include "app/bot/Soak.h"

namespace app {

namespace {

// The given seed, or 64 random bits made from two 32-bit draws, the first shifted into the high
// half. The argument of value_or is evaluated either way, so the random device is read even when a
// seed was given.
uint64_t SeedFrom(const Options& options) {
    return options.seed.value_or(uint64_t(std::random_device{}()) << 32 | std::random_device{}());
}

}  // namespace

int RunBotCommand(const Options& options, std::ostream& out, std::ostream& err) {
    int type = options.type.value_or(1);
    if (type < 1 || type > 5) {
        err << "twinlane: --type must be a level type from 1 to 5, got " << type << "\n";
        return kUsageExitCode;
    }
    GameOptions g;
    g.backend = options.headless ? Backend::Headless : Backend::Window;
    g.dataDir = options.dataDir;
    g.assetsDir = options.assetsDir;
    g.seed = SeedFrom(options);
    g.width = options.width;
    g.height = options.height;
    g.fullscreen = options.fullscreen;
    g.echoLog = !options.headless;
    g.language = options.language;
    g.endsProcess = true;
    // The end of a headless run asks StopSignalled, which tells a run stopped by a signal from one
    // that got stuck.
    if (options.headless) Game::CatchStopSignals();
    Game game(g);
    if (!game.ok()) {
        err << game.error() << "\n";
        return 1;
    }

    bot::RunOptions run;
    run.bot.levelType = type;
    run.bot.reactionSeconds = options.reaction.value_or(0.25f);
    if (!options.headless) {
        // The demo: the autopilot plays in the window until the player closes it.
        run.levels = options.levels.value_or(1 << 30);
        // PlayLevels stops a run when its frame count exceeds this limit, which no uint64_t can
        // do, so a level left standing in the window never ends the demo.
        run.maxFramesPerLevel = UINT64_MAX;
        bot::RunOutcome outcome = bot::PlayLevels(
            game, run, [&](const bot::LevelResult& r) { out << bot::Describe(r) << std::endl; });
        // Closing the window also ends PlayLevels with a problem, "the game quit". That is the
        // normal way out of the demo, so it must not become an error exit.
        if (!outcome.problem.empty() && !game.quitRequested()) {
            err << "twinlane: the autopilot stopped: " << outcome.problem << "\n";
            return 1;
        }
        return 0;
    }

    run.levels = options.levels.value_or(1);
    // PlayLevels loops while fewer than `levels` results are in, so 0 or less would return at once
    // and print an empty summary as a success.
    if (run.levels < 1) {
        err << "twinlane: --levels must be 1 or more\n";
        return kUsageExitCode;
    }
    int won = 0, stars = 0;
    uint64_t frames = 0;
    // The callback runs as each level ends, and std::endl flushes, so a reader of the output can
    // follow a long run. The totals are built here too and cover just the levels that ended.
    bot::RunOutcome outcome = bot::PlayLevels(game, run, [&](const bot::LevelResult& r) {
        out << bot::Describe(r) << std::endl;
        won += r.won ? 1 : 0;
        stars += r.stars;
        frames += r.frames;
    });
    int played = int(outcome.results.size());
    // Counts the levels that ended, not the number asked for, so the summary still adds up when
    // the run stopped early.
    out << "summary: " << played << " levels, " << won << " won, " << (played - won) << " failed, " << stars
        << " stars, " << frames << " frames" << std::endl;
    if (!outcome.problem.empty() && !Game::StopSignalled()) {
        err << "twinlane: the autopilot stopped: " << outcome.problem << "\n";
        return 1;
    }
    return 0;
}

int RunVerifyLevelsCommand(const Options& options, std::ostream& out, std::ostream& err) {
    bot::VerifyOptions v;
    if (options.type) {
        if (*options.type < 1 || *options.type > 5) {
            err << "twinlane: --type must be a level type from 1 to 5, got " << *options.type << "\n";
            return kUsageExitCode;
        }
        v.types = {*options.type};
    }
    if (options.levels) {
        if (*options.levels < 1 || *options.levels > 100) {
            err << "twinlane: --levels must be from 1 to 100 with --verify-levels\n";
            return kUsageExitCode;
        }
        // Here the option is an upper bound, not a count of plays: 3 gives levels 1, 2 and 3.
        // Without it the list keeps its default, and an empty list means 1 to 100 to VerifyLevels.
        v.levels.clear();
        for (int l = 1; l <= *options.levels; ++l) v.levels.push_back(l);
    }
    // One seed stands for three in a row: 7 gives 7, 8 and 9.
    if (options.seed) v.seeds = {*options.seed, *options.seed + 1, *options.seed + 2};
    v.reaction = options.reaction.value_or(0.25f);
    v.assetsDir = options.assetsDir;

    std::vector<bot::VerifyEntry> entries = bot::VerifyLevels(v);
    std::map<int, std::map<int, int>> wonRuns;  // type -> level -> seeds won
    int lost = 0;
    for (const bot::VerifyEntry& e : entries) {
        if (e.won) ++wonRuns[e.type][e.level];
    }
    out << "Level verification, reaction " << v.reaction << " s, " << v.seeds.size() << " seeds a level\n";
    for (int t : v.types) {
        int allSeeds = 0;
        // A level counts when its wins equal the number of seeds: with three seeds, two wins do
        // not count. A level with no win has no entry in the map and adds nothing, and a type with
        // no win gets an empty map from the lookup and prints 0.
        for (auto& [level, count] : wonRuns[t]) allSeeds += count == int(v.seeds.size()) ? 1 : 0;
        size_t levelCount = v.levels.empty() ? 100 : v.levels.size();
        out << "type " << t << ": " << allSeeds << " of " << levelCount << " levels won on every seed\n";
    }
    for (const bot::VerifyEntry& e : entries) {
        if (e.won) continue;
        ++lost;
        out << "lost: type " << e.type << " level " << e.level << " seed " << e.seed;
        if (e.crashFrame) out << " crash at frame " << e.crashFrame;
        if (!e.problem.empty()) out << " (" << e.problem << ")";
        out << "\n";
    }
    // Runs are the entries returned, which include the one VerifyLevels adds, with level 0, for a
    // process that died.
    out << "summary: " << entries.size() << " runs, " << (int(entries.size()) - lost) << " won, " << lost
        << " lost" << std::endl;
    return lost == 0 ? 0 : 1;
}

int RunSoakCommand(const Options& options, std::ostream& out, std::ostream& err) {
    bot::SoakOptions s;
    s.levels = options.soak.value_or(10);
    // Resolved once and kept in `s`, so both messages below can print the seed that was used, even
    // one drawn at random, and the run can be repeated with it.
    s.seed = SeedFrom(options);
    s.dataDir = options.dataDir;
    s.assetsDir = options.assetsDir;
    bot::SoakReport report = bot::Soak(s, out);
    if (!report.violation.empty()) {
        err << "twinlane: soak violation at seed " << s.seed << " frame " << report.frame << ": "
            << report.violation << "\n";
        return 1;
    }
    out << "soak: " << report.levels << " levels, " << report.frames << " frames, no violation (seed "
        << s.seed << ")" << std::endl;
    return 0;
}

}  // namespace app
