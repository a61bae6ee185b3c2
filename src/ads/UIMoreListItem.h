#pragma once
// One row of the more-games list: an app's icon, title, description and reward, and one button that
// opens the app's store page until the app is installed, then collects the reward. The row refers to
// its board record through a shared handle; the board owns the record.
#include <memory>

#include "ads/AdRewardSave.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

class UIMore;

class UIMoreListItem : public engine::Component {
public:
    static constexpr int APP_STATE_NOT_INTALL = AdRewardSave::APP_STATE_NOT_INTALL;
    static constexpr int APP_STATE_INSTALLED = AdRewardSave::APP_STATE_INSTALLED;
    static constexpr int APP_STATE_REWARED = AdRewardSave::APP_STATE_REWARED;
    static constexpr const char* kTemplatePath = "Prefabs/UIMoreListItem";
    static constexpr float kHeight = 180.f;

    engine::Ref<engine::Button> mBtn;
    engine::Ref<engine::Image> mImg;
    engine::Ref<engine::Text> mTitle;
    engine::Ref<engine::Text> mDesc;
    engine::Ref<engine::Text> mRewardDownload;
    engine::Ref<engine::Text> mRewardColect;
    engine::Ref<engine::GameObject> mBtnDownload;
    engine::Ref<engine::GameObject> mBtnCollect;
    int mRate = 1;
    std::shared_ptr<AdRewardSave> mRewardsave;
    engine::Ref<UIMore> mOwner;   // the list the row belongs to

    static void RegisterTemplate();
    // A row from the template under `parent`, at its origin with scale one.
    static UIMoreListItem* Create(engine::GameObject* parent);

    void ShowState(std::shared_ptr<AdRewardSave> rewardsave);
    void RefreshState();
    void SetRate(int rate) { mRate = rate; }
    int GetPriority() const { return mRewardsave ? mRewardsave->reward : 0; }

private:
    void OnClick();
    std::shared_ptr<engine::Sprite> templateIcon_;   // shown for a record without an icon
    engine::RoutineId iconLoad_ = 0;
};
