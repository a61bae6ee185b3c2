/*
 * Makes the buttons of the level select and draws them from the player's progress. Copies come out
 * of a registered template with every look hidden, and ShowState then switches on the look that
 * fits the level's stored state. A button keeps its level number but no record: the record is
 * looked up afresh under the mode chosen in the Navigator, so the same button answers differently
 * once another mode is chosen. Clicks and long presses both pass through Open before they reach
 * the owner's callbacks. Creat does not draw, so its caller has to call ShowState afterwards.
 */
#include "screens/UILevelItem.h"

#include "board/Navigator.h"
#include "data/DataBestTimes.h"
#include "data/DataGameLevelSave.h"
#include "data/DataGameModeSave.h"
#include "data/DataGameProgress.h"
#include "engine/io/Resources.h"
#include "engine/ui/Button.h"
#include "engine/input/LongPress.h"
#include "engine/ui/Widgets.h"
#include "platform/Device.h"
#include "screens/UILevel.h"
#include "screens/ScreenStyle.h"
#include "services/Speaker.h"
#include "engine/text/Language.h"

namespace {
namespace ui = engine::ui;
using S = ScreenStyle;
constexpr float kNumberSize = 54.f;
constexpr float kFinishedNumberY = 14.f;   // above the star of the finished look
constexpr float kFinishedStarY = -34.f;    // a finished level earned one star
constexpr float kFinishedStarSize = 44.f;
constexpr float kLockedNumberY = 10.f;     // clear of the padlock in the lower right
constexpr float kGiftSize = 62.f;
constexpr float kGiftTilt = -12.f;
constexpr float kBestWidth = 126.f;   // the best-time pill, on the button's lower edge
constexpr float kBestHeight = 38.f;
constexpr float kBestSize = 24.f;
constexpr float kNextSize = 58.f;      // the next level's play mark, on the upper left corner
constexpr engine::Color kLockedNumber = engine::Color::Rgb255(232, 236, 242);
}  // namespace

void UILevelItem::RegisterTemplate() {
    // Creat comes through here for each button, and the check lets just the first call register.
    if (!engine::Resources::HasTemplate(kTemplate)) engine::Resources::RegisterTemplate(kTemplate, BuildTemplate);
}

engine::GameObject* UILevelItem::BuildTemplate(engine::GameObject* parent) {
    engine::GameObject* root = ui::MakeObject(parent, "UILevelItem", ui::Box::Center(0, 0, kSize, kSize));
    engine::GameObject* visual = ui::MakeObject(root, "Visual", ui::Box::Fill());
    engine::Image* normal = ui::MakeImage(visual, "Normal", S::Sprite("level_open"), ui::Box::Fill());
    engine::Image* complete = ui::MakeImage(visual, "Complete", S::Sprite("level_finished"), ui::Box::Fill());
    // This label is a child of the finished picture and so shows and hides with it. The other
    // number label hangs directly on Visual, which is why ShowState has to switch that one by
    // itself.
    engine::Text* numComplete = S::Label(complete->gameObject(), "Num", "", ui::Box::Center(0, kFinishedNumberY, kSize, 70),
                                         kNumberSize, S::kLight, true);
    ui::MakeImage(complete->gameObject(), "Star", S::Sprite("star_on"),
                  ui::Box::Center(0, kFinishedStarY, kFinishedStarSize, kFinishedStarSize))
        ->raycastTarget = false;
    engine::Image* lock = ui::MakeImage(visual, "Lock", S::Sprite("level_locked"), ui::Box::Fill());
    engine::Text* numNormal = S::Label(visual, "Num", "", ui::Box::Center(0, kLockedNumberY, kSize, 70), kNumberSize, S::kLight, true);
    engine::Image* gift = ui::MakeImage(visual, "Gift", S::Sprite("icon_gift"),
                                        {{1, 1}, {1, 1}, {8, 8}, {kGiftSize, kGiftSize}, {1, 1}});
    // The gift stands 8 units out past the upper right corner. Taking no raycasts, it leaves the
    // touch to the picture below and does not widen the button's tap area.
    gift->raycastTarget = false;
    gift->transform().localEulerAngles.z = kGiftTilt;
    engine::Image* best = ui::MakePanel(visual, "Best", S::Sprite("panel_dark"), {{0.5f, 0}, {0.5f, 0}, {0, 0}, {kBestWidth, kBestHeight}});
    best->raycastTarget = false;
    engine::Text* bestText = S::Label(best->gameObject(), "Time", "", ui::Box::Fill(), kBestSize, S::kGold, true);
    engine::Image* next = ui::MakeImage(visual, "Next", S::Sprite("btn_round_orange"), {{0, 1}, {0, 1}, {-6, 6}, {kNextSize, kNextSize}, {0, 1}});
    next->raycastTarget = false;
    ui::MakeImage(next->gameObject(), "Glyph", S::Sprite("icon_play"), ui::Box::Fill(12))->raycastTarget = false;
    // Nothing shows until the button is drawn from its record.
    for (engine::Component* look : std::initializer_list<engine::Component*>{normal, complete, lock, numNormal, gift, best, next})
        look->gameObject()->SetActive(false);

    auto* button = root->AddComponent<engine::Button>();
    auto* item = root->AddComponent<UILevelItem>();
    item->mTextLevelNumNormal = numNormal->RefAs<engine::Text>();
    item->mTextLevelNumComplete = numComplete->RefAs<engine::Text>();
    item->mLevelNormal = engine::Ref<engine::GameObject>::FromRaw(normal->gameObject());
    item->mLevelComplete = engine::Ref<engine::GameObject>::FromRaw(complete->gameObject());
    item->mLevelLock = engine::Ref<engine::GameObject>::FromRaw(lock->gameObject());
    item->mLevelGiftIcon = engine::Ref<engine::GameObject>::FromRaw(gift->gameObject());
    item->mBestTime = engine::Ref<engine::GameObject>::FromRaw(best->gameObject());
    item->mTextBestTime = bestText->RefAs<engine::Text>();
    item->mNextMark = engine::Ref<engine::GameObject>::FromRaw(next->gameObject());
    auto self = item->RefAs<UILevelItem>();
    // The listener holds a Ref and checks it, so a click that arrives after the item has gone does
    // nothing.
    button->onClick.AddListener([self] {
        if (UILevelItem* level = self.get()) level->OnClick();
    });
    return root;
}

// Returns null when the template cannot be instantiated. An empty `callback` is allowed, as
// OnClick checks it; an empty `onEdit` means that no long press is set up.
UILevelItem* UILevelItem::Creat(engine::GameObject* parent, int levelid, std::function<void(int)> callback,
                                std::function<void(int)> onEdit) {
    RegisterTemplate();
    engine::GameObject* object = engine::Resources::Instantiate(kTemplate, parent);
    if (!object) return nullptr;
    object->transform.anchoredPosition = {};
    object->transform.localScale = {1, 1, 1};
    object->name = "Level" + std::to_string(levelid);
    UILevelItem* item = object->GetComponent<UILevelItem>();
    item->gameLevelId = levelid;
    item->callback = std::move(callback);
    item->onEdit = std::move(onEdit);
    // LongPress is added just when onEdit is given, and its handler calls onEdit without checking
    // it. The public field must therefore stay set for as long as the button lives.
    if (item->onEdit && !platform::Device::Current().IsPhone()) {
        auto self = item->RefAs<UILevelItem>();
        object->AddComponent<engine::LongPress>()->onLongPress = [self] {
            UILevelItem* level = self.get();
            if (!level || !level->Open()) return;
            if (Speaker* speaker = Speaker::Instance()) speaker->PlayBtnClickAudio();
            level->onEdit(level->gameLevelId);
        };
    }
    return item;
}

// Can be called again at any time, for instance after a level is finished or the mode changes.
// Without a record the button stays blank.
void UILevelItem::ShowState() {
    const std::string number = engine::Language::Number(gameLevelId);
    ScreenStyle::SetText(mTextLevelNumNormal, number);
    ScreenStyle::SetText(mTextLevelNumComplete, number);
    // Everything goes off first, because the cases below switch looks on but not off. A level that
    // goes from unLock to isFinish loses its gift here, not in its own case.
    for (auto* look : {&mLevelNormal, &mLevelComplete, &mLevelLock, &mLevelGiftIcon, &mBestTime, &mNextMark})
        if (*look) (*look)->SetActive(false);
    const DataGameLevelSave* record = Record();
    // Levels 10, 20 and 30 carry a gift. The lower bound keeps out level 0, the default id, since
    // 0 % 10 is 0 as well.
    const bool giftLevel = gameLevelId >= kGiftEvery && gameLevelId % kGiftEvery == 0;
    bool numbered = false;
    // A missing record enters the switch as -1 and is meant to land in the default with the
    // unknown states, so none of the states named below may take that value.
    switch (record ? record->levelState : static_cast<Define::LevelState>(-1)) {
        case Define::LevelState::isFinish:
            if (mLevelComplete) mLevelComplete->SetActive(true);
            break;
        case Define::LevelState::unLock:
            if (mLevelNormal) mLevelNormal->SetActive(true);
            if (giftLevel && mLevelGiftIcon) mLevelGiftIcon->SetActive(true);
            numbered = true;
            break;
        case Define::LevelState::isLock:
            if (mLevelLock) mLevelLock->SetActive(true);
            if (giftLevel && mLevelGiftIcon) mLevelGiftIcon->SetActive(true);
            numbered = true;
            break;
        default:
            break;   // a state the game does not know: nothing shows
    }
    // The playable and locked looks share one number label; it hides with them.
    if (mTextLevelNumNormal) mTextLevelNumNormal->gameObject()->SetActive(numbered);
    if (record && !platform::Device::Current().IsPhone()) ShowDesktopMarks(*record);
}

// Adds the best-time pill and the play mark over the look already chosen. It counts on ShowState
// having hidden the pill, which is switched on here but not off.
void UILevelItem::ShowDesktopMarks(const DataGameLevelSave& record) {
    Navigator* control = Navigator::Current();
    const DataGameModeSave* mode = control ? control->ChosenMode() : nullptr;
    if (!mode) return;
    if (record.levelState == Define::LevelState::isFinish) {
        DataBestTimes* times = DataBestTimes::Instance();
        // The key is made from the chosen mode's id as well as the level number, so that level 5
        // of one mode does not show the time of level 5 of another. No stored time leaves the pill
        // hidden.
        auto best = times ? times->Best(DataBestTimes::LevelKey(Define::GameMode::normal, mode->id, gameLevelId)) : std::nullopt;
        if (best && mBestTime) {
            ScreenStyle::SetText(mTextBestTime, DataBestTimes::FormatTime(*best));
            mBestTime->SetActive(true);
        }
    }
    // Each button asks for the next level itself and compares it with its own number, so the mark
    // moves on when the buttons are redrawn after a win.
    if (mNextMark) mNextMark->SetActive(UILevel::NextLevelId(*mode) == gameLevelId);
}

// False without a record too, so a button with no chosen mode behind it reacts like a locked one.
bool UILevelItem::Open() const {
    const DataGameLevelSave* record = Record();
    return record && record->levelState != Define::LevelState::isLock;
}

// The state is read at the moment of the click, not remembered from the last drawing.
void UILevelItem::OnClick() {
    if (!Open()) return;   // locked: silent
    if (Speaker* speaker = Speaker::Instance()) speaker->PlayBtnClickAudio();
    if (callback) callback(gameLevelId);
}

// Goes by the chosen mode's name and this button's level number. The record belongs to the
// progress store, and the methods here fetch it again on each use instead of keeping the pointer.
DataGameLevelSave* UILevelItem::Record() const {
    Navigator* control = Navigator::Current();
    DataGameProgress* progress = DataGameProgress::Instance();
    if (!control || !control->ChosenMode() || !progress) return nullptr;
    return progress->GetGameLevelData(control->ChosenMode()->gameModeName, gameLevelId);
}
