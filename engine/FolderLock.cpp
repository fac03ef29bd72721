#include "engine/FolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>
#include <filesystem>
#include <fstream>

namespace engine {

namespace fs = std::filesystem;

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
    std::error_code ec;
    fs::create_directories(folder, ec);
    // The folder, not a file in it: a read-only or full folder can still be locked.
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return true;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const bool busy = errno == EWOULDBLOCK;
        ::close(fd);
        if (!busy) return true;  // a filesystem without locks: nothing to go by
        std::ifstream in(fs::path(folder) / kFileName);
        std::getline(in, holder_);
        if (holder_.empty()) holder_ = "another Twin Lane process";
        return false;
    }
    fd_ = fd;
    char stamp[32] = {};
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    gmtime_r(&now, &tm);
    std::strftime(stamp, sizeof stamp, "%Y-%m-%dT%H:%M:%SZ", &tm);
    // Best effort: the lock holds without it, the next refusal is just less precise.
    const fs::path info = fs::path(folder) / kFileName;
    const std::string line =
        std::string(what) + " (pid " + std::to_string(::getpid()) + ", since " + stamp + ")\n";
    int out = ::open(info.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (out >= 0) {
        [[maybe_unused]] ssize_t n = ::write(out, line.data(), line.size());
        ::close(out);
    }
    return true;
}

}  // namespace engine
