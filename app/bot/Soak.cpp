/*
 * Plays many levels in one game, mixing random input into the autopilot's moves, and stops at the
 * first rule that breaks. Soak prepares a save, builds the game and puts a BotPlayer into its
 * scene. Each turn of the loop may queue one kind of random input, steps the game once, then asks
 * the Checker, the bot, the quit flag and the progress count, in that order. The bot's level-end
 * callback raises the level count that ends the loop.
 */
#include "app/bot/Soak.h"

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <ostream>
#include <random>
#include <vector>

#include "app/Game.h"
#include "app/bot/BotRun.h"
#include "engine/Engine.h"
#include "engine/FieldRegistry.h"
#include "engine/Prefs.h"
#include "engine/Ui.h"
#include "platform/headless/ScriptedInput.h"

namespace app::bot {

namespace {

long PeakRssKb() {
    rusage u{};
    ::getrusage(RUSAGE_SELF, &u);
    // On Linux this is in kilobytes and is a high-water mark: it never falls, even after memory is
    // given back.
    return u.ru_maxrss;
}

// Gives 0 when the field can't be read or holds another type, so a check for a negative value
// passes in that case.
int IntField(const char* cls, const char* field) {
    if (auto v = engine::DriverFields::Get(cls, field))
        if (auto* p = std::get_if<int>(&*v)) return *p;
    return 0;
}

bool BoolField(const char* cls, const char* field) {
    if (auto v = engine::DriverFields::Get(cls, field))
        if (auto* p = std::get_if<bool>(&*v)) return *p;
    return false;
}

// Buttons a random press must not hit: they end the run or leave the game.
bool Spared(const std::string& name) {
    return name == "OnQuitPressed" || name == "RateUs";
}

// Keeps state from frame to frame, so it must see one game only and be asked after every step; a
// skipped frame could hide the start of a level.
class Checker {
public:
    explicit Checker(Game& game) : game_(game) {}

    // Empty while every invariant holds.
    std::string Check() {
        engine::Scene& scene = game_.scene();
        // Read from the saved preferences, not from a live field; a save without the key counts as
        // 0 and passes.
        int account = game_.engine().prefs().GetInt("CollectedStars", 0);
        if (account < 0) return "the star account is negative (" + std::to_string(account) + ")";
        if (IntField("LevelManager", "TotalStarsCollected") < 0) return "TotalStarsCollected is negative";
        if (IntField("LevelManager", "star") < 0) return "the level's star count is negative";
        for (const char* counter : {"totalVehicleSpawned", "vehicleReached", "carPassed", "streak"})
            if (IntField("LevelManager", counter) < 0)
                return std::string("LevelManager.") + counter + " is negative";
        if (IntField("LevelManager", "streak") > 10) return "the streak passed its largest goal";
        bool complete = BoolField("GameplayManager", "levelComplete");
        bool failed = BoolField("GameplayManager", "levelFailed");
        if (complete && failed) return "the level is both complete and failed";
        int panels = 0;
        scene.ForEachObject([&](engine::GameObject& o) {
            if (o.name == "SwitchLevelPanel" && o.shownInTree() && !o.IsDestroyed()) ++panels;
        });
        if (panels > 1) return std::to_string(panels) + " level-end panels are open";

        // Between levels everything a level made is gone: each new level starts with about as
        // many objects as the first level of its type did, and memory stays flat.
        bool playing = BoolField("GameplayManager", "isPlaying");
        // True only in the frame where play begins, so the counts below are compared once a start
        // and not while a level fills up with traffic.
        if (playing && !wasPlaying_) {
            int type = IntField("LevelManager", "levelType");
            size_t objects = scene.objectCount();
            // emplace leaves an existing entry alone, so the first start of each type stays the
            // baseline. With 300 objects at the first, 364 at a later start passes and 365 fails.
            auto [it, first] = objectsAtStart_.emplace(type, objects);
            if (!first && objects > it->second + 64)
                return "objects leak between levels: " + std::to_string(objects) +
                       " at the start of a level of type " + std::to_string(type) + ", " +
                       std::to_string(it->second) + " at the first";
            ++starts_;
            long rss = PeakRssKb();
            // The first two starts are not judged and the third sets the baseline. From the fourth
            // on, a peak more than 64 MB above it fails: after 200 MB at the third, 264 MB still
            // passes.
            if (starts_ == 3) rssAtThird_ = rss;
            if (starts_ > 3 && rss > rssAtThird_ + 64 * 1024)
                return "memory grows: peak " + std::to_string(rss / 1024) + " MB, " +
                       std::to_string(rssAtThird_ / 1024) + " MB after the third level";
        }
        wasPlaying_ = playing;
        return {};
    }

private:
    Game& game_;
    std::map<int, size_t> objectsAtStart_;
    bool wasPlaying_ = false;
    int starts_ = 0;
    long rssAtThird_ = 0;
};

}  // namespace

SoakReport Soak(const SoakOptions& options, std::ostream& out) {
    SoakReport report;
    std::filesystem::path own;
    std::string dataDir = options.dataDir;
    if (dataDir.empty()) {
        // The process id keeps soaks running side by side apart, and the removal clears what an
        // earlier process with the same id may have left.
        own = std::filesystem::temp_directory_path() / ("twinlane-soak-" + std::to_string(::getpid()));
        std::filesystem::remove_all(own);
        std::filesystem::create_directories(own);
        dataDir = own.string();
    }
    // Every level type open; the learning levels stay, so the soak goes through them too.
    WriteSave(dataDir, options.assetsDir, [](engine::PrefsStore& prefs) {
        for (int t = 1; t <= 5; ++t) prefs.SetInt("levelType" + std::to_string(t), 1);
    });
    {
        // The game lives in this inner block so that it is destroyed before its data folder is
        // removed below.
        GameOptions g;
        g.dataDir = dataDir;
        g.assetsDir = options.assetsDir;
        g.seed = options.seed;
        Game game(g);

        // Random input draws from its own generator, seeded from the same option, so one seed
        // fixes both the game's seed and this input.
        std::mt19937_64 rng(options.seed ^ 0x9e3779b97f4a7c15ull);
        std::uniform_real_distribution<double> chance(0, 1);
        int type = 1;
        RunOptions run;
        run.bot.levelType = type;
        // The loop and the callback use the bot by reference, so this object has to stay alive for
        // the whole run.
        engine::GameObject& holder = game.scene().CreateObject("Autopilot");
        BotPlayer& bot = holder.AddComponent<BotPlayer>(game.input(), run.bot, LaneCentres());
        bot.onLevelEnd = [&](const LevelResult& r) {
            ++report.levels;
            out << "soak level " << report.levels << ": " << Describe(r) << std::endl;
            type = type % 5 + 1;  // every level type in turn
            bot.SetLevelType(type);
        };
        Checker checker(game);
        uint64_t sinceLevel = 0;
        int seenLevels = 0;
        int bestStreak = 0;
        bool wasPlaying = false;
        const engine::KeyCode keys[] = {engine::KeyCode::LeftArrow, engine::KeyCode::RightArrow,
                                        engine::KeyCode::UpArrow, engine::KeyCode::DownArrow};
        std::vector<engine::Button*> buttons;
        while (report.levels < options.levels) {
            // Random input between the autopilot's own moves.
            double roll = chance(rng);
            // One roll decides the frame: about 1 in 100 gives arrow keys, 1 in 500 the back key,
            // 1 in 250 a button press, and the rest nothing.
            if (roll < 0.01) {
                game.input().Key(keys[rng() % 4], true);
                game.input().Key(keys[rng() % 4], false);
            } else if (roll < 0.012) {
                game.input().Key(engine::KeyCode::Escape, true);
                game.input().Key(engine::KeyCode::Escape, false);
            } else if (roll < 0.016) {
                buttons.clear();
                game.scene().FindAllOfType(buttons);
                std::erase_if(buttons,
                              [](engine::Button* b) { return !b->interactable || Spared(b->owner().name); });
                // With an empty list the remainder below would divide by zero.
                if (!buttons.empty()) {
                    // Held as a Ref and looked up again inside the call, since the button may be
                    // gone by the time the call runs.
                    engine::Ref<engine::Button> pick(buttons[rng() % buttons.size()]);
                    game.input().Call([pick] {
                        if (engine::Button* b = pick.get()) b->Click();
                    });
                }
            }
            game.Step();
            ++report.frames;
            // Checked before the loop condition is read again, so the frame that ends the last
            // level is covered too.
            if (std::string v = checker.Check(); !v.empty()) {
                report.violation = v;
                report.frame = report.frames;
                break;
            }
            if (!bot.problem().empty()) {
                report.violation = "the autopilot stopped: " + bot.problem();
                report.frame = report.frames;
                break;
            }
            if (game.quitRequested()) {
                report.violation = "the game quit";
                report.frame = report.frames;
                break;
            }
            // Progress is a level ending, or a learning streak higher than any before in this
            // try of the level: random moves break streaks and random presses of Home or Retry
            // start the level again, so a learning level may take many tries, but a try that
            // neither ends nor gets further for the whole limit is stuck.
            const int streak = IntField("LevelManager", "streak");
            const bool playing = BoolField("GameplayManager", "isPlaying");
            // Has to come before the comparison: after a try that reached 4, a streak of 1 in the
            // new try then counts as progress.
            if (playing && !wasPlaying) bestStreak = 0;
            wasPlaying = playing;
            const bool progress = report.levels != seenLevels || streak > bestStreak;
            bestStreak = std::max(bestStreak, streak);
            // Frames in menus count as well. With the default limit of 18000, the 18001st frame in
            // a row without progress ends the run.
            sinceLevel = progress ? 0 : sinceLevel + 1;
            seenLevels = report.levels;
            if (sinceLevel > options.maxFramesPerLevel) {
                report.violation = "no level ended and no streak grew within " +
                                   std::to_string(options.maxFramesPerLevel) + " frames";
                report.frame = report.frames;
                break;
            }
        }
    }
    // Still empty when the caller named a folder, so a caller's save is never deleted.
    if (!own.empty()) std::filesystem::remove_all(own);
    return report;
}

}  // namespace app::bot
