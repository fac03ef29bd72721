#include <gtest/gtest.h>

#include "app/DriverCommand.h"

namespace {

using app::DriverVerb;
using app::ParseDriverLine;
using app::PointerPhase;

TEST(DriverParse, BlankAndCommentLinesAreNoCommand) {
    for (const char* line : {"", "   ", "\t\r", "# a comment", "   # indented comment", "#frames 3"}) {
        app::ParsedDriverLine p = ParseDriverLine(line);
        EXPECT_TRUE(p.error.empty()) << line;
        EXPECT_EQ(p.command.verb, DriverVerb::None) << line;
    }
}

struct SecondsCase {
    const char* text;
    int frames;
};

TEST(DriverParse, SecondsRoundUpToWholeFramesWithoutDecimalNoise) {
    for (SecondsCase c : {SecondsCase{"0", 0},
                          {"0.1", 6},
                          {"1.5", 90},
                          {"1", 60},
                          {"0.01", 1},
                          {"0.0167", 2},
                          {"2.25", 135},
                          {"1e-3", 1}}) {
        app::ParsedDriverLine p = ParseDriverLine(std::string("seconds ") + c.text);
        ASSERT_TRUE(p.error.empty()) << c.text << ": " << p.error;
        EXPECT_EQ(p.command.verb, DriverVerb::Seconds);
        EXPECT_EQ(p.command.frames, c.frames) << c.text;
    }
}

TEST(DriverParse, NamesKeepTheirSpacesAndTheLastDotSplitsGet) {
    app::ParsedDriverLine get = ParseDriverLine("get Left Car.x");
    ASSERT_TRUE(get.error.empty()) << get.error;
    EXPECT_EQ(get.command.verb, DriverVerb::Get);
    EXPECT_EQ(get.command.name, "Left Car.x");

    app::ParsedDriverLine press = ParseDriverLine("press  LevelTypeCard2/button \r");
    ASSERT_TRUE(press.error.empty());
    EXPECT_EQ(press.command.verb, DriverVerb::Press);
    EXPECT_EQ(press.command.name, "LevelTypeCard2/button");

    app::ParsedDriverLine drag = ParseDriverLine("drag Level Type Carousel -300.5");
    ASSERT_TRUE(drag.error.empty()) << drag.error;
    EXPECT_EQ(drag.command.name, "Level Type Carousel");
    EXPECT_FLOAT_EQ(drag.command.x, -300.5f);

    app::ParsedDriverLine shot = ParseDriverLine("screenshot /tmp/my shots/menu.png");
    EXPECT_EQ(shot.command.name, "/tmp/my shots/menu.png");
}

TEST(DriverParse, ArgumentsOfEachCommand) {
    app::ParsedDriverLine p = ParseDriverLine("pointer move 10.5 1900");
    ASSERT_TRUE(p.error.empty());
    EXPECT_EQ(p.command.verb, DriverVerb::Pointer);
    EXPECT_EQ(p.command.phase, PointerPhase::Move);
    EXPECT_FLOAT_EQ(p.command.x, 10.5f);
    EXPECT_FLOAT_EQ(p.command.y, 1900.0f);

    p = ParseDriverLine("touch up 0 0");
    EXPECT_EQ(p.command.verb, DriverVerb::Touch);
    EXPECT_EQ(p.command.phase, PointerPhase::Up);

    p = ParseDriverLine("prefs set CollectedStars -12");
    ASSERT_TRUE(p.error.empty());
    EXPECT_EQ(p.command.verb, DriverVerb::PrefsSet);
    EXPECT_EQ(p.command.name, "CollectedStars");
    EXPECT_EQ(p.command.value, -12);

    p = ParseDriverLine("ad mode skip");
    EXPECT_EQ(p.command.verb, DriverVerb::AdMode);
    EXPECT_EQ(p.command.name, "skip");

    p = ParseDriverLine("key escape");
    EXPECT_EQ(p.command.verb, DriverVerb::Key);
    EXPECT_EQ(p.command.name, "escape");

    EXPECT_EQ(ParseDriverLine("frames 12").command.frames, 12);
    EXPECT_EQ(ParseDriverLine("quit").command.verb, DriverVerb::Quit);
    EXPECT_EQ(ParseDriverLine("traffic").command.verb, DriverVerb::Traffic);
    EXPECT_EQ(ParseDriverLine("log").command.verb, DriverVerb::Log);
}

struct BadLine {
    const char* line;
    const char* mentions;
};

TEST(DriverParse, MalformedLinesAreRefusedWithTheReason) {
    for (BadLine c : {BadLine{"jump", "unknown command 'jump'"},
                      {"frames", "frames needs"},
                      {"frames -1", "frames needs"},
                      {"frames 2.5", "frames needs"},
                      {"frames 99999999999", "frames needs"},
                      {"seconds nan", "seconds needs"},
                      {"seconds -1", "seconds needs"},
                      {"seconds 1e300", "seconds needs"},
                      {"swipe diagonal", "swipe needs"},
                      {"swipe escape", "swipe needs"},
                      {"key space", "key needs"},
                      {"pointer down 1", "pointer needs"},
                      {"pointer press 1 2", "pointer needs"},
                      {"touch down x 2", "touch position"},
                      {"touch down inf 2", "touch position"},
                      {"press", "press needs"},
                      {"count", "count needs"},
                      {"drag Carousel", "drag needs"},
                      {"drag Carousel far", "drag needs"},
                      {"get MenuPanel", "get needs"},
                      {"get .active", "get needs"},
                      {"get MenuPanel.", "get needs"},
                      {"prefs get", "prefs get needs"},
                      {"prefs set a", "prefs set needs"},
                      {"prefs set a 1.5", "whole number"},
                      {"prefs set a 99999999999", "whole number"},
                      {"prefs delete a", "prefs needs"},
                      {"ad mode maybe", "ad mode needs"},
                      {"ad ready", "ad needs"},
                      {"screenshot", "screenshot needs"},
                      {"quit now", "quit takes no arguments"}}) {
        app::ParsedDriverLine p = ParseDriverLine(c.line);
        EXPECT_NE(p.error.find(c.mentions), std::string::npos) << c.line << " -> " << p.error;
    }
}

TEST(DriverParse, EchoedInputIsShortAndPrintable) {
    app::ParsedDriverLine bad = ParseDriverLine("swipe " + std::string(100000, 'z'));
    EXPECT_LT(bad.error.size(), 200u) << "a huge line gives a short error";
    EXPECT_NE(bad.error.find("zzz...'"), std::string::npos) << bad.error;
    app::ParsedDriverLine control = ParseDriverLine("key le\001ft\rx");
    EXPECT_EQ(control.error, "key needs left, right, up, down, escape or p, got 'le?ft?x'");
}

}  // namespace
