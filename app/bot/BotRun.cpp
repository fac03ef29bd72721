/*
 * Steps games with the autopilot in them and collects what each level came to. PlayLevels is the
 * core: it adds a BotPlayer to a game, and the bot's callback fills the outcome while the loop
 * steps frames. Verification builds on it: VerifyLevels forks a child process for each pair of
 * type and seed, the child prepares a save, plays its levels in one game and sends its entries
 * back as text lines. The save must be written by a game that has ended before the playing game
 * starts.
 */
#include "app/bot/BotRun.h"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <thread>

#include "app/Game.h"
#include "engine/Engine.h"
#include "engine/Prefs.h"
#include "scene/WorldLayout.h"

namespace app::bot {

// The order is the lane numbering of the autopilot, 0 to 3 from left to right, so it must match
// the bits of Thing::laneMask.
std::array<float, kLanes> LaneCentres() {
    namespace l = scene::layout;
    return {l::kLaneExtremeLeftX, l::kLaneLeftX, l::kLaneRightX, l::kLaneExtremeRightX};
}

// The level type is the index into the table: 1 gives "TWO_SAME_LANE_" and 5 gives "DEFAULTER".
// Anything outside 1 to 5 gets entry 0, so the table is never read out of bounds.
std::string ProgressKey(int levelType) {
    static const char* kNames[] = {"NIL",          "TWO_SAME_LANE_", "TWO_OPPOSITE_LANE_",
                                   "SINGLE_LANE_", "MIX_LANE_",      "DEFAULTER"};
    return levelType >= 1 && levelType <= 5 ? kNames[levelType] : kNames[0];
}

std::string Describe(const LevelResult& r) {
    std::ostringstream s;
    s << "type " << r.levelType << " level "
      << (r.learning ? std::string("learning") : std::to_string(r.level)) << " " << (r.won ? "won" : "failed")
      << " stars " << r.stars << " frames " << r.frames;
    return s.str();
}

void WriteSave(const std::string& dataDir, const std::string& assetsDir,
               const std::function<void(engine::PrefsStore&)>& write) {
    GameOptions g;
    g.dataDir = dataDir;
    g.assetsDir = assetsDir;
    // Only the store is needed: no scene, so no art is painted and no sound made.
    g.buildScene = [](engine::Scene&) {};
    Game game(g);
    // The store belongs to the local game, which is destroyed on return, so `write` must not keep
    // the reference.
    write(game.engine().prefs());
}

void PrepareSave(const std::string& dataDir, const std::string& assetsDir, int levelType, int level) {
    WriteSave(dataDir, assetsDir, [&](engine::PrefsStore& prefs) {
        for (int t = 1; t <= 5; ++t) prefs.SetInt("levelType" + std::to_string(t), 1);
        prefs.SetInt("LevelPurchaseTut", 1);
        prefs.SetInt("LastType", levelType);
        for (int t = 1; t <= 4; ++t) prefs.SetInt("Learning" + std::to_string(t), 1);
        // Only the chosen type's progress is set; the other types keep whatever the folder already
        // holds.
        prefs.SetInt(ProgressKey(levelType), level);
    });
}

RunOutcome PlayLevels(Game& game, const RunOptions& options,
                      const std::function<void(const LevelResult&)>& eachLevel,
                      const std::function<void(BotPlayer&)>& setup) {
    RunOutcome outcome;
    engine::GameObject& holder = game.scene().CreateObject("Autopilot");
    BotPlayer& bot = holder.AddComponent<BotPlayer>(game.input(), options.bot, LaneCentres());
    // Called from inside game.Step(), through the bot's Update, so `results` can grow during a
    // step. The loop below relies on this to notice that a level ended.
    bot.onLevelEnd = [&](const LevelResult& r) {
        outcome.results.push_back(r);
        if (eachLevel) eachLevel(r);
    };
    if (setup) setup(bot);
    uint64_t sinceLast = 0;
    while (int(outcome.results.size()) < options.levels) {
        if (game.quitRequested()) {
            outcome.problem = "the game quit";
            break;
        }
        if (!bot.problem().empty()) {
            outcome.problem = bot.problem();
            break;
        }
        size_t before = outcome.results.size();
        game.Step();
        ++outcome.frames;
        // Counts the frames since the last level end and restarts at 0 on the frame one ends. With
        // the default limit of 36000, the 36001st frame in a row without an end stops the run.
        sinceLast = outcome.results.size() == before ? sinceLast + 1 : 0;
        if (sinceLast > options.maxFramesPerLevel) {
            outcome.problem =
                "no level ended within " + std::to_string(options.maxFramesPerLevel) + " frames";
            break;
        }
    }
    return outcome;
}

namespace {

// One type and seed, in this process.
std::vector<VerifyEntry> VerifyOne(int type, uint64_t seed, const std::vector<int>& levels,
                                   const VerifyOptions& options) {
    std::vector<VerifyEntry> entries;
    // Process id, type and seed in the name keep children that run at the same time out of each
    // other's saves. The folder is emptied first because a process id can come round again, and
    // old progress would change the run.
    auto dir =
        std::filesystem::temp_directory_path() / ("twinlane-verify-" + std::to_string(::getpid()) + "-" +
                                                  std::to_string(type) + "-" + std::to_string(seed));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    // Sets the first level; the later ones are set by the beforeNextLevel hook. `levels` must not
    // be empty, which VerifyLevels ensures by filling in 1 to 100.
    PrepareSave(dir.string(), options.assetsDir, type, levels[0]);
    {
        GameOptions g;
        g.dataDir = dir.string();
        g.assetsDir = options.assetsDir;
        g.seed = seed;
        Game game(g);
        engine::PrefsStore& prefs = game.engine().prefs();
        // Index of the level due to be played. The level-end callback advances it, then the hook
        // writes the progress for the new one: with levels 1, 2, 3, the end of level 1 moves it to
        // 1 and the hook writes 2. This happens after a loss too, so each level gets one try.
        size_t next = 0;

        RunOptions run;
        run.bot.levelType = type;
        run.bot.reactionSeconds = options.reaction;
        run.levels = int(levels.size());
        RunOutcome outcome = PlayLevels(
            game, run,
            [&](const LevelResult& r) {
                VerifyEntry e;
                e.type = type;
                e.level = levels[next];
                e.seed = seed;
                // A win on some other level does not count: the entry stands for the level that
                // was due, and the mismatch is explained in `problem`.
                e.won = r.won && r.level == levels[next];
                e.crashFrame = r.crashFrame;
                if (r.level != levels[next])
                    e.problem = "played level " + std::to_string(r.level) + " instead of " +
                                std::to_string(levels[next]);
                entries.push_back(e);
                ++next;
            },
            [&](BotPlayer& bot) {
                bot.beforeNextLevel = [&] {
                    // The bot handles the menus after reporting a level, so the hook can still run
                    // once the last level has ended and `next` is past the list.
                    if (next < levels.size()) prefs.SetInt(ProgressKey(type), levels[next]);
                };
            });
        // If the run stopped early, the remaining levels get entries as not won, with the reason,
        // so none silently drops out of the result.
        for (; next < levels.size(); ++next) {
            VerifyEntry e;
            e.type = type;
            e.level = levels[next];
            e.seed = seed;
            e.problem = outcome.problem.empty() ? "not played" : outcome.problem;
            entries.push_back(e);
        }
    }
    // The game's scope has closed by now, so nothing in this process still uses the folder when it
    // goes.
    std::filesystem::remove_all(dir);
    return entries;
}

// One entry as a line for the pipe. The problem text comes last because it may contain spaces; the
// fields before it are numbers, with `won` as 0 or 1.
std::string Encode(const VerifyEntry& e) {
    std::ostringstream s;
    s << e.type << ' ' << e.level << ' ' << e.seed << ' ' << e.won << ' ' << e.crashFrame << ' ' << e.problem
      << '\n';
    return s.str();
}

VerifyEntry Decode(const std::string& line) {
    VerifyEntry e;
    std::istringstream s(line);
    s >> e.type >> e.level >> e.seed >> e.won >> e.crashFrame;
    // Skipping white space also eats the line end when there is no problem text; getline then
    // finds nothing and `problem` stays empty.
    std::getline(s >> std::ws, e.problem);
    return e;
}

}  // namespace

std::vector<VerifyEntry> VerifyLevels(const VerifyOptions& options) {
    std::vector<int> levels = options.levels;
    if (levels.empty())
        for (int l = 1; l <= 100; ++l) levels.push_back(l);
    struct Job {
        int type;
        uint64_t seed;
    };
    // One job is one type on one seed and plays all the levels in turn. The defaults make 5 x 3 =
    // 15 jobs of 100 levels each.
    std::vector<Job> jobs;
    for (int t : options.types)
        for (uint64_t s : options.seeds) jobs.push_back({t, s});

    // Only one engine is current in a process at a time (the static facades reach it), so the
    // jobs run side by side in child processes that report back through a pipe, a line per level.
    int parallel = options.jobs > 0 ? options.jobs : int(std::max(1u, std::thread::hardware_concurrency()));
    std::vector<VerifyEntry> all;
    struct Child {
        pid_t pid;
        FILE* in;
        Job job;
    };
    std::vector<Child> running;
    size_t started = 0;
    auto reap = [&](Child& c) {
        char buf[512];
        bool any = false;
        // The pipe is read to its end before waitpid. The other way round, a child with more
        // output than the pipe holds would block in write while the parent waits for it to exit.
        while (std::fgets(buf, sizeof buf, c.in)) {
            all.push_back(Decode(buf));
            any = true;
        }
        std::fclose(c.in);
        int status = 0;
        ::waitpid(c.pid, &status, 0);
        // A child sends its lines after the whole job is done, so one that dies midway leaves
        // none. A single entry, with level left at 0, then stands for the job.
        if (!any || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            VerifyEntry e;
            e.type = c.job.type;
            e.seed = c.job.seed;
            e.problem = "the verifying process died";
            all.push_back(e);
        }
    };
    while (started < jobs.size() || !running.empty()) {
        while (started < jobs.size() && int(running.size()) < parallel) {
            int fds[2];
            if (::pipe(fds) != 0) break;
            // Output still in stdio buffers would be copied into the child by the fork and could
            // be written twice.
            std::fflush(nullptr);
            pid_t pid = ::fork();
            // The child leaves through _exit, so it neither goes on with the parent's loop nor
            // runs the exit handlers it inherited.
            if (pid == 0) {
                ::close(fds[0]);
                std::string out;
                for (const VerifyEntry& e :
                     VerifyOne(jobs[started].type, jobs[started].seed, levels, options))
                    out += Encode(e);
                size_t off = 0;
                while (off < out.size()) {
                    // A write to a pipe may take only part of the data, so the loop goes on from
                    // the offset reached.
                    ssize_t n = ::write(fds[1], out.data() + off, out.size() - off);
                    if (n <= 0) break;
                    off += size_t(n);
                }
                ::_exit(0);
            }
            ::close(fds[1]);
            // The parent has closed its write end, so reading reports the end of the file once the
            // child exits. Left open, it would keep fgets in reap waiting forever.
            running.push_back({pid, ::fdopen(fds[0], "r"), jobs[started]});
            ++started;
        }
        // Children finish in any order; reading one to its end is enough to wait for it.
        reap(running.front());
        running.erase(running.begin());
    }
    // Entries arrive grouped by job; sorting puts the seeds of one level side by side, whichever
    // child was read first.
    std::sort(all.begin(), all.end(), [](const VerifyEntry& a, const VerifyEntry& b) {
        return std::tie(a.type, a.level, a.seed) < std::tie(b.type, b.level, b.seed);
    });
    return all;
}

}  // namespace app::bot
