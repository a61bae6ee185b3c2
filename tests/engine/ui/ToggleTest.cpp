/*
 * Checks when a toggle reports a change, when its mark shows, and how a group keeps its members
 * exclusive. Each toggle appends the values it reports to a vector owned by the test, so a silent
 * change shows as a missing entry. Changes come from direct calls or from taps sent through the
 * event system, which is reset before each test.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/input/EventSystem.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "engine/ui/Widgets.h"
#include "support/TestEnvironment.h"

using namespace engine;

namespace {
struct ToggleTest : ::testing::Test {
    TestEnvironment env;
    GameObject* canvas = nullptr;
    void SetUp() override {
        EventSystem::Reset();
        canvas = ui::MakeObject(nullptr, "Canvas", ui::Box::Center(0, 0, 720, 1280));
    }
    Toggle* MakeToggle(const char* name, float x, std::vector<bool>& events) {
        Toggle* t = ui::MakeToggle(canvas, name, ui::Box::Center(x, 0, 100, 60), nullptr, nullptr);
        // The listener keeps a reference, so the vector has to live as long as the toggle can
        // still report.
        t->onValueChanged.AddListener([&events](bool on) { events.push_back(on); });
        return t;
    }
    static void Tap(float x) {
        // Toggles are placed from the canvas centre, which is (360, 640) for the pointer; Tap(200)
        // therefore presses at (560, 640), inside the toggle made at x 200.
        EventSystem::PointerDown({360 + x, 640});
        EventSystem::PointerUp({360 + x, 640});
    }
};
}  // namespace

TEST_F(ToggleTest, FiresOncePerRealChangeAndNeverWithoutNotify) {
    std::vector<bool> events;
    Toggle* t = MakeToggle("Sound", 0, events);
    GameObject* mark = t->graphic();
    ASSERT_NE(mark, nullptr);
    EXPECT_FALSE(mark->activeSelf());

    t->SetIsOn(true);
    t->SetIsOn(true);
    EXPECT_EQ(events, (std::vector<bool>{true}));
    EXPECT_TRUE(mark->activeSelf());
    t->SetIsOnWithoutNotify(false);
    t->SetIsOnWithoutNotify(false);
    EXPECT_FALSE(t->isOn());
    EXPECT_FALSE(mark->activeSelf());   // the graphic follows even without notification
    EXPECT_EQ(events, (std::vector<bool>{true}));
    t->SetIsOn(false);
    EXPECT_EQ(events, (std::vector<bool>{true}));

    // The toggle is off here and the list holds one entry, so two taps add true and then false.
    Tap(0);
    Tap(0);
    EXPECT_EQ(events, (std::vector<bool>{true, true, false}));
    t->interactable = false;
    Tap(0);
    EXPECT_FALSE(t->isOn());
    EXPECT_EQ(events.size(), 3u);
}

TEST_F(ToggleTest, AGroupKeepsExactlyOneOn) {
    std::vector<bool> a, b, c;
    auto* group = canvas->AddComponent<ToggleGroup>();
    Toggle* ta = MakeToggle("A", -200, a);
    Toggle* tb = MakeToggle("B", 0, b);
    Toggle* tc = MakeToggle("C", 200, c);
    // Turned on silently before joining, A leaves its list empty; its first entry is the false
    // that the tap on B causes.
    ta->SetIsOnWithoutNotify(true);
    for (Toggle* t : {ta, tb, tc}) t->SetGroup(group);

    Tap(0);   // B
    EXPECT_EQ(group->ActiveToggle(), tb);
    EXPECT_EQ(a, (std::vector<bool>{false}));
    EXPECT_EQ(b, (std::vector<bool>{true}));
    Tap(0);   // the chosen one stays on
    EXPECT_TRUE(tb->isOn());
    EXPECT_EQ(b.size(), 1u);

    tc->SetIsOnWithoutNotify(true);   // quietly, for the others too
    EXPECT_FALSE(tb->isOn());
    EXPECT_EQ(b.size(), 1u);
    EXPECT_TRUE(c.empty());

    group->allowSwitchOff = true;
    Tap(200);
    EXPECT_EQ(group->ActiveToggle(), nullptr);
}
