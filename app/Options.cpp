/*
 * Turns the program's arguments into a ParsedCommandLine: either options to run with, or an early
 * exit carrying its text and exit code. CLI11 matches names and checks ranges first; the code
 * after the parse then handles stray words, the version request and values that need a closer
 * look. Values that must be told apart from "not given" wait in locals and reach the options only
 * when their option was counted. The check of which options go together runs last, since it reads
 * the finished options. The first problem found ends the work, so a command line gets one
 * complaint at a time.
 */
#include "app/Options.h"

#include <CLI/CLI.hpp>
#include <charconv>
#include <cmath>

#include "app/Paths.h"
#include "engine/Messages.h"

namespace app {

namespace {

// Returns the complaint, or an empty string when the options fit together. Without any mode the
// result is also empty as long as --headless is absent, which leaves a plain windowed game.
std::string CheckCombination(const Options& o, bool strictGiven, bool typeGiven, bool levelsGiven,
                             bool reactionGiven) {
    // Each mode adds 1, so "--script a.txt --bot" gives 2 and is refused below. Strings count as a
    // mode by not being empty, so an option given with an empty file name would go unnoticed here;
    // the caller refuses that for the replay, export and import files beforehand.
    int modes = int(!o.script.empty()) + int(o.bot) + int(o.verifyLevels) + int(o.soak.has_value()) +
                int(o.notifications) + int(!o.replay.empty()) + int(!o.exportProgress.empty()) +
                int(!o.importProgress.empty());
    if (modes > 1)
        return "choose only one of --script, --bot, --verify-levels, --soak, --notifications, --replay, "
               "--export-progress and --import-progress";
    // --headless is no mode itself: it only takes the window away, so something else must say what
    // to run.
    if (o.headless && modes == 0)
        return "--headless needs --script FILE (or --script - for standard input), --bot, --verify-levels, "
               "--soak or --replay FILE";
    if (strictGiven && o.script.empty()) return "--strict only applies to --script";
    if (typeGiven && !o.bot && !o.verifyLevels) return "--type needs --bot or --verify-levels";
    if (levelsGiven && !o.bot && !o.verifyLevels) return "--levels needs --bot or --verify-levels";
    // Unlike --type and --levels, this one also goes with --soak.
    if (reactionGiven && !o.bot && !o.verifyLevels && !o.soak)
        return "--reaction needs --bot, --verify-levels or --soak";
    return {};
}

}  // namespace

// Leaves `exit` false on the last return only; every earlier return has set it, so the caller must
// look at it before using the options. An early return can leave the options half filled.
ParsedCommandLine ParseCommandLine(const std::vector<std::string>& args) {
    ParsedCommandLine result;
    Options& o = result.options;

    // The summary is the manual page's NAME line (and the desktop entry's comment); the help
    // itself starts at the usage line, so the page does not say it twice.
    CLI::App cli{"", "twinlane"};
    cli.get_formatter()->column_width(26);
    // Ranges and choices are written into each option's own text: the library's type hints
    // ("PX:INT in [100 - 16384]") would read as part of the option's name.
    auto quiet = [](CLI::Validator v) { return v.description(""); };

    // These start at values that cannot show whether the option was typed, such as 0 or an empty
    // string. Further down each option's count() decides that.
    std::string script;
    std::string dataDir;
    std::string assetsDir;
    std::string seedText;
    int type = 0;
    int levels = 0;
    float reaction = 0;
    int soak = 0;
    bool version = false;
    std::string langCode;

    cli.add_flag("--headless", o.headless,
                 "Run without a window (with --script, --bot, --verify-levels or --soak)");
    cli.add_option("--script", script, "Run the driver commands in FILE, or from standard input with -")
        ->type_name("FILE");
    cli.add_flag("--strict", o.strict, "With --script: stop at the first error with exit code 1");
    auto* dataOpt =
        cli.add_option("--data-dir", dataDir, "Folder of the save, the analytics log and the reminders")
            ->type_name("DIR");
    auto* seedOpt =
        cli.add_option("--seed", seedText, "Seed of every random draw of the game")->type_name("N");
    auto* assetsOpt =
        cli.add_option("--assets", assetsDir, "Folder of the text assets (level tables)")->type_name("DIR");
    // The bounds are inclusive and checked during the parse, so 99 or 16385 ends in the ParseError
    // branch and never reaches the code after it.
    auto* widthOpt = cli.add_option("--width", o.width, "Window width in pixels, 100 to 16384 (default 540)")
                         ->type_name("PX")
                         ->check(quiet(CLI::Range(100, 16384)));
    auto* heightOpt =
        cli.add_option("--height", o.height, "Window height in pixels, 100 to 16384 (default 960)")
            ->type_name("PX")
            ->check(quiet(CLI::Range(100, 16384)));
    cli.add_flag("--fullscreen", o.fullscreen, "Start in full screen (F11 toggles it)");
    cli.add_option("--renderer", o.renderer,
                   "How the window draws: gpu (default; software where there is none) or software")
        ->type_name("R")
        ->check(quiet(CLI::IsMember({"gpu", "software"})));
    cli.add_flag("--notifications", o.notifications, "Print the pending reminder notifications and exit");
    cli.add_flag("--bot", o.bot,
                 "Let the autopilot play (in the window, or with --headless --type --levels)");
    auto* typeOpt = cli.add_option("--type", type, "Level type 1 to 5 for --bot and --verify-levels")
                        ->type_name("T")
                        ->check(quiet(CLI::Range(1, 5)));
    auto* levelsOpt = cli.add_option("--levels", levels, "How many levels --bot plays, 1 to 1000000")
                          ->type_name("N")
                          ->check(quiet(CLI::Range(1, 1000000)));
    cli.add_flag("--verify-levels", o.verifyLevels, "Play every level with the autopilot and print a table");
    auto* reactionOpt =
        cli.add_option("--reaction", reaction, "Autopilot reaction time in seconds, 0 to 10 (default 0.25)")
            ->type_name("S")
            ->check(quiet(CLI::Range(0.0f, 10.0f)));
    auto* soakOpt = cli.add_option("--soak", soak,
                                   "Play N levels with the autopilot and random input, checking invariants")
                        ->type_name("N")
                        ->check(quiet(CLI::Range(1, 100000000)));
    auto* replayOpt = cli.add_option("--replay", o.replay,
                                     "Play a replay back (with --headless: print the level's report line)")
                          ->type_name("FILE");
    auto* exportOpt =
        cli.add_option("--export-progress", o.exportProgress, "Write the save as a JSON file and exit")
            ->type_name("FILE");
    auto* importOpt = cli.add_option("--import-progress", o.importProgress,
                                     "Replace the save with a JSON file written by --export-progress")
                          ->type_name("FILE");
    cli.add_flag("--version", version, "Print the version and exit");
    bool verbose = false;
    cli.add_flag("--verbose", verbose, "With --version: also say where the game found its assets");
    auto* langOpt = cli.add_option("--lang", langCode,
                                   "Show the game in language CODE (" + engine::messages::KnownCodes() + ")")
                        ->type_name("CODE");

    // Every refused command line ends the same way: one line, the usage exit code.
    auto refuse = [&result](std::string message) {
        result.exit = true;
        result.exitCode = kUsageExitCode;
        result.error = "twinlane: " + std::move(message);
        // Returns a copy of the result, which lets a caller refuse and return in one statement.
        return result;
    };

    // Extras are reported by hand so the message names the first stray argument as typed.
    cli.allow_extras(true);
    // CLI11's vector overload takes arguments from the back, so they must go in last first: "--bot
    // --type 3" is handed over as "3", "--type", "--bot".
    std::vector<std::string> reversed(args.rbegin(), args.rend());
    try {
        // Writes straight into `o` and the locals above through the references given to each
        // option, so those must outlive this call.
        cli.parse(reversed);
    } catch (const CLI::CallForHelp&) {
        // CallForHelp derives from ParseError, so it has to be caught first, or a request for help
        // would end as a usage error. The exit code stays 0.
        result.exit = true;
        result.output = cli.help();
        return result;
    } catch (const CLI::ParseError& e) {
        return refuse(Printable(e.what()) + " (twinlane --help lists the options)");
    }
    if (std::vector<std::string> extras = cli.remaining(); !extras.empty()) {
        const std::string& first = extras.front();
        // A lone "-" is too short to be an option, so it is called an unexpected argument, while
        // "--foo" is an unknown option.
        bool isOption = first.size() > 1 && first[0] == '-';
        return refuse((isOption ? "unknown option '" : "unexpected argument '") + Printable(first) +
                      "' (twinlane --help lists the options)");
    }

    // Comes before the remaining value checks, so "--version --seed abc" still prints the version.
    // Range errors and stray words have been refused by now.
    if (version) {
        result.exit = true;
        result.output = std::string("twinlane ") + TWINLANE_VERSION + "\n";
        if (verbose) {
            // `o.assetsDir` is not filled in until later, so a fresh Options carries the typed
            // folder to the same search the game uses.
            Options where;
            where.assetsDir = assetsDir;
            const ResolvedFolder assets = ResolveAssetsDir(where);
            if (!assets.error.empty()) {
                result.exitCode = kUsageExitCode;
                result.error = assets.error;
            } else if (!assets.source.empty()) {
                // The source tells whether a folder was found, not the path: ResolveAssetsDir can
                // return the path of a missing installed folder along with a warning.
                result.output += "assets: " + Printable(assets.path) + " (" + assets.source + ")\n";
            } else {
                // Finding no assets is no failure here: the exit code stays 0 and the warning goes
                // to the error text beside the version.
                result.output += "assets: none found\n";
                result.error = assets.warning;
            }
        }
        return result;
    }
    if (verbose) return refuse("--verbose only applies to --version");

    if (langOpt->count() > 0) {
        // 0 stands for a code that is not known, which is also what the field holds when --lang is
        // absent, hence the count() test around it.
        o.language = engine::messages::LanguageOfCode(langCode);
        if (o.language == 0) {
            result.exit = true;
            result.exitCode = kUsageExitCode;
            result.error = "twinlane: --lang: unknown language '" + Printable(langCode) +
                           "' (known: " + engine::messages::KnownCodes() + ")";
            return result;
        }
    }
    o.script = script;
    for (auto [opt, value] : {std::pair{replayOpt, &o.replay}, std::pair{exportOpt, &o.exportProgress},
                              std::pair{importOpt, &o.importProgress}}) {
        // An empty name would read as "not given" later on and quietly start another mode, so it
        // is refused while the count still shows that the option was typed.
        if (opt->count() > 0 && value->empty()) return refuse(opt->get_name() + " needs a file name");
    }
    if (dataOpt->count() > 0) {
        if (dataDir.empty()) return refuse("--data-dir needs a folder name");
        o.dataDir = dataDir;
    }
    if (assetsOpt->count() > 0) {
        if (assetsDir.empty()) return refuse("--assets needs a folder name");
        o.assetsDir = assetsDir;
    }
    if (seedOpt->count() > 0) {
        // from_chars rejects a sign, so "-1" cannot wrap around to a huge seed.
        uint64_t seed = 0;
        auto [end, ec] = std::from_chars(seedText.data(), seedText.data() + seedText.size(), seed);
        // The whole text must be used up: "12x" parses as 12 but stops at the x, and
        // 18446744073709551616 is one past the range and sets `ec`.
        if (seedText.empty() || ec != std::errc() || end != seedText.data() + seedText.size())
            return refuse("--seed needs a whole number from 0 to 18446744073709551615, got '" +
                          Printable(seedText) + "'");
        o.seed = seed;
    }
    // Typing the default counts too: "--width 540" sets this although the width does not change.
    o.sizeGiven = widthOpt->count() > 0 || heightOpt->count() > 0;
    if (typeOpt->count() > 0) o.type = type;
    if (levelsOpt->count() > 0) o.levels = levels;
    if (reactionOpt->count() > 0) {
        // The range check lets "nan" through, as every comparison with it is false.
        if (!std::isfinite(reaction))
            return refuse("--reaction needs a time in seconds from 0 to 10, got '" +
                          Printable(reactionOpt->as<std::string>()) + "'");
        o.reaction = reaction;
    }
    if (soakOpt->count() > 0) o.soak = soak;

    // Must follow the copying above, as it reads `o.script` and `o.soak`, which are empty until
    // then.
    std::string bad =
        CheckCombination(o, o.strict, typeOpt->count() > 0, levelsOpt->count() > 0, reactionOpt->count() > 0);
    if (!bad.empty()) return refuse(bad);
    return result;
}

// Starts at 1 because argv[0] is the program's own name, not an argument.
ParsedCommandLine ParseCommandLine(int argc, char** argv) {
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
    return ParseCommandLine(args);
}

}  // namespace app
