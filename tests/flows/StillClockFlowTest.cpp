// The status line's clock on a board at rest, with the frame loop resting as a window's does: the
// seconds go on, for about a wake-up a second.
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <string>

#include "board/UIGame.h"
#include "engine/Application.h"
#include "engine/core/Time.h"
#include "engine/display/FrameRest.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Text.h"
#include "support/GameHarness.h"

namespace {
// A window's frame loop without the window: a frame presents when its draw list differs from the last
// one's; once at rest it sleeps until something is due (at most the window's longest sleep, 10 s) and
// game time catches up with the sleep. No input comes.
class RestingDisplay : public engine::HeadlessDisplay {
public:
    int frames = 0, sleeps = 0;
    void Render() override {
        const std::uint64_t hash = engine::Renderer::BuildFrame(1280, 800).Hash();
        presented_ = hash != last_;
        last_ = hash;
    }
    double EndFrame() override {
        ++frames;
        slept_ = 0;
        if (!rest_.AfterFrame(presented_)) return 1.0 / 60;
        ++sleeps;
        slept_ = std::clamp(engine::Application::SecondsUntilDue(), 1.0 / 60, 10.0);
        rest_.Woke(false, engine::Application::DueIsAskedFrame());
        return slept_;
    }
    double lastSleepSeconds() const override { return slept_; }

private:
    engine::FrameRest rest_;
    std::uint64_t last_ = 0;
    bool presented_ = true;
    double slept_ = 0;
};
}  // namespace

TEST(StillClockFlow, AStillBoardsClockChangesEverySecondForAboutOneWakeUpASecond) {
    GameHarness game;
    game.Play(Define::GameMode::normal, 1, 1);
    engine::Text* status = game.Find("Canvas/UIGame/TopBar/Status")->GetComponent<engine::Text>();
    ASSERT_TRUE(status);
    auto display = std::make_unique<RestingDisplay>();
    RestingDisplay* window = display.get();
    engine::Application::SetDisplay(std::move(display));
    // Until the screen is at rest.
    for (int i = 0; i < 600 && window->sleeps == 0; ++i) engine::Application::RunFrame();
    ASSERT_GT(window->sleeps, 0) << "the screen never came to rest";

    const double start = engine::Time::time();
    const int frames = window->frames, sleeps = window->sleeps;
    std::string shown = status->text;
    int changes = 0;
    double lastChange = start, longestStill = 0;
    while (engine::Time::time() - start < 20) {
        engine::Application::RunFrame();
        if (status->text == shown) continue;
        shown = status->text;
        ++changes;
        longestStill = std::max(longestStill, engine::Time::time() - lastChange);
        lastChange = engine::Time::time();
    }
    EXPECT_GE(changes, 19) << "the clock stood still: " << shown;
    EXPECT_LE(longestStill, 1.05) << "game seconds without a change of the status line";
    EXPECT_LE(window->sleeps - sleeps, 22) << "wake-ups in 20 s";
    EXPECT_GE(window->sleeps - sleeps, 18) << "wake-ups in 20 s";
    EXPECT_LE(window->frames - frames, 22) << "frames in 20 s: each second's change is one frame, no still one after it";
    engine::Application::SetDisplay(nullptr);
}
