/*
 * Turns the game screen's play events into calls on the ad manager, and does nothing when there is
 * none. The request tells what is on the board, while the level number sent with a restart, a win
 * or a hint comes from the controller, "0" without one.
 */
#include "controller/LevelAnalytics.h"

#include "ads/AdSdk.h"
#include "controller/UIControl.h"
#include "data/DataStatistics.h"

void LevelAnalytics::On(UIGame::PlayEvent event, const LevelRequest& playing, bool won) {
    AdSdk* ads = AdSdk::Instance();
    if (!ads) return;
    const UIControl* control = UIControl::gUIControl.get();
    // The chosen kind, as the controller keeps it, decides what a daily leaves out.
    const bool daily = control && control->gameMode == Define::GameMode::daily;
    const std::string level = control ? control->PresentLevelNumber() : "0";
    switch (event) {
        case UIGame::PlayEvent::Shown: ads->ShowSwitchMenuVideo(); break;
        case UIGame::PlayEvent::Started:
            if (playing.kind != Define::GameMode::daily) ads->UmengStartLevel(playing.LevelNumber());
            break;
        case UIGame::PlayEvent::Restarted:
            // A restart counts as a failed level only while the level is not yet won; dealing a
            // won board again reports nothing.
            if (control && !daily && !won && !playing.IsFile()) ads->UmengFailLevel(level);
            break;
        case UIGame::PlayEvent::Won:
            if (!daily) ads->UmengFinishLevel(level);
            // This stands outside the daily test, so a won daily can bring the interstitial too;
            // the play count passed is 0 without statistics.
            ads->ShowSmartInterstitial(DataStatistics::Instance() ? DataStatistics::Instance()->playTimes() : 0);
            break;
        case UIGame::PlayEvent::Hint: ads->UmengOnEvent("HitTip", level); break;
    }
}
