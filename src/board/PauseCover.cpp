/*
 * Hides the board object during a pause and shows a text note instead.
 */
#include "board/PauseCover.h"

#include "engine/ui/Widgets.h"
#include "engine/text/Catalogue.h"

void PauseCover::Show(bool paused) {
    if (engine::GameObject* board = board_.get()) board->SetActive(!paused);
    // Even a first call with paused false builds the note; it is then switched off at once.
    if (!note_.get()) {
        auto* note = engine::ui::MakeText(screen_.gameObject(), "PausedNote", tr("Paused - P, Pause or the II button resumes"),
                                          engine::ui::Box::Center(0, 0, 1200, 80), 40);
        note->bold = true;
        note->shadow = true;
        note_ = note->RefAs<engine::Text>();
    }
    note_->gameObject()->SetActive(paused);
}
