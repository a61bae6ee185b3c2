/*
 * Shows up to four ways on from a stuck board and runs the one picked. RegisterTemplate builds the
 * buttons before their callbacks are known; Offer supplies them later in ways_, and both clicks
 * and keys go through Choose, which accepts one choice per showing and hands it to Close.
 */
#include "screens/UITipDeadEnd.h"

#include "engine/input/Input.h"
#include "engine/ui/Text.h"
#include "screens/TipPanel.h"
#include "services/Speaker.h"
#include "engine/text/Catalogue.h"

namespace {
namespace ui = engine::ui;
constexpr float kPanelWidth = 620.f;
constexpr float kPanelHeight = 480.f;
constexpr float kButtonWidth = 260.f;
constexpr float kButtonHeight = 88.f;
constexpr float kLabelSize = 28.f;   // a way and its key fit on the button
}  // namespace

void UITipDeadEnd::RegisterTemplate() {
    DialogTemplate::Register<UITipDeadEnd>([](UITipDeadEnd& dialog) {
        engine::GameObject* panel = TipPanel::Build(dialog, tr("No Free Pair"), kPanelWidth, kPanelHeight);
        TipPanel::Label(panel, "Desc", tr("No pair of free tiles is left."), ui::Box::Center(0, 120, kPanelWidth - 80, 60));
        auto ref = dialog.RefAs<UITipDeadEnd>();
        // Each button remembers which member of Ways it stands for, not the callback itself, so a
        // click reads whatever the latest Offer put in ways_. This lambda borrows locals by
        // reference and is used only inside the builder; the click listener copies what it needs.
        auto button = [&](const char* name, const char* colour, const std::string& label, float x, float y,
                          std::function<void()> Ways::*way) {
            auto* b = TipPanel::Button(panel, name, colour, label, ui::Box::Bottom(x, y, kButtonWidth, kButtonHeight));
            if (engine::GameObject* text = b->gameObject()->Find("Text"))
                if (auto* t = text->GetComponent<engine::Text>()) t->fontSize = kLabelSize;
            b->onClick.AddListener([ref, way] {
                if (UITipDeadEnd* d = ref.get()) d->Choose(d->ways_.*way);
            });
            return b;
        };
        // The columns at -140 and 140 leave 20 between buttons 260 wide, and the rows at 170 and
        // 60 leave 22 between buttons 88 high.
        auto* undo = button("Undo", "green", tr("Undo (Ctrl+Z)"), -140, 170, &Ways::undo);
        dialog.mUndoBtn = undo->RefAs<engine::Button>();
        auto* shuffle = button("Shuffle", "blue", tr("Shuffle (S)"), 140, 170, &Ways::shuffle);
        button("Restart", "orange", tr("Restart (R)"), -140, 60, &Ways::restart);
        button("NewGame", "orange", tr("New game (N)"), 140, 60, &Ways::newGame);
        dialog.mShuffleBtn = engine::Ref<engine::GameObject>::FromRaw(shuffle->gameObject());
        dialog.mShuffleButton = shuffle->RefAs<engine::Button>();
        dialog.SetKeyButtons(shuffle, nullptr);
    });
}

void UITipDeadEnd::Offer(Ways ways) {
    ways_ = std::move(ways);
    // The same flag hides the button here and blocks the S key in Update, so the two stay in step.
    if (engine::GameObject* shuffle = mShuffleBtn.get()) shuffle->SetActive(ways_.canShuffle);
    // Enter takes the first way offered.
    if (engine::Button* first = ways_.canShuffle ? mShuffleButton.get() : mUndoBtn.get())
        defaultButton = first->RefAs<engine::Selectable>();
}

void UITipDeadEnd::Choose(const std::function<void()>& way) {
    // Stays set until BeforeShow clears it, so a second click or key while the dialog closes is
    // ignored.
    if (answered_) return;
    answered_ = true;
    if (Speaker* speaker = Speaker::Instance()) speaker->PlayAudio("se_btnclick");
    Close(true, false, way);
}

void UITipDeadEnd::Update() {
    UIDialog::Update();
    using engine::Input;
    using engine::KeyCode;
    using engine::KeyMod::kCtrl;
    using engine::KeyMod::kNone;
    if (!IsShow() || answered_ || TopDialog() != this) return;
    // At most one way is chosen per frame, the earlier test winning. R and N are taken with or
    // without Ctrl, S only without it.
    if (Input::GetKeyDown(KeyCode::Z, kCtrl) || Input::GetKeyDown(KeyCode::U, kNone))
        Choose(ways_.undo);
    else if (ways_.canShuffle && Input::GetKeyDown(KeyCode::S, kNone))
        Choose(ways_.shuffle);
    else if (Input::GetKeyDown(KeyCode::R, kNone) || Input::GetKeyDown(KeyCode::R, kCtrl))
        Choose(ways_.restart);
    else if (Input::GetKeyDown(KeyCode::N, kNone) || Input::GetKeyDown(KeyCode::N, kCtrl))
        Choose(ways_.newGame);
}
