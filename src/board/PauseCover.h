#pragma once
// What a paused board shows: the board's object out of sight (its faces with it) and a note over the
// screen that says how to come back. The note is made at the first pause.
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"

class PauseCover {
public:
    // The screen and its board object are the host's.
    PauseCover(engine::Component& screen, const engine::Ref<engine::GameObject>& board) : screen_(screen), board_(board) {}

    void Show(bool paused);

private:
    engine::Component& screen_;
    const engine::Ref<engine::GameObject>& board_;
    engine::Ref<engine::Text> note_;
};
