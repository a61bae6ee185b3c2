#pragma once
// One promoted app on the reward board, stored under "AdRewardSave" with the others: its state goes from
// not installed (1) to installed (2) to rewarded (3), never back.
#include <string>

#include "base/GameSaveData.h"

struct SelfAdUnitData;
struct SelfAdIconData;

struct AdRewardSave {
    static constexpr int APP_STATE_NOT_INTALL = 1;
    static constexpr int APP_STATE_INSTALLED = 2;
    static constexpr int APP_STATE_REWARED = 3;
    static constexpr const char* kVersion = "1.0";

    std::string appId;
    int state = APP_STATE_NOT_INTALL;
    std::string version = kVersion;
    std::string title;
    std::string desc;
    std::string url;
    std::string icon;
    int reward = 0;

    AdRewardSave() = default;
    // A new record for a catalogue app (state 2 when it is installed already) with its icon, if any.
    AdRewardSave(const SelfAdUnitData& ad, const SelfAdIconData* adIconData);

    // The catalogue link followed by this game's campaign parameters.
    static std::string MoreUrl(const std::string& url);
};

TS_JSON_RECORD(AdRewardSave, appId, state, version, title, desc, url, icon, reward)
