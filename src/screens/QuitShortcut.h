#pragma once
// The keys that work on every screen. Ctrl+Q opens the quit prompt, the one the back key opens on the
// home screen, above whatever is up (a board in progress is kept for the next start), unless unsaved
// work asks its own question first (Application's quit guard: the layout editor); while the prompt
// is open the key does nothing more: Quit, Stay and the back key answer it. F1 opens the how-to-play
// guide above whatever is up, once the key table knows the key "f1"; while the guide is open it does
// nothing more. Ctrl+N, in a window, starts a classic game or deals the board afresh (ClassicGame).
#include "engine/core/Component.h"

class QuitShortcut : public engine::Component {
public:
    void Update() override;
};
