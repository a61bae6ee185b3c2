#pragma once
// The level select: the sixty levels of the present mode on three pages of twenty, its name as the title
// and the player's stars at the top. A playable or finished level becomes the present level and opens the
// board once the level select has closed. The buttons are made once and redrawn, ten a frame, every
// time the screen is about to show (also when the board returns to it); it always opens on page one.
// On the desktop a long press on a level, or E with the keyboard's focus on it, edits a copy of it in
// the layout editor; back from there comes here.
#include <array>
#include <vector>

#include "base/DialogTemplate.h"
#include "base/UIDialog.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"

struct DataGameModeSave;
class UILevelItem;
class UIScrollRectController;

class UILevel : public UIDialog {
public:
    static constexpr int kLevels = 60;
    static constexpr int kPages = 3;
    static constexpr int kLevelsPerPage = 20;
    static constexpr int kLevelsPerFrame = 10;

    std::vector<engine::Ref<UILevelItem>> uiLevelItemList;
    engine::Ref<engine::Text> uiLevelTitle;
    engine::Ref<engine::Text> mStarNum;
    engine::Ref<UIScrollRectController> mScrollController;
    std::array<engine::Ref<engine::GameObject>, kPages> mLevelItemPageParents;

    static void RegisterTemplate() { DialogTemplate::Register<UILevel>(Layout); }

    void Awake() override { CreatLevelItem(); }
    void CreatLevelItem();
    void UpdateItemState();
    engine::Routine AsyncUpdateItemState();
    void UpdateStarNum();
    // The next level to play in `mode`: its first playable level that is not finished; 0 when none.
    static int NextLevelId(const DataGameModeSave& mode);
    void SelectGameLevel(int gamelevelid);
    // On the desktop: the layout editor on a copy of the level (a long press, or E on the focused level).
    void EditGameLevel(int gamelevelid);
    void Update() override;
    void Option();
    void DoClose() override;

protected:
    void BeforeShow() override;
    void AfterShow() override;

private:
    static void Layout(UILevel& level);
    engine::RoutineId refresh_ = 0;
};
