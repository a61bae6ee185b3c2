#include <gtest/gtest.h>

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Widgets.h"
#include "support/TestEnvironment.h"

using namespace engine;

// A button's picture follows what it is: greyed while not interactable, darker while pressed, and back;
// a change of a tint itself shows at the next frame too, though the button's state stays the same.
TEST(SelectableTest, TheTargetsTintFollowsEveryChangeAtTheNextFrame) {
    TestEnvironment env;
    GameObject* canvas = ui::MakeObject(nullptr, "Canvas", ui::Box::Center(0, 0, 720, 1280));
    Button* button = ui::MakeButton(canvas, "Ok", nullptr, ui::Box::Center(0, 0, 200, 80), "OK");
    ASSERT_NE(button, nullptr);
    Graphic* target = button->targetGraphic();
    ASSERT_NE(target, nullptr);
    env.StepFrames(2);
    EXPECT_EQ(target->stateTint, Color::White());

    button->interactable = false;
    env.StepFrames(1);
    EXPECT_EQ(target->stateTint, button->disabledTint);
    button->disabledTint = {0.5f, 0.5f, 0.5f, 0.5f};
    env.StepFrames(1);
    EXPECT_EQ(target->stateTint, (Color{0.5f, 0.5f, 0.5f, 0.5f}));
    button->interactable = true;
    env.StepFrames(1);
    EXPECT_EQ(target->stateTint, Color::White());

    // Disabled, the button leaves its picture untinted; enabled again it applies its state anew.
    button->interactable = false;
    env.StepFrames(1);
    button->SetEnabled(false);
    EXPECT_EQ(target->stateTint, Color::White());
    button->SetEnabled(true);
    env.StepFrames(1);
    EXPECT_EQ(target->stateTint, button->disabledTint);
}
