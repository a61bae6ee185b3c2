/*
 * Builds the options dialog and ties its controls to the stored settings. Layout creates the
 * controls and hands the ones needed later to the dialog's fields, Start connects the two toggles,
 * and BeforeShow brings the preview and the platform's buttons up to date before the dialog
 * appears. The handlers write straight to the data singletons, so closing has nothing left to
 * save. The theme is the one value compared across a showing: BeforeShow notes it and DoClose
 * checks it. Singletons and the Navigator are tested for null before use, and without them the
 * action is skipped.
 */
#include "screens/UIOption.h"

#include "board/Navigator.h"
#include "data/DataGameUser.h"
#include "data/DataLanguage.h"
#include "data/DataSetting.h"
#include "engine/core/Log.h"
#include "engine/text/Language.h"
#include "engine/ui/Widgets.h"
#include "platform/Device.h"
#include "screens/ScreenRules.h"
#include "screens/ScreenStyle.h"
#include "screens/UIGuide.h"
#include "services/FBSdk.h"
#include "services/Speaker.h"
#include "engine/text/Catalogue.h"

namespace {
namespace ui = engine::ui;
using S = ScreenStyle;
// Layout of the options panel, from its centre.
constexpr float kPanelWidth = 600.f;
constexpr float kPanelHeight = 820.f;
constexpr float kRowLeft = 70.f;    // from the panel's left edge
constexpr float kSoundY = 250.f;
constexpr float kMusicY = 150.f;
constexpr float kRowIcon = 72.f;
constexpr float kToggleWidth = 140.f;
constexpr float kToggleHeight = 70.f;
constexpr float kThemeLabelY = 60.f;
constexpr float kPreviewY = -90.f;
constexpr float kPreviewWidth = 170.f;
constexpr float kPreviewHeight = 238.f;
constexpr float kShareY = 100.f;    // from the panel's bottom
constexpr float kCloseButton = 84.f;
constexpr float kLanguageRow = 130.f;   // the desktop's language row, below the pages' buttons
constexpr float kLanguageButtonWidth = 260.f;
constexpr float kLanguageLabelSize = 24.f;

const char* TrueFalse(bool value) { return value ? "True" : "False"; }

// Builds one row and returns its toggle for the caller to keep. The name also forms the object
// names: "Sound" gives "SoundIcon", "SoundLabel" and "ToggleSound". The icon and label are placed
// from the panel's left edge and the toggle from its right. On the 600-wide panel the icon covers
// 70 to 142, the label 166 to 386 and the toggle 390 to 530, so a wider label or toggle makes the
// two overlap.
engine::Toggle* SwitchRow(engine::GameObject* panel, const std::string& name, const std::string& label, const std::string& icon,
                          float y) {
    engine::Image* badge = ui::MakeImage(panel, name + "Icon", S::Sprite("btn_round_blue"),
                                         {{0, 0.5f}, {0, 0.5f}, {kRowLeft, y}, {kRowIcon, kRowIcon}, {0, 0.5f}});
    badge->raycastTarget = false;
    ui::MakeImage(badge->gameObject(), "Glyph", S::Sprite(icon), ui::Box::Fill(14))->raycastTarget = false;
    S::Label(panel, name + "Label", label, {{0, 0.5f}, {0, 0.5f}, {kRowLeft + kRowIcon + 24, y}, {220, 56}, {0, 0.5f}}, S::kHeadingSize,
             S::kInk, true, engine::HorizontalAlign::Left);
    return ui::MakeToggle(panel, "Toggle" + name, {{1, 0.5f}, {1, 0.5f}, {-kRowLeft, y}, {kToggleWidth, kToggleHeight}, {1, 0.5f}},
                          S::Sprite("toggle_off"), S::Sprite("toggle_on"), true);
}
}  // namespace

void UIOption::Layout(UIOption& option) {
    // The desktop's panel is taller by its language row; what stands above it moves up by half of that.
    const bool desktop = !platform::Device::Current().IsPhone();
    const float extra = desktop ? kLanguageRow : 0.f;
    // Rows anchored at the centre need this to keep their distance from the top edge. With extra
    // at 130 the half height grows from 410 to 475 and the sound row rises from 250 to 315, which
    // is 160 below the top in both cases. Controls anchored at the bottom add the whole of extra
    // instead.
    const float lift = extra * 0.5f;
    auto popup = S::MakePopup(option.gameObject(), tr("Options"), "", kPanelWidth, kPanelHeight + extra);
    engine::GameObject* panel = popup.panel;
    auto self = option.RefAs<UIOption>();
    // Wraps a member function as a click listener. It captures the Ref rather than the reference
    // to option, and looks the dialog up at each click, so a click that finds no dialog does
    // nothing.
    auto on = [self](void (UIOption::*handler)()) {
        return [self, handler] {
            if (UIOption* o = self.get()) (o->*handler)();
        };
    };
    option.ToggleSound = SwitchRow(panel, "Sound", tr("Sound"), "icon_sound_on", kSoundY + lift)->RefAs<engine::Toggle>();
    option.ToggleMusic = SwitchRow(panel, "Music", tr("Music"), "icon_music_on", kMusicY + lift)->RefAs<engine::Toggle>();

    S::Label(panel, "ThemeLabel", tr("Tile theme"), ui::Box::Center(0, kThemeLabelY + lift, 400, 50), S::kBodySize, S::kInkSoft, true);
    // The first theme's picture is only a start value; UpdateThemeImg puts in the current one
    // before the dialog shows.
    engine::Button* preview = ui::MakeButton(panel, "Theme", S::Sprite("theme_preview_1"),
                                             ui::Box::Center(0, kPreviewY + lift, kPreviewWidth, kPreviewHeight));
    // The cast is unchecked and relies on MakeButton using an Image as the target graphic. The
    // same graphic is kept as mTheme further down.
    static_cast<engine::Image*>(preview->targetGraphic())->type = engine::Image::Type::Simple;
    preview->onClick.AddListener(on(&UIOption::SelectTheme));
    S::Label(panel, "ThemeHint", tr("Tap to change"), ui::Box::Center(0, kPreviewY + lift - kPreviewHeight * 0.5f - 26, 300, 40), S::kSmallSize,
             S::kInkSoft);

    // Placed without extra, so on the desktop it stands at the height of the language row;
    // UpdateBtnState decides whether it is shown.
    engine::Button* share = S::WideButton(panel, "Share", "blue", ui::Box::Bottom(0, kShareY, 300, S::kButtonHeight), "  " + tr("Share"));
    // The icon lies on top of the button, so it must not take the pointer itself.
    ui::MakeImage(share->gameObject(), "Icon", S::Sprite("icon_share"), {{0, 0.5f}, {0, 0.5f}, {62, 4}, {52, 52}})->raycastTarget = false;
    share->onClick.AddListener(on(&UIOption::FBShare));

    // The desktop's own pages, in the share button's place (the desktop has no share).
    constexpr float kPageButtonWidth = 230.f;
    constexpr float kPageButtonGap = 30.f;
    // Half of a width plus the gap, to either side of the middle: 130, so the buttons cover 15 to
    // 245 on each side and leave 30 between them.
    constexpr float kPageButtonX = (kPageButtonWidth + kPageButtonGap) * 0.5f;
    engine::Button* stats = S::WideButton(panel, "Statistics", "blue", ui::Box::Bottom(-kPageButtonX, kShareY + extra, kPageButtonWidth, S::kButtonHeight),
                                          tr("Statistics"));
    stats->onClick.AddListener(on(&UIOption::ShowStatistics));
    engine::Button* help = S::WideButton(panel, "Help", "orange", ui::Box::Bottom(kPageButtonX, kShareY + extra, kPageButtonWidth, S::kButtonHeight),
                                         tr("Help"));
    help->onClick.AddListener(on(&UIOption::ShowHelp));
    option.mStatistics = engine::Ref<engine::GameObject>::FromRaw(stats->gameObject());
    option.mHelp = engine::Ref<engine::GameObject>::FromRaw(help->gameObject());
    if (desktop) {
        // What the row has left beside the button, less a gap of 12: 600 - 140 - 260 - 12 = 188.
        constexpr float kLabelWidth = kPanelWidth - 2 * kRowLeft - kLanguageButtonWidth - 12;
        S::Label(panel, "LanguageLabel", tr("Language"), {{0, 0}, {0, 0}, {kRowLeft, kShareY}, {kLabelWidth, 56}, {0, 0.5f}},
                 S::kBodySize, S::kInk, true, engine::HorizontalAlign::Left)
            ->wrap = false;
        engine::Button* language = S::WideButton(panel, "Language", "blue",
                                                 {{1, 0}, {1, 0}, {-kRowLeft, kShareY}, {kLanguageButtonWidth, S::kButtonHeight}, {1, 0.5f}},
                                                 LanguageName(DataLanguage::Instance() ? DataLanguage::Instance()->Chosen() : ""));
        // The label is found by its object name, "Text". If that child is not there, the font size
        // stays as it was and mLanguageName stays unset.
        if (engine::GameObject* text = language->gameObject()->Find("Text"))
            if (auto* label = text->GetComponent<engine::Text>()) {
                label->fontSize = kLanguageLabelSize;
                option.mLanguageName = label->RefAs<engine::Text>();
            }
        language->onClick.AddListener(on(&UIOption::NextLanguage));
    }

    S::RoundButton(panel, "Close", "red", "icon_close", {{1, 1}, {1, 1}, {-30, -30}, {kCloseButton, kCloseButton}})
        ->onClick.AddListener(on(&UIOption::DoClose));

    // Index i holds the picture of theme i + 1, as stored themes count from 1.
    for (int i = 0; i < kThemes; ++i) option.mThemeImg[i] = S::Sprite("theme_preview_" + std::to_string(i + 1));
    option.mTheme = engine::Ref<engine::Image>::FromRaw(static_cast<engine::Image*>(preview->targetGraphic()));
    option.mCanShare = engine::Ref<engine::GameObject>::FromRaw(share->gameObject());
    option.aniDialog = std::vector<engine::Ref<engine::Tweener>>{S::PopupTween(panel)};
}

void UIOption::Start() {
    // A second run would add the listeners again, and each change would then be handled twice.
    if (setUp_) return;
    setUp_ = true;
    DataSetting* settings = DataSetting::Instance();
    auto self = RefAs<UIOption>();
    if (engine::Toggle* toggle = ToggleSound.get()) {
        toggle->onValueChanged.AddListener([self](bool on) {
            if (UIOption* o = self.get()) o->ClickToggleSound(on);
        });
        // Without settings the toggle shows off. When this call changes the toggle,
        // ClickToggleSound runs inside it and stores the value just read.
        toggle->SetIsOn(settings && settings->GetGameSound());
        engine::Log::Info(std::string("ToggleSound is ") + TrueFalse(toggle->isOn()));
    }
    if (engine::Toggle* toggle = ToggleMusic.get()) {
        toggle->onValueChanged.AddListener([self](bool on) {
            if (UIOption* o = self.get()) o->ClickToggleMusic(on);
        });
        toggle->SetIsOn(settings && settings->GetGameMusic());
        engine::Log::Info(std::string("ToggleMusic is ") + TrueFalse(toggle->isOn()));
    }
}

void UIOption::BeforeShow() {
    UpdateThemeImg();
    // The theme at opening, which DoClose compares with the one at closing.
    if (DataGameUser* user = DataGameUser::Instance()) mThemeIndex = user->GetDataGameUser().Theme;
    UpdateBtnState();
}

void UIOption::AfterShow() {
    UIDialog::AfterShow();
    ScreenRules::SwitchMenuVideo();
}

// Without user data the first theme is shown. A stored theme outside 1 to kThemes leaves the
// picture as it is, which also keeps the index below within the array: theme 3 reads entry 2.
void UIOption::UpdateThemeImg() {
    DataGameUser* user = DataGameUser::Instance();
    const int theme = user ? user->GetDataGameUser().Theme : 1;
    if (theme < 1 || theme > kThemes || !mTheme) return;
    mTheme->sprite = mThemeImg[theme - 1];
}

void UIOption::ClickToggleSound(bool isOn) {
    engine::Log::Info(std::string("ToggleSound is ") + TrueFalse(isOn));
    ScreenRules::PlayClick();
    if (DataSetting* settings = DataSetting::Instance()) settings->SetGameSound(isOn);
}

void UIOption::ClickToggleMusic(bool isOn) {
    engine::Log::Info(std::string("ToggleMusic is ") + TrueFalse(isOn));
    ScreenRules::PlayClick();
    if (DataSetting* settings = DataSetting::Instance()) settings->SetGameMusic(isOn);
    // Saving alone does not reach the Speaker from here, so the new value is handed over as well
    // and takes effect at once.
    if (Speaker* speaker = Speaker::Instance()) speaker->SetGameMusic(isOn);
}

void UIOption::SelectTheme() {
    ScreenRules::PlayClick();
    if (Navigator* control = ScreenRules::Control()) control->Show(Navigator::Screen::TipTheme, true, nullptr, nullptr);
}

void UIOption::FBShare() {
    ScreenRules::PlayClick();
    if (FBSdk* fb = FBSdk::Instance()) fb->Share();
}

// Runs at each showing, since whether a share is offered can change between two of them. Layout
// creates these three buttons on both platforms, and this picks the ones that show.
void UIOption::UpdateBtnState() {
    // Hidden where no share can be made (the desktop) and once today's share has paid.
    FBSdk* fb = FBSdk::Instance();
    if (mCanShare) mCanShare->SetActive(fb && fb->IsShareOffered());
    // The statistics and the guide are the desktop's; the phone's options stay as they are.
    const bool desktop = !platform::Device::Current().IsPhone();
    for (const auto* page : {&mStatistics, &mHelp})
        if (*page) (*page)->SetActive(desktop);
}

void UIOption::ShowStatistics() {
    ScreenRules::PlayClick();
    if (Navigator* control = ScreenRules::Control()) control->Show(Navigator::Screen::Statistics, true, nullptr, nullptr);
}

void UIOption::ShowHelp() { UIGuide::Open(); }

void UIOption::DoClose() {
    UIDialog::DoClose();
    Navigator* control = ScreenRules::Control();
    DataGameUser* user = DataGameUser::Instance();
    // Only the two end points count: opening on theme 1 and closing on 3 re-skins the board, while
    // going to 3 and back to 1 does not.
    if (control && user && user->GetDataGameUser().Theme != mThemeIndex) control->ReskinBoard();
}

// One callback for all instances; setting it again replaces the earlier one, and while it is empty
// NextLanguage skips the call.
std::function<void()> UIOption::onLanguageChanged;

// An empty code means that the system's language is followed, and the name in brackets is then
// looked up from the system's current language.
std::string UIOption::LanguageName(const std::string& chosen) {
    if (chosen.empty()) return engine::Format(tr("System (%s)"), {engine::Language::Of(DataLanguage::SystemLanguage()).name});
    return engine::Language::Of(chosen).name;
}

void UIOption::NextLanguage() {
    ScreenRules::PlayClick();
    DataLanguage* language = DataLanguage::Instance();
    if (!language) return;
    // The system's first, then every shipped language in the table's order.
    std::vector<std::string> choices{""};
    for (const engine::Language::Info& info : engine::Language::Shipped()) choices.emplace_back(info.code);
    size_t at = 0;
    while (at < choices.size() && choices[at] != language->Chosen()) ++at;
    // Wraps from the last language to the system's choice: with three shipped there are four
    // choices, and index 3 leads to 4 % 4 = 0. A stored code that is not in the list leaves at
    // equal to 4, and 5 % 4 = 1 gives the first shipped language.
    const std::string next = choices[(at + 1) % choices.size()];
    engine::Log::Info("UIOption: language " + (next.empty() ? std::string("of the system") : next));
    // The choice is stored before the callback below, so that screens built there can already read
    // it.
    language->Choose(next);
    S::SetText(mLanguageName, LanguageName(next));
    // Every screen is built again in the new language.
    if (onLanguageChanged) onLanguageChanged();
}
