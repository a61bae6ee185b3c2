#pragma once
// The more-games list: the reward board's uncollected records, one row each. While it is open it covers
// the whole screen alone: every other dialog but the game board is hidden, and so is the banner; closing
// brings them back as they were (except the new-mode notice) and the banner with them. Pausing or
// resuming while it is open (as a visit to the store does) re-reads the installed apps, so a freshly
// installed app turns to its collect look.
#include <vector>

#include "ads/UIMoreListItem.h"
#include "base/DialogTemplate.h"
#include "base/UIDialog.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "screens/UIScrollRectController.h"

class UIMore : public UIDialog {
public:
    static constexpr int kCreatedRows = 30;
    static constexpr int kRowsPerFrame = 3;

    engine::Ref<UIScrollRectController> mScrollController;   // one page holding the list
    engine::Ref<engine::GameObject> mParent;
    int rewardRate = 1;   // the scene's value; 0 counts as 1
    std::vector<engine::Ref<UIMoreListItem>> moreItemList;
    std::vector<engine::Ref<UIDialog>> uiDialogs;

    static void RegisterTemplate();

    // The rows the template is made with (its object may stay asleep until first shown).
    void CreateMoreItem();
    void UpdateItemNum();
    void UpdateItemState();
    engine::Routine AsyncUpdateItemState();
    void RemoveItem(UIMoreListItem* item);
    void CloseWindow();
    // The back key closes the list, without a click sound.
    void DoClose() override { CloseWindow(); }
    void OnApplicationPause(bool paused) override;

protected:
    void BeforeShow() override;

private:
    static void Layout(UIMore& dialog);
    UIMoreListItem* AddRow();
    void NameRows();
};
