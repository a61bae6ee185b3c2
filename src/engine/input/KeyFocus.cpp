/*
 * Works out which widgets the keyboard may move among and draws the frame around the chosen one.
 * Reachable asks EventSystem for the topmost object at each widget's centre, so keyboard and
 * pointer agree on what is covered or clipped. Nearest works on bare points and returns an index
 * into them. No focus is stored here: Mark finds earlier marks again by their name in the object
 * tree.
 */
#include "engine/input/KeyFocus.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/input/EventSystem.h"
#include "engine/layout/Placement.h"
#include "engine/ui/Button.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/Widgets.h"

namespace engine {

namespace {
constexpr float kAhead = 1.f;            // a widget must lie this far ahead (units) to count
constexpr float kAcrossWeight = 2.f;
constexpr float kSameRow = 12.f;         // centres this close in height read as one row
const Color kOuterColor{0.08f, 0.1f, 0.18f, 0.9f};
const Color kInnerColor{1.f, 0.78f, 0.1f, 1.f};

// The hit may be a child graphic of the widget, so the widget is looked for at or above it; a null
// hit reaches nothing.
bool Reaches(GameObject* hit, const GameObject* widget) {
    for (GameObject* o = hit; o; o = o->parent())
        if (o == widget) return true;
    return false;
}

void Ring(GameObject* mark, const char* name, float margin, float thickness, Color color) {
    GameObject* ring = ui::MakeObject(mark, name, ui::Box::Fill(-margin));
    const ui::Box sides[] = {{{0, 1}, {1, 1}, {0, 0}, {0, thickness}, {0.5f, 1}},
                             {{0, 0}, {1, 0}, {0, 0}, {0, thickness}, {0.5f, 0}},
                             {{0, 0}, {0, 1}, {0, 0}, {thickness, 0}, {0, 0.5f}},
                             {{1, 0}, {1, 1}, {0, 0}, {thickness, 0}, {1, 0.5f}}};
    const char* names[] = {"Top", "Bottom", "Left", "Right"};
    // Without this the frame, which extends past the widget, could take presses meant for its
    // neighbours.
    for (int i = 0; i < 4; ++i) ui::MakeImage(ring, names[i], nullptr, sides[i], color)->raycastTarget = false;
}

void Collect(GameObject* o, std::vector<GameObject*>& marks) {
    for (auto& child : o->children()) {
        if (child->IsDestroyed()) continue;
        if (child->name == KeyFocus::kMarkName)
            marks.push_back(child.get());
        else
            Collect(child.get(), marks);
    }
}
}  // namespace

Vec2 KeyFocus::Centre(const Selectable& widget) {
    const Rect r = Placement::Of(widget.gameObject()).CanvasBounds();
    return {r.x + r.w * 0.5f, r.y + r.h * 0.5f};
}

std::vector<Selectable*> KeyFocus::Reachable(GameObject* root) {
    std::vector<Selectable*> found;
    if (!root) return found;
    for (Selectable* s : root->GetComponentsInChildren<Selectable>(false)) {
        if (!s->IsInteractable()) continue;
        if (Reaches(EventSystem::Raycast(Centre(*s)), s->gameObject())) found.push_back(s);
    }
    std::stable_sort(found.begin(), found.end(), [](Selectable* a, Selectable* b) {
        const Vec2 p = Centre(*a), q = Centre(*b);
        if (std::fabs(p.y - q.y) > kSameRow) return p.y > q.y;
        return p.x < q.x;
    });
    return found;
}

int KeyFocus::Nearest(const std::vector<Vec2>& centres, Vec2 from, int dx, int dy) {
    int best = -1;
    float bestScore = std::numeric_limits<float>::max();
    for (size_t i = 0; i < centres.size(); ++i) {
        const float ox = centres[i].x - from.x, oy = centres[i].y - from.y;
        const float ahead = ox * dx + oy * dy;
        if (ahead < kAhead) continue;
        // For a right arrow, a widget at offset (100, 40) scores 100 + 2 * 40 = 180 and loses to
        // one at (150, 0) with 150. On equal scores the lower index stays.
        const float score = ahead + kAcrossWeight * std::fabs(dx != 0 ? oy : ox);
        if (score < bestScore) {
            bestScore = score;
            best = static_cast<int>(i);
        }
    }
    return best;
}

GameObject* KeyFocus::ScrollOwner(const Selectable& widget) {
    for (GameObject* o = widget.gameObject(); o; o = o->parent())
        for (auto& c : o->components())
            if (dynamic_cast<IScrollHandler*>(c.get()) && c->isActiveAndEnabled()) return o;
    return nullptr;
}

void KeyFocus::Mark(GameObject* root, Selectable* widget) {
    std::vector<GameObject*> marks;
    if (root) Collect(root, marks);
    GameObject* keep = nullptr;
    for (GameObject* mark : marks) {
        // The first mark found on the widget is kept, so repeated calls do not rebuild it. The
        // widget must lie at or under root, or its old mark is not found and a second one is
        // added.
        if (widget && mark->parent() == widget->gameObject() && !keep)
            keep = mark;
        else
            GameObject::Destroy(mark);
    }
    if (!widget || keep) return;
    GameObject* mark = ui::MakeObject(widget->gameObject(), kMarkName, ui::Box::Fill());
    // The margin is 7 + 10 - 6 = 11, so both bands end 1 unit outside the widget and 4 units of
    // dark show around the amber.
    Ring(mark, "Outer", kMarkMargin + kOuterThickness - kInnerThickness, kOuterThickness, kOuterColor);
    Ring(mark, "Inner", kMarkMargin, kInnerThickness, kInnerColor);
}

// A Selectable that is neither a Button nor a Toggle is left alone.
void KeyFocus::Press(Selectable& widget) {
    if (auto* button = dynamic_cast<Button*>(&widget))
        button->Click();
    else if (auto* toggle = dynamic_cast<Toggle*>(&widget))
        toggle->Click();
}

}  // namespace engine
