/*
 * Slides the board's layers in from above and out again, one tween per layer. Ensure builds the
 * layer objects, Reset puts them at their start, Show plays them in after host waits, and SlideOut
 * plays them back. The waits' ids in shows_ and their count in showsPending_ belong together, and
 * Settled reads that count, out_ and the tweens to tell whether the layers in use are at rest.
 */
#include "board/LayerSlides.h"

#include <algorithm>
#include <string>

#include "board/BoardFit.h"
#include "engine/tween/TweenPosition.h"
#include "engine/ui/Widgets.h"
#include "layoutfiles/PeerLayout.h"

namespace {
constexpr float kFirstLayerDelay = 1.0f;   // the lowest layer starts sliding in after this
constexpr float kLayerSlideSeconds = 0.2f;
constexpr float kSlideDistance = 1300.f;   // canvas units above the resting place

engine::Vec3 LayerRest(int i) { return {BoardFit::kLayerShift * i, BoardFit::kLayerShift * i, 0}; }
}  // namespace

void LayerSlides::Ensure(engine::GameObject* board, engine::GameObject* top, int count,
                         std::vector<engine::Ref<engine::GameObject>>& slides,
                         std::vector<engine::Ref<engine::GameObject>>& tiles) {
    namespace ui = engine::ui;
    if (!board) return;
    count = std::min(count, PeerLayout::kMaxLayers);
    // Starts at the present size, so a repeated call adds just the layers that are lacking.
    for (int i = static_cast<int>(slides.size()); i < count; ++i) {
        engine::GameObject* slide = ui::MakeObject(board, "Layer" + std::to_string(i), ui::Box::Fill());
        auto* tween = slide->AddComponent<engine::TweenPosition>();
        tween->duration = kLayerSlideSeconds;
        tween->from = LayerRest(i) + engine::Vec3{0, kSlideDistance, 0};
        tween->to = LayerRest(i);
        tween->SetEnabled(false);
        slide->transform.anchoredPosition = tween->from;
        engine::GameObject* layerTiles = ui::MakeObject(slide, "Tiles", ui::Box::Fill());
        slides.push_back(engine::Ref<engine::GameObject>::FromRaw(slide));
        tiles.push_back(engine::Ref<engine::GameObject>::FromRaw(layerTiles));
        // A new layer becomes the last child and would cover this object, so it is moved to the
        // end again.
        if (top) top->SetAsLastSibling();
    }
}

engine::TweenPosition* LayerSlides::Slide(const engine::Ref<engine::GameObject>& layer) {
    engine::GameObject* object = layer.get();
    return object ? object->GetComponent<engine::TweenPosition>() : nullptr;
}

engine::Vec3 LayerSlides::Above(int i) const {
    // The distance is divided by the scale to stay the same on the canvas: at 0.5 it is 2600 board
    // units, which show as 1300. The floor of 0.01 keeps a zero scale from dividing.
    return LayerRest(i) + engine::Vec3{0, kSlideDistance / std::max(scale_, 0.01f), 0};
}

void LayerSlides::StopShows() {
    for (engine::RoutineId id : shows_) host_.StopCoroutine(id);
    shows_.clear();
    showsPending_ = 0;
}

void LayerSlides::Reset() {
    // A wait left running would start a slide again after the layers are put back.
    StopShows();
    for (int i = 0; i < static_cast<int>(layers_.size()); ++i)
        if (engine::TweenPosition* slide = Slide(layers_[i])) {
            slide->SetEnabled(false);
            slide->from = Above(i);
            slide->to = LayerRest(i);
            slide->SetFactor(0);
        }
}

void LayerSlides::Show(bool together) {
    StopShows();
    out_ = false;
    // One after another, three layers start at 1.0, 1.2 and 1.4 s; together, they all wait 0.
    float t = together ? 0.f : kFirstLayerDelay;
    for (int i = 0; i < used_ && i < static_cast<int>(layers_.size()); ++i) {
        engine::TweenPosition* slide = Slide(layers_[i]);
        if (!slide) continue;
        engine::Ref<engine::TweenPosition> ref = slide->RefAs<engine::TweenPosition>();
        ++showsPending_;
        shows_.push_back(host_.DoWaitFor(t, [this, ref, i] {
            // Counted down before the check, so a layer that is gone by now cannot keep Settled
            // false. The ends are worked out here to use the scale at the start of the slide.
            --showsPending_;
            engine::TweenPosition* s = ref.get();
            if (!s) return;
            s->from = Above(i);
            s->to = LayerRest(i);
            s->PlayForward();
        }));
        if (!together) t += slide->duration;
    }
}

float LayerSlides::SlideOut() {
    out_ = true;
    for (int i = std::min(used_, static_cast<int>(layers_.size())) - 1; i >= 0; --i)
        if (engine::TweenPosition* slide = Slide(layers_[i])) slide->PlayBackward();
    engine::TweenPosition* first = Slide(layers_[0]);
    return first ? first->duration : 0.f;
}

bool LayerSlides::Settled() const {
    // A layer still waiting may have factor 1 from an earlier show, so the tweens alone would not
    // tell.
    if (out_ || showsPending_ > 0) return false;
    for (int i = 0; i < used_ && i < static_cast<int>(layers_.size()); ++i) {
        engine::TweenPosition* slide = Slide(layers_[i]);
        if (slide && (slide->isPlaying() || slide->factor() < 1.f)) return false;
    }
    return true;
}

// Unlike StopShows, this drops the ids without stopping the waits. They must already be over,
// since a late one would take the count to -1.
void LayerSlides::Forget() {
    out_ = false;
    shows_.clear();
    showsPending_ = 0;
}
