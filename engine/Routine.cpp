/*
 * Runs coroutines frame by frame, one slot for each top-level routine. Start runs a routine to its
 * first wait; the awaiters record in the slot what it waits for, and Step resumes it in a later
 * frame once that is met. Nested routines share their parent's slot, whose current handle follows
 * the innermost one. A slot's generation rises when its routine ends, which makes old handles and
 * old order entries stale.
 */
#include "engine/Routine.h"

#include <array>
#include <new>

#include "engine/BlockPool.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Object.h"

namespace engine {

namespace detail {

void* RoutineFrameAlloc(std::size_t size) {
    return BlockAlloc(size);
}
void RoutineFrameFree(void* p, std::size_t size) noexcept {
    BlockFree(p, size);
}

void RoutineSlot::Wait(WaitKind k) {
    kind = k;
    Engine* e = Engine::Current();
    // Step skips a slot whose wait began in the current frame, so a routine cannot resume twice in
    // one frame.
    waitFrame = e ? e->frameCount() : 0;
}

}  // namespace detail

std::coroutine_handle<> Routine::FinalAwaiter::await_suspend(Handle h) noexcept {
    auto& p = h.promise();
    // A nested routine hands control straight back to its parent, and the slot must point there
    // before the parent waits again. A top-level one has no parent, so control returns to Resume,
    // which sees it done and frees it.
    if (p.parent) {
        if (p.slot) p.slot->current = p.parent;
        return p.parent;
    }
    return std::noop_coroutine();
}

std::coroutine_handle<> Routine::ChildAwaiter::await_suspend(Handle parent) noexcept {
    auto& cp = child.promise();
    // Waits inside the child find the slot through its own promise, so it is set before the child
    // runs.
    cp.slot = parent.promise().slot;
    cp.parent = parent;
    if (cp.slot) cp.slot->current = child;
    return child;
}

// Sized for a busy level, so starting routines in play does not grow the free list.
RoutineScheduler::RoutineScheduler() {
    free_.reserve(512);
    order_.reserve(512);
}

RoutineScheduler::~RoutineScheduler() {
    Clear();
}

RoutineHandle RoutineScheduler::Start(GameObject& host, Routine r) {
    // On each early return r still owns the coroutine and destroys it unstarted.
    if (!r) return {};
    if (!host.shownInTree() || host.IsDestroyed()) {
        Log::Warning("Routine not started: its object '" + host.name + "' is inactive or destroyed");
        return {};
    }
    uint32_t index;
    if (!free_.empty()) {
        index = free_.back();
        free_.pop_back();
    } else {
        index = uint32_t(slots_.size());
        slots_.emplace_back();
    }
    detail::RoutineSlot& s = slots_[index];
    s.index = index;
    s.top = r.Release();
    s.current = s.top;
    s.host = host.id();
    s.active = true;
    s.killed = false;
    s.kind = detail::WaitKind::Frame;
    s.top.promise().slot = &s;
    // Taken before Resume: a routine that finishes at once raises the generation, and the caller
    // then gets a handle that is no longer running.
    RoutineHandle h{index, s.generation};
    // Listed before it runs, so routines it starts itself come after it in the order.
    order_.push_back({index, s.generation});
    s.waitFrame = Engine::Current() ? Engine::Current()->frameCount() : 0;
    Resume(s);
    return h;
}

void RoutineScheduler::Resume(detail::RoutineSlot& s) {
    s.running = true;
    try {
        s.current.resume();
    } catch (...) {
        // An exception leaving the routine ends it and frees its slot, then goes on to the caller
        // of Start or Step.
        s.running = false;
        Free(s);
        throw;
    }
    s.running = false;
    if (s.killed || s.top.done()) Free(s);
}

void RoutineScheduler::Free(detail::RoutineSlot& s) {
    if (!s.active) return;
    s.active = false;
    s.killed = false;
    auto top = s.top;
    s.top = {};
    s.current = {};
    ++s.generation;
    free_.push_back(s.index);
    // Destroyed last, with the slot already released: destructors of the routine's locals may call
    // the scheduler and even reuse this slot. Nested routines go too, as their owners live in this
    // frame.
    if (top) top.destroy();
}

void RoutineScheduler::Kill(detail::RoutineSlot& s) {
    if (!s.active) return;
    // A coroutine must be suspended to be destroyed, so one that stops itself is only marked, and
    // Resume frees it afterwards.
    if (s.running)
        s.killed = true;  // destroyed once it suspends
    else
        Free(s);
}

void RoutineScheduler::Stop(RoutineHandle h) {
    if (!h.valid() || h.index >= slots_.size()) return;
    auto& s = slots_[h.index];
    // If slot 3 ended at generation 1 and runs another routine at generation 2, a handle {3, 1}
    // stops nothing.
    if (s.active && s.generation == h.generation) Kill(s);
}

void RoutineScheduler::StopAllOn(ObjectId host) {
    for (auto& s : slots_)
        if (s.active && s.host == host) Kill(s);
}

bool RoutineScheduler::IsRunning(RoutineHandle h) const {
    if (!h.valid() || h.index >= slots_.size()) return false;
    auto& s = slots_[h.index];
    return s.active && !s.killed && s.generation == h.generation;
}

int RoutineScheduler::runningCount() const {
    int n = 0;
    for (auto& s : slots_) n += s.active && !s.killed;
    return n;
}

void RoutineScheduler::Step(float dt, ObjectId only) {
    Engine* e = Engine::Current();
    uint64_t frame = e ? e->frameCount() : 0;
    // Index loop: resuming may start routines (they run to their first wait and are not
    // resumed again in this frame).
    for (size_t k = 0; k < order_.size(); ++k) {
        // A copy, because a resumed routine may start others and make order_ reallocate.
        const Started started = order_[k];
        auto& s = slots_[started.index];
        if (s.generation != started.generation) continue;  // ended; its slot may run another
        if (!s.active || s.killed || s.running || s.waitFrame >= frame) continue;
        // Skipped before the wait is looked at, so seconds do not run down for other hosts during
        // such a step.
        if (!(only == ObjectId{}) && !(s.host == only)) continue;
        if (e) {
            // Checked before the wait, so a condition is not evaluated for a host that is gone.
            // Hiding the host ends the routine for good; showing it again does not bring it back.
            GameObject* host = e->scene().Resolve(s.host);
            if (!host || !host->shownInTree() || host->IsDestroyed()) {
                Kill(s);
                continue;
            }
        }
        bool ready = false;
        switch (s.kind) {
            case detail::WaitKind::Frame:
                ready = true;
                break;
            case detail::WaitKind::Seconds:
                s.remaining -= double(dt);
                ready = s.remaining <= 1e-6;  // absorbs float drift of summed frame times
                break;
            case detail::WaitKind::While:
                // predCtx points at the awaiter inside the suspended coroutine's frame, which
                // lives at least until the resume.
                ready = !s.pred(s.predCtx);
                break;
            case detail::WaitKind::Until:
                ready = s.pred(s.predCtx);
                break;
        }
        if (ready) Resume(s);
    }
    // Ended entries go only after the loop, as erasing during it would shift the indexes; the rest
    // keep their start order.
    std::erase_if(order_, [this](const Started& e) {
        const auto& s = slots_[e.index];
        return !s.active || s.generation != e.generation;
    });
}

void RoutineScheduler::Clear() {
    for (auto& s : slots_)
        if (s.active) {
            // Clears the mark, so no slot is left counting as running when its frame is destroyed.
            s.running = false;
            Free(s);
        }
    slots_.clear();
    free_.clear();
    order_.clear();
}

RoutineHandle StartRoutine(GameObject& host, Routine r) {
    return Engine::Require().routines().Start(host, std::move(r));
}

void StopRoutine(RoutineHandle h) {
    // Does nothing without a current engine, while StartRoutine requires one.
    if (Engine* e = Engine::Current()) e->routines().Stop(h);
}

bool IsRoutineRunning(RoutineHandle h) {
    Engine* e = Engine::Current();
    return e && e->routines().IsRunning(h);
}

}  // namespace engine
