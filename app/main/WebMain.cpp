// The browser's main(): the game in the page's canvas, one turn of the window's loop per animation
// frame of the browser. The save lives in /save, a folder of the browser's storage that pre.js
// has read in before main() runs and that library_twinlane.js writes back after every write.
//
// The page's address can ask for two runs of the desktop's modes instead of play (both print
// their lines to the console and into the page):
//   ?autopilot=T&levels=N&seed=S   the autopilot's report, as `twinlane --headless --bot` gives it
//   ?notifications                  the pending reminders (the browser schedules none of them)
#include <emscripten.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <exception>
#include <memory>
#include <sstream>
#include <string>

#include "app/Commands.h"
#include "app/Driver.h"
#include "app/DriverCommand.h"
#include "app/Game.h"
#include "app/Options.h"
#include "engine/Engine.h"
#include "engine/Handle.h"
#include "engine/Ui.h"
#include "game/ui/ActionManager.h"
#include "platform/sdl/Letterbox.h"
#include "platform/sdl/SdlPlatform.h"

// The page's side, in library_twinlane.js.
extern "C" {
// A whole-number parameter of the page's address (0 to 999999999); `fallback` when it is missing
// or not such a number.
int twinlane_page_number(const char* name, int fallback);
int twinlane_page_has(const char* name);
void twinlane_page_report(const char* text);  // the lines of a report run, shown in the page
void twinlane_page_first_frame();             // the first frame is on the screen
void twinlane_page_closed(const char* why);   // the game has ended; the page says why
}

namespace {

constexpr const char* kSaveFolder = "/save";
constexpr const char* kAssetsFolder = "/assets";

std::unique_ptr<app::Game> game;
std::unique_ptr<app::Driver> queries;
// How long the last frames took, logic and drawing (what the page spends of each animation frame).
std::array<double, 1024> frameMs{};
size_t frameCount = 0;
// The cover the scene starts under, while the page's own loading screen has stood in for it.
engine::Ref<engine::Image> startCover;

void Report(const std::ostringstream& out, const std::ostringstream& err, int code) {
    std::string text = out.str() + err.str();
    if (code != 0) text += "exit code " + std::to_string(code) + "\n";
    std::fputs(text.c_str(), stdout);
    std::fflush(stdout);
    twinlane_page_report(text.c_str());
}

void Tick() {
    if (game->quitRequested()) {
        emscripten_cancel_main_loop();
        game->engine().Shutdown();
        twinlane_page_closed("Twin Lane has closed. Reload the page to play again.");
        return;
    }
    static bool drawn = false;
    const double start = emscripten_get_now();
    const bool ran = game->WindowTick();
    if (!ran) return;
    frameMs[frameCount++ % frameMs.size()] = emscripten_get_now() - start;
    // Once the scene's first fade has ended (or a press of Play overtook it), the cover takes
    // presses again as it does in every later fade.
    if (startCover) {
        const ActionManager* screens = ActionManager::Instance();
        if (screens == nullptr || !screens->fadingOut || screens->fadingIn) {
            startCover->raycastTarget = true;
            startCover = nullptr;
        }
    }
    if (!drawn) {
        drawn = true;
        twinlane_page_first_frame();
    }
}

}  // namespace

// The tab was hidden: the same pause as a desktop window that loses focus.
extern "C" EMSCRIPTEN_KEEPALIVE void twinlane_web_pause() {
    if (game && game->window()) game->window()->SetPaused(true);
}

// For the page's tests: one of the driver's reading commands (get, count, traffic, prefs get)
// answered as the driver answers it. Commands that play frames or change the game are refused.
extern "C" EMSCRIPTEN_KEEPALIVE const char* twinlane_web_query(const char* line) {
    static std::string reply;
    const app::ParsedDriverLine parsed = app::ParseDriverLine(line);
    const std::string_view words = parsed.command ? parsed.command->words : std::string_view();
    if (!game || !queries) {
        reply = "error: the game is not running";
    } else if (!parsed.error.empty()) {
        reply = "error: " + parsed.error;
    } else if (words != "get" && words != "count" && words != "traffic" && words != "prefs get") {
        reply = "error: the page answers only get, count, traffic and prefs get";
    } else {
        reply = queries->Answer(line).value_or(app::Reply::Value("")).Line();
    }
    return reply.c_str();
}

// For the page's tests: where the active object NAME (a button, a panel) shows in the canvas,
// "X Y" of its centre in the page's CSS pixels, so a test can touch it as a player would.
extern "C" EMSCRIPTEN_KEEPALIVE const char* twinlane_web_where(const char* name) {
    static std::string reply;
    engine::GameObject* object = game ? game->FindActive(name) : nullptr;
    const engine::UiRect* rect = object ? object->FindOwn<engine::UiRect>() : nullptr;
    if (rect == nullptr) {
        reply = std::string("error: no active object with a rectangle named ") + name;
        return reply.c_str();
    }
    int w = 0, h = 0;
    SDL_GetWindowSize(game->window()->sdlWindow(), &w, &h);
    const platform::Letterbox box = platform::Letterbox::Fit(w, h);
    const engine::Rect r = rect->ScreenRect();  // reference pixels, y up
    const float x = box.x + (r.x + r.w * 0.5f) * box.scale;
    const float y = box.y + (platform::kReferenceHeight - (r.y + r.h * 0.5f)) * box.scale;
    reply = std::to_string(x) + " " + std::to_string(y);
    return reply.c_str();
}

// For the page's tests: "frames N median M p99 P worst W" over the frames since the last call
// (the last 1024 at most), in milliseconds; the next call starts afresh.
extern "C" EMSCRIPTEN_KEEPALIVE const char* twinlane_web_frame_times() {
    static std::string reply;
    const size_t n = std::min(frameCount, frameMs.size());
    std::array<double, 1024> sorted{};
    std::copy_n(frameMs.begin(), n, sorted.begin());
    std::sort(sorted.begin(), sorted.begin() + ptrdiff_t(n));
    char text[160];
    std::snprintf(text, sizeof text, "frames %zu median %.2f p99 %.2f worst %.2f", n, n ? sorted[n / 2] : 0.0,
                  n ? sorted[std::min(n - 1, n * 99 / 100)] : 0.0, n ? sorted[n - 1] : 0.0);
    frameCount = 0;
    reply = text;
    return reply.c_str();
}

int RunPage();

int main() {
    // A C++ exception nobody caught would end the page without a word: say what it was.
    try {
        return RunPage();
    } catch (const std::exception& e) {
        const std::string why = std::string("Twin Lane stopped: ") + e.what();
        std::fprintf(stderr, "%s\n", why.c_str());
        twinlane_page_closed(why.c_str());
        return 1;
    }
}

int RunPage() {
    if (twinlane_page_has("autopilot") || twinlane_page_has("notifications")) {
        app::Options options;
        options.headless = true;
        options.assetsDir = kAssetsFolder;
        std::ostringstream out, err;
        int code = 0;
        if (twinlane_page_has("notifications")) {
            options.dataDir = kSaveFolder;
            code = app::RunNotificationsCommand(options, out, err);
        } else {
            // A save of its own (none): the same start as a fresh --data-dir on the desktop.
            options.bot = true;
            options.type = twinlane_page_number("autopilot", 1);
            options.levels = twinlane_page_number("levels", 1);
            options.seed = uint64_t(twinlane_page_number("seed", 1));
            if (int reaction = twinlane_page_number("reaction-ms", -1); reaction >= 0)
                options.reaction = float(reaction) / 1000.0f;
            code = app::RunBotCommand(options, out, err);
        }
        Report(out, err, code);
        return code;
    }

    app::GameOptions options;
    options.backend = app::Backend::Window;
    options.dataDir = kSaveFolder;
    options.assetsDir = kAssetsFolder;
    const int seed = twinlane_page_number("seed", -1);
    options.seed =
        seed >= 0 ? uint64_t(seed)
                  : (uint64_t(emscripten_random() * 4294967296.0) << 20) ^ uint64_t(emscripten_get_now());
    game = std::make_unique<app::Game>(options);
    if (!game->ok()) {
        std::fprintf(stderr, "%s\n", game->error().c_str());
        twinlane_page_closed(game->error().c_str());
        return 1;
    }
    // SDL makes the canvas its drawing surface by hiding and showing the window once, after it
    // has already given it the keyboard focus; that hide is no player leaving the page.
    game->window()->PumpEvents();
    game->window()->SetPaused(false);
    queries = std::make_unique<app::Driver>(*game);
    // The page's loading screen has covered the wait already: the player's first frame is the
    // menu itself, and Play takes a tap as soon as it shows, not after the cover's fade.
    if (engine::GameObject* cover = game->FindActive("transitionImage")) {
        if (auto* image = cover->FindOwn<engine::Image>()) {
            image->color.a = 0;
            image->raycastTarget = false;
            startCover = image;
        }
    }
    // 0 frames a second: the browser's own animation frames, in step with the screen.
    emscripten_set_main_loop(Tick, 0, 1);
    return 0;
}
