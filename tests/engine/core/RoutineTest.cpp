/*
 * Steps frames by hand and checks when a waiting routine resumes, how a nested routine returns to
 * its parent, and which changes to the owning object stop it. Recorder's routines append labels to
 * a list held by the fixture, so order and frame numbers can be compared in one go. The stretch
 * before a routine's first wait runs inside StartCoroutine, before a frame is stepped.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Time.h"
#include "support/TestEnvironment.h"

using namespace engine;

namespace {
struct Recorder : Component {
    // Must be set before a routine starts, since Waits and Inner write to it at once; Make does
    // this.
    std::vector<std::string>* events = nullptr;
    Routine Waits() {
        events->push_back("start@" + std::to_string(Time::frameCount()));
        co_await NextFrame{};
        events->push_back("frame@" + std::to_string(Time::frameCount()));
        // At 60 frames a second this is 30 frames: from frame 1 at time 0 to frame 31 at time 0.5.
        co_await Seconds(0.5);
        events->push_back("seconds@" + std::to_string(Time::frameCount()));
        co_await EndOfFrame{};
        events->push_back("end@" + std::to_string(Time::frameCount()));
    }
    Routine Inner() {
        events->push_back("inner");
        co_await NextFrame{};
        events->push_back("inner done");
    }
    Routine Outer() {
        co_await Inner();
        events->push_back("outer resumed");
    }
    Routine DisablesItself() {
        co_await NextFrame{};
        gameObject()->SetActive(false);
        events->push_back("after deactivate");   // the routine may still finish its step
        co_await NextFrame{};
        events->push_back("never");
    }
};

struct RoutineTest : ::testing::Test {
    TestEnvironment env;
    std::vector<std::string> events;
    Recorder* Make() {
        auto* r = GameObject::Create("R")->AddComponent<Recorder>();
        r->events = &events;
        return r;
    }
};
}  // namespace

TEST_F(RoutineTest, WaitsResumeInFrameOrder) {
    Recorder* r = Make();
    r->StartCoroutine(r->Waits());
    env.StepFrames(40);
    // Started before frame 1; next frame 1 (time 0); 0.5 s later is frame 31; then the end of that frame.
    EXPECT_EQ(events, (std::vector<std::string>{"start@0", "frame@1", "seconds@31", "end@31"}));
}

TEST_F(RoutineTest, ZeroSecondWaitTakesOneFrame) {
    Recorder* r = Make();
    bool called = false;
    // Even a wait of zero gives up control once, so the callback does not run inside
    // StartCoroutine.
    r->StartCoroutine(DoWaitFor(0, [&] { called = true; }));
    EXPECT_FALSE(called);
    env.StepFrames(1);
    EXPECT_TRUE(called);
}

TEST_F(RoutineTest, NestedRoutineRunsInsideItsParent) {
    Recorder* r = Make();
    r->StartCoroutine(r->Outer());
    // Awaiting Inner runs it straight away up to its own first wait, without costing the parent a
    // frame.
    EXPECT_EQ(events, (std::vector<std::string>{"inner"}));
    env.StepFrames(2);
    EXPECT_EQ(events, (std::vector<std::string>{"inner", "inner done", "outer resumed"}));
}

TEST_F(RoutineTest, DeactivatingOrDestroyingTheOwnerStopsItsRoutines) {
    Recorder* a = Make();
    Recorder* b = Make();
    bool aCalled = false, bCalled = false;
    a->StartCoroutine(DoWaitFor(0.1, [&] { aCalled = true; }));
    b->StartCoroutine(DoWaitFor(0.1, [&] { bCalled = true; }));
    a->gameObject()->SetActive(false);
    GameObject::Destroy(b->gameObject());
    a->gameObject()->SetActive(true);   // re-activation does not bring a stopped routine back
    // Well past the 0.1 s waits, so a routine that had survived would have made its call by now.
    env.AdvanceSeconds(0.5);
    EXPECT_FALSE(aCalled);
    EXPECT_FALSE(bCalled);
    EXPECT_EQ(Routines::RunningCount(), 0u);
}

TEST_F(RoutineTest, DeactivatingAParentStopsRoutinesOfChildren) {
    GameObject* parent = GameObject::Create("P");
    auto* child = GameObject::Create("C", parent)->AddComponent<Recorder>();
    bool called = false;
    child->StartCoroutine(DoWaitFor(0.1, [&] { called = true; }));
    // The child's own active flag is untouched; losing activity through the parent is enough to
    // stop its routine.
    parent->SetActive(false);
    env.AdvanceSeconds(0.5);
    EXPECT_FALSE(called);
}

TEST_F(RoutineTest, ARoutineThatDeactivatesItsOwnObjectEndsSafely) {
    Recorder* r = Make();
    r->StartCoroutine(r->DisablesItself());
    // More frames than the routine has waits, so "never" would be in the list if it had been
    // resumed after the deactivation.
    env.StepFrames(5);
    EXPECT_EQ(events, (std::vector<std::string>{"after deactivate"}));
    EXPECT_EQ(Routines::RunningCount(), 0u);
}

TEST_F(RoutineTest, RoutineOnInactiveObjectDoesNotStart) {
    Recorder* r = Make();
    r->gameObject()->SetActive(false);
    bool called = false;
    // An id of 0 means that no routine was started, and activating the object later does not make
    // up for it.
    EXPECT_EQ(r->StartCoroutine(DoWaitFor(0, [&] { called = true; })), 0u);
    r->gameObject()->SetActive(true);
    env.StepFrames(3);
    EXPECT_FALSE(called);
}
