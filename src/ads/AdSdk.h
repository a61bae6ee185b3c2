#pragma once
// The advertising manager. For now it holds the sound switch of ad videos: once the player turns the
// music off, every ad plays muted for the rest of the run.
#include "app/Singleton.h"

class AdSdk : public Singleton<AdSdk> {
public:
    // Ads play without sound from now on; there is no way back within the run.
    void SetMute();
    bool IsMute() const { return mute; }

private:
    bool mute = false;
};
