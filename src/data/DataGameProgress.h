#pragma once
// The player's progress through the twenty game modes: which modes are open and, for each of their 60
// levels, whether it is locked, open or finished (a finished level is one star). One record in the save
// store, written back after every change.
//
// The mode list keeps its size once the start-up has run, so pointers to modes and levels handed out
// here stay valid for the manager's life; only calling InitData() again replaces the records.
// Levels are addressed by their 1-based position in the mode; names are compared exactly.
// A stored list the start-up cannot run with is repaired (logged, the stored text first kept under
// "NormalDataGameModeSaveName.repaired") without losing a finished level: a stored mode that is none of
// the twenty (unknown name, number taken) stays in the list after them, as it was stored, and its
// finished levels count towards the stars.
#include <map>
#include <string>
#include <vector>

#include "base/Define.h"
#include "base/Singleton.h"
#include "data/DataGameLevelSave.h"
#include "data/DataGameModeSave.h"

class DataGameProgress : public Singleton<DataGameProgress> {
public:
    static constexpr const char* NormalDataGameModeSaveName = "NormalDataGameModeSaveName";

    std::vector<DataGameModeSave> normalDataGameModeSave;
    std::map<int, std::string> gameModeDic;   // star threshold -> name of the mode it unlocks

    // Start-up: InitData, CreateGameModeDic, OpenFiveGameMode, OpenAllLevels, CheckGameModeLock.
    void Awake() override;

    void Save();
    // A new list of the manager's own records: dropping an entry changes nothing, editing a record does.
    std::vector<DataGameModeSave*> GetAllDataGameModeList();
    const std::map<int, std::string>& GetGameModeDic() const { return gameModeDic; }
    // A mode's name as the player reads it, in the player's language ("Adorable" in German is "Bezaubernd");
    // a name that is none of the twenty is shown as stored.
    static std::string ShownName(const std::string& stored);
    // The first mode of that name, or null.
    DataGameModeSave* GetGameModeData(const std::string& modename);
    // Level `levelid` (from 1) of the named mode, or null when there is no such mode or level.
    DataGameLevelSave* GetGameLevelData(const std::string& modename, int levelid);
    // Sets and saves; an unknown mode or a level outside the mode changes nothing.
    void SetGameModeLevelState(const std::string& modename, int levelid, Define::LevelState state);
    // Opens the level after `levelid` if it is locked and saves; nothing (no save) when there is none.
    void OpenNextLevel(const std::string& modename, int levelid);
    // Unlocks the named mode; saves in every case, also for an unknown name.
    void OpenGameMode(const std::string& modename);
    // The star total: finished levels over all modes.
    int GetStarTotal() const;

    // The start-up steps, also callable alone.
    void InitData();
    void CreateGameModeDic();
    void OpenFiveGameMode();
    void OpenAllLevels();
    void CheckGameModeLock();
};
