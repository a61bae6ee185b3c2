#pragma once
// Ctrl+Q on any screen opens the quit prompt, the one the back key opens on the home screen, above
// whatever is up (a board in progress is kept for the next start). While the prompt is open the key
// does nothing more: Quit, Stay and the back key answer it.
#include "engine/core/Component.h"

class QuitShortcut : public engine::Component {
public:
    void Update() override;
};
