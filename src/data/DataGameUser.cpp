/*
 * Loads the player's profile record, puts its values back in range and applies each later change
 * to that one record in memory. Loading ends in a save, and the methods that change the record
 * finish by calling Save, which writes it to the store or, while a SaveTogether scope is alive,
 * only notes that a write is due. The end of the last scope then makes that single write. Awake
 * has to run before the rest, since it replaces the whole record.
 */
#include "data/DataGameUser.h"

#include "base/GameSaveData.h"
#include "data/Counter.h"
#include "engine/core/Clock.h"
#include "engine/core/Log.h"

namespace {
using engine::Log;

int TodayDay() { return engine::Clock::Today().day; }

// Into 1..count, counting on from where the value stood.
int WrapIntoRange(int value, int count) { return ((value - 1) % count + count) % count + 1; }
}  // namespace

void DataGameUser::Awake() {
    GameSaveData* store = GameSaveData::Instance();
    std::string error;
    // An empty result with no error text leads straight to the fresh profile. With an error text
    // the salvage is tried first, and the fresh profile still takes over if that yields nothing.
    auto stored = store->Load<DataGameUserSave>(DataGameUserSaveName, &error);
    DataGameUserSave fresh;
    const int today = TodayDay();
    // Yesterday's number differs from today's, so CanShare is true at once on a fresh profile. On
    // the 1st this gives 0, which Repair accepts.
    fresh.loginTime = today - 1;
    fresh.shareTime = today - 1;
    // One damaged member must not cost the player the hints and streak the others still hold.
    if (!stored && !error.empty()) stored = store->Salvage(DataGameUserSaveName, fresh);
    if (stored) {
        dataGameUserSave = *stored;
        // The stored text is kept before the repaired record replaces it (once: a salvaged text is kept
        // already, as unreadable).
        if (Repair()) store->KeepBackup(DataGameUserSaveName, "was repaired");
    } else {
        dataGameUserSave = fresh;
    }
    Save();
}

bool DataGameUser::Repair() {
    DataGameUserSave& u = dataGameUserSave;
    bool changed = false;
    // The |= calls Counter::Repair for each of the three even after one has reported a change; a
    // short-circuiting || would leave the later ones unrepaired.
    for (auto [value, name] : {std::pair{&u.Hints, "Hints"}, std::pair{&u.Shuffle, "Shuffle"}, std::pair{&u.shareTimes, "shareTimes"}})
        changed |= Counter::Repair(*value, "DataGameUser", name);
    // Days of the month; 0 is the first launch's on the 1st. A day out of range counts as none processed,
    // so today's login is processed (and rewarded) as usual.
    for (auto [value, name] : {std::pair{&u.loginTime, "loginTime"}, std::pair{&u.shareTime, "shareTime"}}) {
        if (*value >= 0 && *value <= kMaxDay) continue;
        changed = true;
        Log::Warning(std::string("DataGameUser repair: ") + name + " " + std::to_string(*value) + " is not a day of the month, now 0");
        *value = 0;
    }
    if (u.Theme < 1 || u.Theme > kThemeCount) {
        changed = true;
        Log::Warning("DataGameUser repair: theme " + std::to_string(u.Theme) + " is not one of 1 to " +
                     std::to_string(kThemeCount) + ", now 1");
        u.Theme = 1;
    }
    // 0 is valid here: it is the counter before the first FinishDailyTimesPlus.
    if (u.finishDailyTimes < 0 || u.finishDailyTimes > kDailyLevels) {
        changed = true;
        // Wrapping keeps the place in the cycle instead of starting over: 125 becomes 124 % 120 +
        // 1 = 5, and -1 becomes (-2 + 120) % 120 + 1 = 119.
        int wrapped = WrapIntoRange(u.finishDailyTimes, kDailyLevels);
        Log::Warning("DataGameUser repair: daily counter " + std::to_string(u.finishDailyTimes) + " is outside 0 to " +
                     std::to_string(kDailyLevels) + ", now " + std::to_string(wrapped));
        u.finishDailyTimes = wrapped;
    }
    // 0 means no login has been counted yet; SetUserLoginTime turns it into 1.
    if (u.continuousLoginTimes < 0 || u.continuousLoginTimes > kStreakDays) {
        changed = true;
        Log::Warning("DataGameUser repair: login streak " + std::to_string(u.continuousLoginTimes) +
                     " is outside 0 to " + std::to_string(kStreakDays) + ", now 1");
        u.continuousLoginTimes = 1;
    }
    // Must come after the counter's own repair, so that the fallback lies in 1 to 120. A stored
    // counter of 125 is 5 by now, and a task with level 300 then gets level 5; a counter of 0
    // gives level 1.
    const int fallbackId = u.finishDailyTimes >= 1 ? u.finishDailyTimes : 1;
    auto repairTask = [&](std::optional<DataGameLevelSave>& task, const char* which) {
        // An empty task is a normal state and stays empty.
        if (!task) return;
        if (task->id < 1 || task->id > kDailyLevels) {
            changed = true;
            Log::Warning(std::string("DataGameUser repair: daily ") + which + " task level " + std::to_string(task->id) +
                         " is outside 1 to " + std::to_string(kDailyLevels) + ", now " + std::to_string(fallbackId));
            task->id = fallbackId;
        }
        // Compared as a number because a stored value need not match any named state.
        auto state = static_cast<int>(task->levelState);
        if (state < static_cast<int>(Define::LevelState::isLock) || state > static_cast<int>(Define::LevelState::isFinish)) {
            changed = true;
            Log::Warning(std::string("DataGameUser repair: daily ") + which + " task had the unknown state " +
                         std::to_string(state) + ", now open");
            task->levelState = Define::LevelState::unLock;
        }
    };
    repairTask(u.dailyEasyTask, "easy");
    repairTask(u.dailyNormalTask, "normal");
    repairTask(u.dailyHardTask, "hard");
    return changed;
}

void DataGameUser::Save() {
    // The record in memory is already changed at this point; only the write waits for the last
    // scope to end.
    if (holding_ > 0) {
        heldChange_ = true;
        return;
    }
    GameSaveData::Instance()->Save(DataGameUserSaveName, dataGameUserSave);
}

DataGameUser::SaveTogether::~SaveTogether() {
    // Scopes may nest: with two alive, the inner one's end lowers the count to 1 and writes
    // nothing. The count has to be 0 before Save is called, or Save would merely note the change
    // again. Without a noted change nothing is written.
    if (--user_.holding_ > 0 || !user_.heldChange_) return;
    user_.heldChange_ = false;
    user_.Save();
}

void DataGameUser::SetUserTheme(int theme) {
    if (theme < 1 || theme > kThemeCount) {
        Log::Warning("DataGameUser SetUserTheme: no theme " + std::to_string(theme) + ", kept " +
                     std::to_string(dataGameUserSave.Theme));
        return;
    }
    dataGameUserSave.Theme = theme;
    Save();
}

void DataGameUser::AddUserHints(int hintsnum) {
    dataGameUserSave.Hints = Counter::Add(dataGameUserSave.Hints, hintsnum);
    Save();
}

void DataGameUser::AddUserShuffle(int shuffle) {
    dataGameUserSave.Shuffle = Counter::Add(dataGameUserSave.Shuffle, shuffle);
    Save();
}

// Meant to be called once per day: on a second call the same day the last login equals today, no
// branch for yesterday matches, and the streak falls back to 1.
void DataGameUser::SetUserLoginTime() {
    DataGameUserSave& u = dataGameUserSave;
    const int day = TodayDay();
    const int last = u.loginTime;
    if (u.continuousLoginTimes == 0) {
        u.continuousLoginTimes = 1;
    } else if (last == day + 30 || last == day + 29 || day == last + 1 || last == day + 27) {
        // Only days of the month are compared: yesterday, or a month's end (31st, 30th, 28th) before the
        // 1st. The same sums also carry the streak over a few two- to four-day gaps at a month's end.
        u.continuousLoginTimes += 1;
        // Day seven stays readable as 7 until the next login in a row, which makes it 8 and so 1
        // again.
        if (u.continuousLoginTimes > kStreakDays) u.continuousLoginTimes = 1;
    } else {
        u.continuousLoginTimes = 1;
    }
    u.loginTime = day;
    Save();
}

// A stored day of 0 matches no day of the month, so a share day reset by Repair allows sharing.
bool DataGameUser::CanShare() const { return TodayDay() != dataGameUserSave.shareTime; }

void DataGameUser::SetUserShareTime() {
    dataGameUserSave.shareTime = TodayDay();
    dataGameUserSave.shareTimes = Counter::Add(dataGameUserSave.shareTimes, 1);
    Save();
}

void DataGameUser::FinishDailyTimesPlus() {
    dataGameUserSave.finishDailyTimes += 1;
    // After 120 comes 1, not 0, so the counter never returns to its starting value here.
    if (dataGameUserSave.finishDailyTimes > kDailyLevels) dataGameUserSave.finishDailyTimes = 1;
    Save();
}

// The task is a reference to a member of the saved record, so the Save that follows includes it. A
// previous task is replaced whole, its finished state too.
void DataGameUser::SetTask(std::optional<DataGameLevelSave>& task, const DataGameLevelSave& level) {
    task = level;
    Save();
}

void DataGameUser::FinishTask(std::optional<DataGameLevelSave>& task, const char* which) {
    if (!task) {
        Log::Warning(std::string("DataGameUser: no daily ") + which + " task to finish");
        return;
    }
    task->levelState = Define::LevelState::isFinish;
    Save();
}

void DataGameUser::SetUserEasyDailyTask(const DataGameLevelSave& level) { SetTask(dataGameUserSave.dailyEasyTask, level); }
void DataGameUser::SetUserNormalDailyTask(const DataGameLevelSave& level) { SetTask(dataGameUserSave.dailyNormalTask, level); }
void DataGameUser::SetUserHardDailyTask(const DataGameLevelSave& level) { SetTask(dataGameUserSave.dailyHardTask, level); }

// The pointer leads into the live record, so an edit made through it is stored only with the next
// Save.
DataGameLevelSave* DataGameUser::GetUserEasyDailyTask() {
    return dataGameUserSave.dailyEasyTask ? &*dataGameUserSave.dailyEasyTask : nullptr;
}
DataGameLevelSave* DataGameUser::GetUserNormalDailyTask() {
    return dataGameUserSave.dailyNormalTask ? &*dataGameUserSave.dailyNormalTask : nullptr;
}
DataGameLevelSave* DataGameUser::GetUserHardDailyTask() {
    return dataGameUserSave.dailyHardTask ? &*dataGameUserSave.dailyHardTask : nullptr;
}

void DataGameUser::FinishEasyDailyTaskState() { FinishTask(dataGameUserSave.dailyEasyTask, "easy"); }
void DataGameUser::FinishNormalDailyTaskState() { FinishTask(dataGameUserSave.dailyNormalTask, "normal"); }
void DataGameUser::FinishHardDailyTaskState() { FinishTask(dataGameUserSave.dailyHardTask, "hard"); }
