#pragma once
// The first scene: reads every layout chapter into the level store a few files a frame, moving the
// percentage label, then loads the main scene in the background and switches to it.
#include <string>
#include <vector>

#include "engine/Component.h"

class UILoadingScene : public engine::Component {
public:
    // The percentage shown to the player.
    std::string uiLoading;

    void Start() override;
    // Builds the loading screen's objects under `root`.
    static UILoadingScene* Build(engine::GameObject* root);

private:
    void SetLabel(const std::string& text);
    engine::Routine LoadRoutine();
};
