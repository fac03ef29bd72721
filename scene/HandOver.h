#pragma once
// Something costly that each new game builds at start-up (the painted art, the synthesised
// sound). The first game of a process takes a freshly made one whole, so a player's game holds
// it once; a process that builds more games (tests restart the game, the level check plays many)
// makes one more, keeps it, and hands out copies of that.
#include <mutex>
#include <optional>
#include <utility>

namespace scene {

template <class T>
class HandOver {
public:
    explicit HandOver(T (*make)()) : make_(make) {}

    T Take() {
        std::lock_guard lock(mutex_);
        if (!taken_) {
            taken_ = true;
            return make_();
        }
        if (!kept_) kept_ = make_();
        return *kept_;
    }

private:
    T (*make_)();
    std::mutex mutex_;
    bool taken_ = false;
    std::optional<T> kept_;
};

}  // namespace scene
