#pragma once
// What is to be played: a chapter's level, a daily challenge or another game's layout file, as a value.
// The controller makes it from the player's choice; LevelPlay plays it. A layout file counts no stars and
// keeps no board for Continue.
#include <functional>
#include <optional>
#include <string>

#include "base/Define.h"
#include "layoutfiles/LayoutLibrary.h"

struct DataGameLevelSave;

struct LevelRequest {
    static constexpr int kLevelsPerMode = 60;

    Define::GameMode kind = Define::GameMode::normal;
    std::string modeName;   // the mode's gameModeName; a daily's "DailyEasy", "DailyNormal" or "DailyHard"
    int mode = 0;           // the mode id, or the daily difficulty (1 easy, 2 normal, 3 hard)
    int level = 0;
    // A daily's task record, read at the win (not owned; the progress store keeps it).
    const DataGameLevelSave* dailyLevel = nullptr;
    // Played instead of the level above when set.
    std::optional<LayoutLibrary::Entry> file;
    // The star total over all modes now (a win's gift and mode unlocks compare with it); 0 without one.
    std::function<int()> starTotal;

    bool IsFile() const { return file.has_value(); }
    bool IsDaily() const { return !file && kind == Define::GameMode::daily; }
    // The game screen's title for it: the file's name, the daily's difficulty, or the mode's name (past
    // its "N." prefix) and the level.
    std::string Caption() const;
    // The level number the analytics use: level + 60 x (mode id - 1).
    std::string LevelNumber() const { return std::to_string(level + kLevelsPerMode * (mode - 1)); }
    // The same board to play: the same file, or the same kind, mode and level.
    bool SameLevel(const LevelRequest& other) const {
        if (IsFile() || other.IsFile()) return IsFile() && other.IsFile() && file->key == other.file->key;
        return kind == other.kind && mode == other.mode && level == other.level;
    }
};
