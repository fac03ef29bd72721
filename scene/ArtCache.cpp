#include "scene/ArtCache.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <set>
#include <span>
#include <vector>

#include "scene/AssetIndex.h"

namespace scene::art {

namespace {

namespace fs = std::filesystem;

// Eight bytes with no ending zero, so sizeof kMagic is exactly what is written and compared.
constexpr char kMagic[8] = {'T', 'L', 'P', 'I', 'X', 'E', 'L', '1'};

// Four independent lanes so the checksum keeps up with reading the file.
uint64_t Checksum(const unsigned char* data, size_t size) {
    uint64_t lane[4] = {0x9E3779B97F4A7C15ull, 0xC2B2AE3D27D4EB4Full, 0x165667B19E3779F9ull,
                        0x27D4EB2F165667C5ull};
    // Whole blocks of 32 bytes feed 8 bytes to each lane, and the rest goes in byte by byte: 70
    // bytes make two blocks and 6 single bytes.
    size_t i = 0;
    for (; i + 32 <= size; i += 32) {
        for (int k = 0; k < 4; ++k) {
            uint64_t v;
            std::memcpy(&v, data + i + size_t(k) * 8, 8);
            lane[k] = (lane[k] ^ v) * 0x100000001B3ull;
            lane[k] ^= lane[k] >> 31;
        }
    }
    // Starting from the size makes the length part of the sum as well as the content.
    uint64_t h = size;
    for (; i < size; ++i) h = (h ^ data[i]) * 0x100000001B3ull;
    for (uint64_t l : lane) h = (h ^ l) * 0x9E3779B97F4A7C15ull ^ (h >> 29);
    return h;
}

struct Expected {
    const char* name;
    int w, h;
    float pixelsPerUnit;
    engine::Vec2 pivot;
};

// Keeps the index's order, which is also the order Load expects the sprites to have in the file.
std::vector<Expected> SpritesOfJob(size_t job) {
    std::vector<Expected> out;
    for (const index::IndexedSprite& s : index::Sprites())
        if (s.job == job) out.push_back({s.name, s.w, s.h, s.pixelsPerUnit, {s.pivotX, s.pivotY}});
    return out;
}

// The exact size of the job's file as Store writes it: magic, key, job, count, each picture's
// name and size and pixels, the checksum.
size_t FileSize(const std::vector<Expected>& sprites) {
    size_t size = sizeof kMagic + 8 + 4 + 4 + 8;
    for (const Expected& e : sprites)
        size += 4 + std::strlen(e.name) + 4 + 4 + size_t(std::max(e.w, 0)) * size_t(std::max(e.h, 0)) * 4;
    return size;
}

void Append(std::vector<unsigned char>& out, const void* bytes, size_t size) {
    const size_t at = out.size();
    out.resize(at + size);
    // An empty vector may have a null data pointer, which memcpy must not be given even for zero
    // bytes.
    if (size > 0) std::memcpy(out.data() + at, bytes, size);
}

// Writes the raw bytes of v, so T has to be trivially copyable and its width becomes part of the
// file format; hence the explicit casts in Store.
template <class T>
void Put(std::vector<unsigned char>& out, const T& v) {
    Append(out, &v, sizeof v);
}

// Reads sequentially from a whole file held in memory; false once anything is missing.
struct Reader {
    // at never passes the end, so data.size() - at can't wrap around. Load keeps to this when it
    // moves at itself, checking the bytes left first.
    std::span<const unsigned char> data;
    size_t at = 0;
    template <class T>
    bool Get(T& v) {
        if (data.size() - at < sizeof v) return false;
        std::memcpy(&v, data.data() + at, sizeof v);
        at += sizeof v;
        return true;
    }
};

// The folders already cleared of other builds' files in this process.
std::mutex sweptMutex;
std::set<std::string> swept;

// Files of other builds are of no more use: cleared once per folder and process, at the first use
// of the folder (a start that finds every picture kept as well as one that paints). A link is
// removed as a link; a folder someone put there is left.
void SweepOtherBuilds(const std::string& dir) {
    std::lock_guard lock(sweptMutex);
    if (!swept.insert(dir).second) return;
    char prefix[20];
    std::snprintf(prefix, sizeof prefix, "%016llx-", static_cast<unsigned long long>(index::ArtKey()));
    std::error_code ec;
    for (const fs::directory_entry& entry : fs::directory_iterator(dir, ec)) {
        const std::string name = entry.path().filename().string();
        std::error_code err;
        if (name.starts_with(prefix) || entry.symlink_status(err).type() == fs::file_type::directory)
            continue;
        fs::remove(entry.path(), err);
    }
}

}  // namespace

ArtCache::ArtCache(std::string dir) : dir_(std::move(dir)) {}

// The key is padded to 16 digits: key 0x1a2b and job 12 give "0000000000001a2b-12.px". Store
// relies on this fixed prefix to recognise the current build's files.
std::string ArtCache::FileOf(size_t job) const {
    char name[64];
    std::snprintf(name, sizeof name, "%016llx-%zu.px", static_cast<unsigned long long>(index::ArtKey()), job);
    return (fs::path(dir_) / name).string();
}

std::optional<SpriteList> ArtCache::Load(size_t job) const {
    if (!enabled()) return std::nullopt;
    SweepOtherBuilds(dir_);
    const std::vector<Expected> expected = SpritesOfJob(job);
    const size_t size = FileSize(expected);
    // Anything may lie under the name: a link is not followed, a FIFO is not waited on, and only a
    // regular file of exactly the size the job's pictures take is mapped (a huge or sparse file
    // costs nothing). Mapped, not read: the pages go back when the pictures are copied out,
    // rather than staying in the heap as a buffer's would.
    const int fd = ::open(FileOf(job).c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) return std::nullopt;
    struct stat st {};
    void* mapped = MAP_FAILED;
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size >= 0 &&
        static_cast<unsigned long long>(st.st_size) == size)
        mapped = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
    ::close(fd);
    if (mapped == MAP_FAILED) return std::nullopt;
    struct Unmap {
        void* at;
        size_t size;
        ~Unmap() { ::munmap(at, size); }
    } unmap{mapped, size};
    std::span<const unsigned char> data(static_cast<const unsigned char*>(mapped), size);
    if (data.size() < sizeof kMagic + 8 + 8) return std::nullopt;
    uint64_t sum = 0;
    std::memcpy(&sum, data.data() + data.size() - 8, 8);
    if (sum != Checksum(data.data(), data.size() - 8)) return std::nullopt;
    data = data.first(data.size() - 8);

    Reader in{data};
    char magic[8];
    uint64_t key = 0;
    uint32_t storedJob = 0, count = 0;
    if (!in.Get(magic) || std::memcmp(magic, kMagic, sizeof kMagic) != 0 || !in.Get(key) ||
        key != index::ArtKey() || !in.Get(storedJob) || storedJob != job || !in.Get(count))
        return std::nullopt;
    if (count != expected.size()) return std::nullopt;
    SpriteList out;
    out.reserve(count);
    for (const Expected& e : expected) {
        uint32_t nameLength = 0;
        int32_t w = 0, h = 0;
        if (!in.Get(nameLength) || nameLength != std::strlen(e.name) || data.size() - in.at < nameLength ||
            std::memcmp(data.data() + in.at, e.name, nameLength) != 0)
            return std::nullopt;
        in.at += nameLength;
        if (!in.Get(w) || !in.Get(h) || w != e.w || h != e.h) return std::nullopt;
        const size_t bytes = size_t(w) * size_t(h) * 4;
        if (data.size() - in.at < bytes) return std::nullopt;
        PaintedSprite s{e.name, engine::Bitmap(), e.pixelsPerUnit, e.pivot};
        s.image.w = w;
        s.image.h = h;
        s.image.rgba.resize(size_t(w) * size_t(h));
        std::memcpy(s.image.rgba.data(), data.data() + in.at, bytes);
        in.at += bytes;
        out.push_back(std::move(s));
    }
    if (in.at != data.size()) return std::nullopt;
    return out;
}

void ArtCache::Store(size_t job, const std::vector<const PaintedSprite*>& sprites) const {
    if (!enabled()) return;
    std::error_code ec;
    fs::create_directories(dir_, ec);
    SweepOtherBuilds(dir_);
    std::vector<unsigned char> data;
    size_t bytes = 64;
    for (const PaintedSprite* s : sprites) bytes += 16 + s->name.size() + s->image.rgba.size() * 4;
    data.reserve(bytes);
    Append(data, kMagic, sizeof kMagic);
    Put(data, index::ArtKey());
    Put(data, uint32_t(job));
    Put(data, uint32_t(sprites.size()));
    for (const PaintedSprite* s : sprites) {
        Put(data, uint32_t(s->name.size()));
        Append(data, s->name.data(), s->name.size());
        Put(data, int32_t(s->image.w));
        Put(data, int32_t(s->image.h));
        Append(data, s->image.rgba.data(), s->image.rgba.size() * 4);
    }
    Put(data, Checksum(data.data(), data.size()));
    // Written aside and renamed into place, so a reader (another copy of the game) never sees
    // half a file under the real name.
    static std::atomic<unsigned> serial{0};
    const std::string file = FileOf(job);
    const std::string aside =
        file + "." + std::to_string(::getpid()) + "-" + std::to_string(serial++) + ".tmp";
    // A new file of our own: never through a link or into something already there.
    const int fd = ::open(aside.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) return;
    size_t done = 0;
    while (done < data.size()) {
        const ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        done += size_t(n);
    }
    if (::close(fd) != 0 || done != data.size()) {
        fs::remove(aside, ec);
        return;
    }
    fs::rename(aside, file, ec);
    if (ec) fs::remove(aside, ec);
}

}  // namespace scene::art
