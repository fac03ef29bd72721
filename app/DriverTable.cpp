// The driver's commands: what each one does to the game, and the table that names them.
#include <charconv>
#include <cmath>
#include <cstdio>
#include <optional>
#include <string>

#include "app/Driver.h"
#include "app/DriverCommand.h"
#include "app/Game.h"
#include "app/replay/ReplayRecorder.h"
#include "engine/Engine.h"
#include "engine/FieldRegistry.h"
#include "engine/Prefs.h"
#include "engine/Render.h"
#include "engine/TextNumbers.h"
#include "engine/Ui.h"
#include "platform/headless/ScriptedInput.h"

namespace app {

namespace {

// In reference pixels, the unit of Game::kReferenceWidth. Split over kSwipeMoveFrames, the pointer
// stands 40, 80 and then 120 pixels from its start.
constexpr float kSwipeDistance = 120;
constexpr int kSwipeMoveFrames = 3;
// Must equal the number of Step calls in Swipe, because the command table reports it as the frames
// a swipe advances: 1 + 3 + 1 = 5.
constexpr int kSwipeFrames = kSwipeMoveFrames + 2;  // down, the moves, up
constexpr int kKeyFrames = 2;                       // down, up
// One frame for each index DragStep takes: 0 to kDragMoves - 1 move the view, and index kDragMoves
// ends the drag.
constexpr int kDragFrames = kDragMoves + 1;

// These values index kYDownSteps, so the two must keep the same order.
enum Direction { kLeft, kRight, kUp, kDown };

// Screen y grows downwards.
constexpr engine::Vec2 kYDownSteps[] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};

// The parser puts the matched row's value in DriverArgs::choice, so Swipe gets a ready index and
// needs no range check of its own.
constexpr DriverChoice kDirections[] = {{"left", kLeft}, {"right", kRight}, {"up", kUp}, {"down", kDown}};

constexpr DriverChoice kKeys[] = {
    {"left", int(engine::KeyCode::LeftArrow)}, {"right", int(engine::KeyCode::RightArrow)},
    {"up", int(engine::KeyCode::UpArrow)},     {"down", int(engine::KeyCode::DownArrow)},
    {"escape", int(engine::KeyCode::Escape)},  {"p", int(engine::KeyCode::P)},
    {"tab", int(engine::KeyCode::Tab)},        {"enter", int(engine::KeyCode::Return)},
    {"space", int(engine::KeyCode::Space)},
};

constexpr DriverChoice kPadButtons[] = {
    {"left", int(engine::PadButton::Left)},   {"right", int(engine::PadButton::Right)},
    {"up", int(engine::PadButton::Up)},       {"down", int(engine::PadButton::Down)},
    {"a", int(engine::PadButton::A)},         {"b", int(engine::PadButton::B)},
    {"start", int(engine::PadButton::Start)},
};

// Shared by pointer and touch. The phase travels as an int through DriverArgs, and ToScripted
// turns it back into an enum.
constexpr DriverChoice kPhases[] = {
    {"down", int(PointerPhase::Down)}, {"move", int(PointerPhase::Move)}, {"up", int(PointerPhase::Up)}};

// What the embedded ad service does; it reads the word itself.
constexpr DriverChoice kAdModes[] = {{"ready"}, {"skip"}, {"fail"}, {"none"}};

// Translates between the protocol's phase and the platform's by name, so the two enums need not
// share their numbering.
platform::ScriptedPhase ToScripted(int phase) {
    switch (PointerPhase(phase)) {
        case PointerPhase::Down:
            return platform::ScriptedPhase::Down;
        case PointerPhase::Move:
            return platform::ScriptedPhase::Move;
        case PointerPhase::Up:
            return platform::ScriptedPhase::Up;
    }
    // Reached only by a number outside the three phases, which no row of kPhases yields; without
    // it the function could end with no return value.
    return platform::ScriptedPhase::Move;
}

// Asks about quitting before each step, so a long count ends early when the game quits or a stop
// signal arrives. The reply is still ok, and Driver::Answer then marks the run finished. A count
// of 0 steps nothing.
Reply Advance(Driver& d, const DriverArgs& a) {
    Game& game = d.game();
    for (int i = 0; i < a.frames && !game.quitRequested(); ++i) game.Step();
    return Reply::Ok();
}

// Plays the gesture from the centre of the reference screen with a frame after each pointer
// change, so the game sees it travel instead of jump. For "swipe up" the step is (0, -1), and y
// goes to 40, 80 and 120 above the centre.
Reply Swipe(Driver& d, const DriverArgs& a) {
    Game& game = d.game();
    const engine::Vec2 step = kYDownSteps[a.choice];
    const engine::Vec2 p{Game::kReferenceWidth * 0.5f, Game::kReferenceHeight * 0.5f};
    game.input().Pointer(platform::ScriptedPhase::Down, p);
    game.Step();
    for (int i = 1; i <= kSwipeMoveFrames; ++i) {
        game.input().Pointer(platform::ScriptedPhase::Move,
                             p + step * (kSwipeDistance * float(i) / kSwipeMoveFrames));
        game.Step();
    }
    // Released where the last move ended, so the release adds no distance of its own.
    game.input().Pointer(platform::ScriptedPhase::Up, p + step * kSwipeDistance);
    game.Step();
    return Reply::Ok();
}

// The press and the release each get their own frame, so code that looks at input once a frame
// finds the key held for one frame and let go in the next.
Reply Key(Driver& d, const DriverArgs& a) {
    Game& game = d.game();
    const auto key = engine::KeyCode(a.choice);
    game.input().Key(key, true);
    game.Step();
    game.input().Key(key, false);
    game.Step();
    return Reply::Ok();
}

// A button of the script's own game controller, plugged in at its first press.
Reply Pad(Driver& d, const DriverArgs& a) {
    Game& game = d.game();
    const auto button = engine::PadButton(a.choice);
    game.input().Pad(button, true);
    game.Step();
    game.input().Pad(button, false);
    game.Step();
    return Reply::Ok();
}

// A call that acts without going through the input is told to the replay being recorded.
void NoteForReplay(Game& game, std::string call) {
    // The recorder is null when replays are not recorded. The text must keep the form
    // Game::PlayRecordedCall reads: a verb, its arguments, and for press and drag the object name
    // last, because a name may hold spaces.
    if (replay::ReplayRecorder* recorder = game.recorder()) recorder->NoteCall(std::move(call));
}

// Only hands the state to the scripted input and steps no frame, so a script follows it with a
// command that does, such as "frames 1". This lets a script shape a gesture frame by frame.
Reply Pointer(Driver& d, const DriverArgs& a) {
    d.game().input().Pointer(ToScripted(a.choice), {a.x, a.y});
    return Reply::Ok();
}

Reply Touch(Driver& d, const DriverArgs& a) {
    d.game().input().Touch(ToScripted(a.choice), {a.x, a.y});
    return Reply::Ok();
}

// Checks the whole chain before queuing anything: an active object, a button of its own, and that
// button interactable. A refused press therefore costs no frame and leaves nothing in the replay.
Reply Press(Driver& d, const DriverArgs& a) {
    Game& game = d.game();
    const std::string& name = a.name;
    engine::GameObject* o = game.FindActive(name);
    if (o == nullptr) {
        // FindActive gives null both for an unknown name and for a hidden object; this second
        // lookup tells the two apart for the error.
        if (game.scene().FindPath(name) != nullptr) return Reply::Error(name + " is not active");
        return Reply::Error("no object named " + name);
    }
    auto* button = o->FindOwn<engine::Button>();
    if (button == nullptr) return Reply::Error(name + " has no button");
    if (!button->interactable) return Reply::Error("button " + name + " is not interactable");
    // The click lands where a pointer click would: in the input phase of the next frame.
    engine::Ref<engine::Button> ref(button);
    // The click runs later, inside the frame, so it holds a Ref and asks again for the button; if
    // that has gone by then, nothing is clicked.
    game.input().Call([ref] {
        if (engine::Button* b = ref.get()) b->Click();
    });
    NoteForReplay(game, "press " + name);
    game.Step();
    return Reply::Ok();
}

// Drives the scroll view directly through DragStep, one index a frame, the same function a replay
// calls. Each move covers distance / kDragMoves, so the moves add up to the distance asked for.
Reply Drag(Driver& d, const DriverArgs& a) {
    Game& game = d.game();
    const std::string& name = a.name;
    engine::GameObject* o = game.scene().FindPath(name);
    if (o == nullptr) return Reply::Error("no object named " + name);
    auto* scroll = o->FindOwn<engine::ScrollView>();
    if (scroll == nullptr) return Reply::Error(name + " has no scroll view");
    if (!o->shownInTree()) return Reply::Error(name + " is not active");
    engine::Ref<engine::ScrollView> ref(scroll);
    const float dx = a.x;
    for (int i = 0; i < kDragFrames; ++i) {
        // Each frame notes its index with the full distance, not its share, since DragStep does
        // the dividing when the replay is played too.
        NoteForReplay(game, "drag " + std::to_string(i) + " " + engine::ShortestText(dx) + " " + name);
        game.input().Call([ref, i, dx] {
            // If the view disappears partway, the remaining steps do nothing while their frames
            // still run, so the command keeps its fixed length of kDragFrames.
            if (engine::ScrollView* s = ref.get()) DragStep(*s, i, dx);
        });
        game.Step();
    }
    return Reply::Ok();
}

// Answers the properties any scene object can have. The lookup takes hidden objects too, so
// "active" can be read as false: it is the object's own switch, while "activeInHierarchy" also
// depends on its parents.
Reply ObjectProperty(Game& game, const std::string& name, std::string_view prop) {
    engine::GameObject* o = game.scene().FindPath(name);
    if (o == nullptr) return Reply::Error("no object or manager named " + name);
    const engine::Transform& t = o->transform();
    auto value = [](engine::Value v) { return Reply::Value(engine::FormatValue(v)); };
    if (prop == "active") return value(o->shownSelf());
    if (prop == "activeInHierarchy") return value(o->shownInTree());
    if (prop == "x") return value(t.position().x);
    if (prop == "y") return value(t.position().y);
    if (prop == "scaleX") return value(t.localScale().x);
    if (prop == "scaleY") return value(t.localScale().y);
    if (prop == "rotation") return value(t.rotationZ());
    if (prop == "text") {
        // Looks below the object as well, so a button can be asked for the text of the label it
        // holds.
        auto* text = o->FindBelow<engine::Text>(true);
        if (text == nullptr) return Reply::Error(name + " has no text label");
        return Reply::Value(text->text);
    }
    if (prop == "alpha") {
        // The first component found wins: an object with both an image and a text reports the
        // image's alpha.
        if (auto* image = o->FindOwn<engine::Image>()) return value(image->color.a);
        if (auto* sprite = o->FindOwn<engine::SpriteRenderer>()) return value(sprite->color.a);
        if (auto* text = o->FindOwn<engine::Text>()) return value(text->color.a);
        return Reply::Error(name + " has no image or sprite");
    }
    if (prop == "interactable") {
        auto* button = o->FindOwn<engine::Button>();
        if (button == nullptr) return Reply::Error(name + " has no button");
        return value(button->interactable);
    }
    return Reply::Error(
        "unknown property '" + std::string(prop) +
        "' (active, activeInHierarchy, text, x, y, scaleX, scaleY, rotation, alpha, interactable)");
}

// The parser has checked that the last dot has text on both sides.
Reply Get(Driver& d, const DriverArgs& a) {
    // Splitting at the last dot lets the name itself hold dots: "Panel.Title.x" reads x of
    // "Panel.Title".
    const size_t dot = a.name.rfind('.');
    const std::string name = a.name.substr(0, dot);
    // A view into a.name itself, which outlives this call; taking substr of the string first would
    // leave the view on a temporary.
    const std::string_view field = std::string_view(a.name).substr(dot + 1);
    if (engine::DriverFields::HasClass(name)) {
        // A registered class comes first, so its field hides an object property of the same name.
        if (std::optional<engine::Value> v = engine::DriverFields::Get(name, field))
            return Reply::Value(engine::FormatValue(*v));
        // A manager's own scene object still answers the object properties.
        Reply fromObject = ObjectProperty(d.game(), name, field);
        if (!fromObject.isError()) return fromObject;
        // The object lookup's own error is dropped, because the caller named a class and needs to
        // hear that the class lacks the field.
        return Reply::Error(name + " has no field '" + std::string(field) + "'");
    }
    return ObjectProperty(d.game(), name, field);
}

// Compares each object's own name, not a path, and counts only those shown and not destroyed. No
// match is the value 0, not an error, so a script can check that something is gone.
Reply Count(Driver& d, const DriverArgs& a) {
    int n = 0;
    d.game().scene().ForEachObject([&](const engine::GameObject& o) {
        if (o.shownInTree() && !o.IsDestroyed() && o.name == a.name) ++n;
    });
    return Reply::Value(std::to_string(n));
}

Reply PrefsGet(Driver& d, const DriverArgs& a) {
    // A key that was never set reads as 0, the same as a stored 0.
    return Reply::Value(std::to_string(d.game().engine().prefs().GetInt(a.name, 0)));
}

// Sets the value in the running game first and then reports whether it reached the disk. An error
// therefore does not undo the change: the game goes on with the new value.
Reply PrefsSet(Driver& d, const DriverArgs& a) {
    engine::PrefsStore& prefs = d.game().engine().prefs();
    // The next frame of a level plays with the new value; a replay sets it at the same point.
    NoteForReplay(d.game(), "prefs " + a.name + " " + std::to_string(a.value));
    prefs.SetInt(a.name, a.value);
    // The reply waits for the disk, so a script can rely on what it was told.
    const bool durable = prefs.WaitForWrites() && prefs.persistent();
    // A memory-only store (no data folder) is asked for; a failing save file is not.
    if (!durable && prefs.persistent()) return Reply::Error(prefs.lastError());
    // Reached with a memory-only store. With no data folder that is what was asked for and the
    // reply is ok; with a folder given, the script must learn that the value will not outlast the
    // run.
    if (!durable && !d.game().options().dataDir.empty()) {
        const std::string why = prefs.lastError();
        return Reply::Error(why.empty() ? "the value is kept in memory only; the save file cannot be written"
                                        : why);
    }
    return Reply::Ok();
}

Reply AdMode(Driver&, const DriverArgs& a) {
    // Sends the word, not the choice value, which is 0 in every row of kAdModes. An empty result
    // means nothing in the scene took the command.
    if (std::optional<std::string> reply = engine::DriverFields::RunCommand("ad mode", a.name))
        return Reply::Value(*reply);
    return Reply::Error("this scene has no ad service");
}

Reply Screenshot(Driver& d, const DriverArgs& a) {
    std::string why;
    if (d.game().SaveScreenshot(a.name, why)) return Reply::Ok();
    return Reply::Error(why.empty() ? "cannot write the screenshot " + a.name : why);
}

Reply Traffic(Driver&, const DriverArgs&) {
    if (std::optional<std::string> reply = engine::DriverFields::RunCommand("traffic", ""))
        return Reply::Value(*reply);
    return Reply::Error("this scene has no traffic");
}

Reply Log(Driver& d, const DriverArgs&) {
    // Taking the log empties it, so each reply holds only what was logged since the last one.
    return Reply::Value(d.game().TakeLog());
}

Reply Quit(Driver& d, const DriverArgs&) {
    // Only sets the flag: Driver::Run still prints this reply and stops before reading the next
    // line.
    d.Finish();
    return Reply::Ok();
}

// The frames column has to agree with what each function steps, so a change to one needs the
// other. Commands with 0 act between frames. Rows live as long as the program, which keeps the row
// pointer in ParsedDriverLine valid.
constexpr DriverCommandRow kCommands[] = {
    // words, shape, usage in errors, choices, frames, run
    {"frames", ArgShape::FrameCount, "N", {}, kFramesOfArgument, Advance},
    {"seconds", ArgShape::Seconds, "S", {}, kFramesOfArgument, Advance},
    {"swipe", ArgShape::Choice, "DIR", kDirections, kSwipeFrames, Swipe},
    {"key", ArgShape::Choice, "NAME", kKeys, kKeyFrames, Key},
    {"pad", ArgShape::Choice, "NAME", kPadButtons, kKeyFrames, Pad},
    {"pointer", ArgShape::ChoiceAndPoint, "X Y", kPhases, 0, Pointer},
    {"touch", ArgShape::ChoiceAndPoint, "X Y", kPhases, 0, Touch},
    {"press", ArgShape::Rest, "an object name", {}, 1, Press},
    {"drag",
     ArgShape::RestAndNumber,
     "an object name and a distance in pixels, e.g. 'drag LevelTypeCarousel -300'",
     {},
     kDragFrames,
     Drag},
    {"get", ArgShape::Dotted, "Class.field or NAME.prop", {}, 0, Get},
    {"count", ArgShape::Rest, "an object name", {}, 0, Count},
    {"prefs get", ArgShape::Word, "KEY", {}, 0, PrefsGet},
    {"prefs set", ArgShape::WordAndInt, "KEY VALUE", {}, 0, PrefsSet},
    {"ad mode", ArgShape::Choice, "MODE", kAdModes, 0, AdMode},
    {"screenshot", ArgShape::Rest, "a file name", {}, 0, Screenshot},
    {"traffic", ArgShape::None, "", {}, 0, Traffic},
    {"log", ArgShape::None, "", {}, 0, Log},
    {"quit", ArgShape::None, "", {}, 0, Quit},
};

}  // namespace

std::span<const DriverCommandRow> DriverCommandTable() {
    return kCommands;
}

}  // namespace app
