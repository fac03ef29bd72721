#pragma once
// A replay: one level as it was played, small enough to keep many. It holds where the level
// started (the version of the game, the level, the random generator, the game clock and the
// save as it was) and the input of every frame from then to the level-end panel.
//
// File layout (integers as LEB128 varints unless said otherwise, floats as their 4 raw bytes):
//   "TLRP", format byte, game version (length + bytes), level type, level (0: learning),
//   random state (4 x 8 raw bytes), clock frames, the traffic's lane order (4 + 1),
//   the quick-start flags (a byte), save entries (count, then
//   key + zigzag value), the report line recorded at the level's end, frame count, then the frames.
// A frame is either a run (a count of frames equal to the one before) or a change: a bit mask
// of the parts that differ from the frame before and those parts. A level of a few minutes
// played with keys comes to a few kilobytes.
#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/Input.h"

namespace app::replay {

inline constexpr const char* kExtension = ".tlreplay";

// What a frame holds besides the input snapshot: the frame time and the driver's direct calls
// (`press NAME`, `drag NAME ...`, `prefs set ...`), which act without going through the input.
struct Frame {
    engine::InputFrame input;
    float dt = 0;
    std::vector<std::string> calls;
};

struct Header {
    std::string version;  // the game's version that recorded it
    int levelType = 0;
    int level = 0;  // the progress of the level type when the level started (0: learning)
    std::array<uint64_t, 4> random{};
    long long clockFrames = 0;
    std::array<int, 4> laneOrder{0, 1, 2, 3};  // the traffic's single-lane order
    int laneOrderNext = 0;
    bool quickStart = false;  // the level was started by a hurried Retry or Next
    bool quickStartArmed = false;
    std::map<std::string, int> save;  // every key of the save at the level's start
    std::string report;               // the report line the level ended with
};

// Writes frames one at a time as they are played, without keeping them: the bytes grow by a
// few per changed frame and by nothing for a run of equal frames.
class Encoder {
public:
    explicit Encoder(const Header& header);
    void Add(const Frame& frame);
    // The finished file, with `report` as the level's report line. The encoder is spent.
    std::vector<uint8_t> Finish(const std::string& report);
    uint64_t frames() const { return frames_; }

private:
    void FlushRun();
    Header header_;
    std::vector<uint8_t> body_;
    Frame last_;
    uint64_t run_ = 0;
    uint64_t frames_ = 0;
};

struct Replay {
    Header header;
    std::vector<Frame> frames;
};

// The replay in `bytes`, or nullopt with `error` saying in a few words what is wrong.
std::optional<Replay> Decode(const std::vector<uint8_t>& bytes, std::string& error);
// The same from a file; `error` names what is wrong (unreadable, damaged, another version).
std::optional<Replay> Load(const std::string& path, std::string& error);

}  // namespace app::replay
