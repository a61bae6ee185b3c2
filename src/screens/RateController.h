#pragma once
// Decides when to ask for a rating: every n-th normal-mode win (n from the remote configuration), only
// while the reward board is available, and never again once the player has rated.
#include "base/GameSaveData.h"
#include "base/Singleton.h"

struct RateCtrlSaveDate {
    int askedRateTime = 0;
    bool isRated = false;
};
TS_JSON_RECORD(RateCtrlSaveDate, askedRateTime, isRated)

class RateController : public Singleton<RateController> {
public:
    static constexpr const char* kSaveKey = "RateCtrlSaveDate";

    RateCtrlSaveDate saveData;

    // Loads the record; a new one is not stored until the first save.
    void Awake() override;

    bool rated() const { return saveData.isRated; }
    void Save();
    // Counts one ask while asking is allowed, and answers whether this one shows the prompt.
    bool IsShowRate();
    static bool IsRatePass(int star) { return star > 3; }
    void Rate(int star);
    // The app's store page.
    void ShowRate();
};
