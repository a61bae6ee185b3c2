/*
 * Builds one row of the more-games list, fills it from a reward record and handles its tap.
 * ShowState may run many times on the same row, for the same record or another, and replaces
 * picture, handler, texts and look each time. The record's state decides both which look the
 * single button wears and what OnClick does: open the store or collect the reward. Collecting ends
 * the row, which leaves its owner's list and is destroyed.
 */
#include "ads/UIMoreListItem.h"

#include "ads/AdRewardBoard.h"
#include "ads/AdSdk.h"
#include "ads/UIMore.h"
#include "base/Utils.h"
#include "board/Navigator.h"
#include "engine/core/EventBus.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/io/Resources.h"
#include "engine/render/SpriteCache.h"
#include "engine/ui/Widgets.h"
#include "engine/text/Catalogue.h"

namespace {
constexpr float kWidth = 660.f;
constexpr float kIconSize = 140.f;
constexpr float kInset = 20.f;
constexpr float kButtonWidth = 190.f;
constexpr float kButtonHeight = 96.f;
constexpr float kTitleSize = 34.f;
constexpr float kDescSize = 24.f;
constexpr float kLabelSize = 28.f;
constexpr engine::Color kInk = engine::Color::Rgb255(74, 46, 24);
constexpr engine::Color kInkSoft = engine::Color::Rgb255(128, 96, 66);
constexpr const char* kPlayNowEvent = "UmengMorePlayNowEvent";
constexpr const char* kGetGiftEvent = "UmengMoreGetGiftEvent";

// One look of the row's button: a label and the reward below it.
engine::GameObject* Look(engine::GameObject* button, const char* name, const std::string& label, engine::Ref<engine::Text>& reward) {
    namespace ui = engine::ui;
    // Both looks lie on the same button, the label in the upper half and the amount in the lower,
    // so one of them should be active at a time. The amount's text goes back through the reward
    // argument for ShowState to fill.
    engine::GameObject* look = ui::MakeObject(button, name);
    auto* text = ui::MakeText(look, "Label", label, {{0, 0.5f}, {1, 1}, {}, {0, 0}}, kLabelSize);
    text->bold = true;
    text->shadow = true;
    auto* amount = ui::MakeText(look, "Reward", "+0", {{0, 0}, {1, 0.5f}, {}, {0, 0}}, kLabelSize);
    amount->bold = true;
    reward = amount->RefAs<engine::Text>();
    return look;
}
}  // namespace

void UIMoreListItem::RegisterTemplate() {
    engine::Resources::RegisterTemplate(kTemplatePath, [](engine::GameObject* parent) {
        namespace ui = engine::ui;
        engine::Image* card = ui::MakePanel(parent, "UIMoreListItem", engine::SpriteCache::Get("UI/panel"),
                                            ui::Box::Center(0, 0, kWidth, kHeight));
        engine::GameObject* row = card->gameObject();
        // Kept inactive until its parts and references are in place, then woken at the end of the
        // build.
        row->SetActive(false);
        auto* item = row->AddComponent<UIMoreListItem>();
        engine::Image* icon = ui::MakeImage(row, "Icon", engine::SpriteCache::Get("UI/icon_gift"),
                                            {{0, 0.5f}, {0, 0.5f}, {kInset + kIconSize / 2, 0}, {kIconSize, kIconSize}});
        icon->preserveAspect = true;
        // The text column starts at 2 * 20 + 140 = 180 and is 660 - 180 - 190 - 40 = 250 wide,
        // which keeps it clear of the button.
        const float textLeft = 2 * kInset + kIconSize;
        const float textWidth = kWidth - textLeft - kButtonWidth - 2 * kInset;
        auto* title = ui::MakeText(row, "Title", "", {{0, 1}, {0, 1}, {textLeft, -kInset}, {textWidth, 50}, {0, 1}}, kTitleSize,
                                   kInk, engine::HorizontalAlign::Left);
        title->bold = true;
        title->wrap = false;
        auto* desc = ui::MakeText(row, "Desc", "", {{0, 1}, {0, 1}, {textLeft, -kInset - 56}, {textWidth, 90}, {0, 1}}, kDescSize,
                                  kInkSoft, engine::HorizontalAlign::Left);
        desc->verticalAlignment = engine::VerticalAlign::Top;
        engine::Button* button = ui::MakeButton(row, "Button", engine::SpriteCache::Get("UI/btn_green"),
                                                {{1, 0.5f}, {1, 0.5f}, {-kInset - kButtonWidth / 2, 0}, {kButtonWidth, kButtonHeight}});
        item->mBtnDownload = engine::Ref<engine::GameObject>::FromRaw(Look(button->gameObject(), "Download", tr("Get"), item->mRewardDownload));
        item->mBtnCollect = engine::Ref<engine::GameObject>::FromRaw(Look(button->gameObject(), "Collect", tr("Collect"), item->mRewardColect));
        // A new row starts with the download look until ShowState has a record to go by.
        item->mBtnCollect->SetActive(false);
        item->mBtn = button->RefAs<engine::Button>();
        item->mImg = icon->RefAs<engine::Image>();
        // Remembered so that a reused row can return to the gift picture when its next record
        // names no icon.
        item->templateIcon_ = icon->sprite;
        item->mTitle = title->RefAs<engine::Text>();
        item->mDesc = desc->RefAs<engine::Text>();
        row->SetActive(true);
        return row;
    });
}

UIMoreListItem* UIMoreListItem::Create(engine::GameObject* parent) {
    engine::GameObject* object = engine::Resources::Instantiate(kTemplatePath, parent);
    // The null goes on to the caller, and UIMore stops adding rows on it.
    if (!object) return nullptr;
    if (parent && object->parent() != parent) object->SetParent(parent);
    // Set once the parent is settled, as both values are relative to it.
    object->transform.anchoredPosition = {};
    object->transform.localScale = {1, 1, 1};
    return object->GetComponent<UIMoreListItem>();
}

void UIMoreListItem::ShowState(std::shared_ptr<AdRewardSave> rewardsave) {
    mRewardsave = std::move(rewardsave);
    // A null record is stored, but the row keeps its last look and a tap then does nothing.
    if (!mRewardsave) return;
    // Rows are reused for other records: a picture still loading for the last one must not land here.
    if (iconLoad_) engine::Routines::Stop(iconLoad_);
    iconLoad_ = 0;
    if (engine::Image* image = mImg.get()) {
        if (mRewardsave->icon.empty())
            image->sprite = templateIcon_;
        else
            iconLoad_ = Utils::SetTexture(image, mRewardsave->icon);
    }
    if (engine::Button* button = mBtn.get()) {
        // Exactly one handler, however often the row is refreshed: one tap opens the store once.
        button->onClick.RemoveAllListeners();
        auto self = RefAs<UIMoreListItem>();
        button->onClick.AddListener([self] {
            if (UIMoreListItem* item = self.get()) item->OnClick();
        });
    }
    if (mTitle) mTitle->text = mRewardsave->title;
    if (mDesc) mDesc->text = mRewardsave->desc;
    // Both factors are widened before multiplying, so a large reward cannot overflow a narrower
    // type. A reward of 50 at rate 2 reads "+100".
    const std::string reward = "+" + std::to_string(static_cast<long long>(mRewardsave->reward) * static_cast<long long>(mRate));
    if (mRewardDownload) mRewardDownload->text = reward;
    if (mRewardColect) mRewardColect->text = reward;
    // Every state other than not installed gets the collect look, though OnClick pays out for the
    // installed state alone.
    const bool download = mRewardsave->state == APP_STATE_NOT_INTALL;
    if (mBtnDownload) mBtnDownload->SetActive(download);
    if (mBtnCollect) mBtnCollect->SetActive(!download);
}

// Draws the same record again, for use after its state or the rate has changed.
void UIMoreListItem::RefreshState() { ShowState(mRewardsave); }

void UIMoreListItem::OnClick() {
    // This reference keeps the record alive to the last line, even if the board drops it or the
    // row goes first.
    std::shared_ptr<AdRewardSave> record = mRewardsave;
    AdRewardBoard* board = AdRewardBoard::Instance();
    if (!record || !board) return;
    if (record->state == APP_STATE_NOT_INTALL) {
        // The row and its record stay after the store opens; the look turns when a later refresh
        // finds the app installed.
        board->OpenMarket(record->appId, record->url);
        if (AdSdk* ads = AdSdk::Instance()) ads->UmengOnEvent(kPlayNowEvent, record->appId);
        return;
    }
    // Only an installed app's reward can be collected, and only once: the row goes at once.
    if (record->state != APP_STATE_INSTALLED) return;
    engine::EventBus::Send(AdSdk::MESSAGE_REWARDED_VIDEO_COMPLETE);
    // Marks the record on the board by app id; removing the row below only affects the list on
    // screen.
    board->SetRewardGot(record->appId);
    UIMore* owner = mOwner.get();
    // A row without an owner looks up the open list through the navigator. The cast relies on the
    // More screen being a UIMore.
    if (!owner)
        if (Navigator* control = Navigator::Current()) owner = static_cast<UIMore*>(control->Find(Navigator::Screen::More));
    // Leaves the list before it is destroyed, so the owner does not go on counting or filling it.
    if (owner) owner->RemoveItem(this);
    // Switched off ahead of Destroy, so another tap cannot collect again even if the row outlasts
    // this call.
    if (mBtn) mBtn->interactable = false;
    engine::GameObject::Destroy(gameObject());
    if (AdSdk* ads = AdSdk::Instance()) ads->UmengOnEvent(kGetGiftEvent, record->appId);
}
