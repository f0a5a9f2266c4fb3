#pragma once
#include <coroutine>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>

namespace platform {

// What a suspended sequence waits for.
struct YieldInstruction {
    enum class Kind { None, Seconds, RealSeconds, NextFrame, EndOfFrame, FixedStep, Until };
    Kind kind = Kind::None;
    double until = 0;    // Seconds: game time; RealSeconds: unscaled time
    uint64_t frame = 0;  // frame in which the wait was asked for
    std::function<bool()> predicate;
};

class Co;

struct CoPromise {
    YieldInstruction pending;
    std::coroutine_handle<CoPromise> child;  // a nested sequence this one awaits
    std::coroutine_handle<CoPromise> parent;
    ~CoPromise();

    Co get_return_object();
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();
};

// A timed sequence. Lazily started: it runs when handed to StartCoroutine or awaited.
class [[nodiscard]] Co {
public:
    using promise_type = CoPromise;
    using Handle = std::coroutine_handle<CoPromise>;
    explicit Co(Handle h) : handle_(h) {}
    Co(Co&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Co& operator=(Co&& o) noexcept;
    Co(const Co&) = delete;
    ~Co();
    Handle Release() { return std::exchange(handle_, {}); }

    // Awaiting a sequence runs it to its end before the awaiting one goes on.
    bool await_ready() const noexcept { return !handle_ || handle_.done(); }
    void await_suspend(Handle awaiting) noexcept;
    void await_resume() const noexcept {}

private:
    Handle handle_;
};

struct WaitAwaiter {
    YieldInstruction instruction;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Co::Handle h) noexcept { h.promise().pending = std::move(instruction); }
    void await_resume() const noexcept {}
};

WaitAwaiter Wait(float seconds);          // game time
WaitAwaiter WaitRealtime(float seconds);  // unscaled time
WaitAwaiter NextFrame();
WaitAwaiter EndOfFrame();
WaitAwaiter FixedStep();
WaitAwaiter WaitUntil(std::function<bool()> predicate);
WaitAwaiter WaitWhile(std::function<bool()> predicate);

// Identifies a started sequence; 0 is none.
struct Coroutine {
    uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
};

}  // namespace platform
