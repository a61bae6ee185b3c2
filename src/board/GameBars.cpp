#include "board/GameBars.h"

#include "board/BoardFit.h"
#include "engine/render/Canvas.h"

bool GameBars::Pinned() { return engine::Canvas::IsLandscape(); }

void GameBars::Pin(bool desktop) {
    const bool pinned = Pinned();
    if (engine::TweenPosition* top = top_.get()) {
        top->from = pinned ? top->to : engine::Vec3{0, BoardFit::kTopBarHeight, 0};
        top->SetFactor(top->factor());
    }
    if (engine::TweenPosition* bottom = bottom_.get()) {
        bottom->from = pinned ? bottom->to : engine::Vec3{0, -BoardFit::kBottomBarHidden, 0};
        bottom->SetFactor(bottom->factor());
    }
    // Its flip would change nothing in sight.
    if (engine::Toggle* toggle = toggle_.get()) toggle->gameObject()->SetActive(!pinned);
    if (engine::GameObject* pause = pause_.get()) pause->SetActive(pinned && desktop);
}

void GameBars::Move(bool up) {
    engine::TweenPosition* top = top_.get();
    engine::TweenPosition* bottom = bottom_.get();
    for (engine::TweenPosition* bar : {top, bottom}) {
        if (!bar) continue;
        if (up)
            bar->PlayForward();
        else
            bar->PlayBackward();
    }
    if (wait_) host_.StopCoroutine(wait_);
    wait_ = host_.DoWaitFor((top ? top->duration : 0) + (bottom ? bottom->duration : 0), [this, up] {
        wait_ = 0;
        shown_ = up;
    });
}

void GameBars::Flip() {
    if (engine::Toggle* toggle = toggle_.get()) toggle->SetIsOn(!shown_);
}

void GameBars::SwitchOff() {
    if (engine::Toggle* toggle = toggle_.get()) toggle->SetIsOn(false);
}

void GameBars::LowerAfterMatch() {
    engine::Toggle* toggle = toggle_.get();
    if (toggle && toggle->isOn())
        toggle->SetIsOn(false);
    else if (engine::TweenPosition* top = top_.get())
        top->PlayBackward();
}

void GameBars::RaiseTop() {
    if (engine::TweenPosition* top = top_.get()) top->PlayForward();
}
