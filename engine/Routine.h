#pragma once
// Frame-stepped routines on C++20 coroutines.
//
//   Routine Blink(GameObject& go) {
//       for (;;) { go.SetShown(...); co_await WaitSeconds{0.5f}; }
//   }
//   StartRoutine(host, Blink(go));
//
// StartRoutine runs the routine at once up to its first wait. Waiting routines resume in the
// routine phase of later frames (never in the frame they started or waited in):
//   WaitFrame       the next frame;
//   WaitSeconds     once the frame times since the wait add up to the seconds (0 = next frame);
//   WaitWhile/Until checked once per frame; a condition that already holds does not wait;
//   co_await other  runs a nested routine to completion.
// A routine stops for good (its frame is destroyed, locals included) when its host object is
// deactivated in the hierarchy or destroyed; disabling a component does not stop it.
// Coroutine frames come from a pool, so starting routines in play does not allocate once warm.
#include <coroutine>
#include <cstdint>
#include <deque>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/Handle.h"

namespace engine {

using RoutineHandle = SlotId<struct RoutineTag>;

namespace detail {
void* RoutineFrameAlloc(std::size_t size);
void RoutineFrameFree(void* p, std::size_t size) noexcept;
struct RoutineSlot;
}  // namespace detail

class Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct FinalAwaiter {
        bool await_ready() noexcept { return false; }
        std::coroutine_handle<> await_suspend(Handle h) noexcept;
        void await_resume() noexcept {}
    };

    struct promise_type {
        detail::RoutineSlot* slot = nullptr;
        std::coroutine_handle<> parent;

        static void* operator new(std::size_t n) { return detail::RoutineFrameAlloc(n); }
        static void operator delete(void* p, std::size_t n) noexcept { detail::RoutineFrameFree(p, n); }

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { throw; }
    };

    Routine() = default;
    explicit Routine(Handle h) : h_(h) {}
    Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (h_) h_.destroy();
            h_ = std::exchange(o.h_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() {
        if (h_) h_.destroy();
    }

    explicit operator bool() const { return bool(h_); }
    Handle Release() { return std::exchange(h_, {}); }

    // co_await child: the child runs now and the caller continues when it has finished.
    struct ChildAwaiter {
        Handle child;
        bool await_ready() const noexcept { return !child || child.done(); }
        std::coroutine_handle<> await_suspend(Handle parent) noexcept;
        void await_resume() const noexcept {}
    };
    ChildAwaiter operator co_await() & { return {h_}; }
    ChildAwaiter operator co_await() && { return {h_}; }

private:
    Handle h_;
};

namespace detail {

enum class WaitKind : uint8_t { Frame, Seconds, While, Until };

struct RoutineSlot {
    Routine::Handle top;              // the routine StartRoutine was given (owns nested ones)
    std::coroutine_handle<> current;  // innermost running routine
    ObjectId host;
    uint32_t index = 0;
    uint32_t generation = 1;
    uint64_t waitFrame = 0;  // frame in which the current wait began
    double remaining = 0;
    bool (*pred)(void*) = nullptr;
    void* predCtx = nullptr;
    WaitKind kind = WaitKind::Frame;
    bool active = false;
    bool running = false;
    bool killed = false;

    void Wait(WaitKind k);
};

}  // namespace detail

struct WaitFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept { h.promise().slot->Wait(detail::WaitKind::Frame); }
    void await_resume() const noexcept {}
};

struct WaitSeconds {
    double seconds = 0;
    template <class N, class = std::enable_if_t<std::is_arithmetic_v<N>>>
    WaitSeconds(N s) : seconds(double(s)) {}  // NOLINT

    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept {
        h.promise().slot->remaining = seconds;
        h.promise().slot->Wait(detail::WaitKind::Seconds);
    }
    void await_resume() const noexcept {}
};

namespace detail {
// Checked once per frame: While waits as long as the condition holds, Until until it holds.
template <class F, WaitKind Kind>
struct WaitOn {
    F pred;
    explicit WaitOn(F f) : pred(std::move(f)) {}

    bool await_ready() { return bool(pred()) == (Kind == WaitKind::Until); }
    void await_suspend(Routine::Handle h) {
        auto* s = h.promise().slot;
        s->pred = [](void* c) { return bool(static_cast<WaitOn*>(c)->pred()); };
        s->predCtx = this;
        s->Wait(Kind);
    }
    void await_resume() const noexcept {}
};
}  // namespace detail

template <class F>
struct WaitWhile : detail::WaitOn<F, detail::WaitKind::While> {
    using detail::WaitOn<F, detail::WaitKind::While>::WaitOn;
};
template <class F>
WaitWhile(F) -> WaitWhile<F>;

template <class F>
struct WaitUntil : detail::WaitOn<F, detail::WaitKind::Until> {
    using detail::WaitOn<F, detail::WaitKind::Until>::WaitOn;
};
template <class F>
WaitUntil(F) -> WaitUntil<F>;

class GameObject;

// Owned by the Engine; steps every running routine once per frame.
class RoutineScheduler {
public:
    RoutineScheduler();
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    RoutineHandle Start(GameObject& host, Routine r);
    void Stop(RoutineHandle h);
    void StopAllOn(ObjectId host);
    bool IsRunning(RoutineHandle h) const;
    // The routine phase of a frame; with `only` set, just the routines hosted on that object
    // (the game is paused).
    void Step(float dt, ObjectId only = {});
    void Clear();
    int runningCount() const;

private:
    void Resume(detail::RoutineSlot& s);
    void Kill(detail::RoutineSlot& s);
    void Free(detail::RoutineSlot& s);

    std::deque<detail::RoutineSlot> slots_;  // deque: slot addresses stay put while it grows
    std::vector<uint32_t> free_;
    // The running routines in the order they started, which is the order they resume in: slots
    // are reused, so slot order would hang on every routine that ever ran, and a level played
    // again from the same start would meet its routines in another order.
    struct Started {
        uint32_t index;
        uint32_t generation;
    };
    std::vector<Started> order_;
};

RoutineHandle StartRoutine(GameObject& host, Routine r);
void StopRoutine(RoutineHandle h);
bool IsRoutineRunning(RoutineHandle h);

}  // namespace engine
