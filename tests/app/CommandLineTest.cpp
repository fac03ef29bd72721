/*
 * Runs argument lists through app::ParseCommandLine and checks the result it hands back: whether
 * to exit, with which code, what to print, and otherwise the options. No game is started, so a
 * refused line shows up only as an error string and an exit code. Plain lists are written as one
 * string and cut into words by Split, while those with control characters are given as ready
 * vectors.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/Options.h"

namespace {

// Drops empty words, so spaces in a row count as one: "--seed  7" gives "--seed" and "7". It knows
// no quoting, so a value that holds a space cannot be written this way.
std::vector<std::string> Split(const std::string& s) {
    std::vector<std::string> out;
    size_t i = 0;
    while (i < s.size()) {
        size_t j = s.find(' ', i);
        if (j == std::string::npos) j = s.size();
        if (j > i) out.push_back(s.substr(i, j - i));
        i = j + 1;
    }
    return out;
}

// The driver parse tests have a BadLine of their own with other members; the unnamed namespaces
// keep the two apart if both are linked into one program.
struct BadLine {
    const char* args;
    const char* mentions;  // the message must name what is wrong
};

TEST(CommandLine, BadLinesExitWithUsageCodeAndOneClearLine) {
    // Some rows are wrong in a value, others in what is missing beside it: "--type 6" is refused
    // with its option named, "--type 2" alone for what it needs, while type 3 passes further down
    // together with --headless --bot.
    for (BadLine c :
         {BadLine{"--frobnicate", "unknown option '--frobnicate'"},
          BadLine{"--headless --script x.txt --bogus 3", "unknown option '--bogus'"},
          BadLine{"stray", "unexpected argument 'stray'"}, BadLine{"--seed abc", "--seed"},
          BadLine{"--seed -1", "'-1'"}, BadLine{"--width 0", "--width"}, BadLine{"--height many", "--height"},
          BadLine{"--type 6", "--type"}, BadLine{"--renderer opengl", "--renderer"},
          BadLine{"--script", "--script"}, BadLine{"--headless", "--headless needs"},
          BadLine{"--strict", "--strict"}, BadLine{"--type 2", "--type needs"},
          BadLine{"--bot --levels 0", "--levels"}, BadLine{"--headless --script - --bot", "choose only one"},
          BadLine{"--headless --soak 0", "--soak"}, BadLine{"--reaction 0.3", "--reaction needs"},
          BadLine{"--headless --soak 1 --reaction nan", "--reaction needs a time"},
          BadLine{"--headless --soak 1 --reaction inf", "--reaction"}}) {
        SCOPED_TRACE(c.args);
        app::ParsedCommandLine r = app::ParseCommandLine(Split(c.args));
        EXPECT_TRUE(r.exit);
        EXPECT_EQ(r.exitCode, app::kUsageExitCode);
        EXPECT_TRUE(r.output.empty());
        EXPECT_NE(r.error.find(c.mentions), std::string::npos) << r.error;
        EXPECT_EQ(r.error.find('\n'), std::string::npos) << "one line: " << r.error;
        // A backward search from position 0 can match only at the very start, so this is a prefix
        // test.
        EXPECT_EQ(r.error.rfind("twinlane: ", 0), 0u) << r.error;
    }
}

TEST(CommandLine, ControlCharactersInValuesAreEscapedInTheMessage) {
    struct Case {
        std::vector<std::string> args;
        const char* error;
    };
    // In the expected texts a doubled backslash is one character: the newline byte after 7 must
    // come out as a backslash and an n, which keeps the message on one line.
    for (const Case& c :
         {Case{{"--seed", "7\n"},
               "twinlane: --seed needs a whole number from 0 to 18446744073709551615, got '7\\n'"},
          Case{{"--head\tless"},
               "twinlane: unknown option '--head\\tless' (twinlane --help lists the options)"},
          Case{{"stray\x7f\x01"},
               "twinlane: unexpected argument 'stray\\x7f\\x01' (twinlane --help lists the options)"}}) {
        app::ParsedCommandLine r = app::ParseCommandLine(c.args);
        EXPECT_EQ(r.exitCode, app::kUsageExitCode);
        EXPECT_EQ(r.error, c.error);
    }
    // A backslash already in the text is not doubled, so the result cannot always be turned back
    // into the input.
    EXPECT_EQ(app::Printable("a\rb\x1b[0m c\\d"), "a\\rb\\x1b[0m c\\d") << "printable text stays as it is";
}

TEST(CommandLine, ModesAndValuesAreKept) {
    // The seed is 2^64 - 1, the largest unsigned 64-bit value, which a detour through a signed
    // type or a double would not keep.
    app::ParsedCommandLine r = app::ParseCommandLine(Split(
        "--headless --script - --strict --data-dir /tmp/d --seed 18446744073709551615 --assets /tmp/a"));
    ASSERT_FALSE(r.exit) << r.error;
    const app::Options& o = r.options;
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.script, "-");
    EXPECT_TRUE(o.strict);
    EXPECT_EQ(o.dataDir, "/tmp/d");
    EXPECT_EQ(o.assetsDir, "/tmp/a");
    ASSERT_TRUE(o.seed.has_value());
    EXPECT_EQ(*o.seed, 18446744073709551615ull);

    r = app::ParseCommandLine(Split("--headless --bot --type 3 --levels 7 --reaction 0.5"));
    ASSERT_FALSE(r.exit) << r.error;
    EXPECT_EQ(r.options.type, 3);
    EXPECT_EQ(r.options.levels, 7);
    EXPECT_FLOAT_EQ(r.options.reaction.value_or(-1), 0.5f);
    EXPECT_FALSE(r.options.seed.has_value());
    EXPECT_FALSE(r.options.sizeGiven);

    EXPECT_EQ(r.options.renderer, "gpu");

    r = app::ParseCommandLine(Split("--width 1080 --height 1920 --fullscreen --renderer software"));
    ASSERT_FALSE(r.exit) << r.error;
    EXPECT_EQ(r.options.renderer, "software");
    EXPECT_EQ(r.options.width, 1080);
    EXPECT_EQ(r.options.height, 1920);
    EXPECT_TRUE(r.options.fullscreen);
    EXPECT_TRUE(r.options.sizeGiven) << "a size asked for is kept as it is";
    EXPECT_TRUE(r.options.script.empty());
}

TEST(CommandLine, HelpAndVersionPrintAndExitCleanly) {
    app::ParsedCommandLine help = app::ParseCommandLine(Split("--help"));
    EXPECT_TRUE(help.exit);
    EXPECT_EQ(help.exitCode, 0);
    // This list is kept by hand: a new option's help text is checked only once its name is added
    // here.
    for (const char* option :
         {"--headless", "--script", "--strict", "--data-dir", "--seed", "--assets", "--width", "--height",
          "--fullscreen", "--renderer", "--notifications", "--bot", "--type", "--levels", "--verify-levels",
          "--reaction", "--soak", "--version"})
        EXPECT_NE(help.output.find(option), std::string::npos) << option;

    app::ParsedCommandLine version = app::ParseCommandLine(Split("--version"));
    EXPECT_TRUE(version.exit);
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_EQ(version.output, std::string("twinlane ") + TWINLANE_VERSION + "\n");
}

}  // namespace
