#pragma once
// Small rules the screens share: whether a dialog is alone on the canvas (the back key of most screens
// acts only then), the click sound, and the navigator (the controller) and the ad manager as the screens reach them.
class Navigator;
class AdSdk;

class ScreenRules {
public:
    static constexpr const char* kCanvasName = "Canvas";
    static constexpr const char* kClickSound = "se_btnclick";

    // Exactly one dialog is active under the scene object named "Canvas".
    static bool OnlyOneDialogActive();
    static int ActiveDialogCount();
    static void PlayClick();
    // The running controller or ad manager, or null.
    static Navigator* Control();
    static AdSdk* Ads();
    // Asks the ad manager for the video it may play when a screen has finished opening.
    static void SwitchMenuVideo();
};
