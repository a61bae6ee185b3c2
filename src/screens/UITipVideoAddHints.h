#pragma once
// The offer when a hint is asked for with none left: watch a video for hints. Off the phone no video
// can be watched, so the request leads to the video-unavailable notice.
#include "base/DialogTemplate.h"
#include "base/UIDialog.h"

class UITipVideoAddHints : public UIDialog {
public:
    void WatchAds();
    static void RegisterTemplate();
};
