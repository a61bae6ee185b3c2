/*
 * Sets up the loading and main scenes and the parts of the dump that describe them. Register
 * installs the hooks, the dialog templates and the two scene builders. BuildMainScene then creates
 * the dialogs hidden under one inactive canvas, stores them in the UIControl registry, connects
 * the game screen to the controller's flows and activates the canvas last. That order matters,
 * because the controller reads its registry on waking and the order of creation decides what is
 * drawn above what.
 */
#include "controller/GameScenes.h"

#include "ads/SelfAd.h"
#include "ads/SelfAdInterstitial.h"
#include "ads/SelfAdQuitDialog.h"
#include "ads/UIMore.h"
#include "controller/LevelAnalytics.h"
#include "controller/BoardDialogs.h"
#include "controller/LevelEndFlow.h"
#include "controller/UIControl.h"
#include "base/UIDialog.h"
#include "controller/UILoadingScene.h"
#include "controller/BoardAutomation.h"
#include "controller/EditorAutomation.h"
#include "board/UIGame.h"
#include "board/UIShuffle.h"
#include "screens/UITipDeadEnd.h"
#include "screens/UITipRestart.h"
#include "engine/automation/ScriptRunner.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/SpriteCache.h"
#include "engine/ui/Widgets.h"
#include "screens/QuitShortcut.h"
#include "controller/ScreenAutomation.h"
#include "screens/UIDaily.h"
#include "screens/UIGuide.h"
#include "screens/UIHome.h"
#include "screens/UILevel.h"
#include "screens/UILogin.h"
#include "screens/UIMenu.h"
#include "data/DataLanguage.h"
#include "screens/UILayoutEditor.h"
#include "screens/UIMyLayouts.h"
#include "screens/UIOption.h"
#include "screens/UIQuitWindow.h"
#include "screens/UIStatistics.h"
#include "screens/UITipContinue.h"
#include "screens/UITipDailyLogin.h"
#include "screens/UITipGetGift.h"
#include "screens/UITipLock.h"
#include "screens/UITipNoDiamond.h"
#include "screens/UITipQuit.h"
#include "screens/UITipRate.h"
#include "screens/UITipScore.h"
#include "screens/UITipShareUnlock.h"
#include "screens/UITipSolved.h"
#include "screens/UITipTheme.h"
#include "screens/UITipTop.h"
#include "services/Speaker.h"
#include "screens/UITipUnlock.h"
#include "screens/UITipVideoAddHints.h"
#include "screens/UITipVideoOpen.h"
#include "screens/UITipVideoUnavailable.h"

namespace {
void BuildLoadingScene() {
    // The player's language is in use before the first text is made.
    DataLanguage::Instance();
    // The root belongs to the scene being built; UILoadingScene puts its content under it.
    engine::GameObject* root = engine::GameObject::Create("LoadingScene");
    UILoadingScene::Build(root);
}

// Builds the dialog hidden under the canvas, named `name` when given.
template <class T>
engine::Ref<T> Place(engine::GameObject* canvas, const char* name = nullptr) {
    T* dialog = UIDialog::Create<T>(canvas);
    // An empty reference leaves the controller's field empty instead of stopping the scene, so
    // code that uses these fields has to check them.
    if (!dialog) return {};
    if (name) dialog->gameObject()->name = name;
    // Each dialog is switched off by itself, so activating the canvas at the end does not bring
    // them up.
    dialog->gameObject()->SetActive(false);
    return dialog->template RefAs<T>();
}

void BuildMainScene() {
    engine::GameObject* canvas = engine::GameObject::Create("Canvas");
    canvas->transform.Stretch();
    canvas->SetActive(false);   // the controller wakes once its registry is set
    // Made before the first dialog, so it is drawn behind them.
    engine::ui::MakeImage(canvas, "Background", engine::SpriteCache::Get("Background/bg_1"), engine::ui::Box::Fill())->cover = true;
    auto* control = canvas->AddComponent<UIControl>();
    // The controller keeps the canvas itself too, so that other code can walk the dialogs under
    // it, as the "editor level" command does.
    control->canvas = engine::Ref<engine::GameObject>::FromRaw(canvas);

    // Creation order is drawing order: screens first, then what opens above them.
    control->uiLogin = Place<UILogin>(canvas);
    control->uihome = Place<UIHome>(canvas);
    control->uimenu = Place<UIMenu>(canvas);
    control->uilevel = Place<UILevel>(canvas);
    control->uiDaily = Place<UIDaily>(canvas);
    control->uiMyLayouts = Place<UIMyLayouts>(canvas);
    control->uiLayoutEditor = Place<UILayoutEditor>(canvas);
    control->uigame = Place<UIGame>(canvas);
    // The controller runs the level end's dialogs once the game screen says the level is won, reports
    // what happens to the level in play to the analytics and the ads, and opens the dialogs the board
    // asks for.
    if (UIGame* game = control->uigame.get()) {
        game->onLevelWon = [](UIGame& won) { LevelEndFlow::Run(won); };
        // One hook serves both uses: every event goes to the analytics first, and Shown also goes
        // on to the guide, which decides for itself whether it is due.
        game->onPlayEvent = [](UIGame::PlayEvent event, const LevelRequest& playing, bool won) {
            LevelAnalytics::On(event, playing, won);
            // A new player's first board in a window opens with how to play.
            if (event == UIGame::PlayEvent::Shown) BoardDialogs::Shown();
        };
        // Its false result, when no confirmation can be shown, lets the restart go ahead.
        game->onRestartAsked = BoardDialogs::AskRestart;
        // Called for a board at rest with tiles left but no free pair; the hook only opens the
        // offer, and the choice comes back to the game screen as a call of its own.
        game->onNoFreePair = BoardDialogs::OfferWayOut;
    }
    // From here on are the dialogs that open above the game screen, so they must come after it. A
    // new one goes in at the height it should be drawn.
    control->uioption = Place<UIOption>(canvas);
    control->uiTipTheme = Place<UITipTheme>(canvas);
    control->uiStatistics = Place<UIStatistics>(canvas);
    control->uiShuffle = Place<UIShuffle>(canvas);
    control->uiTipDeadEnd = Place<UITipDeadEnd>(canvas);
    control->uiTipRestart = Place<UITipRestart>(canvas);
    control->uiMore = Place<UIMore>(canvas);   // below the gifts that collecting opens
    control->uitipscore = Place<UITipScore>(canvas);
    control->uiTipTop = Place<UITipTop>(canvas);
    control->uiTipRate = Place<UITipRate>(canvas);
    control->uiTipLock = Place<UITipLock>(canvas);
    control->uiTipUnlock = Place<UITipUnlock>(canvas);
    control->uiTipNoDiamond = Place<UITipNoDiamond>(canvas);
    control->uiTipShareUnlock = Place<UITipShareUnlock>(canvas);
    control->uiTipSolved = Place<UITipSolved>(canvas);
    control->uitipquit = Place<UITipQuit>(canvas);
    control->uiTipDailyLogin = Place<UITipDailyLogin>(canvas);
    control->uiTipVideoAddHints = Place<UITipVideoAddHints>(canvas);
    control->uiTipVideoOpen = Place<UITipVideoOpen>(canvas);
    control->uiTipVideoUnavailable = Place<UITipVideoUnavailable>(canvas);
    // Three objects of one type, one for each field of the controller. The first keeps the name it
    // is created with and the other two are renamed so that they can be told apart.
    control->uiTipGetGift = Place<UITipGetGift>(canvas);
    control->uiTipGetGiftReward = Place<UITipGetGift>(canvas, "UITipGetGiftReward");
    control->uiTipGetGiftAds = Place<UITipGetGift>(canvas, "UITipGetGiftAds");
    // The returned reference is dropped, so this dialog has no field in the controller; the canvas
    // holds it all the same.
    Place<UITipContinue>(canvas);
    control->uiGuide = Place<UIGuide>(canvas);   // F1 opens it over any screen
    control->uiQuitWindow = Place<UIQuitWindow>(canvas);
    control->uiAdQuit = Place<SelfAdQuitDialog>(canvas);   // the interstitial is made on first need
    canvas->AddComponent<QuitShortcut>();

    // Made while the canvas is still inactive, ahead of the components that wake with it.
    Speaker::CreateObject(nullptr);
    // Must stay the last step: it wakes the controller and QuitShortcut, and a field or hook set
    // after it would be missing while they start.
    canvas->SetActive(true);
}

// Holds every dialog type that BuildMainScene places, and the interstitial, which is not placed
// there. The order has no bearing on drawing, but a new dialog needs a line in both lists.
void RegisterTemplates() {
    UILogin::RegisterTemplate();
    UIHome::RegisterTemplate();
    UIMenu::RegisterTemplate();
    UILevel::RegisterTemplate();
    UIDaily::RegisterTemplate();
    UIMyLayouts::RegisterTemplate();
    UILayoutEditor::RegisterTemplate();
    UIGame::RegisterTemplate();
    UIOption::RegisterTemplate();
    UITipTheme::RegisterTemplate();
    UIShuffle::RegisterTemplate();
    UITipDeadEnd::RegisterTemplate();
    UITipRestart::RegisterTemplate();
    UITipScore::RegisterTemplate();
    UITipTop::RegisterTemplate();
    UITipRate::RegisterTemplate();
    UITipLock::RegisterTemplate();
    UITipUnlock::RegisterTemplate();
    UITipNoDiamond::RegisterTemplate();
    UITipShareUnlock::RegisterTemplate();
    UITipSolved::RegisterTemplate();
    UITipQuit::RegisterTemplate();
    UITipDailyLogin::RegisterTemplate();
    UITipVideoAddHints::RegisterTemplate();
    UITipVideoOpen::RegisterTemplate();
    UITipVideoUnavailable::RegisterTemplate();
    UITipGetGift::RegisterTemplate();
    UITipContinue::RegisterTemplate();
    UIStatistics::RegisterTemplate();
    UIGuide::RegisterTemplate();
    UIQuitWindow::RegisterTemplate();
    SelfAdInterstitial::RegisterTemplate();
    SelfAdQuitDialog::RegisterTemplate();
    UIMore::RegisterTemplate();
}
}  // namespace

void GameScenes::Register() {
    // Dialogs call this hook instead of knowing the speaker. The speaker is looked up at each
    // click, so a click before one exists is merely silent.
    UIDialog::clickSound = [] {
        if (Speaker* speaker = Speaker::Instance()) speaker->PlayBtnClickAudio();
    };
    // Comes before the scenes are registered, so that no scene can be built without its templates.
    RegisterTemplates();
    // A new language: the game starts its scenes again, as at a launch, so that every text is made anew.
    UIOption::onLanguageChanged = [] { engine::SceneManager::LoadScene(kLoadingScene); };
    engine::SceneManager::Register(kLoadingScene, {BuildLoadingScene, {}});
    engine::SceneManager::Register(kMainScene, {BuildMainScene, {}});
    RegisterDumpSections();
}

// The sections are functions that run when a dump is taken, so they report the scene and dialogs
// of that moment and hold no pointers into a scene that may have been replaced.
void GameScenes::RegisterDumpSections() {
    BoardAutomation::Register();
    engine::ScriptRunner::AddDumpSection("scene", [] { return nlohmann::ordered_json(engine::SceneManager::Active().name()); });
    engine::ScriptRunner::AddDumpSection("dialogs", [] {
        // An explicit array, so that no open dialog gives [] and not null.
        nlohmann::ordered_json list = nlohmann::ordered_json::array();
        // The search result is filtered by IsShow, so the list holds only dialogs that count as
        // shown, each by its object's path.
        for (UIDialog* dialog : engine::SceneManager::FindObjectsOfType<UIDialog>(false))
            if (dialog->IsShow()) list.push_back(dialog->gameObject()->Path());
        return list;
    });
    engine::ScriptRunner::AddDumpSection("promo", [] { return SelfAd::DumpSection(); });
    // These add their own commands or sections to the script runner, as the board's registration
    // above does.
    ScreenAutomation::Register();
    EditorAutomation::Register();
    UIStatistics::RegisterAutomation();
}
