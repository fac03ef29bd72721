#include "engine/FolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <filesystem>

#include "engine/Log.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

// The holder line is one short line; a longer file is cut, never read whole.
constexpr size_t kMaxHolderBytes = 512;

// What is at `path` when it is not a regular file, in words; empty for a regular file or nothing.
std::string NotAFile(const std::string& path) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0) return {};
    if (S_ISREG(st.st_mode)) return {};
    if (S_ISLNK(st.st_mode)) return "a symbolic link";
    if (S_ISDIR(st.st_mode)) return "a directory";
    if (S_ISFIFO(st.st_mode)) return "a FIFO";
    if (S_ISSOCK(st.st_mode)) return "a socket";
    return "a device";
}

int OpenNoFollow(const std::string& path, int flags) {
    return ::open(path.c_str(), flags | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY, 0600);
}

bool IsRegular(int fd) {
    struct stat st {};
    return ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
}

// The first line of the holder's note, at most kMaxHolderBytes of it; empty when there is none.
std::string ReadHolder(const std::string& path) {
    int fd = OpenNoFollow(path, O_RDONLY);
    if (fd < 0) return {};
    std::string line;
    if (IsRegular(fd)) {
        char buf[kMaxHolderBytes];
        ssize_t n;
        do n = ::read(fd, buf, sizeof buf);
        while (n < 0 && errno == EINTR);
        if (n > 0) line.assign(buf, size_t(n));
    }
    ::close(fd);
    if (size_t nl = line.find('\n'); nl != std::string::npos) line.resize(nl);
    return line;
}

}  // namespace

FolderLock::~FolderLock() {
    Release();
}

void FolderLock::Release() {
    if (fd_ >= 0) ::close(fd_);  // closing the descriptor drops the lock
    fd_ = -1;
}

bool FolderLock::Acquire(const std::string& folder, std::string_view what) {
    Release();
    holder_.clear();
    error_.clear();
    std::error_code ec;
    fs::create_directories(folder, ec);
    const std::string info = (fs::path(folder) / kFileName).string();
    // The folder, not a file in it: a read-only or full folder can still be locked.
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return true;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const bool busy = errno == EWOULDBLOCK;
        ::close(fd);
        if (!busy) return true;  // a filesystem without locks: nothing to go by
        // Another program wrote that line: it may hold escapes or carriage returns.
        holder_ = Printable(ReadHolder(info));
        if (holder_.empty()) holder_ = "another Twin Lane process";
        return false;
    }
    if (const std::string kind = NotAFile(info); !kind.empty()) {
        ::close(fd);
        error_ = "the lock file " + Printable(info) + " is " + kind +
                 ", not a regular file; it is left as it is (remove it to start the game on this folder)";
        return false;
    }
    fd_ = fd;
    char stamp[32] = {};
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    gmtime_r(&now, &tm);
    std::strftime(stamp, sizeof stamp, "%Y-%m-%dT%H:%M:%SZ", &tm);
    // Best effort: the lock holds without it, the next refusal is just less precise. Not truncated
    // at open: only a regular file of ours is cut down and written.
    const std::string line =
        std::string(what) + " (pid " + std::to_string(::getpid()) + ", since " + stamp + ")\n";
    int out = OpenNoFollow(info, O_WRONLY | O_CREAT);
    if (out >= 0) {
        if (IsRegular(out) && ::ftruncate(out, 0) == 0) {
            [[maybe_unused]] ssize_t n = ::write(out, line.data(), line.size());
        }
        ::close(out);
    }
    return true;
}

}  // namespace engine
