#pragma once
// A replay: one level as it was played, small enough to keep many. It holds where the level
// started (the version of the game, the level, the random generator, the game clock and the
// save as it was) and the input of every frame from then to the level-end panel.
//
// File layout (integers as LEB128 varints unless said otherwise, floats as their 4 raw bytes):
//   "TLRP", format byte (2), game version (length + bytes), level type, level (0: learning),
//   random state (4 x 8 raw bytes), clock frames, the traffic's lane order (4 + 1),
//   the quick-start flags (a byte), save entries (count, then key + zigzag value),
//   the level's recorded end (level type, level, a byte of won + learning, stars, frames),
//   frame count, the frames, and a CRC-32 of everything before it (4 bytes, low byte first).
// A frame is either a run (a count of frames equal to the one before) or a change: a bit mask
// of the parts that differ from the frame before and those parts. A level of a few minutes
// played with keys comes to a few kilobytes; hours of a level left waiting add a few bytes.
//
// A replay plays back only as it was recorded: the checksum refuses a damaged file, and the
// recorded end is compared with the end the replay plays to.
#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/Input.h"

namespace app::replay {

inline constexpr const char* kExtension = ".tlreplay";
inline constexpr uint8_t kFormat = 2;

// The most a replay holds, so a file is refused before it is read and the game never writes one
// it would refuse. A changed frame takes 2 to 7 bytes with keys or an uneven frame time and
// about 30 with a finger moving; a frame equal to the one before takes nothing. 16 MiB is over
// 13 hours of frames that all differ, or 2 hours of a finger moving on every frame; a 3-minute
// level takes a few kilobytes.
inline constexpr std::size_t kMaxFileBytes = std::size_t(16) << 20;
// 24 hours at 60 frames a second: a level left open longer leaves no replay.
inline constexpr uint64_t kMaxFrames = 60ull * 60 * 60 * 24;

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
};

// How the level ended when it was recorded: what a replay must end as when it is played.
struct Outcome {
    int levelType = 0;
    int level = 0;
    bool learning = false;
    bool won = false;
    int stars = 0;
    uint64_t frames = 0;  // frames from the start of play to the level-end panel
    bool operator==(const Outcome&) const = default;
};

// Writes frames one at a time as they are played, without keeping them: the bytes grow by a
// few per changed frame and by nothing for a run of equal frames.
class Encoder {
public:
    explicit Encoder(const Header& header);
    void Add(const Frame& frame);
    // The finished file, ending as `outcome`; nullopt when the level ran past what a replay
    // holds (kMaxFrames, kMaxFileBytes). The encoder is spent.
    std::optional<std::vector<uint8_t>> Finish(const Outcome& outcome);
    uint64_t frames() const { return frames_; }
    // The level has run past what a replay holds: frames are no longer kept.
    bool overflowed() const { return overflowed_; }

private:
    void FlushRun();
    void Overflow();
    Header header_;
    std::vector<uint8_t> body_;
    Frame last_;
    uint64_t run_ = 0;
    uint64_t frames_ = 0;
    bool overflowed_ = false;
};

// A replay as read: its frames stay packed (hours of a still level take a few bytes, not a
// frame's worth of memory each) and are unpacked one at a time as they play.
struct Replay {
    Header header;
    Outcome outcome;
    uint64_t frameCount = 0;
    std::vector<uint8_t> frames;  // the packed frames
};

// Unpacks a replay's frames in order. The replay must outlive it.
class FrameReader {
public:
    explicit FrameReader(const Replay& replay);
    // The next frame, or nullptr when there is none (or the frames are damaged: failed()). The
    // frame stays valid until the next call.
    const Frame* Next();
    bool failed() const { return failed_; }
    uint64_t read() const { return read_; }
    size_t at() const { return at_; }  // bytes of the packed frames read

private:
    const std::vector<uint8_t>& bytes_;
    uint64_t count_;
    size_t at_ = 0;
    Frame last_;
    uint64_t runLeft_ = 0;
    uint64_t read_ = 0;
    bool failed_ = false;
};

// The replay in `bytes`, or nullopt with `error` saying in a few words what is wrong.
std::optional<Replay> Decode(const std::vector<uint8_t>& bytes, std::string& error);
// The same from a file; `error` says what is wrong (not a regular file, too large, damaged,
// another format), ready to follow the file's name.
std::optional<Replay> Load(const std::string& path, std::string& error);
// CRC-32 (the common polynomial, reflected) of `size` bytes.
uint32_t Checksum(const uint8_t* data, size_t size);

}  // namespace app::replay
