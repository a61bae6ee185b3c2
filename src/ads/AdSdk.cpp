#include "ads/AdSdk.h"

void AdSdk::SetMute() { mute = true; }
