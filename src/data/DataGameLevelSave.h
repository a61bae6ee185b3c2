#pragma once
// One level of a game mode (or one daily task): its number and whether it is locked, open or finished.
#include "base/Define.h"
#include "base/GameSaveData.h"

struct DataGameLevelSave {
    int id = 0;
    Define::LevelState levelState = Define::LevelState::isLock;

    DataGameLevelSave() = default;   // for the JSON reader
    DataGameLevelSave(int levelId, Define::LevelState state) : id(levelId), levelState(state) {}
    bool operator==(const DataGameLevelSave&) const = default;
};
TS_JSON_RECORD(DataGameLevelSave, id, levelState)
