/*
 * Packs a played level into bytes and unpacks it again. Encoder::Add appends each frame to a body
 * as a run or a change, and Finish puts the header and outcome before it and the checksum after
 * it. Load fetches the bytes for Decode, which checks magic, format, checksum and header ranges in
 * that order, then walks the frames once with a FrameReader. Encoder and FrameReader each keep the
 * last frame as the base for the next difference. No shared table describes the layout, so the Put
 * calls and the Reader calls must keep the same order, field by field.
 */
#include "app/replay/ReplayFile.h"

#include <cstring>

#include "engine/HandedFile.h"

namespace app::replay {

namespace {

constexpr char kMagic[4] = {'T', 'L', 'R', 'P'};
constexpr size_t kChecksumBytes = 4;

// Limits a hostile file (one with a checksum that matches) cannot talk the reader past.
constexpr uint64_t kMaxText = 4096;
constexpr uint64_t kMaxSaveEntries = 100000;
constexpr uint64_t kMaxCalls = 64;

// These bits are stored in the file, so changing one makes existing replays read wrongly. The
// parts follow the mask in ascending bit order, in Add and in FrameReader::Next alike. A new part
// also needs kAllParts widened, or Next refuses its frames.
enum Part : uint32_t {
    kKeysHeld = 1u << 0,
    kKeysDown = 1u << 1,
    kKeysUp = 1u << 2,
    kMouseButtons = 1u << 3,
    kPad = 1u << 4,
    kMousePosition = 1u << 5,
    kTouches = 1u << 6,
    kFrameTime = 1u << 7,
    kCalls = 1u << 8,
    kFocusLost = 1u << 9,  // the window lost the focus (the game pauses itself)
    kAllParts = (1u << 10) - 1,
};

// Seven bits a byte, low bits first, with the top bit set on each byte but the last: 300 becomes
// 0xac 0x02, and 0 still takes one byte.
void PutVarint(std::vector<uint8_t>& out, uint64_t v) {
    while (v >= 0x80) {
        out.push_back(uint8_t(v | 0x80));
        v >>= 7;
    }
    out.push_back(uint8_t(v));
}

// Zigzag keeps small negative numbers short: 0, -1, 1, -2 become 0, 1, 2, 3. The right shift
// yields all ones for a negative value, which flips the doubled bits.
void PutSigned(std::vector<uint8_t>& out, int64_t v) {
    PutVarint(out, (uint64_t(v) << 1) ^ uint64_t(v >> 63));
}

// Shifting fixes the order as low byte first, whatever the machine's own byte order is.
void PutRaw64(std::vector<uint8_t>& out, uint64_t v) {
    for (int i = 0; i < 8; ++i) out.push_back(uint8_t(v >> (8 * i)));
}

void PutFloat(std::vector<uint8_t>& out, float f) {
    uint32_t bits = 0;
    std::memcpy(&bits, &f, sizeof bits);
    for (int i = 0; i < 4; ++i) out.push_back(uint8_t(bits >> (8 * i)));
}

void PutText(std::vector<uint8_t>& out, const std::string& s) {
    PutVarint(out, s.size());
    for (char c : s) out.push_back(uint8_t(c));
}

// Compares bits, not values: 0.0 and -0.0 count as a change and a NaN equals itself, so playback
// gets exactly the recorded bits.
bool SameFloat(float a, float b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

bool SameVec(engine::Vec2 a, engine::Vec2 b) {
    return SameFloat(a.x, b.x) && SameFloat(a.y, b.y);
}

// Slots past touchCount are ignored, so leftovers there do not count as a change.
bool SameTouches(const engine::InputFrame& a, const engine::InputFrame& b) {
    if (a.touchCount != b.touchCount) return false;
    for (int i = 0; i < a.touchCount && i < int(a.touches.size()); ++i) {
        const engine::Touch& s = a.touches[size_t(i)];
        const engine::Touch& t = b.touches[size_t(i)];
        if (s.fingerId != t.fingerId || s.phase != t.phase || !SameVec(s.position, t.position) ||
            !SameVec(s.deltaPosition, t.deltaPosition))
            return false;
    }
    return true;
}

uint32_t Changes(const Frame& before, const Frame& now) {
    const engine::InputFrame& a = before.input;
    const engine::InputFrame& b = now.input;
    uint32_t mask = 0;
    if (a.keysHeld != b.keysHeld) mask |= kKeysHeld;
    if (a.keysDown != b.keysDown) mask |= kKeysDown;
    if (a.keysUp != b.keysUp) mask |= kKeysUp;
    if (a.mouseHeld != b.mouseHeld || a.mouseDown != b.mouseDown || a.mouseUp != b.mouseUp)
        mask |= kMouseButtons;
    if (a.padHeld != b.padHeld || a.padDown != b.padDown || a.padUp != b.padUp) mask |= kPad;
    if (!SameVec(a.mouse, b.mouse)) mask |= kMousePosition;
    if (!SameTouches(a, b)) mask |= kTouches;
    if (!SameFloat(before.dt, now.dt)) mask |= kFrameTime;
    // Calls are not compared with the frame before. They act once, so a frame that has some is
    // written as a change even when they repeat; in a run they would be lost.
    if (!now.calls.empty()) mask |= kCalls;
    if (a.focusLost != b.focusLost) mask |= kFocusLost;
    return mask;
}

// A view over bytes it does not own. Failure sticks: once a read runs short, later reads return 0
// or an empty text, so a caller can read a row of fields and test failed() once at the end.
class Reader {
public:
    Reader(const uint8_t* bytes, size_t size, size_t at = 0) : bytes_(bytes), size_(size), at_(at) {}
    bool failed() const { return failed_; }
    bool atEnd() const { return at_ == size_; }
    size_t at() const { return at_; }

    // Takes at most ten bytes (shifts 0 to 63); a tenth byte that still asks for another is a
    // failure. 0xac 0x02 gives 44 + (2 << 7) = 300.
    uint64_t Varint() {
        uint64_t v = 0;
        for (int shift = 0; shift < 64; shift += 7) {
            if (at_ >= size_) return Fail();
            uint8_t b = bytes_[at_++];
            v |= uint64_t(b & 0x7f) << shift;
            if ((b & 0x80) == 0) return v;
        }
        return Fail();
    }
    // Undoes PutSigned: 3 gives 1 ^ -1 = -2.
    int64_t Signed() {
        uint64_t z = Varint();
        return int64_t(z >> 1) ^ -int64_t(z & 1);
    }
    uint8_t Byte() {
        if (at_ >= size_) return uint8_t(Fail());
        return bytes_[at_++];
    }
    uint64_t Raw64() {
        uint64_t v = 0;
        for (int i = 0; i < 8; ++i) v |= uint64_t(Byte()) << (8 * i);
        return v;
    }
    float Float() {
        uint32_t bits = 0;
        for (int i = 0; i < 4; ++i) bits |= uint32_t(Byte()) << (8 * i);
        float f = 0;
        std::memcpy(&f, &bits, sizeof f);
        return f;
    }
    std::string Text() {
        uint64_t n = Varint();
        // The length is checked before anything is allocated. at_ never passes size_, so the
        // subtraction cannot wrap.
        if (n > kMaxText || n > size_ - at_) {
            Fail();
            return {};
        }
        std::string s(reinterpret_cast<const char*>(bytes_ + at_), size_t(n));
        at_ += n;
        return s;
    }
    bool Magic() {
        for (char c : kMagic)
            if (Byte() != uint8_t(c)) return false;
        return !failed_;
    }

private:
    // Moving to the end is what makes the later reads fail too; the 0 lets a caller return this
    // call's result directly.
    uint64_t Fail() {
        failed_ = true;
        at_ = size_;
        return 0;
    }
    const uint8_t* bytes_;
    size_t size_;
    size_t at_ = 0;
    bool failed_ = false;
};

}  // namespace

Encoder::Encoder(const Header& header) : header_(header) {
    // A level of several minutes fits without growing during play.
    body_.reserve(64 * 1024);
}

// A run's tag is even: 5 equal frames are the single byte 10. Changes have odd tags, which is how
// the reader tells them apart.
void Encoder::FlushRun() {
    if (run_ == 0) return;
    PutVarint(body_, run_ << 1);
    run_ = 0;
}

void Encoder::Add(const Frame& frame) {
    if (overflowed_) return;
    // The first frame is compared with an empty one, so it always carries every part it has.
    uint32_t mask = Changes(last_, frame);
    // Counts equal frames as well. The frame numbered kMaxFrames is still kept; the one after it
    // overflows.
    if (++frames_ > kMaxFrames) {
        Overflow();
        return;
    }
    if (mask == 0) {
        ++run_;
        return;
    }
    // The waiting run repeats the frame before this one, so it has to be written first.
    FlushRun();
    // Held keys plus frame time is mask 129, written as tag 259.
    PutVarint(body_, (uint64_t(mask) << 1) | 1u);
    const engine::InputFrame& in = frame.input;
    if (mask & kKeysHeld) PutVarint(body_, in.keysHeld);
    if (mask & kKeysDown) PutVarint(body_, in.keysDown);
    if (mask & kKeysUp) PutVarint(body_, in.keysUp);
    if (mask & kMouseButtons) {
        body_.push_back(in.mouseHeld);
        body_.push_back(in.mouseDown);
        body_.push_back(in.mouseUp);
    }
    if (mask & kPad) {
        body_.push_back(in.padHeld);
        body_.push_back(in.padDown);
        body_.push_back(in.padUp);
    }
    if (mask & kMousePosition) {
        PutFloat(body_, in.mouse.x);
        PutFloat(body_, in.mouse.y);
    }
    if (mask & kTouches) {
        PutVarint(body_, uint64_t(in.touchCount));
        for (int i = 0; i < in.touchCount; ++i) {
            const engine::Touch& t = in.touches[size_t(i)];
            PutSigned(body_, t.fingerId);
            body_.push_back(uint8_t(t.phase));
            PutFloat(body_, t.position.x);
            PutFloat(body_, t.position.y);
            PutFloat(body_, t.deltaPosition.x);
            PutFloat(body_, t.deltaPosition.y);
        }
    }
    if (mask & kFrameTime) PutFloat(body_, frame.dt);
    if (mask & kCalls) {
        PutVarint(body_, frame.calls.size());
        for (const std::string& c : frame.calls) PutText(body_, c);
    }
    if (mask & kFocusLost) body_.push_back(in.focusLost ? 1 : 0);
    // The calls stay out of the base, since they belong to one frame.
    last_.input = frame.input;
    last_.dt = frame.dt;
    // Tested after each change, so the body outgrows the limit by one frame at most. Finish tests
    // again with the header and checksum added.
    if (body_.size() > kMaxFileBytes) Overflow();
}

void Encoder::Overflow() {
    // What was kept can never make a replay: let it go now rather than at the level's end.
    overflowed_ = true;
    run_ = 0;
    // Swapping with an empty vector gives the memory back; clear() would keep the capacity.
    std::vector<uint8_t>().swap(body_);
}

std::optional<std::vector<uint8_t>> Encoder::Finish(const Outcome& outcome) {
    // A level often ends in equal frames that are still just a count in run_. After an overflow
    // the count is 0 and nothing is written.
    FlushRun();
    if (overflowed_) return std::nullopt;
    std::vector<uint8_t> out;
    out.reserve(body_.size() + 512);
    for (char c : kMagic) out.push_back(uint8_t(c));
    out.push_back(kFormat);
    PutText(out, header_.version);
    PutVarint(out, uint64_t(header_.levelType));
    PutVarint(out, uint64_t(header_.level));
    for (uint64_t r : header_.random) PutRaw64(out, r);
    PutSigned(out, header_.clockFrames);
    for (int v : header_.laneOrder) PutSigned(out, v);
    PutSigned(out, header_.laneOrderNext);
    out.push_back(uint8_t((header_.quickStart ? 1 : 0) | (header_.quickStartArmed ? 2 : 0)));
    PutVarint(out, header_.save.size());
    for (const auto& [key, value] : header_.save) {
        PutText(out, key);
        PutSigned(out, value);
    }
    PutVarint(out, uint64_t(outcome.levelType));
    PutVarint(out, uint64_t(outcome.level));
    out.push_back(uint8_t((outcome.won ? 1 : 0) | (outcome.learning ? 2 : 0)));
    PutVarint(out, uint64_t(outcome.stars));
    PutVarint(out, outcome.frames);
    // The number of frames added, kept apart from outcome.frames. The reader uses it to bound runs
    // and to know where to stop.
    PutVarint(out, frames_);
    out.insert(out.end(), body_.begin(), body_.end());
    body_.clear();
    body_.shrink_to_fit();
    // Taken before the checksum's own bytes are appended, so it covers everything from the magic
    // on.
    const uint32_t sum = Checksum(out.data(), out.size());
    for (int i = 0; i < 4; ++i) out.push_back(uint8_t(sum >> (8 * i)));
    if (out.size() > kMaxFileBytes) return std::nullopt;
    return out;
}

FrameReader::FrameReader(const Replay& replay) : bytes_(replay.frames), count_(replay.frameCount) {}

const Frame* FrameReader::Next() {
    if (failed_ || read_ >= count_) return nullptr;
    // Inside a run the same frame is handed out again without touching the packed bytes.
    if (runLeft_ > 0) {
        --runLeft_;
        ++read_;
        last_.calls.clear();
        return &last_;
    }
    auto fail = [this]() -> const Frame* {
        failed_ = true;
        return nullptr;
    };
    Reader in(bytes_.data(), bytes_.size(), at_);
    uint64_t tag = in.Varint();
    if (in.failed()) return fail();
    if ((tag & 1) == 0) {
        // A run repeats the frame before it: the first frame cannot be one.
        uint64_t run = tag >> 1;
        // A run may not go past the promised count: with 10 frames promised and 7 read, a run of 4
        // is refused.
        if (read_ == 0 || run == 0 || run > count_ - read_) return fail();
        at_ = in.at();
        // This call already returns the run's first frame, so a run of 5 leaves 4.
        runLeft_ = run - 1;
        ++read_;
        last_.calls.clear();
        return &last_;
    }
    uint64_t mask = tag >> 1;
    // An empty mask would have been written as a run, and an unknown bit stands for a part whose
    // length cannot be known.
    if (mask == 0 || (mask & ~uint64_t(kAllParts)) != 0) return fail();
    // Unpacked in place, so parts missing from the mask keep the values of the frame before. A
    // failure may leave it half changed, but failed_ then stops further frames.
    Frame& f = last_;
    f.calls.clear();
    engine::InputFrame& fi = f.input;
    if (mask & kKeysHeld) fi.keysHeld = uint32_t(in.Varint());
    if (mask & kKeysDown) fi.keysDown = uint32_t(in.Varint());
    if (mask & kKeysUp) fi.keysUp = uint32_t(in.Varint());
    if (mask & kMouseButtons) {
        fi.mouseHeld = in.Byte();
        fi.mouseDown = in.Byte();
        fi.mouseUp = in.Byte();
    }
    if (mask & kPad) {
        fi.padHeld = in.Byte();
        fi.padDown = in.Byte();
        fi.padUp = in.Byte();
    }
    if (mask & kMousePosition) {
        fi.mouse.x = in.Float();
        fi.mouse.y = in.Float();
    }
    if (mask & kTouches) {
        uint64_t n = in.Varint();
        // Checked before the loop, which writes into the fixed touch array.
        if (n > fi.touches.size()) return fail();
        fi.touchCount = int(n);
        for (size_t i = 0; i < n; ++i) {
            engine::Touch& t = fi.touches[i];
            t.fingerId = int(in.Signed());
            uint8_t phase = in.Byte();
            if (phase > uint8_t(engine::TouchPhase::Canceled)) return fail();
            t.phase = engine::TouchPhase(phase);
            // The braces matter: they evaluate left to right, so x is read before y. Function
            // arguments would not promise that order.
            t.position = {in.Float(), in.Float()};
            t.deltaPosition = {in.Float(), in.Float()};
        }
    }
    // The range test below runs for each changed frame, even without this bit. As dt starts at 0,
    // the first frame has to carry a time. The negated form of the test also refuses NaN.
    if (mask & kFrameTime) f.dt = in.Float();
    if (mask & kCalls) {
        uint64_t n = in.Varint();
        if (n > kMaxCalls) return fail();
        for (uint64_t i = 0; i < n && !in.failed(); ++i) f.calls.push_back(in.Text());
    }
    if (mask & kFocusLost) fi.focusLost = in.Byte() != 0;
    // A frame time the game would never run cannot be played.
    if (in.failed() || !(f.dt > 0 && f.dt <= 1.0f)) return fail();
    // The position moves on once the whole frame has proved good.
    at_ = in.at();
    ++read_;
    return &f;
}

std::optional<Replay> Decode(const std::vector<uint8_t>& bytes, std::string& error) {
    Reader in(bytes.data(), bytes.size());
    if (!in.Magic()) {
        error = "is not a replay file";
        return std::nullopt;
    }
    const uint8_t format = in.Byte();
    if (in.failed()) {
        error = "is damaged (cut short)";
        return std::nullopt;
    }
    if (format < kFormat) {
        // Those files carry no checksum: a damaged one would play as some other level.
        error = "was recorded in replay format " + std::to_string(format) +
                ", which this game no longer plays (it cannot be checked); record the level again";
        return std::nullopt;
    }
    if (format > kFormat) {
        error = "is in a newer replay format (" + std::to_string(format) + ") than this game reads";
        return std::nullopt;
    }
    // The 5 is the magic plus the format byte. With this much present, the checksum cannot overlap
    // them.
    if (bytes.size() < 5 + kChecksumBytes) {
        error = "is damaged (cut short)";
        return std::nullopt;
    }
    // Where the checksum starts. The reader is rebuilt with this as its size, so no later field
    // can run into those four bytes.
    const size_t body = bytes.size() - kChecksumBytes;
    uint32_t stored = 0;
    for (size_t i = 0; i < kChecksumBytes; ++i) stored |= uint32_t(bytes[body + i]) << (8 * i);
    if (Checksum(bytes.data(), body) != stored) {
        error = "is damaged (its checksum does not match: cut short, changed or added to)";
        return std::nullopt;
    }
    in = Reader(bytes.data(), body, in.at());
    Replay r;
    Header& h = r.header;
    h.version = in.Text();
    h.levelType = int(in.Varint());
    h.level = int(in.Varint());
    for (uint64_t& v : h.random) v = in.Raw64();
    h.clockFrames = in.Signed();
    for (int& v : h.laneOrder) v = int(in.Signed());
    h.laneOrderNext = int(in.Signed());
    const uint8_t quick = in.Byte();
    h.quickStart = (quick & 1) != 0;
    h.quickStartArmed = (quick & 2) != 0;
    uint64_t entries = in.Varint();
    if (entries > kMaxSaveEntries) {
        error = "is damaged (too many save entries)";
        return std::nullopt;
    }
    for (uint64_t i = 0; i < entries && !in.failed(); ++i) {
        std::string key = in.Text();
        int64_t value = in.Signed();
        // Checked while still 64 bits wide; the cast to int below would otherwise turn a large
        // value into a different one.
        if (value < INT32_MIN || value > INT32_MAX) {
            error = "is damaged (a save value out of range)";
            return std::nullopt;
        }
        h.save[key] = int(value);
    }
    Outcome& o = r.outcome;
    // Kept at full width until the range checks below, so an oversized number cannot wrap into a
    // valid one.
    const uint64_t endType = in.Varint(), endLevel = in.Varint();
    const uint8_t endFlags = in.Byte();
    const uint64_t endStars = in.Varint();
    o.frames = in.Varint();
    r.frameCount = in.Varint();
    // One test covers the header reads above, because the reader's failure sticks.
    if (in.failed()) {
        error = "is damaged (cut short in its header)";
        return std::nullopt;
    }
    // The next position may be 4, one past the last of the four lanes. `quick` holds two flags, so
    // anything above 3 has unknown bits.
    bool lanesOk = h.laneOrderNext >= 0 && h.laneOrderNext <= 4 && quick <= 3;
    for (int v : h.laneOrder) lanesOk = lanesOk && v >= 0 && v <= 3;
    const bool endOk = endType >= 1 && endType <= 5 && endLevel <= INT32_MAX && endFlags <= 3 &&
                       endStars <= INT32_MAX && o.frames <= kMaxFrames;
    if (h.levelType < 1 || h.levelType > 5 || h.level < 0 || r.frameCount > kMaxFrames || !lanesOk ||
        !endOk) {
        error = "is damaged (its header makes no sense)";
        return std::nullopt;
    }
    o.levelType = int(endType);
    o.level = int(endLevel);
    o.won = (endFlags & 1) != 0;
    o.learning = (endFlags & 2) != 0;
    o.stars = int(endStars);
    r.frames.assign(bytes.begin() + std::ptrdiff_t(in.at()), bytes.begin() + std::ptrdiff_t(body));
    // Every frame is unpacked once here, so a replay that starts to play plays to its end.
    FrameReader frames(r);
    while (frames.Next()) {
    }
    // Each test catches something else: a malformed frame, packed bytes that end before the
    // promised count, and bytes left over after the last frame.
    if (frames.failed() || frames.read() != r.frameCount || frames.at() != r.frames.size()) {
        error = "is damaged (its frames do not add up)";
        return std::nullopt;
    }
    return r;
}

std::optional<Replay> Load(const std::string& path, std::string& error) {
    std::optional<std::string> bytes = engine::ReadHandedFile(path, kMaxFileBytes, error);
    if (!bytes) return std::nullopt;
    return Decode(std::vector<uint8_t>(bytes->begin(), bytes->end()), error);
}

uint32_t Checksum(const uint8_t* data, size_t size) {
    // Built on the first call and shared by later ones. Each entry is the effect of one byte
    // value, worked out bit by bit, so the loop below needs one lookup per byte.
    static const std::array<uint32_t, 256> table = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t i = 0; i < 256; ++i) {
            uint32_t c = i;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xedb88320u ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    // Starting from all ones makes leading zero bytes change the sum. Empty input gives 0, as the
    // final flip cancels the start value.
    uint32_t c = 0xffffffffu;
    for (size_t i = 0; i < size; ++i) c = table[(c ^ data[i]) & 0xff] ^ (c >> 8);
    return c ^ 0xffffffffu;
}

}  // namespace app::replay
