#pragma once
// One row of the mode menu: the mode's name, its finished levels out of all ("12/60") and, while it is
// locked, the stars it takes ("150 to unlock"). Two looks, unlocked and locked; a locked row ignores taps
// silently. Rows come from the template "Prefabs/UIMenuItem", whose first child holds every visual, so
// the pager can hide rows scrolled out of sight without moving the others.
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"

struct DataGameModeSave;

class UIMenuItem : public engine::Component {
public:
    static constexpr const char* kTemplate = "Prefabs/UIMenuItem";
    static constexpr float kWidth = 620.f;
    static constexpr float kHeight = 150.f;

    engine::Ref<engine::GameObject> mNormal;
    engine::Ref<engine::GameObject> mLock;
    engine::Ref<engine::Text> mTextTitleNormal;
    engine::Ref<engine::Text> mTextTitleLock;
    engine::Ref<engine::Text> mTextNum;
    engine::Ref<engine::Text> mTextToUnLock;
    engine::Ref<engine::GameObject> mProgressFill;   // the gold share of the finished levels
    DataGameModeSave* gameMode = nullptr;             // a record of the progress store, not owned
    std::function<void(DataGameModeSave*)> callback;

    // Makes the template known (once); Creat does it too.
    static void RegisterTemplate();
    static UIMenuItem* Creat(engine::GameObject* parent, DataGameModeSave* modedata,
                             std::function<void(DataGameModeSave*)> callback);

    void ShowState();
    void OnClick();

private:
    static engine::GameObject* BuildTemplate(engine::GameObject* parent);
};
