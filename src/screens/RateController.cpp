/*
 * Counts the occasions on which a rating could be asked for and picks those that show the prompt.
 * IsShowRate and Rate both change the record that Awake loaded and save it at once, so the count
 * carries over between runs.
 */
#include "screens/RateController.h"

#include "ads/AdSdk.h"
#include "engine/Application.h"
#include "engine/core/Log.h"
#include "engine/io/SystemUrl.h"

namespace {
const char* Flag(bool b) { return b ? "True" : "False"; }
}  // namespace

void RateController::Awake() {
    std::string error;
    auto stored = GameSaveData::Instance()->Load<RateCtrlSaveDate>(kSaveKey, &error);
    // A missing record without an error text is normal and stays silent.
    if (!stored && !error.empty()) engine::Log::Error("RateController: unreadable record, starting afresh: " + error);
    saveData = stored ? *stored : RateCtrlSaveDate{};
}

void RateController::Save() { GameSaveData::Instance()->Save(kSaveKey, saveData); }

bool RateController::IsShowRate() {
    AdSdk* ads = AdSdk::Instance();
    const bool board = ads && ads->IsShowRewardBoard();
    engine::Log::Info(std::string("AdSdk RateController IsShowRate show self ad: ") + Flag(board) +
                      ", saveData.isRated: " + Flag(saveData.isRated));
    if (board && !saveData.isRated) {
        // Counted and saved before the decision, so occasions without a prompt count too.
        saveData.askedRateTime += 1;
        Save();
        const int n = ads->GetRatePopTimes();
        // Testing n first avoids a division by zero and makes 0 or less mean no prompt. With n =
        // 3, counts 3, 6 and 9 show it.
        const bool show = n >= 1 && saveData.askedRateTime % n == 0;
        engine::Log::Info(std::string("AdSdk RateController IsShowRate show = ") + Flag(show) +
                          ", saveData.askedRateTime = " + std::to_string(saveData.askedRateTime) +
                          ", rate_pop: " + std::to_string(n));
        return show;
    }
    engine::Log::Info("AdSdk RateController not allow to rate or already rated!");
    return false;
}

void RateController::Rate(int star) {
    // Four stars or more open the store page; a lower rating also ends the asking.
    if (IsRatePass(star)) ShowRate();
    engine::Log::Info("RateController Rate star = " + std::to_string(star));
    saveData.isRated = true;
    Save();
}

void RateController::ShowRate() {
    engine::SystemUrl::Open(std::string("market://details?id=") + engine::Application::kIdentifier);
}
