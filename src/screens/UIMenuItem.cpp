/*
 * Builds the rows of the mode menu and draws each one from its mode's record. The template holds
 * an open card and a locked card in the same place, with a star and a count that belong to both.
 * ShowState fills in both cards and then hides the one that does not apply. Creat leaves the texts
 * blank, so a row needs a ShowState before it is seen. A click hands the row's mode to the
 * callback unless that mode is locked.
 */
#include "screens/UIMenuItem.h"

#include <algorithm>

#include "data/DataGameModeSave.h"
#include "data/DataGameProgress.h"
#include "engine/core/Log.h"
#include "engine/io/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/Widgets.h"
#include "screens/ScreenStyle.h"
#include "services/Speaker.h"
#include "engine/text/Catalogue.h"
#include "engine/text/Language.h"

namespace {
namespace ui = engine::ui;
using S = ScreenStyle;
// Layout of a row, from its left edge.
constexpr float kTextLeft = 44.f;
constexpr float kTitleY = 22.f;
// The open card's title ends at 44 + 380 = 424, just short of the star, whose left edge lies at
// 620 - 34 - 112 - 4 - 44 = 426. Widening the title, the count or the star uses up that gap.
constexpr float kTitleWidth = 380.f;
constexpr float kBarY = -34.f;
constexpr float kBarWidth = 300.f;
constexpr float kBarHeight = 22.f;
constexpr float kLockIcon = 64.f;
constexpr float kLockedTitleSize = 33.f;   // beside the padlock there is less room
constexpr float kCountRight = 34.f;
constexpr float kCountWidth = 112.f;
constexpr float kStarIcon = 44.f;
constexpr engine::Color kUnlockInk = engine::Color::Rgb255(70, 76, 86);
}  // namespace

void UIMenuItem::RegisterTemplate() {
    // Each Creat calls this, and once the name is known the call does nothing.
    if (!engine::Resources::HasTemplate(kTemplate)) engine::Resources::RegisterTemplate(kTemplate, BuildTemplate);
}

engine::GameObject* UIMenuItem::BuildTemplate(engine::GameObject* parent) {
    engine::GameObject* root = ui::MakeObject(parent, "UIMenuItem", ui::Box::Center(0, 0, kWidth, kHeight));
    engine::GameObject* visual = ui::MakeObject(root, "Visual", ui::Box::Fill());

    engine::Image* normal = ui::MakePanel(visual, "Normal", S::Sprite("card_menu"), ui::Box::Fill());
    engine::Text* titleNormal = S::Label(normal->gameObject(), "Title", "", {{0, 0.5f}, {0, 0.5f}, {kTextLeft, kTitleY}, {kTitleWidth, 56}, {0, 0.5f}},
                                         S::kHeadingSize, S::kInk, true, engine::HorizontalAlign::Left);
    titleNormal->wrap = false;
    ui::MakePanel(normal->gameObject(), "Track", S::Sprite("progress_track"),
                  {{0, 0.5f}, {0, 0.5f}, {kTextLeft, kBarY}, {kBarWidth, kBarHeight}, {0, 0.5f}})
        ->raycastTarget = false;
    // Lies over the track from the same left edge and starts with no width. Its pivot is on the
    // left, so ShowState can lengthen it to the right by setting the width alone.
    engine::Image* fill = ui::MakePanel(normal->gameObject(), "Fill", S::Sprite("progress_fill"),
                                        {{0, 0.5f}, {0, 0.5f}, {kTextLeft, kBarY}, {0, kBarHeight}, {0, 0.5f}});
    fill->raycastTarget = false;

    engine::Image* lock = ui::MakePanel(visual, "Lock", S::Sprite("card_menu_locked"), ui::Box::Fill());
    ui::MakeImage(lock->gameObject(), "LockIcon", S::Sprite("icon_lock"),
                  {{0, 0.5f}, {0, 0.5f}, {kTextLeft - 8, 0}, {kLockIcon, kLockIcon}, {0, 0.5f}})
        ->raycastTarget = false;
    // The padlock covers 36 to 100, and the locked card's texts begin at 44 + 64 + 8 = 116, which
    // leaves 16 units between them.
    const float lockedLeft = kTextLeft + kLockIcon + 8;
    engine::Text* titleLock = S::Label(lock->gameObject(), "Title", "", {{0, 0.5f}, {0, 0.5f}, {lockedLeft, kTitleY}, {kTitleWidth - 60, 56}, {0, 0.5f}},
                                       kLockedTitleSize, S::kLockedInk, true, engine::HorizontalAlign::Left);
    titleLock->wrap = false;
    engine::Text* toUnlock = S::Label(lock->gameObject(), "ToUnlock", "", {{0, 0.5f}, {0, 0.5f}, {lockedLeft, -30}, {kTitleWidth - 60, 40}, {0, 0.5f}},
                                      S::kSmallSize, kUnlockInk, false, engine::HorizontalAlign::Left);

    // The count shows in both looks: a locked mode still reads 0/60.
    ui::MakeImage(visual, "Star", S::Sprite("star_on"),
                  {{1, 0.5f}, {1, 0.5f}, {-kCountRight - kCountWidth - 4, 0}, {kStarIcon, kStarIcon}, {1, 0.5f}})
        ->raycastTarget = false;
    engine::Text* num = S::Label(visual, "Num", "", {{1, 0.5f}, {1, 0.5f}, {-kCountRight, 0}, {kCountWidth, 50}, {1, 0.5f}},
                                 S::kBodySize, S::kInk, true, engine::HorizontalAlign::Right);

    auto* button = root->AddComponent<engine::Button>();
    button->SetTargetGraphic(normal);
    auto* item = root->AddComponent<UIMenuItem>();
    item->mNormal = engine::Ref<engine::GameObject>::FromRaw(normal->gameObject());
    item->mLock = engine::Ref<engine::GameObject>::FromRaw(lock->gameObject());
    item->mTextTitleNormal = titleNormal->RefAs<engine::Text>();
    item->mTextTitleLock = titleLock->RefAs<engine::Text>();
    item->mTextNum = num->RefAs<engine::Text>();
    item->mTextToUnLock = toUnlock->RefAs<engine::Text>();
    item->mProgressFill = engine::Ref<engine::GameObject>::FromRaw(fill->gameObject());
    auto self = item->RefAs<UIMenuItem>();
    button->onClick.AddListener([self] {
        if (UIMenuItem* row = self.get()) row->OnClick();
    });
    return root;
}

// The row keeps the pointer it is given, so the record must outlive the row. A null mode still
// gives a row, but one that ShowState and OnClick pass over. Returns null when the template cannot
// be instantiated.
UIMenuItem* UIMenuItem::Creat(engine::GameObject* parent, DataGameModeSave* modedata,
                              std::function<void(DataGameModeSave*)> callback) {
    RegisterTemplate();
    engine::GameObject* object = engine::Resources::Instantiate(kTemplate, parent);
    if (!object) return nullptr;
    object->transform.anchoredPosition = {};
    object->transform.localScale = {1, 1, 1};
    UIMenuItem* item = object->GetComponent<UIMenuItem>();
    item->gameMode = modedata;
    item->callback = std::move(callback);
    if (modedata) object->name = "Mode" + std::to_string(modedata->id);
    return item;
}

void UIMenuItem::ShowState() {
    if (!gameMode) return;
    DataGameModeSave* mode = gameMode;
    // The store is asked again by name, so that the row shows the progress as it stands now. When
    // the name is not found, the record given to Creat is shown and a warning logged.
    if (DataGameProgress* progress = DataGameProgress::Instance()) {
        if (DataGameModeSave* stored = progress->GetGameModeData(gameMode->gameModeName))
            mode = stored;
        else
            engine::Log::Warning("UIMenuItem: no stored mode named " + gameMode->gameModeName + ", showing the row's own");
    }
    // Both cards come on before one is hidden at the end, which lets a row change from locked to
    // open, or back, between two calls.
    if (mNormal) mNormal->SetActive(true);
    if (mLock) mLock->SetActive(true);
    ScreenStyle::SetText(mTextTitleNormal, DataGameProgress::ShownName(mode->gameModeName));
    ScreenStyle::SetText(mTextTitleLock, DataGameProgress::ShownName(mode->gameModeName));
    // Levels that are unlocked but not finished do not count.
    const auto finished = std::count_if(mode->levels.begin(), mode->levels.end(), [](const DataGameLevelSave& level) {
        return level.levelState == Define::LevelState::isFinish;
    });
    // TRANSLATORS: levels finished of the chapter's levels, "12/60".
    ScreenStyle::SetText(mTextNum, engine::Format(tr("%s/%s"), {engine::Language::Number(finished),
                                                                 engine::Language::Number(static_cast<long long>(mode->levels.size()))}));
    ScreenStyle::SetText(mTextToUnLock, engine::Format(tr("%s to unlock"), {engine::Language::Number(mode->gameToUnLock)}));
    if (engine::GameObject* fill = mProgressFill.get()) {
        // The fill's rounded ends need some width; nothing finished shows no fill at all.
        float share = mode->levels.empty() ? 0.f : static_cast<float>(finished) / static_cast<float>(mode->levels.size());
        fill->SetActive(finished > 0);
        fill->transform.sizeDelta.x = std::max(kBarHeight * 1.6f, kBarWidth * share);
    }
    // Goes by the record just drawn, so the card agrees with the count and the title.
    if (mode->isLock) {
        if (mNormal) mNormal->SetActive(false);
    } else if (mLock) {
        mLock->SetActive(false);
    }
}

// Reads the lock from the row's own record, the same one that goes to the callback. The sound is
// played here so that the callback need not play it.
void UIMenuItem::OnClick() {
    if (!gameMode || gameMode->isLock) return;   // locked: silent
    if (Speaker* speaker = Speaker::Instance()) speaker->PlayBtnClickAudio();
    if (callback) callback(gameMode);
}
