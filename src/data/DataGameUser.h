#pragma once
// The player's profile: hints and shuffles, the tile theme, the seven-day login streak, the last share
// and the three daily tasks with the counter that picks their level. Days are days of the month of the
// local date. One record in the save store, written back after every change.
#include <string>

#include "base/Singleton.h"
#include "data/DataGameLevelSave.h"
#include "data/DataGameUserSave.h"

class DataGameUser : public Singleton<DataGameUser> {
public:
    static constexpr const char* DataGameUserSaveName = "DataGameUserSave";
    static constexpr int kThemeCount = 3;
    static constexpr int kDailyLevels = 120;   // the daily counter runs 1..120 and round again
    static constexpr int kStreakDays = 7;
    static constexpr int kMaxDay = 31;

    DataGameUserSave dataGameUserSave;

    // While one lives, the changes made through the manager are saved once, when the last one ends, so
    // that changes that belong together reach the disk together or not at all.
    class [[nodiscard]] SaveTogether {
    public:
        explicit SaveTogether(DataGameUser& user) : user_(user) { ++user_.holding_; }
        ~SaveTogether();
        SaveTogether(const SaveTogether&) = delete;
        SaveTogether& operator=(const SaveTogether&) = delete;

    private:
        DataGameUser& user_;
    };

    // Loads the profile, or makes the first-launch one from today's date, and saves it.
    void Awake() override;

    // The record itself; it lives as long as the manager.
    DataGameUserSave& GetDataGameUser() { return dataGameUserSave; }
    void Save();
    // Refuses (with a log line) a theme other than 1 to 3.
    void SetUserTheme(int theme);
    // Negative to spend; the stock may go below 0, the callers check before spending. Saturates (see
    // Counter), as do the other additions.
    void AddUserHints(int hintsnum);
    void AddUserShuffle(int shuffle);
    // Processes today's login: the streak goes on after yesterday (by day of month, see the source) or
    // starts again at 1; loginTime becomes today.
    void SetUserLoginTime();
    int GetContinuouseLoginTimes() const { return dataGameUserSave.continuousLoginTimes; }
    // False only on the day of month of the last recorded share.
    bool CanShare() const;
    void SetUserShareTime();
    // 1, 2, ... 120, 1, ...
    void FinishDailyTimesPlus();

    void SetUserEasyDailyTask(const DataGameLevelSave& level);
    void SetUserNormalDailyTask(const DataGameLevelSave& level);
    void SetUserHardDailyTask(const DataGameLevelSave& level);
    // The day's task, or null before the first login.
    DataGameLevelSave* GetUserEasyDailyTask();
    DataGameLevelSave* GetUserNormalDailyTask();
    DataGameLevelSave* GetUserHardDailyTask();
    // Marks the task finished and saves; with no task, logs and changes nothing.
    void FinishEasyDailyTaskState();
    void FinishNormalDailyTaskState();
    void FinishHardDailyTaskState();

private:
    // Puts stored values the game cannot use back in range, each with a log line; true when anything
    // changed.
    bool Repair();
    void SetTask(std::optional<DataGameLevelSave>& task, const DataGameLevelSave& level);
    int holding_ = 0;          // SaveTogether scopes alive
    bool heldChange_ = false;  // a save was asked for meanwhile
    void FinishTask(std::optional<DataGameLevelSave>& task, const char* which);
};
