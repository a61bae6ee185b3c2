#pragma once
// One game mode: its number, name (the key of every look-up), the star total that unlocks it, whether it
// is locked, and its levels in order.
#include <string>
#include <vector>

#include "data/DataGameLevelSave.h"

struct DataGameModeSave {
    int id = 0;
    std::string gameModeName;
    int gameToUnLock = 0;
    bool isLock = false;
    std::vector<DataGameLevelSave> levels;
    int levelNum = 0;

    DataGameModeSave() = default;   // for the JSON reader
    // Makes `levelNum` levels numbered from 1, all locked but the first, which is open.
    DataGameModeSave(int modeId, std::string name, int unlockStars, bool locked, int levelCount)
        : id(modeId), gameModeName(std::move(name)), gameToUnLock(unlockStars), isLock(locked), levelNum(levelCount) {
        for (int i = 1; i <= levelCount; ++i) levels.emplace_back(i, Define::LevelState::isLock);
        if (!levels.empty()) levels.front().levelState = Define::LevelState::unLock;
    }
};
TS_JSON_RECORD(DataGameModeSave, id, gameModeName, gameToUnLock, isLock, levels, levelNum)
