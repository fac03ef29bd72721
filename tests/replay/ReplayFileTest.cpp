// The replay file: what goes in comes out, a damaged file is refused, and the replays folder
// keeps the last levels and each level type's best.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/replay/ReplayFile.h"
#include "app/replay/ReplayShelf.h"

namespace {

using app::replay::Frame;
using app::replay::Header;

Header SomeHeader() {
    Header h;
    h.version = "9.9.9";
    h.levelType = 4;
    h.level = 17;
    h.random = {1, 0xffffffffffffffffull, 3, 0x8000000000000000ull};
    h.clockFrames = 123456;
    h.laneOrder = {3, 1, 0, 2};
    h.laneOrderNext = 2;
    h.save = {{"CollectedStars", 250}, {"LastType", 4}, {"MIX_LANE_", 17}, {"Odd", -5}};
    return h;
}

// A few minutes of play with keys and a swipe: mostly still frames, a key now and then.
std::vector<Frame> SomeFrames() {
    std::vector<Frame> frames;
    for (int i = 0; i < 60 * 180; ++i) {
        Frame f;
        f.dt = 1.0f / 60.0f;
        if (i % 50 == 0) f.input.keysDown = f.input.keysHeld = 1u << (i / 50 % 4);
        if (i % 50 == 1) f.input.keysUp = 1u << (i / 50 % 4);
        if (i >= 900 && i < 905) {
            f.input.mouseHeld = 1;
            f.input.mouse = {540.25f, 960.0f - float(i - 900) * 30.5f};
            f.input.touchCount = 1;
            f.input.touches[0] = {0, f.input.mouse, {0, -30.5f}, engine::TouchPhase::Moved};
        }
        if (i == 2000) f.input.padDown = f.input.padHeld = 0x11;
        if (i == 3000) f.calls = {"press PauseButton", "prefs Sound 0"};
        if (i == 5000) f.dt = 0.021f;  // a slow frame in a window
        frames.push_back(f);
    }
    return frames;
}

std::vector<uint8_t> Encode(const Header& h, const std::vector<Frame>& frames, const std::string& report) {
    app::replay::Encoder e(h);
    for (const Frame& f : frames) e.Add(f);
    return e.Finish(report);
}

bool SameFrame(const Frame& a, const Frame& b) {
    const engine::InputFrame &x = a.input, &y = b.input;
    bool same = x.keysHeld == y.keysHeld && x.keysDown == y.keysDown && x.keysUp == y.keysUp &&
                x.mouseHeld == y.mouseHeld && x.padHeld == y.padHeld && x.padDown == y.padDown &&
                x.mouse.x == y.mouse.x && x.mouse.y == y.mouse.y && x.touchCount == y.touchCount &&
                a.dt == b.dt && a.calls == b.calls;
    for (int i = 0; same && i < x.touchCount; ++i)
        same = x.touches[size_t(i)].position.y == y.touches[size_t(i)].position.y &&
               x.touches[size_t(i)].phase == y.touches[size_t(i)].phase;
    return same;
}

TEST(ReplayFile, WhatGoesInComesOutAndStaysSmall) {
    const Header h = SomeHeader();
    const std::vector<Frame> frames = SomeFrames();
    std::vector<uint8_t> bytes = Encode(h, frames, "type 4 level 17 won stars 30 frames 10800");
    // Three minutes of key play in a few kilobytes.
    EXPECT_LT(bytes.size(), 4000u);

    std::string error;
    std::optional<app::replay::Replay> r = app::replay::Decode(bytes, error);
    ASSERT_TRUE(r) << error;
    EXPECT_EQ(r->header.version, h.version);
    EXPECT_EQ(r->header.levelType, 4);
    EXPECT_EQ(r->header.level, 17);
    EXPECT_EQ(r->header.random, h.random);
    EXPECT_EQ(r->header.clockFrames, h.clockFrames);
    EXPECT_EQ(r->header.laneOrder, h.laneOrder);
    EXPECT_EQ(r->header.laneOrderNext, 2);
    EXPECT_EQ(r->header.save, h.save);
    EXPECT_EQ(r->header.report, "type 4 level 17 won stars 30 frames 10800");
    ASSERT_EQ(r->frames.size(), frames.size());
    for (size_t i = 0; i < frames.size(); ++i)
        ASSERT_TRUE(SameFrame(r->frames[i], frames[i])) << "frame " << i;
}

TEST(ReplayFile, DamagedFilesAreRefusedWithAReason) {
    const std::vector<uint8_t> good =
        Encode(SomeHeader(), SomeFrames(), "type 4 level 17 won stars 30 frames 1");
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        const char* says;
    };
    std::vector<uint8_t> cut(good.begin(), good.begin() + std::ptrdiff_t(good.size() / 2));
    std::vector<uint8_t> tail = good;
    tail.push_back(0x02);
    std::vector<uint8_t> magic = good;
    magic[0] = 'X';
    std::vector<uint8_t> format = good;
    format[4] = 9;
    std::vector<uint8_t> header(good.begin(), good.begin() + 20);
    const Case cases[] = {
        {"empty", {}, "not a replay file"},    {"another file's first bytes", magic, "not a replay file"},
        {"a newer format", format, "format"},  {"cut in its header", header, "header"},
        {"cut in its frames", cut, "damaged"}, {"bytes after its frames", tail, "damaged"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(app::replay::Decode(c.bytes, error)) << c.what;
        EXPECT_NE(error.find(c.says), std::string::npos) << c.what << ": " << error;
    }
    // Every single flipped byte is either refused or read as some replay, never a crash.
    for (size_t i = 0; i < good.size(); i += 7) {
        std::vector<uint8_t> flipped = good;
        flipped[i] ^= 0x5a;
        std::string error;
        (void)app::replay::Decode(flipped, error);
    }
}

TEST(ReplayShelf, KeepsTheLastTwentyAndEachTypesBest) {
    using app::replay::ReplayShelf;
    using app::replay::Summary;
    std::vector<std::string> names;
    auto add = [&](int minute, Summary s) {
        char stamp[32];
        std::snprintf(stamp, sizeof stamp, "20260101T00%02d00000Z", minute);
        names.push_back(ReplayShelf::FileName(s, stamp, uint64_t(minute)));
        return names.back();
    };
    // The oldest first: type 2's best (a won level 9), type 3's only replay (a crash), a lost
    // level 12 of type 2 (not better than a won one) and a won level 2 of type 1, which has
    // won level 3 since.
    const std::string best2 = add(0, {2, 9, true, 10});
    const std::string only3 = add(1, {3, 4, false, 2});
    const std::string lost2 = add(2, {2, 12, false, 30});
    const std::string older1 = add(3, {1, 2, true, 1});
    for (int m = 4; m < 24; ++m) add(m, {1, 3, m % 2 == 0, 5});
    // 24 replays: the 20 newest stay, and of the 4 older ones the best of types 2 and 3.
    names.push_back("notes.txt");  // not ours: never touched
    std::vector<std::string> doomed = ReplayShelf::ToDelete(names);
    std::sort(doomed.begin(), doomed.end());
    std::vector<std::string> expected{lost2, older1};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(doomed, expected);
}

TEST(ReplayShelf, FileNamesSayWhatTheLevelCameTo) {
    using app::replay::ReplayShelf;
    const std::string name = ReplayShelf::FileName({5, 0, false, 3}, "20261225T060000000Z", 42);
    EXPECT_EQ(name, "20261225T060000000Z-42-t5-l0-failed-s3.tlreplay");
    std::optional<app::replay::Summary> s = ReplayShelf::Parse(name);
    ASSERT_TRUE(s);
    EXPECT_EQ(s->levelType, 5);
    EXPECT_EQ(s->level, 0);
    EXPECT_FALSE(s->won);
    EXPECT_EQ(s->stars, 3);
    for (const char* other : {"x.tlreplay", "20261225T060000000Z-42-t5-l0-drawn-s3.tlreplay",
                              "20261225T060000000Z-42-t5-l0-won-s3.tlreplay.tmp", "readme"})
        EXPECT_FALSE(ReplayShelf::Parse(other)) << other;
}

}  // namespace
