#pragma once
// Frame routines: C++20 coroutines that wait for the next frame, the end of the frame, seconds of game
// time or the next fixed step:
//     co_await NextFrame{}; co_await Seconds(0.3f); ShowScore();
// A routine may co_await another Routine, which runs to its end inside it. Routines belong to a scene
// object (see Component::StartCoroutine) and are destroyed, without resuming, when it is deactivated or
// destroyed.
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

namespace engine {

class GameObject;
using RoutineId = std::uint64_t;

enum class WaitKind { None, NextFrame, Seconds, EndOfFrame, FixedStep };

struct RoutineState;

class Routine {
public:
    struct promise_type {
        RoutineState* state = nullptr;
        std::coroutine_handle<> continuation;
        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept;
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) { Reset(); handle_ = std::exchange(o.handle_, {}); }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Reset(); }

    bool valid() const { return static_cast<bool>(handle_); }
    Handle handle() const { return handle_; }

    // Awaiting a routine from another routine runs it as a nested step.
    bool await_ready() const noexcept { return !handle_ || handle_.done(); }
    std::coroutine_handle<> await_suspend(std::coroutine_handle<> parent) noexcept;
    void await_resume() const noexcept {}

private:
    void Reset() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    Handle handle_;
};

struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<>) const noexcept;
    void await_resume() const noexcept {}
};
struct EndOfFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<>) const noexcept;
    void await_resume() const noexcept {}
};
struct FixedStep {
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<>) const noexcept;
    void await_resume() const noexcept {}
};
// Waits at least `seconds` of game time; resumes in the first frame at or after that moment, never in
// the frame that started the wait (so a wait of 0 is one frame).
struct Seconds {
    explicit Seconds(double s) : seconds(s) {}
    double seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<>) const noexcept;
    void await_resume() const noexcept {}
};

// The scheduler that the frame loop drives. Exposed for the loop and for tests.
class Routines {
public:
    static RoutineId Start(GameObject* owner, Routine routine);
    static void Stop(RoutineId id);
    static void StopAllOf(const GameObject* owner);
    static void ResumeWaiting(WaitKind kind);   // one phase of the frame
    static size_t RunningCount();
    // The earliest game time at which a waiting routine resumes: the present time for those waiting for a
    // frame, its end or a fixed step; none when no routine waits. The frame loop sleeps until then.
    static std::optional<double> NextDueTime();
    static size_t RunningCountOf(const GameObject* owner);
    static void Clear();                        // drops every routine (shutdown, test isolation)
};

// Waits `seconds`, then calls `callback` unless it is empty: the usual way to run a delayed step.
Routine DoWaitFor(double seconds, std::function<void()> callback);

}  // namespace engine
