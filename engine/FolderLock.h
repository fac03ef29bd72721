#pragma once
// One game per data folder: the first process takes an exclusive lock on the folder (flock on the
// folder itself) and holds it for its life; the kernel drops it when the process ends, however it
// ends, so a killed game never blocks the next start. Who holds it is written to
// <folder>/twinlane.lock, for the refusal line of the next one.
//
// The lock file is opened without following a link and without blocking, and only a regular file
// is used: a link planted there would have the game write into whatever it points to, a FIFO would
// hang every start. Anything else in its place is refused.
#include <string>
#include <string_view>

namespace engine {

class FolderLock {
public:
    static constexpr const char* kFileName = "twinlane.lock";

    FolderLock() = default;
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    // Takes `folder` for this process (`what` says which program this is, for the next one).
    // False when another process holds it (holder() then says which, made printable) or when
    // the lock file is not a regular file (error() is then one line naming it; the folder is not
    // taken). A folder that cannot be opened at all is not refused here: the store reports it.
    bool Acquire(const std::string& folder, std::string_view what);
    void Release();
    bool held() const { return fd_ >= 0; }
    const std::string& holder() const { return holder_; }
    const std::string& error() const { return error_; }

private:
    int fd_ = -1;
    std::string holder_;
    std::string error_;
};

}  // namespace engine
