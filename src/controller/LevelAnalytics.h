#pragma once
// What the analytics and the ad manager hear of the level in play: the game screen tells its events
// (UIGame::onPlayEvent) and this class reports them: a level started, given up by a restart, finished
// (with the interstitial it may bring), a hint asked for, and the screen shown (the switch video). A
// daily reports no start, restart or finish, and neither does a layout file.
#include "board/UIGame.h"

class LevelAnalytics {
public:
    static void On(UIGame::PlayEvent event, const LevelRequest& playing, bool won);
};
