/*
 * Reads a whole regular file into a string, or says in words why it cannot. The path is opened
 * first and every check is made on the descriptor, so the file checked is the file read, even if
 * the path is replaced meanwhile.
 */
#include "engine/HandedFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace engine {

namespace {

std::string Reason(int error) {
    switch (error) {
        case ENOENT:
            return "does not exist";
        case EACCES:
        case EPERM:
            return "cannot be read (permission denied)";
        case ELOOP:
            return "cannot be read (a loop of symbolic links)";
        case EISDIR:
            return "is a directory";
        default:
            return std::string("cannot be read (") + std::strerror(error) + ")";
    }
}

// Closes the descriptor on every return path. Reason(errno) is worked out before that close, which
// could change errno.
struct Fd {
    int fd = -1;
    ~Fd() {
        if (fd >= 0) ::close(fd);
    }
};

}  // namespace

std::optional<std::string> ReadHandedFile(const std::string& path, std::size_t cap, std::string& why) {
    // O_NONBLOCK: opening a FIFO with no writer must not hang the game.
    Fd file{::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY)};
    if (file.fd < 0) {
        why = Reason(errno);
        return std::nullopt;
    }
    struct stat st {};
    if (::fstat(file.fd, &st) != 0) {
        why = Reason(errno);
        return std::nullopt;
    }
    // Opening a directory read-only succeeds, so it is caught here and not by the EISDIR case of a
    // failed open.
    if (S_ISDIR(st.st_mode)) {
        why = "is a directory";
        return std::nullopt;
    }
    if (!S_ISREG(st.st_mode)) {
        why = "is not a regular file (a FIFO, a device or a socket)";
        return std::nullopt;
    }
    // A size equal to the cap passes: with a cap of 65536, 65536 bytes are read and 65537 refused.
    if (st.st_size < 0 || static_cast<unsigned long long>(st.st_size) > cap) {
        why = "is larger than " + std::to_string(cap) + " bytes";
        return std::nullopt;
    }
    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(st.st_size));
    char piece[16384];
    for (;;) {
        ssize_t n = ::read(file.fd, piece, sizeof piece);
        if (n < 0) {
            if (errno == EINTR) continue;
            why = Reason(errno);
            return std::nullopt;
        }
        if (n == 0) break;
        // The file may grow while it is read: the cap holds for what is read too.
        if (bytes.size() + static_cast<std::size_t>(n) > cap) {
            why = "is larger than " + std::to_string(cap) + " bytes";
            return std::nullopt;
        }
        bytes.append(piece, static_cast<std::size_t>(n));
    }
    // An empty file gives an empty string, not nullopt; `why` is left untouched on success.
    return bytes;
}

}  // namespace engine
