#pragma once
// The options, over any screen: the sound and music switches (saved and applied at once), a preview of
// the tile theme that opens the theme chooser, and a share button offered once a day. On the desktop,
// in the share's place, Statistics and Help (the how-to-play guide). Closing it
// re-skins a board under it, but only when the theme differs from the one it opened with. The desktop's
// panel also has the language row: its button steps through the system's language and each shipped one.
#include <array>
#include <functional>
#include <memory>
#include <string>

#include "base/DialogTemplate.h"
#include "base/UIDialog.h"
#include "engine/core/Ref.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

class UIOption : public UIDialog {
public:
    static constexpr int kThemes = 3;

    std::array<std::shared_ptr<engine::Sprite>, kThemes> mThemeImg;
    engine::Ref<engine::Toggle> ToggleSound;   // optional
    engine::Ref<engine::Toggle> ToggleMusic;   // optional
    engine::Ref<engine::Image> mTheme;
    engine::Ref<engine::GameObject> mCanShare;
    engine::Ref<engine::GameObject> mStatistics;   // the desktop's statistics and how-to-play buttons
    engine::Ref<engine::GameObject> mHelp;
    engine::Ref<engine::Text> mLanguageName;   // the desktop's language button's label
    // Set by the controller: the screens are built again after the language changed.
    static std::function<void()> onLanguageChanged;
    // "System (Deutsch)" for the system's language, else the chosen language's own name.
    static std::string LanguageName(const std::string& chosen);
    int mThemeIndex = 1;

    static void RegisterTemplate() { DialogTemplate::Register<UIOption>(Layout); }

    // The toggles, once: listener first, then the stored value (a toggle that changes runs its handler).
    void Start() override;
    void UpdateThemeImg();
    void ClickToggleSound(bool isOn);
    void ClickToggleMusic(bool isOn);
    void SelectTheme();
    void FBShare();
    void ShowStatistics();
    void ShowHelp();
    // The options' language button: the next choice (the system's, then each shipped language).
    void NextLanguage();
    void UpdateBtnState();
    void DoClose() override;

protected:
    void BeforeShow() override;
    void AfterShow() override;

private:
    static void Layout(UIOption& option);
    bool setUp_ = false;
};
