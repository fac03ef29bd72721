/*
 * Checks how a line of driver text becomes a command row with its arguments, or an error message,
 * without running a game. The tests feed strings to ParseDriverLine and look at the three parts of
 * the result: command, args and error. Blank lines and comments leave both command and error
 * empty, while a refused line has its reason in error. Some tests look for a fragment of a message
 * and others compare the whole text, because scripts read it. The last test walks the command
 * table itself, so a new row is covered without a new case.
 */
#include <gtest/gtest.h>

#include "app/DriverCommand.h"

namespace {

using app::ParseDriverLine;
using app::PointerPhase;

// The words of the command a line was parsed into; "" for none.
std::string Command(const app::ParsedDriverLine& p) {
    // The null check matters because blank, comment and refused lines have no command row to read
    // words from.
    return p.command ? std::string(p.command->words) : std::string();
}

TEST(DriverParse, BlankAndCommentLinesAreNoCommand) {
    // The cases include a tab with a carriage return, an indented comment, and a valid command
    // right behind the # with no space between.
    for (const char* line : {"", "   ", "\t\r", "# a comment", "   # indented comment", "#frames 3"}) {
        app::ParsedDriverLine p = ParseDriverLine(line);
        EXPECT_TRUE(p.error.empty()) << line;
        EXPECT_EQ(p.command, nullptr) << line;
    }
}

struct SecondsCase {
    const char* text;
    int frames;
};

// A second is 60 frames and a part of a frame counts as a whole one: 0.0167 * 60 = 1.002 gives 2,
// and 0.01 * 60 = 0.6 gives 1. The noise is the tiny excess of binary fractions, which must not
// push 0.1 from 6 frames to 7.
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
        EXPECT_EQ(Command(p), "seconds");
        EXPECT_EQ(p.args.frames, c.frames) << c.text;
        // The conversion function is checked on its own too, so the parser and direct callers
        // agree on the count.
        EXPECT_EQ(app::FramesForSeconds(std::stod(c.text)), c.frames) << c.text;
    }
}

TEST(DriverParse, NamesKeepTheirSpacesAndTheLastDotSplitsGet) {
    // The parser checks that the dot has text on both sides but hands the name on whole, space and
    // property included.
    app::ParsedDriverLine get = ParseDriverLine("get Left Car.x");
    ASSERT_TRUE(get.error.empty()) << get.error;
    EXPECT_EQ(Command(get), "get");
    EXPECT_EQ(get.args.name, "Left Car.x");

    // The two spaces after the word and the trailing space and carriage return must all go, so a
    // script with CRLF line ends works.
    app::ParsedDriverLine press = ParseDriverLine("press  LevelTypeCard2/button \r");
    ASSERT_TRUE(press.error.empty());
    EXPECT_EQ(Command(press), "press");
    EXPECT_EQ(press.args.name, "LevelTypeCard2/button");

    // The last word is the distance and everything before it is the name, so the name may hold
    // spaces.
    app::ParsedDriverLine drag = ParseDriverLine("drag Level Type Carousel -300.5");
    ASSERT_TRUE(drag.error.empty()) << drag.error;
    EXPECT_EQ(drag.args.name, "Level Type Carousel");
    EXPECT_FLOAT_EQ(drag.args.x, -300.5f);

    app::ParsedDriverLine shot = ParseDriverLine("screenshot /tmp/my shots/menu.png");
    EXPECT_EQ(shot.args.name, "/tmp/my shots/menu.png");
}

TEST(DriverParse, ArgumentsOfEachCommand) {
    app::ParsedDriverLine p = ParseDriverLine("pointer move 10.5 1900");
    ASSERT_TRUE(p.error.empty());
    EXPECT_EQ(Command(p), "pointer");
    // The choice is a plain number that is cast to PointerPhase, so the order of the words the
    // parser accepts has to match the order of the enum.
    EXPECT_EQ(PointerPhase(p.args.choice), PointerPhase::Move);
    EXPECT_FLOAT_EQ(p.args.x, 10.5f);
    EXPECT_FLOAT_EQ(p.args.y, 1900.0f);

    p = ParseDriverLine("touch up 0 0");
    EXPECT_EQ(Command(p), "touch");
    EXPECT_EQ(PointerPhase(p.args.choice), PointerPhase::Up);

    // The command is two words here, and the name starts after both of them.
    p = ParseDriverLine("prefs set CollectedStars -12");
    ASSERT_TRUE(p.error.empty());
    EXPECT_EQ(Command(p), "prefs set");
    EXPECT_EQ(p.args.name, "CollectedStars");
    EXPECT_EQ(p.args.value, -12);

    p = ParseDriverLine("ad mode skip");
    EXPECT_EQ(Command(p), "ad mode");
    EXPECT_EQ(p.args.name, "skip");

    p = ParseDriverLine("key escape");
    EXPECT_EQ(Command(p), "key");
    EXPECT_EQ(p.args.name, "escape");

    EXPECT_EQ(ParseDriverLine("frames 12").args.frames, 12);
    EXPECT_EQ(Command(ParseDriverLine("quit")), "quit");
    EXPECT_EQ(Command(ParseDriverLine("traffic")), "traffic");
    EXPECT_EQ(Command(ParseDriverLine("log")), "log");
}

struct BadLine {
    const char* line;
    const char* mentions;
};

// Fragments are enough here, as the point is which rule refuses the line. Some cases are near
// misses: escape is a key but no swipe direction, 2.5 is a number but no frame count, and inf and
// nan read as numbers but are not finite.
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
                      {"key shift", "key needs"},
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
        // A line accepted by mistake fails here too, since its empty error cannot contain the
        // fragment.
        EXPECT_NE(p.error.find(c.mentions), std::string::npos) << c.line << " -> " << p.error;
    }
}

TEST(DriverParse, EchoedInputIsShortAndPrintable) {
    // The error quotes what it was given, so the quote has to be cut: 100000 letters come back as
    // a few, then three dots and the closing quote.
    app::ParsedDriverLine bad = ParseDriverLine("swipe " + std::string(100000, 'z'));
    EXPECT_LT(bad.error.size(), 200u) << "a huge line gives a short error";
    EXPECT_NE(bad.error.find("zzz...'"), std::string::npos) << bad.error;
    // An octal escape ends after three digits, so the f stays a letter; a hex escape would swallow
    // it. The carriage return is inside the argument, so it is not trimmed, and both control bytes
    // come back as question marks.
    app::ParsedDriverLine control = ParseDriverLine("key le\001ft\rx");
    EXPECT_EQ(control.error,
              "key needs left, right, up, down, escape, p, tab, enter or space, got 'le?ft?x'");
}

// The messages a script reads are protocol: those the table composes from its rows must read
// exactly as they always have.
TEST(DriverParse, MessagesComposedFromTheTableReadAsBefore) {
    // The limits of frames and seconds belong together: 16666 * 60 = 999960 fits under 1000000
    // frames, while 16667 * 60 = 1000020 does not. A lone "drag 5" is refused because its one word
    // cannot be both name and distance.
    struct Case {
        const char* line;
        const char* error;
    };
    for (Case c :
         {Case{"prefs", "prefs needs get KEY or set KEY VALUE"},
          {"prefs delete a", "prefs needs get KEY or set KEY VALUE"},
          {"ad ready", "ad needs mode MODE"},
          {"ad mode", "ad mode needs ready, skip, fail or none, got ''"},
          {"swipe up down", "swipe needs left, right, up or down, got 'up down'"},
          {"key shift", "key needs left, right, up, down, escape, p, tab, enter or space, got 'shift'"},
          {"touch 1 2", "touch needs down, move or up and X Y, e.g. 'touch down 540 960'"},
          {"pointer up 1e7 2", "pointer position must be two numbers, got '1e7' '2'"},
          {"press", "press needs an object name"},
          {"screenshot  ", "screenshot needs a file name"},
          {"drag 5",
           "drag needs an object name and a distance in pixels, e.g. 'drag LevelTypeCarousel -300'"},
          {"get x", "get needs Class.field or NAME.prop, got 'x'"},
          {"prefs get a b", "prefs get needs one KEY"},
          {"prefs set a", "prefs set needs KEY VALUE"},
          {"prefs set a b", "prefs set needs a whole number that fits in 32 bits, got 'b'"},
          {"frames 1000001", "frames needs a whole number from 0 to 1000000, got '1000001'"},
          {"seconds 16667", "seconds needs a number of seconds from 0 to 16666, got '16667'"},
          {"log 2", "log takes no arguments"},
          {"Frames 1", "unknown command 'Frames'"}}) {
        // The whole message is compared, so a change of a comma or a quote shows up here.
        EXPECT_EQ(ParseDriverLine(c.line).error, c.error) << c.line;
    }
}

// A row added to the table is reached by its words, and its arguments are checked as its shape says.
TEST(DriverParse, EveryRowOfTheTableIsReachedByItsWords) {
    for (const app::DriverCommandRow& row : app::DriverCommandTable()) {
        const std::string words(row.words);
        SCOPED_TRACE(words);
        ASSERT_NE(row.run, nullptr);
        app::ParsedDriverLine bare = ParseDriverLine(words);
        if (row.shape == app::ArgShape::None) {
            // Comparing addresses proves that this very row was found, not another one that
            // answers to the same words.
            EXPECT_EQ(bare.command, &row);
            EXPECT_EQ(ParseDriverLine(words + " extra").error, words + " takes no arguments");
        } else {
            EXPECT_EQ(bare.command, nullptr);
            // A search backwards from position 0 can match only at the start. The error must open
            // with the full words, so "prefs set" may not answer with the message for "prefs".
            EXPECT_EQ(bare.error.rfind(words + " ", 0), 0u) << bare.error;
        }
    }
}

}  // namespace
