/*
 * Walks the scene from its roots and collects draw commands in hierarchy order. BuildList sets up
 * the list and the root placement; Visit passes placement and alpha down, while the clip lives in
 * the shared list and is put back after the children. The two public builds differ only in whether
 * graphics may reuse kept commands.
 */
#include "engine/ui/FrameBuilder.h"

#include "engine/core/Scene.h"
#include "engine/layout/Placement.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectMask.h"

namespace engine {

namespace {
// What a component is to the drawing, found once per component.
enum Kind : std::uint8_t { kKnown = 1, kGraphic = 2, kGroup = 4, kMask = 8 };

std::uint8_t KindOf(const Component* c) {
    // Zero means not looked at yet; kKnown keeps a component that is none of the three from being
    // cast again on every walk.
    std::uint8_t kind = c->walkKind();
    if (kind) return kind;
    kind = kKnown;
    if (dynamic_cast<const Graphic*>(c)) kind |= kGraphic;
    if (dynamic_cast<const CanvasGroup*>(c)) kind |= kGroup;
    if (dynamic_cast<const RectMask*>(c)) kind |= kMask;
    c->SetWalkKind(kind);
    return kind;
}

void Visit(GameObject* o, const Placement& parent, float alpha, DrawList& list, bool reuse) {
    if (!o->activeSelf() || o->IsDestroyed()) return;
    Placement placement = Placement::Child(parent, o->transform);
    // The first group and the first mask of the object count, as GetComponent would find them.
    const CanvasGroup* group = nullptr;
    const RectMask* mask = nullptr;
    bool graphics = false;
    for (auto& c : o->components()) {
        if (c->IsDestroyed()) continue;
        std::uint8_t kind = KindOf(c.get());
        // A disabled first group still takes the place, so a second, enabled one on the same
        // object has no effect.
        if ((kind & kGroup) && !group) group = static_cast<const CanvasGroup*>(c.get());
        if ((kind & kMask) && !mask) mask = static_cast<const RectMask*>(c.get());
        graphics |= (kind & kGraphic) != 0;
    }
    // alpha is this call's own copy, so siblings keep theirs; a group of 0.5 under another of 0.5
    // gives 0.25.
    if (group && group->isActiveAndEnabled()) alpha *= group->alpha;
    if (alpha <= 0) return;
    if (graphics)
        for (auto& c : o->components())
            if ((KindOf(c.get()) & kGraphic) && c->isActiveAndEnabled()) {
                auto* graphic = static_cast<Graphic*>(c.get());
                if (reuse)
                    graphic->DrawOrReuse(list, placement, alpha);
                else
                    graphic->Draw(list, placement, alpha);
            }
    if (o->children().empty()) return;
    ClipRect saved = list.clip();
    if (mask && mask->isActiveAndEnabled()) {
        ClipRect clip = saved.Intersect(list.OutputRect(placement.CanvasBounds()));
        if (clip.Empty()) return;
        // Set after the object's own graphics are drawn, so the mask cuts only descendants.
        // Intersecting with the saved clip means a nested mask can only narrow it.
        list.SetClip(clip);
    }
    for (auto& child : o->children()) Visit(child.get(), placement, alpha, list, reuse);
    list.SetClip(saved);
}

DrawList BuildList(int outputWidth, int outputHeight, bool reuse) {
    DrawList list(Canvas::Fit(outputWidth, outputHeight));
    if (list.pixelScale() <= 0) return list;
    // The canvas as wide as this output shows it.
    const Placement canvas = Placement::CanvasRoot(list.letterbox().width);
    static size_t lastCount = 0;   // main thread only, as the scene is
    // Reserves for as many commands as the last completed build made, so a similar scene need not
    // regrow the list.
    list.Reserve(lastCount);
    for (GameObject* root : SceneManager::AllRoots()) Visit(root, canvas, 1.f, list, reuse);
    lastCount = list.commands().size();
    return list;
}
}  // namespace

DrawList FrameBuilder::Build(int outputWidth, int outputHeight) { return BuildList(outputWidth, outputHeight, true); }

DrawList FrameBuilder::BuildFresh(int outputWidth, int outputHeight) { return BuildList(outputWidth, outputHeight, false); }

}  // namespace engine
