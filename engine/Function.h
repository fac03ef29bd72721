/*
 * Hides a callable's type behind a table of three functions chosen when it is stored. A null ops_
 * means empty; otherwise heap_ tells where the callable lives: on the heap when set, in buf_ when
 * null. Moving hands the callable over and leaves the source empty.
 */
#pragma once
// A move-only callable with a large inline buffer. Tween completions and button listeners are
// lambdas that capture a few pointers; keeping them inline means starting a tween in play does
// not touch the heap. Callables bigger than the buffer still work (they go to the heap).
#include <cstddef>
#include <new>
#include <type_traits>
#include <utility>

namespace engine {

template <class Sig, std::size_t Inline = 64>
class SmallFunction;

template <class R, class... A, std::size_t Inline>
class SmallFunction<R(A...), Inline> {
public:
    SmallFunction() = default;
    SmallFunction(std::nullptr_t) {}
    // SmallFunction itself is excluded so that copying a non-const one reaches the deleted copy
    // constructor instead of wrapping it in another.
    template <
        class F, class D = std::decay_t<F>,
        class = std::enable_if_t<!std::is_same_v<D, SmallFunction> && std::is_invocable_r_v<R, D&, A...>>>
    SmallFunction(F&& f) {  // NOLINT: implicit like std::function
        Assign(std::forward<F>(f));
    }
    SmallFunction(SmallFunction&& o) noexcept { MoveFrom(o); }
    SmallFunction& operator=(SmallFunction&& o) noexcept {
        if (this != &o) {
            // MoveFrom overwrites the members without destroying anything, so the old callable
            // must go first. With an empty source this one simply ends up empty.
            Reset();
            MoveFrom(o);
        }
        return *this;
    }
    SmallFunction(const SmallFunction&) = delete;
    SmallFunction& operator=(const SmallFunction&) = delete;
    ~SmallFunction() { Reset(); }

    SmallFunction& operator=(std::nullptr_t) {
        Reset();
        return *this;
    }

    explicit operator bool() const { return ops_ != nullptr; }
    // Must not be called while empty, since ops_ is followed unchecked. The const applies to the
    // wrapper only: a mutable lambda may still change its captures.
    R operator()(A... a) const {
        return ops_->call(const_cast<void*>(static_cast<const void*>(Target())), std::forward<A>(a)...);
    }

    void Reset() {
        if (ops_) {
            ops_->destroy(Target(), heap_);
            ops_ = nullptr;
            heap_ = nullptr;
        }
    }

private:
    struct Ops {
        R (*call)(void*, A&&...);
        void (*destroy)(void*, void* heap);
        void (*move)(void* dst, void* src);  // inline storage only
    };

    // The move must not throw because the noexcept move operations run it. With 8-byte pointers, a
    // lambda capturing eight of them (64 bytes) fits the default buffer and one capturing nine
    // does not.
    template <class D>
    static constexpr bool kFitsInline =
        sizeof(D) <= Inline &&
        alignof(D) <= alignof(std::max_align_t) && std::is_nothrow_move_constructible_v<D>;

    template <class F>
    void Assign(F&& f) {
        using D = std::decay_t<F>;
        // One table per callable type, with static lifetime, so ops_ stays valid across moves.
        static const Ops ops = {
            [](void* p, A&&... a) -> R { return (*static_cast<D*>(p))(std::forward<A>(a)...); },
            [](void* p, void* heap) {
                if (heap)
                    delete static_cast<D*>(heap);
                else
                    static_cast<D*>(p)->~D();
            },
            [](void* dst, void* src) {
                // Compiled out for heap types, which may have no move constructor at all.
                if constexpr (kFitsInline<D>) {
                    ::new (dst) D(std::move(*static_cast<D*>(src)));
                    static_cast<D*>(src)->~D();
                }
            },
        };
        if constexpr (kFitsInline<D>) {
            ::new (static_cast<void*>(buf_)) D(std::forward<F>(f));
        } else {
            heap_ = new D(std::forward<F>(f));
        }
        ops_ = &ops;
    }

    void MoveFrom(SmallFunction& o) {
        if (!o.ops_) return;
        ops_ = o.ops_;
        if (o.heap_) {
            heap_ = o.heap_;
        } else {
            ops_->move(buf_, o.buf_);
        }
        // The inline move already destroyed the source's callable, and a heap one now belongs
        // here; clearing ops_ keeps the source from destroying it again.
        o.ops_ = nullptr;
        o.heap_ = nullptr;
    }

    void* Target() { return heap_ ? heap_ : static_cast<void*>(buf_); }
    const void* Target() const { return heap_ ? heap_ : static_cast<const void*>(buf_); }

    alignas(std::max_align_t) unsigned char buf_[Inline];
    const Ops* ops_ = nullptr;
    void* heap_ = nullptr;
};

}  // namespace engine
