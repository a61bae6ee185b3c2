/*
 * Lays out one preview for each theme and keeps the check mark on the chosen one. A tap runs
 * ThemeOne, ThemeTow or ThemeThree, then Choose, then UpdateState, which saves, refreshes and
 * moves the mark. Theme numbers start at 1, while the arrays here start at 0.
 */
#include "screens/UITipTheme.h"

#include "board/Navigator.h"
#include "data/DataGameUser.h"
#include "engine/ui/Widgets.h"
#include "screens/ScreenRules.h"
#include "screens/ScreenStyle.h"
#include "engine/text/Catalogue.h"

namespace {
namespace ui = engine::ui;
using S = ScreenStyle;
constexpr float kPanelWidth = 660.f;
constexpr float kPanelHeight = 640.f;
constexpr float kPreviewWidth = 170.f;
constexpr float kPreviewHeight = 238.f;
constexpr float kPreviewPitch = 196.f;
constexpr float kPreviewY = 40.f;
constexpr float kCheck = 64.f;
// Only marked for translation here; Layout translates them with the same "theme" context. The
// order must match the handlers and the numbered preview sprites.
constexpr const char* kNames[] = {trcNoop("theme", "Classic"), trcNoop("theme", "Bold"), trcNoop("theme", "Playful")};
}  // namespace

void UITipTheme::Layout(UITipTheme& dialog) {
    auto popup = S::MakePopup(dialog.gameObject(), tr("Tile Theme"), "", kPanelWidth, kPanelHeight);
    auto self = dialog.RefAs<UITipTheme>();
    void (UITipTheme::*handlers[kThemes])() = {&UITipTheme::ThemeOne, &UITipTheme::ThemeTow, &UITipTheme::ThemeThree};
    for (int i = 0; i < kThemes; ++i) {
        // The middle preview is centred, so the three stand at -196, 0 and 196. A width of 170
        // leaves gaps of 26.
        const float x = (i - 1) * kPreviewPitch;
        engine::Button* preview = ui::MakeButton(popup.panel, "Theme" + std::to_string(i + 1), S::Sprite("theme_preview_" + std::to_string(i + 1)),
                                                 ui::Box::Center(x, kPreviewY, kPreviewWidth, kPreviewHeight));
        static_cast<engine::Image*>(preview->targetGraphic())->type = engine::Image::Type::Simple;
        auto handler = handlers[i];
        preview->onClick.AddListener([self, handler] {
            if (UITipTheme* d = self.get()) (d->*handler)();
        });
        engine::Image* mark = ui::MakeImage(preview->gameObject(), "IsOn", S::Sprite("icon_check"),
                                            {{1, 0}, {1, 0}, {14, -14}, {kCheck, kCheck}, {1, 0}});
        // Without this the mark could take the taps that fall on its part of the preview.
        mark->raycastTarget = false;
        dialog.mIsOn[i] = engine::Ref<engine::GameObject>::FromRaw(mark->gameObject());
        S::Label(popup.panel, std::string("Name") + std::to_string(i + 1), trc("theme", kNames[i]),
                 ui::Box::Center(x, kPreviewY - kPreviewHeight * 0.5f - 32, kPreviewPitch, 44), S::kBodySize, S::kInk, true);
    }
    engine::Button* done = S::PopupButtons(popup.panel, "green", trNoop("Done")).first;
    done->onClick.AddListener([self] {
        if (UITipTheme* d = self.get()) d->DoClose();
    });
    dialog.SetKeyButtons(done, nullptr);
    dialog.aniDialog = std::vector<engine::Ref<engine::Tweener>>{S::PopupTween(popup.panel)};
}

// Runs the stored theme through UpdateState, so opening the dialog also sets the same value again.
// Without user data the marks stay as they are.
void UITipTheme::BeforeShow() {
    if (DataGameUser* user = DataGameUser::Instance()) UpdateState(user->GetDataGameUser().Theme);
}

// Expects 1 to kThemes. Index 2 lights only mIsOn[1]; a number outside the range would still be
// passed on to SetUserTheme but light no mark.
void UITipTheme::UpdateState(int index) {
    if (DataGameUser* user = DataGameUser::Instance()) user->SetUserTheme(index);
    // Comes after SetUserTheme, so the new theme is already set when the navigator is asked to
    // show it.
    if (Navigator* control = ScreenRules::Control()) control->ShowChosenTheme();
    for (int i = 0; i < kThemes; ++i)
        if (mIsOn[i]) mIsOn[i]->SetActive(index == i + 1);
}

// The click sound is here and not in UpdateState, so opening the dialog makes no click.
void UITipTheme::Choose(int index) {
    ScreenRules::PlayClick();
    UpdateState(index);
}

void UITipTheme::ThemeOne() { Choose(1); }
void UITipTheme::ThemeTow() { Choose(2); }
void UITipTheme::ThemeThree() { Choose(3); }
