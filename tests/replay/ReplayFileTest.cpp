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
using app::replay::Outcome;

const Outcome kWon{4, 17, false, true, 30, 10800};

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

std::vector<uint8_t> Encode(const Header& h, const std::vector<Frame>& frames, const Outcome& end = kWon) {
    app::replay::Encoder e(h);
    for (const Frame& f : frames) e.Add(f);
    return e.Finish(end).value_or(std::vector<uint8_t>{});
}

// Every frame of a decoded replay, unpacked.
std::vector<Frame> Unpacked(const app::replay::Replay& r) {
    std::vector<Frame> frames;
    app::replay::FrameReader reader(r);
    while (const Frame* f = reader.Next()) frames.push_back(*f);
    EXPECT_FALSE(reader.failed());
    return frames;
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
    std::vector<uint8_t> bytes = Encode(h, frames);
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
    EXPECT_EQ(r->outcome, kWon);
    const std::vector<Frame> back = Unpacked(*r);
    ASSERT_EQ(back.size(), frames.size());
    for (size_t i = 0; i < frames.size(); ++i) ASSERT_TRUE(SameFrame(back[i], frames[i])) << "frame " << i;
}

// A level left waiting on its first hint for four hours: the game must play its own file back.
TEST(ReplayFile, HoursOfAStillLevelStaySmallAndReadBack) {
    std::vector<Frame> frames = SomeFrames();
    app::replay::Encoder e(SomeHeader());
    for (size_t i = 0; i < 600; ++i) e.Add(frames[i]);
    Frame still = frames[600];
    const uint64_t idle = 862900;
    for (uint64_t i = 0; i < idle; ++i) e.Add(still);
    for (size_t i = 600; i < frames.size(); ++i) e.Add(frames[i]);
    const uint64_t total = idle + frames.size();
    std::optional<std::vector<uint8_t>> bytes = e.Finish({4, 17, false, true, 30, total});
    ASSERT_TRUE(bytes);
    EXPECT_LT(bytes->size(), 4000u);
    std::string error;
    std::optional<app::replay::Replay> r = app::replay::Decode(*bytes, error);
    ASSERT_TRUE(r) << error;
    EXPECT_EQ(r->frameCount, total);
    EXPECT_EQ(Unpacked(*r).size(), total);
    // The replay stays packed in memory: not a frame's worth of memory per still frame.
    EXPECT_LT(r->frames.size(), 4000u);
}

// What the game will not play back it does not write: past a day of frames, or past the size
// cap (a finger moving on every frame for hours), the recording is dropped.
TEST(ReplayFile, ALevelPastWhatAReplayHoldsIsNotWritten) {
    {
        app::replay::Encoder e(SomeHeader());
        Frame still;
        still.dt = 1.0f / 60.0f;
        for (uint64_t i = 0; i <= app::replay::kMaxFrames; ++i) e.Add(still);
        EXPECT_TRUE(e.overflowed());
        EXPECT_FALSE(e.Finish(kWon));
    }
    {
        app::replay::Encoder e(SomeHeader());
        Frame f;
        f.input.touchCount = 1;
        uint64_t added = 0;
        while (!e.overflowed() && added < 2000000) {
            f.dt = (added % 2) ? 1.0f / 60.0f : 1.0f / 50.0f;
            f.input.touches[0].position = {float(added % 1000), float(added / 1000)};
            f.input.mouse = f.input.touches[0].position;
            e.Add(f);
            ++added;
        }
        EXPECT_TRUE(e.overflowed()) << added << " frames";
        EXPECT_FALSE(e.Finish(kWon));
    }
}

// Writes a 4-byte CRC-32 over `bytes` in place of the last four: a file damaged on purpose but
// with a checksum that matches, to reach the checks behind it.
std::vector<uint8_t> Resealed(std::vector<uint8_t> bytes) {
    const uint32_t sum = app::replay::Checksum(bytes.data(), bytes.size() - 4);
    for (int i = 0; i < 4; ++i) bytes[bytes.size() - 4 + size_t(i)] = uint8_t(sum >> (8 * i));
    return bytes;
}

TEST(ReplayFile, DamagedFilesAreRefusedWithAReason) {
    const std::vector<uint8_t> good = Encode(SomeHeader(), SomeFrames());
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
    std::vector<uint8_t> newer = good;
    newer[4] = 9;
    std::vector<uint8_t> older = good;
    older[4] = 1;
    std::vector<uint8_t> header(good.begin(), good.begin() + 20);
    // A frame count past a day of frames, with the checksum mended: the header is still refused.
    std::vector<uint8_t> frameTail = good;
    frameTail.insert(frameTail.end() - 4, {0x02});
    const Case cases[] = {
        {"empty", {}, "is not a replay file"},
        {"another file's first bytes", magic, "is not a replay file"},
        {"only the magic", {'T', 'L', 'R', 'P'}, "cut short"},
        {"a newer format", newer, "newer replay format (9)"},
        {"the format before checksums", older, "replay format 1, which this game no longer plays"},
        {"cut in its header", header, "checksum"},
        {"cut in its frames", cut, "checksum"},
        {"bytes after its frames", tail, "checksum"},
        {"a frame added, checksum mended", Resealed(frameTail), "frames do not add up"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(app::replay::Decode(c.bytes, error)) << c.what;
        EXPECT_NE(error.find(c.says), std::string::npos) << c.what << ": " << error;
    }
    // Every flipped bit anywhere is refused by the checksum.
    for (size_t i = 0; i < good.size(); ++i) {
        for (int bit = 0; bit < 8; ++bit) {
            std::vector<uint8_t> flipped = good;
            flipped[i] ^= uint8_t(1u << bit);
            std::string error;
            ASSERT_FALSE(app::replay::Decode(flipped, error)) << "byte " << i << " bit " << bit;
        }
    }
    // Damage the checksum does not see (the file rewritten by hand, the sum mended) is still
    // read safely: refused or read as some replay, never a crash.
    for (size_t i = 0; i + 4 < good.size(); i += 3) {
        std::vector<uint8_t> flipped = good;
        flipped[i] ^= 0x5a;
        std::string error;
        if (std::optional<app::replay::Replay> r = app::replay::Decode(Resealed(flipped), error))
            (void)Unpacked(*r);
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
