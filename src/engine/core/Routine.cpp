/*
 * Keeps a list of started coroutines and resumes each when its wait is over. Start wraps a Routine
 * in a RoutineState and runs it to its first wait; the awaiters call Wait, which notes on the
 * state what it waits for, and ResumeWaiting later resumes the states that Due accepts. g_current
 * tells the awaiters whose state to fill in, and g_phaseDepth holds back Prune while raw state
 * pointers are in use. Nothing here locks, so calls must come from one thread.
 */
#include "engine/core/Routine.h"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {

struct RoutineState {
    RoutineId id = 0;
    const GameObject* owner = nullptr;
    Routine root;
    // Innermost suspended coroutine: the root, or the nested routine it awaits. Resuming the root
    // instead would skip a child that is still waiting.
    std::coroutine_handle<> current;
    WaitKind wait = WaitKind::None;
    double until = 0;
    std::uint64_t frame = 0;
    std::uint64_t fixedStep = 0;
    bool running = false;
    bool stopped = false;   // frames destroyed (or to be destroyed once it suspends)
};

namespace {
std::vector<std::unique_ptr<RoutineState>> g_states;
RoutineState* g_current = nullptr;
RoutineId g_nextId = 1;
int g_phaseDepth = 0;

RoutineState* CurrentOrNull() { return g_current; }

void Wait(WaitKind kind, double seconds = 0) {
    RoutineState* s = CurrentOrNull();
    if (!s) return;   // awaited outside the scheduler: nothing resumes it (programmer error)
    s->wait = kind;
    s->frame = Time::frameCount();
    s->fixedStep = Time::fixedStepCount();
    s->until = Time::time() + seconds;
}

// An executing coroutine must not be destroyed, so a running one is only marked here, and Resume
// frees it after it suspends.
void DestroyFrames(RoutineState& s) {
    s.stopped = true;
    s.wait = WaitKind::None;
    if (!s.running) s.root = Routine();
}

// The previous state is put back at the end because a routine may call Start, which nests a second
// Resume inside this one.
void Resume(RoutineState& s) {
    RoutineState* previous = g_current;
    g_current = &s;
    s.running = true;
    s.wait = WaitKind::None;
    s.current.resume();
    s.running = false;
    g_current = previous;
    if (s.stopped || (s.root.valid() && s.root.handle().done())) DestroyFrames(s);
}

void Prune() {
    if (g_phaseDepth > 0) return;
    std::erase_if(g_states, [](const std::unique_ptr<RoutineState>& s) { return s->stopped && !s->running; });
}

// The frame test makes even Seconds(0) wait for a later frame, and 1e-9 absorbs rounding in the
// time sum. EndOfFrame needs no such test: ResumeWaiting lists a state once per call, so a loop on
// it runs once per phase.
bool Due(const RoutineState& s, WaitKind kind) {
    if (s.stopped || s.running || s.wait != kind) return false;
    switch (kind) {
        case WaitKind::NextFrame: return s.frame < Time::frameCount();
        case WaitKind::Seconds: return s.frame < Time::frameCount() && Time::time() + 1e-9 >= s.until;
        case WaitKind::EndOfFrame: return true;
        case WaitKind::FixedStep: return s.fixedStep < Time::fixedStepCount();
        default: return false;
    }
}
}  // namespace

// A finished child passes control straight to its parent, which becomes the coroutine to resume
// next. A root has no continuation, so the no-op handle returns control to Resume.
std::coroutine_handle<> Routine::promise_type::FinalAwaiter::await_suspend(
    std::coroutine_handle<promise_type> h) noexcept {
    auto& p = h.promise();
    if (p.continuation) {
        if (p.state) p.state->current = p.continuation;
        return p.continuation;
    }
    return std::noop_coroutine();
}

// The exception ends here: the coroutine goes on to its final suspend, and a parent awaiting it
// continues as after a normal end.
void Routine::promise_type::unhandled_exception() {
    try {
        throw;
    } catch (const std::exception& e) {
        Log::Error(std::string("Routine stopped by an exception: ") + e.what());
    } catch (...) {
        Log::Error("Routine stopped by an unknown exception");
    }
}

std::coroutine_handle<> Routine::await_suspend(std::coroutine_handle<> parent) noexcept {
    auto& p = handle_.promise();
    p.continuation = parent;
    p.state = CurrentOrNull();
    if (p.state) p.state->current = handle_;
    return handle_;
}

void NextFrame::await_suspend(std::coroutine_handle<>) const noexcept { Wait(WaitKind::NextFrame); }
void EndOfFrame::await_suspend(std::coroutine_handle<>) const noexcept { Wait(WaitKind::EndOfFrame); }
void FixedStep::await_suspend(std::coroutine_handle<>) const noexcept { Wait(WaitKind::FixedStep); }
void Seconds::await_suspend(std::coroutine_handle<>) const noexcept { Wait(WaitKind::Seconds, seconds); }

// The first steps run before this returns, so the id may belong to a routine that has already
// ended. Id 0 means nothing was started.
RoutineId Routines::Start(GameObject* owner, Routine routine) {
    if (!routine.valid()) return 0;
    if (!owner || owner->IsDestroyed() || !owner->activeInHierarchy()) {
        Log::Warning("Coroutine couldn't be started because the game object '" +
                     (owner ? owner->name : std::string("null")) + "' is inactive!");
        return 0;
    }
    auto state = std::make_unique<RoutineState>();
    state->id = g_nextId++;
    state->owner = owner;
    state->root = std::move(routine);
    state->root.handle().promise().state = state.get();
    state->current = state->root.handle();
    RoutineState* raw = state.get();
    RoutineId id = raw->id;
    g_states.push_back(std::move(state));
    ++g_phaseDepth;   // keep `raw` alive while it runs its first steps
    Resume(*raw);
    --g_phaseDepth;
    return id;
}

void Routines::Stop(RoutineId id) {
    for (auto& s : g_states)
        if (s->id == id && !s->stopped) DestroyFrames(*s);
    Prune();
}

void Routines::StopAllOf(const GameObject* owner) {
    for (auto& s : g_states)
        if (s->owner == owner && !s->stopped) DestroyFrames(*s);
    Prune();
}

// The due states are listed before any runs, so a routine started during the phase is left for a
// later call.
void Routines::ResumeWaiting(WaitKind kind) {
    std::vector<RoutineState*> due;
    for (auto& s : g_states)
        if (Due(*s, kind)) due.push_back(s.get());
    ++g_phaseDepth;
    for (RoutineState* s : due)
        if (Due(*s, kind)) Resume(*s);   // an earlier routine may have stopped this one
    --g_phaseDepth;
    Prune();
}

size_t Routines::RunningCount() {
    return static_cast<size_t>(std::count_if(g_states.begin(), g_states.end(), [](auto& s) { return !s->stopped; }));
}

size_t Routines::RunningCountOf(const GameObject* owner) {
    return static_cast<size_t>(std::count_if(g_states.begin(), g_states.end(),
                                             [&](auto& s) { return !s->stopped && s->owner == owner; }));
}

std::optional<double> Routines::NextDueTime() {
    std::optional<double> due;
    for (auto& s : g_states) {
        if (s->stopped || s->wait == WaitKind::None) continue;
        double at = s->wait == WaitKind::Seconds ? s->until : Time::time();
        if (!due || at < *due) due = at;
    }
    return due;
}

void Routines::Clear() {
    for (auto& s : g_states) DestroyFrames(*s);
    Prune();
}

// Both arguments are taken by value, so the coroutine frame keeps the callback alive through the
// wait.
Routine DoWaitFor(double seconds, std::function<void()> callback) {
    co_await Seconds(seconds);
    if (callback) callback();
}

}  // namespace engine
