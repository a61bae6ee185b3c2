/*
 * Lets scripts open a dialog by name and read the screens' state from the dump. Register ties the
 * "show" command and three dump sections to the functions here; the sections are computed anew
 * whenever a dump asks for them. The helpers build JSON mostly from the widgets themselves, their
 * texts and active flags, so the dump tells what a dialog displays and not what the save data
 * holds. They change nothing; Show is the one function here that does.
 */
#include "screens/ScreenAutomation.h"

#include "app/UIControl.h"
#include "data/DataGameModeSave.h"
#include "data/DataGameProgress.h"
#include "engine/core/Scene.h"
#include "engine/automation/ScriptRunner.h"
#include "screens/ScreenRules.h"
#include "screens/UIDaily.h"
#include "screens/UIHome.h"
#include "screens/UILevel.h"
#include "screens/UILevelItem.h"
#include "screens/UIMenu.h"
#include "screens/UIMenuItem.h"
#include "screens/UIOption.h"
#include "screens/UIScrollRectController.h"
#include "screens/UITipDailyLogin.h"
#include "screens/UITipTheme.h"
#include "screens/UITipTop.h"
#include "screens/UITipUnlock.h"

namespace {
using Json = nlohmann::ordered_json;

// A missing label reads as an empty string, so the dump does not tell it from a label without
// text.
std::string TextOf(const engine::Ref<engine::Text>& label) { return label ? label->text : std::string(); }
// Reads the object's own flag, not its parents': a mark in a closed dialog can still be on, which
// is why each dialog also reports "shown".
bool On(const engine::Ref<engine::GameObject>& object) { return object && object->activeSelf(); }

// A dialog without a pager gives null instead of a page number.
Json Pager(const engine::Ref<UIScrollRectController>& pager) {
    if (!pager) return nullptr;
    return {{"page", pager->currentPagePositionsIndex}, {"pages", pager->pagePositions.size()}};
}

Json Menu(const UIMenu& menu) {
    Json rows = Json::array();
    for (const auto& ref : menu.uiMenuItemList) {
        const UIMenuItem* row = ref.get();
        // Rows whose object is gone are left out, so a place in the array need not be the place in
        // the menu's list.
        if (!row) continue;
        // A row counts as locked only when the lock is on and the normal look is off; with both on
        // it is reported as unlocked.
        rows.push_back({{"name", TextOf(row->mTextTitleNormal)},
                        {"num", TextOf(row->mTextNum)},
                        {"toUnlock", TextOf(row->mTextToUnLock)},
                        {"locked", On(row->mLock) && !On(row->mNormal)}});
    }
    return {{"shown", menu.IsShow()}, {"pager", Pager(menu.mScrollController)}, {"stars", TextOf(menu.mStarNum)}, {"rows", rows}};
}

Json Level(const UILevel& level) {
    Json buttons = Json::array();
    for (const auto& ref : level.uiLevelItemList) {
        const UILevelItem* item = ref.get();
        if (!item) continue;
        // The first look that is on wins, in the order finished, playable, locked. A gift is added
        // to whichever was found, as in "playable+gift".
        std::string look = On(item->mLevelComplete) ? "finished" : On(item->mLevelNormal) ? "playable" : On(item->mLevelLock) ? "locked" : "none";
        if (On(item->mLevelGiftIcon)) look += "+gift";
        buttons.push_back(look);
    }
    return {{"shown", level.IsShow()},
            {"pager", Pager(level.mScrollController)},
            {"title", TextOf(level.uiLevelTitle)},
            {"stars", TextOf(level.mStarNum)},
            {"buttons", buttons}};
}

Json Daily(const UIDaily& daily) {
    return {{"shown", daily.IsShow()},
            {"easy", TextOf(daily.mEasyLevelTxt)},
            {"normal", TextOf(daily.mNormalLevelTxt)},
            {"hard", TextOf(daily.mHardLevelTxt)},
            {"checked", {On(daily.mEasyLevelChecked), On(daily.mNormalLevelChecked), On(daily.mHardLevelChecked)}},
            {"normalLocked", On(daily.mNormalLock)},
            {"hardLocked", On(daily.mHardLock)}};
}

Json Login(const UITipDailyLogin& login) {
    Json marks = Json::array();
    for (const auto& mark : login.mGot) marks.push_back(On(mark));
    return {{"shown", login.IsShow()}, {"date", login.mDate}, {"gift", TextOf(login.mGiftHintText)}, {"marks", marks}};
}

// A missing toggle is written as null, to keep it apart from one that is switched off.
Json Option(const UIOption& option) {
    return {{"shown", option.IsShow()},
            {"sound", option.ToggleSound ? Json(option.ToggleSound->isOn()) : Json(nullptr)},
            {"music", option.ToggleMusic ? Json(option.ToggleMusic->isOn()) : Json(nullptr)},
            {"themeAtOpening", option.mThemeIndex},
            {"share", On(option.mCanShare)}};
}
// Climbs from the object to the root and puts each parent's name in front: "Play" in "Menu" in
// "Canvas" becomes "Canvas/Menu/Play". A null object gives an empty path.
std::string PathOf(const engine::GameObject* object) {
    std::string path;
    for (; object; object = object->parent()) path = object->name + (path.empty() ? "" : "/" + path);
    return path;
}

// The widget the keyboard's focus mark is on in the top dialog, or null.
Json KeyFocusSection() {
    engine::GameObject* canvas = engine::SceneManager::FindPath(ScreenRules::kCanvasName);
    UIDialog* top = nullptr;
    if (canvas)
        for (UIDialog* dialog : canvas->GetComponentsInChildren<UIDialog>(false)) top = dialog;
    // With no dialog open, or none of its widgets focused, the section is null.
    engine::Selectable* focused = top ? top->Focused() : nullptr;
    return focused ? Json(PathOf(focused->gameObject())) : Json(nullptr);
}
}  // namespace

void ScreenAutomation::Register() {
    engine::ScriptRunner::AddDumpSection("keyFocus", [] { return KeyFocusSection(); });
    engine::ScriptRunner::AddDumpSection("selection", [] { return Selection(); });
    engine::ScriptRunner::AddDumpSection("screens", [] { return Screens(); });
    engine::ScriptRunner::AddCommand("show", [](engine::ScriptRunner& runner, const std::string& args) -> std::string {
        // The name is joined to "Canvas/" in Show, so a slash would reach deeper than the canvas's
        // own children, and a space would mean more than one word.
        if (args.empty() || args.find_first_of(" /") != std::string::npos) return "usage: show DIALOG";
        std::string error = Show(args);
        // After a successful show one frame is run, so the next command meets a dialog that has
        // been through an update; after an error no time passes.
        if (error.empty()) runner.RunFrames(1);
        return error;
    });
}

// Opens the dialog directly, without the steps a player would take to reach it, and therefore
// fills in what the two notices need. Returns an error text, or an empty string on success.
std::string ScreenAutomation::Show(const std::string& name) {
    engine::GameObject* object = engine::SceneManager::FindPath("Canvas/" + name);
    UIDialog* dialog = object ? object->GetComponent<UIDialog>() : nullptr;
    if (!dialog) return "show: no dialog Canvas/" + name;
    // The unlock and new-mode notices name a mode: the first locked one.
    DataGameModeSave* locked = nullptr;
    // The loop runs to the end but keeps the first locked mode; without progress data or a locked
    // mode it stays null, and the dialog opens without one.
    if (DataGameProgress* progress = DataGameProgress::Instance())
        for (DataGameModeSave* mode : progress->GetAllDataGameModeList())
            if (mode->isLock && !locked) locked = mode;
    auto* unlock = dynamic_cast<UITipUnlock*>(dialog);
    // The mode is set before Show, and only when the notice has none yet, so a mode chosen by the
    // game is kept. The text of the other notice is set after Show.
    if (unlock && !unlock->gameMode && locked) unlock->SetGameMode(locked);
    dialog->Show(true, nullptr, nullptr);
    if (auto* top = dynamic_cast<UITipTop*>(dialog); top && locked) top->SetDesc(locked->gameModeName);
    return "";
}

// What the player has chosen so far. The mode and the daily level are null until one is set, and
// the whole section is null without a UIControl.
Json ScreenAutomation::Selection() {
    const UIControl* control = UIControl::gUIControl.get();
    if (!control) return nullptr;
    Json daily = nullptr;
    if (control->mDailyLevel) daily = {{"id", control->mDailyLevel->id}, {"levelState", control->mDailyLevel->levelState}};
    return {{"gameMode", GameModeName(control->gameMode)},
            {"mode", control->mPresentMode ? Json(control->mPresentMode->gameModeName) : Json(nullptr)},
            {"modeId", control->mPresentMode ? Json(control->mPresentMode->id) : Json(nullptr)},
            {"level", control->mPresentLevelId},
            {"dailyLevel", daily}};
}

// A dialog that does not exist is left out altogether, so a missing key means no such dialog,
// while "shown" set to false means a closed one. The keys keep the order in which they are added
// here.
Json ScreenAutomation::Screens() {
    const UIControl* control = UIControl::gUIControl.get();
    if (!control) return nullptr;
    Json out = Json::object();
    if (const UIHome* home = control->uihome.get()) out["home"] = {{"shown", home->IsShow()}, {"mCanClick", home->mCanClick}};
    if (const UIMenu* menu = control->uimenu.get()) out["menu"] = Menu(*menu);
    if (const UILevel* level = control->uilevel.get()) out["level"] = Level(*level);
    if (const UIDaily* daily = control->uiDaily.get()) out["daily"] = Daily(*daily);
    if (const UITipDailyLogin* login = control->uiTipDailyLogin.get()) out["login"] = Login(*login);
    if (const UIOption* option = control->uioption.get()) out["option"] = Option(*option);
    if (const UITipTheme* theme = control->uiTipTheme.get()) {
        Json marks = Json::array();
        for (const auto& mark : theme->mIsOn) marks.push_back(On(mark));
        out["theme"] = {{"shown", theme->IsShow()}, {"selected", marks}};
    }
    return out;
}
