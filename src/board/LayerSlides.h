#pragma once
// The board's layers coming in and going out. Each layer is a slide (its tiles' parent) that rests a
// little up and right of the one below; a board comes in from above, lowest layer first, one after
// another, and goes out the other way, all at once. The slide-ins' waits are routines of the host (the
// game screen), dropped with it; what follows a slide-out is the host's.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace engine {
class TweenPosition;
}

class LayerSlides {
public:
    // `layers` (the slide objects), `used` (how many of them a board uses) and `scale` (the board's)
    // are the host's, read as they are at each step.
    LayerSlides(engine::Component& host, const std::vector<engine::Ref<engine::GameObject>>& layers, const int& used,
                const float& scale)
        : host_(host), layers_(layers), used_(used), scale_(scale) {}

    // Slide and tile objects for at least `count` layers under `board`, each above the ones before and
    // below `top` (the keyboard focus).
    static void Ensure(engine::GameObject* board, engine::GameObject* top, int count,
                       std::vector<engine::Ref<engine::GameObject>>& slides,
                       std::vector<engine::Ref<engine::GameObject>>& tiles);
    static engine::TweenPosition* Slide(const engine::Ref<engine::GameObject>& layer);

    // Every layer out of sight, ready to slide in.
    void Reset();
    // The used layers slide in, one after another; `together`, all at once from the next frame, with no
    // pause first (a player coming back to a board in a window is at it within one slide).
    void Show(bool together = false);
    // The slide-ins asked for and not started yet are dropped.
    void StopShows();
    // The used layers slide out; the seconds that takes.
    float SlideOut();
    // The layers are out (or on their way out).
    bool Out() const { return out_; }
    // The layers are in and at rest: no slide pending or playing.
    bool Settled() const;
    // Everything pending forgotten (the host's routines are gone).
    void Forget();

private:
    engine::Vec3 Above(int i) const;

    engine::Component& host_;
    const std::vector<engine::Ref<engine::GameObject>>& layers_;
    const int& used_;
    const float& scale_;
    std::vector<engine::RoutineId> shows_;
    int showsPending_ = 0;
    bool out_ = false;
};
