/*
 * Drives the slides of the two bars and keeps track of their outcome. Pin sets where the slides
 * start on the present canvas, Move plays both and records the result in shown_ when a host wait
 * ends, and Flip reads shown_ to choose the switch's next state. RaiseTop and LowerAfterMatch do
 * not write shown_ themselves. Parts are looked up at each use, and a missing one is skipped.
 */
#include "board/GameBars.h"

#include <string>

#include "board/BoardFit.h"
#include "board/LevelPlay.h"
#include "engine/render/Canvas.h"
#include "engine/text/Catalogue.h"
#include "engine/text/Language.h"

bool GameBars::Pinned() { return engine::Canvas::IsLandscape(); }

void GameBars::Pin(bool desktop) {
    const bool pinned = Pinned();
    if (engine::TweenPosition* top = parts_.top.get()) {
        // Pinned, both ends are equal, so a slide takes its time but moves nothing. Setting the
        // current factor again applies the new ends at the same progress.
        top->from = pinned ? top->to : engine::Vec3{0, BoardFit::kTopBarHeight, 0};
        top->SetFactor(top->factor());
    }
    if (engine::TweenPosition* bottom = parts_.bottom.get()) {
        bottom->from = pinned ? bottom->to : engine::Vec3{0, -BoardFit::kBottomBarHidden, 0};
        bottom->SetFactor(bottom->factor());
    }
    // Its flip would change nothing in sight.
    if (engine::Toggle* toggle = parts_.toggle.get()) toggle->gameObject()->SetActive(!pinned);
    if (engine::GameObject* pause = parts_.pause.get()) pause->SetActive(pinned && desktop);
}

void GameBars::Move(bool up) {
    engine::TweenPosition* top = parts_.top.get();
    engine::TweenPosition* bottom = parts_.bottom.get();
    for (engine::TweenPosition* bar : {top, bottom}) {
        if (!bar) continue;
        if (up)
            bar->PlayForward();
        else
            bar->PlayBackward();
    }
    // An earlier wait has to go first, or it would set shown_ to the old direction. The new one
    // lasts the sum of both durations, 0.25 + 0.25 = 0.5 s as the layout builds them.
    if (wait_) host_.StopCoroutine(wait_);
    wait_ = host_.DoWaitFor((top ? top->duration : 0) + (bottom ? bottom->duration : 0), [this, up] {
        wait_ = 0;
        shown_ = up;
    });
}

void GameBars::Flip() {
    // shown_ keeps the old state until Move's wait ends, so a second flip during a slide asks for
    // the same state again.
    if (engine::Toggle* toggle = parts_.toggle.get()) toggle->SetIsOn(!shown_);
}

void GameBars::SwitchOff() {
    if (engine::Toggle* toggle = parts_.toggle.get()) toggle->SetIsOn(false);
}

void GameBars::LowerAfterMatch() {
    engine::Toggle* toggle = parts_.toggle.get();
    if (toggle && toggle->isOn())
        toggle->SetIsOn(false);
    else if (engine::TweenPosition* top = parts_.top.get())
        top->PlayBackward();
}

void GameBars::RaiseTop() {
    if (engine::TweenPosition* top = parts_.top.get()) top->PlayForward();
}

void GameBars::ShowHints(int hints, bool desktop) {
    if (engine::Text* label = parts_.hintCount.get()) label->text = engine::Language::Number(hints);
    if (engine::GameObject* number = parts_.hintNumber.get()) number->SetActive(hints > 0);
    if (engine::GameObject* add = parts_.hintAdd.get()) add->SetActive(hints <= 0);
    // In a window an empty stock costs time, not a video.
    if (engine::Text* plus = parts_.hintAddText.get()) {
        // TRANSLATORS: seconds added to the clock for a hint when none is left, "+30s".
        plus->text = desktop ? engine::Format(tr("+%ss"), {engine::Language::Number(static_cast<int>(LevelPlay::kHintSeconds))})
                             : "+";
        plus->fontSize = desktop ? kTimeHintBadgeSize : kPlusSize;
    }
}
