#pragma once
// What a component reports to whoever listens: each listener is called at once, in the order it
// was added, inside the call that raised it (no queue, nothing deferred), so a report keeps the
// frame and the order of the calls it stands for. Listeners are added while the scene is built,
// and a listener that captures a few pointers stays inline: raising one in play touches no heap.
#include <cstddef>
#include <utility>
#include <vector>

#include "engine/Function.h"

namespace engine {

template <class... A>
class Signal {
public:
    using Listener = SmallFunction<void(A...)>;

    void Add(Listener listener) { listeners_.push_back(std::move(listener)); }
    void Raise(A... args) const {
        for (const Listener& listener : listeners_) listener(args...);
    }
    void Clear() { listeners_.clear(); }
    std::size_t size() const { return listeners_.size(); }

private:
    std::vector<Listener> listeners_;
};

}  // namespace engine
