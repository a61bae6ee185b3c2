#pragma once
// The mode menu: the twenty game modes on two pages of ten rows, with the player's stars at the top.
// Choosing an unlocked mode makes it the present mode and opens the level select once the menu has
// closed. The rows are made once and redrawn, three a frame, every time the menu is about to show; the
// menu always opens on its first page. On the desktop (never on the phone) the second page ends with one
// more row, "My layouts", which counts no stars and opens the list of the other desktop games' layouts.
#include <vector>

#include "base/DialogTemplate.h"
#include "base/UIDialog.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"

struct DataGameModeSave;
class UIMenuItem;
class UIScrollRectController;

class UIMenu : public UIDialog {
public:
    static constexpr int kRowsPerPage = 10;
    static constexpr int kPages = 2;
    static constexpr int kRowsPerFrame = 3;

    engine::Ref<engine::Text> mStarNum;
    engine::Ref<UIScrollRectController> mScrollController;
    engine::Ref<engine::GameObject> mMenuItemParentPageOne;
    engine::Ref<engine::GameObject> mMenuItemParentPageTwo;
    std::vector<engine::Ref<UIMenuItem>> uiMenuItemList;
    engine::Ref<engine::GameObject> mMyLayoutsRow;   // desktop only

    static void RegisterTemplate() { DialogTemplate::Register<UIMenu>(Layout); }

    void Awake() override { CreatMenuItem(); }
    void CreatMenuItem();
    void UpdateItemState();
    engine::Routine AsyncUpdateItemState();
    void UpdateStarNum();
    void SelectGameMode(DataGameModeSave* gameMode);
    void OpenMyLayouts();
    void Option();
    void DoClose() override;

protected:
    void BeforeShow() override;
    void AfterShow() override;

private:
    static void Layout(UIMenu& menu);
    void CreatMyLayoutsRow(engine::GameObject* page);
    engine::RoutineId refresh_ = 0;
};
