#pragma once
// One level button of the level select: finished (green, with the one star it earned), playable (blue)
// or locked (grey with a lock), with its number, and a gift icon on every tenth level until it is
// finished. A locked level ignores taps silently. On the desktop a finished level also shows its best time
// and the next level to play (the first playable one that is not finished) a play mark. Buttons come from the template "Prefabs/UILevelItem";
// the first child holds every visual. On the desktop a long press on a level that could be played opens
// the layout editor on a copy of it (`onEdit`) in place of the click.
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"

struct DataGameLevelSave;

class UILevelItem : public engine::Component {
public:
    static constexpr const char* kTemplate = "Prefabs/UILevelItem";
    static constexpr float kSize = 140.f;
    static constexpr int kGiftEvery = 10;

    engine::Ref<engine::Text> mTextLevelNumNormal;     // in the playable and the locked look
    engine::Ref<engine::Text> mTextLevelNumComplete;   // in the finished look
    engine::Ref<engine::GameObject> mLevelNormal;
    engine::Ref<engine::GameObject> mLevelComplete;
    engine::Ref<engine::GameObject> mLevelLock;
    engine::Ref<engine::GameObject> mLevelGiftIcon;
    engine::Ref<engine::GameObject> mBestTime;   // the best-time pill; its label is mTextBestTime
    engine::Ref<engine::Text> mTextBestTime;
    engine::Ref<engine::GameObject> mNextMark;
    int gameLevelId = 0;
    std::function<void(int)> callback;
    std::function<void(int)> onEdit;

    static void RegisterTemplate();
    static UILevelItem* Creat(engine::GameObject* parent, int levelid, std::function<void(int)> callback,
                              std::function<void(int)> onEdit = nullptr);

    // Draws the button from its level's record in the present mode.
    void ShowState();
    void OnClick();
    // Playable or finished: what a click plays and a long press edits.
    bool Open() const;

private:
    static engine::GameObject* BuildTemplate(engine::GameObject* parent);
    // This button's record in the present mode, or null (no present mode, or no such level).
    DataGameLevelSave* Record() const;
    void ShowDesktopMarks(const DataGameLevelSave& record);
};
