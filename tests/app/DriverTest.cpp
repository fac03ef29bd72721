// The driver's commands on a tiny scene of its own: exact replies, exact frame counts, input that
// arrives where and when the protocol says.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "app/Driver.h"
#include "app/Game.h"
#include "engine/Engine.h"
#include "engine/FieldRegistry.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Render.h"
#include "engine/Time.h"
#include "engine/Ui.h"
#include "tests/app/InputProbe.h"
#include "tests/support/GameFixture.h"

namespace {

using apptest::Probe;
using engine::Vec2;

// Gives each test a running game whose scene holds one example of what the commands can address: a
// button with a label, a hidden one, a locked one, a scroll view, a moved sprite, and objects that
// share a name. The members record what reached the scene, so a test can check the effect of a
// command as well as its reply.
class DriverTest : public testsupport::GameFixture {
protected:
    void SetUp() override {
        // The builder is a lambda over this fixture, so a test may start the game a second time
        // and get the same scene again.
        StartGame([this](engine::Scene& s) { Build(s); });
    }

    void Build(engine::Scene& s) {
        // Set anew on each build, so after a restart it points at the probe of the new scene.
        probe = &s.CreateObject("Probe").AddComponent<Probe>();
        // The probe reads the fixture's counter, which lets it note in which frame its Update
        // first sees a click.
        probe->presses = &presses;

        engine::GameObject& canvas = s.CreateObject("Canvas");
        canvas.AddComponent<engine::Canvas>();
        engine::GameObject& button = s.CreateObject("PressMe", &canvas);
        button.AddComponent<engine::UiRect>();
        // The alpha differs from the car's 0.5 below, so a reply shows which component it was read
        // from.
        button.AddComponent<engine::Image>().color = {1, 1, 1, 0.25f};
        // The handler notes the frame as well as the count, and writes a log line that the log
        // test later finds between two of its own.
        button.AddComponent<engine::Button>().WhenClicked([this] {
            ++presses;
            pressFrame = int(engine::Time::frameCount());
            engine::Log::Write("pressed");
        });
        engine::GameObject& label = s.CreateObject("label", &button);
        label.AddComponent<engine::UiRect>();
        label.AddComponent<engine::Text>().text = "Hello there";

        // Hidden and Locked both have a button, so a refused press must give the state as its
        // reason and not a missing button.
        engine::GameObject& hidden = s.CreateObject("Hidden", &canvas);
        hidden.AddComponent<engine::Button>();
        hidden.SetShown(false);
        s.CreateObject("Locked", &canvas).AddComponent<engine::Button>().interactable = false;
        s.CreateObject("Carousel", &canvas).AddComponent<engine::ScrollView>();

        // The name has a space in it to test names of several words, and the numbers differ from
        // one another so that mixed-up properties would show.
        engine::GameObject& car = s.CreateObject("Left Car");
        car.AddComponent<engine::SpriteRenderer>().color = {1, 0, 0, 0.5f};
        car.transform().SetPosition({2.5f, -14});
        car.transform().SetLocalScale({1.5f, 2, 1});
        car.transform().SetEulerAngles({0, 0, 30});

        // Four objects are called Star, and two of them count as active: the third is hidden
        // itself and the fourth sits under a hidden box.
        s.CreateObject("Star");
        s.CreateObject("Star");
        s.CreateObject("Star").SetShown(false);
        engine::GameObject& box = s.CreateObject("Box");
        s.CreateObject("Star", &box);
        box.SetShown(false);  // a child of an inactive parent is not active either

        // These stand in for a manager's fields, one for each kind of value a reply has to print:
        // bool, int, float, text and a list.
        engine::DriverFields::Register("FakeManager", "isPlaying", [] { return engine::Value(true); });
        engine::DriverFields::Register("FakeManager", "level", [] { return engine::Value(12); });
        engine::DriverFields::Register("FakeManager", "speed", [] { return engine::Value(1.0f / 3.0f); });
        engine::DriverFields::Register("FakeManager", "lane",
                                       [] { return engine::Value(std::string("ExtremeLeft")); });
        engine::DriverFields::Register("FakeManager", "lanes", [] {
            return engine::Value(std::vector<std::string>{"Left", "Right"});
        });
        // Takes its argument unnamed because the reply is fixed; the test checks that the text
        // comes back untouched.
        engine::DriverFields::RegisterCommand("traffic",
                                              [](std::string_view) { return std::string("[5@12.5, 6@31]"); });
        engine::DriverFields::RegisterCommand("ad mode", [this](std::string_view mode) {
            // The view is copied into a string because the fixture reads it after the command has
            // returned.
            adMode = std::string(mode);
            return std::string("ok");
        });
    }

    Probe* probe = nullptr;
    int presses = 0;
    // Stays -1 until the first click, a value no real frame has.
    int pressFrame = -1;
    std::string adMode;
};

// The cases run in order on one scene, so the prefs value set in one line is what a later line
// reads. A key that was never set reads 0, and 1/3 prints with six significant digits.
TEST_F(DriverTest, RepliesPrintValuesAsTheyReadInCpp) {
    struct Case {
        const char* line;
        const char* reply;
    };
    // The text of PressMe comes from its child label, as the button has no text of its own; the
    // path form reaches the same label directly.
    for (Case c : {Case{"get FakeManager.isPlaying", "true"},
                   {"get FakeManager.level", "12"},
                   {"get FakeManager.speed", "0.333333"},
                   {"get FakeManager.lane", "ExtremeLeft"},
                   {"get FakeManager.lanes", "[Left, Right]"},
                   {"get Left Car.x", "2.5"},
                   {"get Left Car.y", "-14"},
                   {"get Left Car.scaleX", "1.5"},
                   {"get Left Car.scaleY", "2"},
                   {"get Left Car.rotation", "30"},
                   {"get Left Car.alpha", "0.5"},
                   {"get PressMe.alpha", "0.25"},
                   {"get PressMe.text", "Hello there"},
                   {"get PressMe/label.text", "Hello there"},
                   {"get PressMe.interactable", "true"},
                   {"get Locked.interactable", "false"},
                   {"get Hidden.active", "false"},
                   {"get Hidden.activeInHierarchy", "false"},
                   {"get Star.active", "true"},
                   {"count Star", "2"},
                   {"count Nobody", "0"},
                   {"prefs get NeverSet", "0"},
                   {"prefs set CollectedStars 42", "ok"},
                   {"prefs get CollectedStars", "42"},
                   {"traffic", "[5@12.5, 6@31]"},
                   {"ad mode skip", "ok"},
                   {"pointer move 1 2", "ok"},
                   {"quit", "ok"}}) {
        EXPECT_EQ(Run(c.line), c.reply) << c.line;
    }
    // The reply alone could come from anywhere, so this checks that the word itself arrived at the
    // registered handler.
    EXPECT_EQ(adMode, "skip");
}

TEST_F(DriverTest, ErrorsNameWhatIsWrong) {
    struct Case {
        const char* line;
        const char* mentions;
    };
    // Each case gets past the parser except the last, "frames x", which shows that a parse error
    // reaches the script in the same form as an error from the scene.
    for (Case c : {Case{"get Nobody.x", "no object or manager named Nobody"},
                   {"get Left Car.colour", "unknown property 'colour'"},
                   {"get FakeManager.missing", "FakeManager has no field 'missing'"},
                   {"get Star.text", "Star has no text label"},
                   {"get Star.interactable", "Star has no button"},
                   {"get Star.alpha", "Star has no image or sprite"},
                   {"press Nobody", "no object named Nobody"},
                   {"press Hidden", "Hidden is not active"},
                   {"press Locked", "button Locked is not interactable"},
                   {"press Left Car", "Left Car has no button"},
                   {"drag Left Car 100", "Left Car has no scroll view"},
                   {"drag Nobody 100", "no object named Nobody"},
                   {"frames x", "frames needs"}}) {
        std::string reply = Run(c.line);
        // Scripts tell a failure from a value by this prefix, so it must be at the very start of
        // the reply.
        EXPECT_EQ(reply.rfind("error: ", 0), 0u) << c.line << " -> " << reply;
        EXPECT_NE(reply.find(c.mentions), std::string::npos) << c.line << " -> " << reply;
    }
}

TEST_F(DriverTest, EveryReplyIsOneLineWhateverTheSceneOrTheLineHolds) {
    // A two-line label and names with stray control bytes must not split a reply, or a program
    // reading replies line by line would pair every later reply with the wrong command.
    scene().FindPath("PressMe/label")->FindOwn<engine::Text>()->text = "Level\nfailed";
    EXPECT_EQ(Run("get PressMe.text"), "Level failed");
    // The bad bytes sit in different places: an object name, a property, a swipe direction and a
    // count. The last line has a 5000 letter property to try the echo of long input.
    for (std::string line :
         {std::string("press No\rbody"), std::string("get A\x0b\x0c.x"), std::string("swipe up\rdown"),
          std::string("count \x7f"), std::string("get Nobody.") + std::string(5000, 'x')}) {
        std::string reply = Run(line);
        // The cast keeps bytes from 0x80 up from turning negative and passing for control
        // characters. Tab is allowed, since it does not end a line.
        for (char c : reply)
            EXPECT_FALSE((static_cast<unsigned char>(c) < 0x20 && c != '\t') || c == 0x7f) << reply;
        // Needed because the loop above checks nothing when the reply is empty.
        EXPECT_FALSE(reply.empty());
    }
}

TEST_F(DriverTest, EachCommandAdvancesExactlyItsFrames) {
    struct Case {
        const char* line;
        int frames;
    };
    // Scripts count on these numbers to know which frame they are in. Raw pointer and touch events
    // cost no frame, so several can be queued for the same one, while swipe, key, press and drag
    // run the frames they need themselves.
    for (Case c : {Case{"frames 3", 3},
                   {"frames 0", 0},
                   {"seconds 0.1", 6},
                   {"seconds 1.5", 90},
                   {"swipe left", 5},
                   {"key left", 2},
                   {"press PressMe", 1},
                   {"drag Carousel -200", 6},
                   {"pointer down 1 1", 0},
                   {"touch up 1 1", 0},
                   {"get Left Car.x", 0},
                   {"count Star", 0},
                   {"prefs set a 1", 0},
                   {"log", 0},
                   {"# comment", 0},
                   {"", 0}}) {
        // The difference is taken for each case, so frames run by earlier cases do not matter.
        uint64_t before = engine().frameCount();
        Run(c.line);
        EXPECT_EQ(engine().frameCount() - before, uint64_t(c.frames)) << c.line;
    }
}

TEST_F(DriverTest, SwipePressesAtTheCentreAndReleases120PixelsAway) {
    struct Case {
        const char* dir;
        Vec2 end;  // y up
    };
    // The centre of 1080 x 1920 is {540, 960} and y points up, so right ends at 540 + 120 = 660,
    // up at 960 + 120 = 1080 and down at 960 - 120 = 840.
    for (Case c :
         {Case{"right", {660, 960}}, {"left", {420, 960}}, {"up", {540, 1080}}, {"down", {540, 840}}}) {
        SCOPED_TRACE(c.dir);
        int start = int(engine().frameCount());
        ASSERT_EQ(Run(std::string("swipe ") + c.dir), "ok");
        EXPECT_EQ(probe->mouseDownAt, (Vec2{540, 960}));
        EXPECT_EQ(probe->mouseDownFrame, start + 1);
        EXPECT_EQ(probe->mouseUpAt, c.end);
        // Press in the first frame and release in the fifth, which makes up the five frames a
        // swipe takes.
        EXPECT_EQ(probe->mouseUpFrame, start + 5);
    }
    // The count is never reset between the four swipes, so this asks for at least three moves over
    // all of them together.
    EXPECT_GE(probe->moves, 3);
}

TEST_F(DriverTest, PointerAndTouchTakeYDownPixelsAndArriveNextFrame) {
    Run("pointer down 100 200");
    Run("touch down 10 20");
    // Both events must still be waiting here; the next frame delivers them together, and the probe
    // keeps mouse and touch apart.
    EXPECT_EQ(probe->mouseDownFrame, -1) << "queued events advance no frame";
    Run("frames 1");
    // The protocol counts y from the top and the engine from the bottom: 1920 - 200 = 1720, and
    // for the touch 1920 - 20 = 1900.
    EXPECT_EQ(probe->mouseDownAt, (Vec2{100, 1720}));
    EXPECT_EQ(probe->touchBeganAt, (Vec2{10, 1900}));
    Run("pointer up 100 300");
    Run("frames 1");
    EXPECT_EQ(probe->mouseUpAt, (Vec2{100, 1620}));
}

TEST_F(DriverTest, KeyGoesDownNextFrameAndUpTheFrameAfter) {
    int start = int(engine().frameCount());
    Run("key left");
    // Down and up fall in different frames, so an Update that polls the keys has a whole frame in
    // which the key is held.
    EXPECT_EQ(probe->keyDownFrame, start + 1);
    EXPECT_EQ(probe->keyUpFrame, start + 2);
}

TEST_F(DriverTest, PressRunsTheButtonInTheInputPhaseOfTheNextFrame) {
    int start = int(engine().frameCount());
    EXPECT_EQ(Run("press PressMe"), "ok");
    // The click has already run when the reply comes back, so a script can read its effect in the
    // very next line.
    EXPECT_EQ(presses, 1);
    EXPECT_EQ(pressFrame, start + 1);
    EXPECT_EQ(probe->pressesSeenInFrame, start + 1) << "Update of that frame already sees the click";
    EXPECT_EQ(Run("press Locked").substr(0, 6), "error:");
    // The refused press must not have run a handler, so the count stays where the first press left
    // it.
    EXPECT_EQ(presses, 1);
}

TEST_F(DriverTest, LogGivesTheLinesSinceTheLastLogJoined) {
    // Reading the log also empties it, so this call clears the start-up lines that would otherwise
    // come before "first".
    Run("log");  // whatever the scene logged at start
    engine::Log::Write("first");
    Run("press PressMe");
    engine::Log::Warning("second\nline");
    // Lines from the test and from the button appear in the order they were written. The line
    // break inside the warning turns into a space, which keeps the reply on one line and apart
    // from the " | " between entries.
    EXPECT_EQ(Run("log"), "first | pressed | second line");
    EXPECT_EQ(Run("log"), "");
}

TEST_F(DriverTest, PrefsSurviveARestartOnTheSameDataFolder) {
    EXPECT_EQ(Run("prefs set music 0"), "ok");
    EXPECT_EQ(Run("prefs set CollectedStars -7"), "ok");
    // Starts a new game in place of the old one, so the values read below have to come from the
    // data folder and not from memory.
    StartGame([this](engine::Scene& s) { Build(s); });
    EXPECT_EQ(Run("prefs get music"), "0");
    // The -7 is the telling value, as a key that was lost would read 0; it also shows that the
    // sign is kept.
    EXPECT_EQ(Run("prefs get CollectedStars"), "-7");
}

TEST_F(DriverTest, ScreenshotWritesAPngOfTheReferenceSize) {
    std::string file = (dataDir() / "shot.png").string();
    ASSERT_EQ(Run("screenshot " + file), "ok");
    std::ifstream in(file, std::ios::binary);
    // 24 bytes reach exactly to the end of the height: 8 of signature, 4 of chunk length, 4 of
    // chunk type, then width and height at 4 each.
    unsigned char header[24] = {};
    in.read(reinterpret_cast<char*>(header), sizeof header);
    // A file shorter than 24 bytes sets the fail bit, so the checks below never look at bytes that
    // were not read.
    ASSERT_TRUE(in.good());
    // The first byte of a PNG is not a letter; its name follows in bytes 1 to 3.
    EXPECT_EQ(std::string(reinterpret_cast<char*>(header + 1), 3), "PNG");
    // PNG stores its numbers with the high byte first. The width 1080 is 00 00 04 38 in hex, so 4
    // * 256 + 56.
    auto be32 = [&](int at) {
        return (header[at] << 24) | (header[at + 1] << 16) | (header[at + 2] << 8) | header[at + 3];
    };
    EXPECT_EQ(be32(16), 1080);
    EXPECT_EQ(be32(20), 1920);

    // The folder does not exist, so the file cannot be opened, and the error must name the path
    // the script gave.
    std::string bad = Run("screenshot " + (dataDir() / "no/such/folder/shot.png").string());
    EXPECT_EQ(bad.rfind("error: cannot write the screenshot ", 0), 0u) << bad;
    EXPECT_NE(bad.find("no/such/folder/shot.png"), std::string::npos) << bad;
    // A device that takes no bytes: the failed writes must not pass for a saved screenshot.
    EXPECT_EQ(Run("screenshot /dev/full"),
              "error: cannot write the screenshot /dev/full: No space left on device");
}

TEST_F(DriverTest, RunAnswersEveryLineAndStrictStopsAtTheFirstError) {
    struct Case {
        bool strict;
        const char* script;
        const char* output;
        int exitCode;
    };
    // In the first script the blank line and the note get no reply, so five lines give three.
    // Strict mode stops at the bad line with exit code 1, quit ends the run before the bad line
    // with 0, and a last line without a line end is still answered.
    for (Case c :
         {Case{false, "frames 1\n\n# note\nbogus\nframes 1\n", "ok\nerror: unknown command 'bogus'\nok\n", 0},
          {true, "frames 1\nbogus\nframes 1\n", "ok\nerror: unknown command 'bogus'\n", 1},
          {true, "frames 1\nquit\nbogus\n", "ok\nok\n", 0},
          {false, "count Star", "2\n", 0}}) {
        SCOPED_TRACE(c.script);
        app::Driver driver(game());
        std::istringstream in(c.script);
        std::ostringstream out, err;
        EXPECT_EQ(driver.Run(in, out, err, c.strict, true), c.exitCode);
        EXPECT_EQ(out.str(), c.output);
        // Errors in commands belong to the replies in out, where a script reads them in step with
        // its lines.
        EXPECT_EQ(err.str(), "");
    }
}

TEST_F(DriverTest, ALineOverTheCapIsRefusedOnceAndEndsTheRun) {
    const size_t cap = app::Driver::kMaxLineBytes;
    // "count " is 6 bytes, so cap - 6 letters fill the line to the last allowed byte. No object
    // has that name, so the reply is 0.
    const std::string longest = "count " + std::string(cap - 6, 'x');  // exactly the cap
    struct Case {
        bool strict;
        std::string script;
        std::string output;
        int exitCode;
    };
    // An over-long line ends the run with exit code 1 even when strict is off, and the line after
    // it gets no reply. The zeros fill three times the cap yet must give one error, not three. The
    // messages spell out 65536, so a new cap has to be changed here as well.
    for (const Case& c : {Case{false, longest + "\ncount Star\n", "0\n2\n", 0},
                          Case{false, "count Star\n" + longest + "x\ncount Star\n",
                               "2\nerror: line 2 is longer than 65536 bytes, the most a driver line may "
                               "hold; the run stops here\n",
                               1},
                          // No line end at all, as from a device that only ever gives zeros.
                          Case{false, std::string(3 * cap, '\0'),
                               "error: line 1 is longer than 65536 bytes, the most a driver line may hold; "
                               "the run stops here\n",
                               1}}) {
        app::Driver driver(game());
        std::istringstream in(c.script);
        std::ostringstream out, err;
        EXPECT_EQ(driver.Run(in, out, err, c.strict, false), c.exitCode);
        EXPECT_EQ(out.str(), c.output);
        EXPECT_EQ(err.str(), "");
    }
}

TEST_F(DriverTest, TheGameQuittingEndsTheRun) {
    // The request is already pending when the run begins. The first line still gets its reply, and
    // the run then stops with exit code 0 before the second.
    engine().RequestQuit();
    app::Driver driver(game());
    std::istringstream in("count Star\ncount Star\n");
    std::ostringstream out, err;
    EXPECT_EQ(driver.Run(in, out, err, false, false), 0);
    EXPECT_EQ(out.str(), "2\n");
}

// Without the services and traffic of the real game these are clear errors, not silence.
TEST(DriverWithoutGameServices, TrafficAndAdModeSayWhatIsMissing) {
    app::GameOptions o;
    // An empty builder leaves a scene where nothing has registered the two commands.
    o.buildScene = [](engine::Scene&) {};
    app::Game game(o);
    app::Driver driver(game);
    EXPECT_EQ(driver.Execute("traffic"), "error: this scene has no traffic");
    EXPECT_EQ(driver.Execute("ad mode ready"), "error: this scene has no ad service");
    // The mode is checked before the service is looked for, so a wrong word is reported as such
    // even here. Execute may return no reply at all, and value_or turns that into an empty text
    // that fails the check.
    EXPECT_EQ(driver.Execute("ad mode later").value_or("").rfind("error: ad mode needs", 0), 0u);
}

}  // namespace
