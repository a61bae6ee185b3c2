#include "engine/ui/FrameBuilder.h"

#include "engine/core/Scene.h"
#include "engine/layout/Placement.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectMask.h"

namespace engine {

namespace {
void Visit(GameObject* o, const Placement& parent, float alpha, DrawList& list) {
    if (!o->activeSelf() || o->IsDestroyed()) return;
    Placement placement = Placement::Child(parent, o->transform);
    if (auto* group = o->GetComponent<CanvasGroup>(); group && group->isActiveAndEnabled()) alpha *= group->alpha;
    if (alpha <= 0) return;
    for (auto& c : o->components())
        if (auto* g = dynamic_cast<Graphic*>(c.get()); g && g->isActiveAndEnabled()) g->Draw(list, placement, alpha);
    if (o->children().empty()) return;
    ClipRect saved = list.clip();
    if (auto* mask = o->GetComponent<RectMask>(); mask && mask->isActiveAndEnabled()) {
        ClipRect clip = saved.Intersect(list.OutputRect(placement.CanvasBounds()));
        if (clip.Empty()) return;
        list.SetClip(clip);
    }
    for (auto& child : o->children()) Visit(child.get(), placement, alpha, list);
    list.SetClip(saved);
}
}  // namespace

DrawList FrameBuilder::Build(int outputWidth, int outputHeight) {
    DrawList list(Canvas::Fit(outputWidth, outputHeight));
    if (list.pixelScale() <= 0) return list;
    for (GameObject* root : SceneManager::AllRoots()) Visit(root, Placement::CanvasRoot(), 1.f, list);
    return list;
}

}  // namespace engine
