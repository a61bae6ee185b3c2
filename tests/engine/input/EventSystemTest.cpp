/*
 * Drives the pointer routing with synthetic presses and checks which object is hit and which
 * handlers hear of it, in what order. The fixture builds a 720 x 1280 canvas; tests put images on
 * it, attach recorders and send down, move and up events, directly or through a script. Recorders
 * append tagged words to one shared list, which the tests compare as a whole, so a missing, extra
 * or misplaced event fails. The routing state is static and outlives a test, so it is reset before
 * and after each one.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "engine/Application.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/automation/PointerCommands.h"
#include "engine/input/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask.h"
#include "engine/automation/ScriptRunner.h"
#include "engine/ui/Text.h"
#include "engine/ui/Widgets.h"
#include "support/TestEnvironment.h"

using namespace engine;

namespace {
// Kept outside the recorders so that what they wrote can still be read after their object is
// destroyed. SetUp empties it; a test with several gestures clears it between them.
std::vector<std::string> g_events;

struct PressRecorder : Component, IPointerDownHandler, IPointerUpHandler, IPointerClickHandler {
    std::string tag;
    explicit PressRecorder(std::string t) : tag(std::move(t)) {}
    void OnPointerDown(const PointerEventData&) override { g_events.push_back(tag + ":down"); }
    void OnPointerUp(const PointerEventData&) override { g_events.push_back(tag + ":up"); }
    void OnPointerClick(const PointerEventData&) override { g_events.push_back(tag + ":click"); }
};

// Besides the order of events it keeps two positions: where the press began, as told at the start
// of the drag, and where the latest drag event was.
struct DragRecorder : Component, IBeginDragHandler, IDragHandler, IEndDragHandler {
    std::string tag;
    Vec2 beginPress, lastPosition;
    explicit DragRecorder(std::string t) : tag(std::move(t)) {}
    void OnBeginDrag(const PointerEventData& d) override {
        beginPress = d.pressPosition;
        g_events.push_back(tag + ":begin");
    }
    void OnDrag(const PointerEventData& d) override {
        lastPosition = d.position;
        g_events.push_back(tag + ":drag");
    }
    void OnEndDrag(const PointerEventData&) override { g_events.push_back(tag + ":end"); }
};

using Events = std::vector<std::string>;

struct EventSystemTest : ::testing::Test {
    TestEnvironment env;
    GameObject* canvas = nullptr;
    void SetUp() override {
        g_events.clear();
        EventSystem::Reset();
        canvas = ui::MakeObject(nullptr, "Canvas", ui::Box::Center(0, 0, 720, 1280));
    }
    void TearDown() override { EventSystem::Reset(); }
    // The box is placed from the parent's centre with y growing upwards. On the canvas (0, 0) is
    // therefore the pointer position (360, 640), and (0, -400) is (360, 240).
    Image* Target(GameObject* parent, const char* name, float x, float y, float w, float h) {
        return ui::MakeImage(parent, name, nullptr, ui::Box::Center(x, y, w, h));
    }
    // Runs a script to its end, a frame between commands that ask for one.
    static int RunScript(const std::string& text) {
        std::ostringstream out;
        ScriptRunner runner(out);
        runner.LoadText(text);
        while (!runner.finished()) {
            runner.BetweenFrames();
            // The runner may finish inside BetweenFrames, so it is asked again before a frame is
            // spent on it.
            if (!runner.finished()) Application::RunFrame();
        }
        return runner.exitCode();
    }
    // One whole gesture: down, the moves in order, then up at the last position reached. Without
    // moves the release is where the press was.
    static void Press(Vec2 at, std::initializer_list<Vec2> moves = {}) {
        EventSystem::PointerDown(at);
        Vec2 last = at;
        for (Vec2 m : moves) EventSystem::PointerMove(last = m);
        EventSystem::PointerUp(last);
    }
};
}  // namespace

TEST_F(EventSystemTest, RaycastFindsTheTopmostTargetAndSkipsWhatCannotBeHit) {
    Image* back = Target(canvas, "Back", 0, 0, 300, 300);
    Image* front = Target(canvas, "Front", 50, 0, 300, 300);
    // Back covers x 210 to 510 and Front 260 to 560, so x 400 lies in both. Front was made later
    // and is on top, which is why RaycastAll lists it first.
    const Vec2 overlap{400, 640};
    EXPECT_EQ(EventSystem::Raycast(overlap), front->gameObject());
    EXPECT_EQ(EventSystem::RaycastAll(overlap), (std::vector<GameObject*>{front->gameObject(), back->gameObject()}));

    front->color = Color::Clear();   // invisible still catches presses
    EXPECT_EQ(EventSystem::Raycast(overlap), front->gameObject());
    front->raycastTarget = false;
    EXPECT_EQ(EventSystem::Raycast(overlap), back->gameObject());
    front->raycastTarget = true;
    front->gameObject()->SetActive(false);
    EXPECT_EQ(EventSystem::Raycast(overlap), back->gameObject());
    front->gameObject()->SetActive(true);
    // From here on Front stays active and a raycast target; only the group on it lets the ray
    // through to Back.
    front->gameObject()->AddComponent<CanvasGroup>()->blocksRaycasts = false;
    EXPECT_EQ(EventSystem::Raycast(overlap), back->gameObject());

    // Labels do not catch presses unless asked to.
    ui::MakeText(canvas, "Label", "Hello", ui::Box::Center(0, 0, 300, 300));
    EXPECT_EQ(EventSystem::Raycast(overlap), back->gameObject());
    EXPECT_EQ(EventSystem::Raycast({2000, 640}), nullptr);
}

TEST_F(EventSystemTest, HitsFollowRotationScaleAndMasks) {
    Image* bar = Target(canvas, "Bar", 0, 0, 200, 20);
    bar->transform().localEulerAngles.z = 90;   // now tall and thin
    // Turned, the bar covers x 350 to 370 and y 540 to 740. The first point is hit only because of
    // the turn, and the second would be hit only without it.
    EXPECT_EQ(EventSystem::Raycast({360, 720}), bar->gameObject());
    EXPECT_EQ(EventSystem::Raycast({440, 640}), nullptr);

    bar->transform().localEulerAngles.z = 0;
    canvas->transform.localScale = {2, 2, 1};   // the parent's scale grows the child
    // Unscaled the bar ends at x 460; doubled about the centre it reaches 560, so 540 is inside.
    EXPECT_EQ(EventSystem::Raycast({540, 640}), bar->gameObject());
    canvas->transform.localScale = {0, 0, 1};
    // Even the bar's own centre must miss once the scale has left it no area.
    EXPECT_EQ(EventSystem::Raycast({360, 640}), nullptr);
    canvas->transform.localScale = {1, 1, 1};

    GameObject* view = Target(canvas, "View", 0, 300, 200, 200)->gameObject();
    view->AddComponent<RectMask>();
    Image* item = Target(view, "Item", 0, 150, 100, 200);   // sticks out above the view
    // The view spans y 840 to 1040 and the item 990 to 1190, so 1000 lies in both while 1080 is in
    // the item alone.
    EXPECT_EQ(EventSystem::Raycast({360, 1000}), item->gameObject());
    EXPECT_EQ(EventSystem::Raycast({360, 1080}), nullptr);   // inside the item, outside the mask
}

TEST_F(EventSystemTest, AShortPressIsAClickOnTheNearestHandlerOfTheTopmostTarget) {
    Image* button = Target(canvas, "Button", 0, 0, 300, 100);
    button->gameObject()->AddComponent<PressRecorder>("button");
    Image* under = Target(canvas, "Under", 0, -300, 300, 100);
    under->gameObject()->AddComponent<PressRecorder>("under");
    Image* icon = Target(button->gameObject(), "Icon", 0, 0, 50, 50);   // a target without handlers

    // The press lands on the icon, which has no handlers, so the button above it in the tree gets
    // the events. The move is 4 across and 3 up, 5 pixels in all.
    Press({360, 640}, {{364, 643}});   // a wobble under the drag threshold is still a click
    EXPECT_EQ(g_events, (Events{"button:down", "button:up", "button:click"}));
    EXPECT_EQ(EventSystem::pressTarget(), nullptr);
    g_events.clear();

    EventSystem::PointerDown({360, 640});
    // The press target is the object that was hit, not the ancestor whose handlers answer.
    EXPECT_EQ(EventSystem::pressTarget(), icon->gameObject());
    EventSystem::PointerUp({360, 640});
    g_events.clear();

    // A press that travels is no click, even back where it started.
    Press({360, 640}, {{360, 700}, {360, 640}});
    EXPECT_EQ(g_events, (Events{"button:down", "button:up"}));
}

TEST_F(EventSystemTest, ALongMoveIsADragForTheNearestDragHandlerAbove) {
    GameObject* outer = Target(canvas, "Outer", 0, 0, 600, 600)->gameObject();
    auto* outerDrag = outer->AddComponent<DragRecorder>("outer");
    GameObject* inner = ui::MakeObject(outer, "Inner", ui::Box::Fill());
    auto* innerDrag = inner->AddComponent<DragRecorder>("inner");
    inner->AddComponent<DragRecorder>("inner2");
    GameObject* item = Target(inner, "Item", 0, 0, 100, 100)->gameObject();
    item->AddComponent<PressRecorder>("item");

    // The first move, 5 pixels, starts nothing. The second, 20 from the press, sends begin and
    // drag together, and the third only drag. Both recorders on Inner are served, Outer is not
    // reached, and the release comes before the end of the drag, with no click.
    Press({360, 640}, {{360, 645}, {360, 660}, {360, 700}});
    EXPECT_EQ(g_events, (Events{"item:down", "inner:begin", "inner2:begin", "inner:drag", "inner2:drag", "inner:drag",
                                "inner2:drag", "item:up", "inner:end", "inner2:end"}));
    // The press position handed to the handler is where the pointer went down, not where the
    // threshold was crossed.
    EXPECT_EQ(innerDrag->beginPress, (Vec2{360, 640}));
    EXPECT_EQ(innerDrag->lastPosition, (Vec2{360, 700}));
    g_events.clear();

    // Disabled handlers are passed over: the drag goes further up.
    for (auto* d : inner->GetComponentsInChildren<DragRecorder>(true))
        if (d->gameObject() == inner) d->SetEnabled(false);
    Press({360, 640}, {{300, 640}});
    EXPECT_EQ(g_events, (Events{"item:down", "outer:begin", "outer:drag", "item:up", "outer:end"}));
    EXPECT_EQ(outerDrag->lastPosition, (Vec2{300, 640}));
}

TEST_F(EventSystemTest, HandlersDestroyedDuringAPressAreSkipped) {
    GameObject* b = Target(canvas, "B", 0, 0, 300, 100)->gameObject();
    b->AddComponent<PressRecorder>("b");
    EventSystem::PointerDown({360, 640});
    // The object goes while its press is still held, so neither the release nor a click may reach
    // it.
    GameObject::Destroy(b);
    EventSystem::PointerUp({360, 640});
    EXPECT_EQ(g_events, (Events{"b:down"}));
}

TEST_F(EventSystemTest, ScriptCommandsGoThroughTheRouting) {
    PointerCommands::Register();
    Button* button = ui::MakeButton(canvas, "Ok", nullptr, ui::Box::Center(0, 0, 200, 80));
    int clicks = 0;
    button->onClick.AddListener([&] { ++clicks; });
    GameObject* pad = Target(canvas, "Pad", 0, -400, 400, 200)->gameObject();
    auto* drag = pad->AddComponent<DragRecorder>("pad");

    // The pad covers x 160 to 560 and y 140 to 340, so the drag stays on it. The last number is
    // the count of moves: 120 pixels in four even steps are 30 each, enough for the first one to
    // start the drag and for all four to be reported.
    EXPECT_EQ(RunScript("click 360 640\ndrag 300 240 420 240 4\n"), 0);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(std::count(g_events.begin(), g_events.end(), "pad:drag"), 4);
    EXPECT_EQ(drag->lastPosition, (Vec2{420, 240}));

    EXPECT_NE(RunScript("click 20 20\n"), 0);   // nothing clickable there
    // Three numbers are too few for a drag, so the script must end with a failing exit code.
    EXPECT_NE(RunScript("drag 1 2 3\n"), 0);
    EXPECT_EQ(clicks, 1);
}
