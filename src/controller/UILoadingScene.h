#pragma once
// The first scene: reads every layout chapter into the level store a few files a frame, moving the
// percentage label, then loads the main scene in the background and switches to it.
#include <string>

#include "engine/core/Component.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

class UILoadingScene : public engine::Component {
public:
    // The percentage shown to the player.
    engine::Ref<engine::Text> uiLoading;
    // The bar under it, which follows the label (the look's own addition).
    engine::Ref<engine::Image> uiBarFill;

    void Start() override;
    // Builds the loading screen (background, logo, bar and label) under `root`.
    static UILoadingScene* Build(engine::GameObject* root);

private:
    // The label ("70%", in the language's digits) and the bar.
    void SetPercent(int percent);
    engine::Routine LoadRoutine();
};
