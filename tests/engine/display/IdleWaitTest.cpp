#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <memory>
#include <string>
#include <thread>

#include "engine/Application.h"
#include "engine/core/Routine.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/display/FrameRest.h"
#include "engine/display/WindowDisplay.h"
#include "engine/io/WebRequest.h"
#include "engine/tween/TweenPosition.h"
#include "engine/ui/Widgets.h"
#include "support/HttpTestServer.h"
#include "support/TestEnvironment.h"

using namespace engine;

namespace {
constexpr double kInf = std::numeric_limits<double>::infinity();

struct IdleWaitTest : ::testing::Test {
    TestEnvironment env;
    GameObject* holder = nullptr;
    void SetUp() override { holder = ui::MakeObject(nullptr, "Holder"); }
};

// A display that reports having slept through most of a long frame, as an idle window does.
class SleepyDisplay : public HeadlessDisplay {
public:
    double frame = 5.0, slept = 4.98;
    double EndFrame() override { return frame; }
    double lastSleepSeconds() const override { return slept; }
};
}  // namespace

TEST_F(IdleWaitTest, NothingWaitingSleepsUntilInput) {
    env.StepFrames(2);
    EXPECT_EQ(Application::SecondsUntilDue(), kInf);
}

TEST_F(IdleWaitTest, RoutinesWakeTheLoopWhenTheirWaitIsOver) {
    bool done = false;
    const double start = Time::time();
    Routines::Start(holder, DoWaitFor(2.5, [&] { done = true; }));
    env.StepFrames(3);
    EXPECT_NEAR(Application::SecondsUntilDue(), 2.5 - (Time::time() - start), 1e-9);
    EXPECT_GT(Time::time(), start);
    env.AdvanceSeconds(2.5);
    EXPECT_TRUE(done);
    EXPECT_EQ(Application::SecondsUntilDue(), kInf);

    // A routine waiting for every frame keeps the loop at the frame rate.
    bool stop = false;
    Routines::Start(holder, [](bool* stop) -> Routine {
        while (!*stop) co_await NextFrame{};
    }(&stop));
    EXPECT_EQ(Application::SecondsUntilDue(), 0);
    stop = true;
    env.StepFrames(1);
    EXPECT_EQ(Application::SecondsUntilDue(), kInf);
}

TEST_F(IdleWaitTest, APlayingTweenIsWorkForTheNextFrame) {
    auto* tween = holder->AddComponent<TweenPosition>();
    tween->to = {10, 0, 0};
    tween->duration = 0.1f;
    tween->delay = 0.2f;   // waiting out its delay counts as playing
    tween->PlayForward();
    EXPECT_EQ(Application::SecondsUntilDue(), 0);
    env.AdvanceSeconds(0.5);
    EXPECT_FALSE(tween->isPlaying());
    EXPECT_EQ(Application::SecondsUntilDue(), kInf);
}

// A clock asks, each frame, for the frame of its next change: when that frame is all that is due, the
// loop may sleep again right after it; a routine or tween due first is other work.
TEST_F(IdleWaitTest, AFrameAskedForByTimeIsKnownFromOtherDueWork) {
    struct Asker : Component {
        double in = 1.0;
        void Update() override { Application::RequestFrameBy(Time::time() + in); }
    };
    holder->AddComponent<Asker>();
    env.StepFrames(1);
    EXPECT_NEAR(Application::SecondsUntilDue(), 1.0, 1e-9);
    EXPECT_TRUE(Application::DueIsAskedFrame());

    bool done = false;
    Routines::Start(holder, DoWaitFor(0.5, [&] { done = true; }));
    env.StepFrames(1);
    EXPECT_LE(Application::SecondsUntilDue(), 0.5);
    EXPECT_FALSE(Application::DueIsAskedFrame()) << "a routine is due first";
    env.AdvanceSeconds(0.6);
    ASSERT_TRUE(done);
    Routines::Start(holder, DoWaitFor(2.0, [] {}));
    env.StepFrames(1);
    EXPECT_NEAR(Application::SecondsUntilDue(), 1.0, 1e-9);
    EXPECT_TRUE(Application::DueIsAskedFrame()) << "the routine is due after the asked frame";

    auto* tween = holder->AddComponent<TweenPosition>();
    tween->to = {10, 0, 0};
    tween->duration = 0.5f;
    tween->PlayForward();
    EXPECT_EQ(Application::SecondsUntilDue(), 0);
    EXPECT_FALSE(Application::DueIsAskedFrame()) << "a tween plays";
}

TEST_F(IdleWaitTest, WorkOnOtherThreadsIsLookedForShortly) {
    // A fetch in flight.
    HttpTestServer server({{"/slow", {200, "x", {}, true}}});
    auto request = WebRequest::Get(server.Url("/slow"));
    request->Send();
    ASSERT_TRUE(server.WaitForHit("/slow"));
    EXPECT_LE(Application::SecondsUntilDue(), Application::kBackgroundPollSeconds);
    request->Abort();
    WebRequest::WaitAll(60);
    EXPECT_EQ(Application::SecondsUntilDue(), kInf);

    // A scene preparing in the background.
    std::atomic<bool> release{false};
    SceneManager::Register("Slow", {[] {}, {[&] {
                                        while (!release) std::this_thread::sleep_for(std::chrono::milliseconds(1));
                                    }}});
    auto load = SceneManager::LoadSceneAsync("Slow");
    EXPECT_LE(Application::SecondsUntilDue(), Application::kBackgroundPollSeconds);
    release = true;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!load->isDone() && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        env.StepFrames(1);
    }
    EXPECT_TRUE(load->isDone());
    EXPECT_FALSE(SceneManager::HasPendingLoads());
}

TEST_F(IdleWaitTest, GameTimeCatchesUpWithASleepButNotWithAStall) {
    bool done = false;
    Routines::Start(holder, DoWaitFor(3.0, [&] { done = true; }));
    auto display = std::make_unique<SleepyDisplay>();
    SleepyDisplay* sleepy = display.get();
    Application::SetDisplay(std::move(display));
    Application::RunFrame();   // its delta (the sleep) counts from the next frame
    double before = Time::time();
    Application::RunFrame();
    EXPECT_NEAR(Time::time() - before, 5.0, 1e-9);
    EXPECT_TRUE(done);

    sleepy->slept = 0;   // the same long frame, not asleep: a stall, cut short
    Application::RunFrame();
    before = Time::time();
    Application::RunFrame();
    EXPECT_NEAR(Time::time() - before, 0.1, 1e-9);
    Application::SetDisplay(nullptr);
}

TEST(WindowIdleWaitTest, NeverUnderAFrameAndShortWhileHidden) {
    struct Case {
        bool hidden;
        double due, expected;
    };
    const double frame = 1.0 / 60;
    for (const Case& c : {Case{false, kInf, kInf}, Case{false, 2.0, 2.0}, Case{false, 0.0, frame},
                          Case{true, kInf, 0.1}, Case{true, 0.05, 0.05}, Case{true, 0.0, frame}}) {
        EXPECT_DOUBLE_EQ(WindowDisplay::IdleWait(c.hidden, c.due, 60), c.expected) << c.hidden << " " << c.due;
    }
}

// When the window's loop sleeps, frame by frame ('P' presents, '.' shows nothing new); the tail of
// each case is what the loop does after a sleep that the time ran out of, not an event.
TEST(FrameRestTest, HalfASecondOfStillFramesButOneAfterWakingForSomethingDue) {
    struct Case {
        const char* name;
        std::string frames;   // after a first rest; 'E': an event came in that frame
        bool event;           // an event ended the sleep
        bool asked;           // what was due was only a frame asked for by time
        int restsAt;          // index of the first frame after which the loop sleeps again
    };
    const std::string still30(FrameRest::kStillFrames, '.');
    for (const Case& c : {Case{"woken for due work, one change", "P.", false, false, 1},
                          Case{"woken for due work, nothing new", ".", false, false, 0},
                          Case{"woken by input", "P" + still30, true, false, FrameRest::kStillFrames},
                          Case{"an animation after due work", "PP" + still30, false, false, FrameRest::kStillFrames + 1},
                          Case{"woken for an asked frame, its change", "P.", false, true, 0},
                          Case{"woken for an asked frame, nothing new", ".", false, true, 0},
                          Case{"an asked frame that input came in", "E" + still30, false, true, FrameRest::kStillFrames},
                          Case{"input ended the sleep before the asked frame", "P" + still30, true, true, FrameRest::kStillFrames}}) {
        FrameRest rest;
        for (int i = 0; i < FrameRest::kStillFrames - 1; ++i) ASSERT_FALSE(rest.AfterFrame(false)) << c.name;
        ASSERT_TRUE(rest.AfterFrame(false)) << c.name;
        if (c.event) rest.EventCame();
        rest.Woke(c.event, c.asked);
        int restsAt = -1;
        for (int i = 0; i < static_cast<int>(c.frames.size()) && restsAt < 0; ++i) {
            if (c.frames[i] == 'E') rest.EventCame();
            if (rest.AfterFrame(c.frames[i] != '.')) restsAt = i;
        }
        EXPECT_EQ(restsAt, c.restsAt) << c.name;
    }
}

// What a still screen would sleep for while Run drives the frames: only a script keeps the loop awake;
// the hook that looks for a raise request at every frame must not (a merge once made any hook count).
TEST_F(IdleWaitTest, OnlyAScriptKeepsTheLoopFromWaitingForInput) {
    class RecordingDisplay : public HeadlessDisplay {
    public:
        std::vector<double> due;
        double EndFrame() override {
            due.push_back(Application::SecondsUntilDue());
            return HeadlessDisplay::EndFrame();
        }
    };
    struct Case {
        bool script, eachFrame;
        double expected;
    };
    for (const Case& c : {Case{false, false, kInf}, Case{false, true, kInf}, Case{true, false, 0.0}, Case{true, true, 0.0}}) {
        auto display = std::make_unique<RecordingDisplay>();
        RecordingDisplay* recording = display.get();
        Application::SetDisplay(std::move(display));
        int scriptRuns = 0, frameRuns = 0;
        Application::Hooks hooks;
        if (c.script) hooks.script = [&] { ++scriptRuns; };
        if (c.eachFrame) hooks.eachFrame = [&] { ++frameRuns; };
        Application::Run(3, std::move(hooks));
        ASSERT_EQ(recording->due.size(), 3u);
        for (double due : recording->due) EXPECT_EQ(due, c.expected) << c.script << " " << c.eachFrame;
        EXPECT_EQ(scriptRuns, c.script ? 4 : 0);   // once more before the frame limit stops the loop
        EXPECT_EQ(frameRuns, c.eachFrame ? 4 : 0);
        Application::SetDisplay(nullptr);
        EXPECT_EQ(Application::SecondsUntilDue(), kInf) << "after Run";
    }
}
