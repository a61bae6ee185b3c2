/*
 * Drives UIDialog through a subclass that notes its hook calls in one shared list, and steps
 * simulated frames to see when hooks, callbacks and tweens happen. An unanimated Show or Close
 * finishes inside the call, while an animated one needs frames stepped before its effects can be
 * checked. The list is emptied before each test and holds the calls of all its dialogs in the
 * order made, so an expected list also pins the order between two dialogs.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/UIDialog.h"
#include "engine/input/Input.h"
#include "engine/core/Log.h"
#include "engine/io/Resources.h"
#include "engine/core/Time.h"
#include "engine/tween/TweenScale.h"
#include "support/TestEnvironment.h"

using namespace engine;

namespace {
std::vector<std::string> g_calls;

struct TestDialog : UIDialog {
    std::string tag;
    int doCloses = 0;
    void BeforeShow() override { g_calls.push_back(tag + ":BeforeShow"); }
    void AfterShow() override {
        // The frame count is part of the entry, so a test can pin when an opening ended: "@0"
        // means before any frame was stepped.
        g_calls.push_back(tag + ":AfterShow@" + std::to_string(Time::frameCount()));
        UIDialog::AfterShow();
    }
    void AfterClose() override {
        g_calls.push_back(tag + ":AfterClose");
        UIDialog::AfterClose();
    }
    void DoClose() override {
        ++doCloses;
        UIDialog::DoClose();
    }
};

struct UIDialogTest : ::testing::Test {
    TestEnvironment env;
    void SetUp() override { g_calls.clear(); }
    // Adds one scale tween per duration, in the order given, and hands the dialog back inactive,
    // so a test begins with it hidden.
    TestDialog* Make(const std::string& tag, std::vector<float> durations = {}) {
        GameObject* o = GameObject::Create(tag);
        auto* d = o->AddComponent<TestDialog>();
        d->tag = tag;
        // A tag containing "empty" gets a tween list with no entries, while other dialogs without
        // durations get no list: Make("empty") has aniDialog of size 0, Make("B") has it unset.
        if (!durations.empty() || tag.find("empty") != std::string::npos) {
            d->aniDialog.emplace();
            for (float seconds : durations) {
                auto* tween = o->AddComponent<TweenScale>();
                tween->duration = seconds;
                d->aniDialog->push_back(tween->RefAs<Tweener>());
            }
        }
        o->SetActive(false);
        return d;
    }
};
}  // namespace

TEST_F(UIDialogTest, ShowWithoutAnimationRunsHooksBeforeReturning) {
    TestDialog* d = Make("A", {0.3f});
    bool shown = false;
    d->Show(false, nullptr, [&] { shown = true; });
    EXPECT_TRUE(d->IsShow());
    EXPECT_TRUE(shown);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"A:BeforeShow", "A:AfterShow@0"}));
}

TEST_F(UIDialogTest, OpeningStartsTweensFrameByFrameAndWaitsForTheLongest) {
    // The longest tween stands in the middle, so waiting for the wrong one would show: 0.5 s is 30
    // frames after frame 3, hence 33, where 0.3 s would give 21 and 0.2 s 15.
    TestDialog* d = Make("A", {0.3f, 0.5f, 0.2f});
    LogCapture log;
    d->Show(true, nullptr, nullptr);
    // Tweens start at Show, then in frames 1 and 2; frame 3 logs and waits 0.5 s (30 frames of 1/60 s).
    EXPECT_TRUE((*d->aniDialog)[0]->isPlaying());
    EXPECT_FALSE((*d->aniDialog)[1]->isPlaying());
    env.StepFrames(1);
    EXPECT_TRUE((*d->aniDialog)[1]->isPlaying());
    EXPECT_FALSE((*d->aniDialog)[2]->isPlaying());
    env.StepFrames(1);
    EXPECT_TRUE((*d->aniDialog)[2]->isPlaying());
    env.StepFrames(40);
    EXPECT_TRUE(log.Contains("OnShow duration = 0.5"));
    EXPECT_EQ(g_calls.back(), "A:AfterShow@33");
}

TEST_F(UIDialogTest, ClosingPlaysTheTweensBackwardInReverseOrder) {
    TestDialog* d = Make("A", {0.3f, 0.5f, 0.2f});
    d->Show(false, nullptr, nullptr);
    // The opening was not animated, so the tweens are put at factor 1 by hand to give backward
    // play its full range.
    for (auto& t : *d->aniDialog) t->SetFactor(1.f);
    d->Close(true, false, nullptr);
    EXPECT_TRUE((*d->aniDialog)[2]->isPlaying());
    EXPECT_FALSE((*d->aniDialog)[2]->forward());
    EXPECT_FALSE((*d->aniDialog)[0]->isPlaying());
    env.StepFrames(2);
    EXPECT_TRUE((*d->aniDialog)[0]->isPlaying());
    env.StepFrames(40);
    EXPECT_FALSE(d->IsShow());
}

TEST_F(UIDialogTest, ClosingWithShowLastReopensThePreviousDialogAfterTheCallback) {
    TestDialog* a = Make("A");
    TestDialog* b = Make("B");
    TestDialog* root = Make("Root");
    a->Show(false, root, nullptr);
    // B is opened from inside A's close callback with A as its previous dialog, which builds the
    // chain Root, A, B.
    a->Close(false, false, [&] { b->Show(false, a, nullptr); });
    g_calls.clear();
    b->Close(false, true, [&] {
        g_calls.push_back("B:callback");
        EXPECT_TRUE(b->IsShow());   // still shown while its callback runs
    });
    EXPECT_EQ(g_calls, (std::vector<std::string>{"B:AfterClose", "B:callback", "A:BeforeShow", "A:AfterShow@0"}));
    EXPECT_TRUE(a->IsShow());
    EXPECT_FALSE(b->IsShow());
    EXPECT_EQ(a->uiLastDialog.get(), root);   // A keeps its own previous link
}

TEST_F(UIDialogTest, ClosingWithoutShowLastLeavesThePreviousHidden) {
    TestDialog* a = Make("A");
    TestDialog* b = Make("B");
    b->Show(false, a, nullptr);
    b->Close(false, false, nullptr);
    EXPECT_FALSE(a->IsShow());
    EXPECT_FALSE(b->IsShow());
}

TEST_F(UIDialogTest, ClosingAHiddenDialogDoesNothing) {
    TestDialog* a = Make("A", {0.2f});
    TestDialog* b = Make("B");
    // Linked by hand because B is not shown in this test; a close that did run would then open A.
    b->uiLastDialog = a->RefAs<UIDialog>();
    for (bool animated : {false, true}) {
        bool called = false;
        b->Close(animated, true, [&] { called = true; });
        env.StepFrames(30);
        EXPECT_FALSE(called);
        EXPECT_FALSE(a->IsShow());
    }
}

TEST_F(UIDialogTest, AnEmptyTweenListStillWaitsAFrameAndLogsZero) {
    TestDialog* d = Make("empty");
    ASSERT_TRUE(d->aniDialog && d->aniDialog->empty());
    LogCapture log;
    bool shown = false;
    d->Show(true, nullptr, [&] { shown = true; });
    // The log line is written inside Show, but the callback still waits for the next frame, even
    // though the longest of no tweens is 0 s.
    EXPECT_FALSE(shown);
    EXPECT_TRUE(log.Contains("OnShow duration = 0"));
    env.StepFrames(1);
    EXPECT_TRUE(shown);
}

TEST_F(UIDialogTest, HidingDuringOpeningCancelsAfterShow) {
    TestDialog* d = Make("A", {0.3f});
    bool shown = false;
    d->Show(true, nullptr, [&] { shown = true; });
    env.StepFrames(2);
    // Two frames in, the 0.3 s opening (18 frames) is still under way; the 60 frames after this
    // would let it end if hiding did not stop it.
    d->gameObject()->SetActive(false);
    env.StepFrames(60);
    EXPECT_FALSE(shown);
}

TEST_F(UIDialogTest, BackKeyReachesEveryActiveDialogInOneFrame) {
    TestDialog* screen = Make("Screen");
    TestDialog* notice = Make("Notice");
    TestDialog* hidden = Make("Hidden");
    screen->Show(false, nullptr, nullptr);
    notice->Show(false, nullptr, nullptr);
    env.StepFrames(1);
    // A queued key is taken up by the next stepped frame. A count of exactly 1 also rules out a
    // second DoClose for the same press.
    Input::QueueKeyDown(KeyCode::Escape);
    env.StepFrames(1);
    EXPECT_EQ(screen->doCloses, 1);
    EXPECT_EQ(notice->doCloses, 1);
    EXPECT_EQ(hidden->doCloses, 0);
}

TEST_F(UIDialogTest, AShowOrCloseDuringAnOpeningEndsThatOpening) {
    TestDialog* d = Make("A", {0.3f});
    int first = 0, second = 0;
    d->Show(true, nullptr, [&] { ++first; });
    env.StepFrames(5);
    d->Show(true, nullptr, [&] { ++second; });
    env.AdvanceSeconds(1);
    EXPECT_EQ(first, 0);    // replaced before the opening ended
    EXPECT_EQ(second, 1);   // and the new one runs once

    int shown = 0, closed = 0;
    d->Show(true, nullptr, [&] { ++shown; });
    env.StepFrames(5);
    d->Close(true, false, [&] { ++closed; });
    env.AdvanceSeconds(1);
    EXPECT_EQ(shown, 0);
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(d->IsShow());
}

TEST_F(UIDialogTest, CreateMakesTheDialogFromItsTemplateAtTheParentsOrigin) {
    engine::Resources::RegisterTemplate("Prefabs/TestDialog", [](GameObject* parent) {
        GameObject* o = GameObject::Create("TestDialog", parent);
        // Offset and scale differ from 0 and 1 on purpose, so the checks below prove that Create
        // resets them.
        o->transform.anchoredPosition = {40, 50, 0};
        o->transform.localScale = {2, 2, 2};
        o->AddComponent<TestDialog>();
        return o;
    });
    engine::Resources::RegisterTemplate("Prefabs/Plain", [](GameObject* parent) { return GameObject::Create("Plain", parent); });
    GameObject* canvas = GameObject::Create("Canvas");
    TestDialog* d = UIDialog::Create<TestDialog>(canvas);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->gameObject()->parent(), canvas);
    EXPECT_EQ(d->gameObject()->transform.anchoredPosition, (engine::Vec3{0, 0, 0}));
    EXPECT_EQ(d->gameObject()->transform.localScale, (engine::Vec3{1, 1, 1}));
    EXPECT_EQ(d->gameObject()->transform.sizeDelta, (engine::Vec2{0, 0}));
    engine::LogCapture log;
    EXPECT_EQ(UIDialog::Create<TestDialog>(canvas, "Plain"), nullptr);   // a template without the dialog
    EXPECT_EQ(UIDialog::Create<TestDialog>(canvas, "Missing"), nullptr);
    // Counted after a frame, so that an object whose removal waits for the end of a frame is gone;
    // the one child is the dialog made above.
    env.StepFrames(1);
    EXPECT_EQ(canvas->children().size(), 1u);   // nothing half-made is left behind
}
