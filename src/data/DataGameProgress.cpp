#include "data/DataGameProgress.h"

#include <algorithm>
#include <array>
#include <optional>

#include "base/GameSaveData.h"
#include "data/RepairLog.h"
#include "engine/core/Log.h"
#include "engine/io/StoredJson.h"
#include "engine/text/Catalogue.h"

namespace {
// Serves as the size of a new mode, the minimum a stored mode is filled up to, and the maximum
// OpenAllLevels leaves.
constexpr int kLevelsPerMode = 60;
constexpr int kOpenModeCount = 5;   // the start-up opens the first five modes whatever the stars
// A position from 0, so the thresholds 50 and 100 of the fourth and fifth modes never enter the
// threshold map.
constexpr int kFirstThresholdMode = 5;   // modes from the sixth on are unlocked by stars

struct ModeInfo {
    const char* name;
    int gameToUnLock;
    bool isLock;
};
// The twenty modes in order; the mode number is the position + 1 (also its layout chapter).
constexpr std::array<ModeInfo, 20> kModes{{
    // TRANSLATORS: the twenty chapters, adjectives whose English initials run from A to T; a short
    // adjective of your language in any order is fine.
    {trcNoop("chapter", "Adorable"), 0, false},     {trcNoop("chapter", "Beautiful"), 0, false},  {trcNoop("chapter", "Cute"), 0, false},       {trcNoop("chapter", "Delightful"), 50, true},
    {trcNoop("chapter", "Elegant"), 100, true},     {trcNoop("chapter", "Fashionable"), 150, true}, {trcNoop("chapter", "Gorgeous"), 200, true}, {trcNoop("chapter", "Harmonic"), 250, true},
    {trcNoop("chapter", "Immaculate"), 300, true},  {trcNoop("chapter", "Joyful"), 350, true},    {trcNoop("chapter", "Knowledgeable"), 400, true}, {trcNoop("chapter", "Lovely"), 450, true},
    {trcNoop("chapter", "Mysterious"), 500, true},  {trcNoop("chapter", "Nimble"), 550, true},    {trcNoop("chapter", "Oceanic"), 600, true},   {trcNoop("chapter", "Pretty"), 650, true},
    {trcNoop("chapter", "Queenly"), 700, true},     {trcNoop("chapter", "Romantic"), 750, true},  {trcNoop("chapter", "Splendent"), 800, true}, {trcNoop("chapter", "Titanic"), 850, true},
}};

using Json = GameSaveData::Json;
using engine::Log;

DataGameModeSave FreshMode(size_t index) {
    const ModeInfo& m = kModes[index];
    return DataGameModeSave(static_cast<int>(index) + 1, m.name, m.gameToUnLock, m.isLock, kLevelsPerMode);
}

// Position in kModes, or -1 for a name that is not there; the comparison is exact, so "cute" does
// not match "Cute".
int ModeIndex(const std::string& name) {
    for (size_t i = 0; i < kModes.size(); ++i)
        if (name == kModes[i].name) return static_cast<int>(i);
    return -1;
}

// An enum read from storage can hold a number that is no enumerator, so the range is tested on the
// integer value.
bool KnownState(Define::LevelState state) {
    auto v = static_cast<int>(state);
    return v >= static_cast<int>(Define::LevelState::isLock) && v <= static_cast<int>(Define::LevelState::isFinish);
}

int FinishedIn(const DataGameModeSave& mode) {
    return static_cast<int>(std::count_if(mode.levels.begin(), mode.levels.end(), [](const DataGameLevelSave& l) {
        return l.levelState == Define::LevelState::isFinish;
    }));
}

// A stored name in a log line: escaped and bounded, it is outside text.
std::string Quoted(const std::string& name) { return "'" + Log::Outside(name, 100) + "'"; }

// Reads what can be read of a mode object whose members do not all have the right types.
std::optional<DataGameModeSave> ReadModeLeniently(const Json& j) {
    if (!j.is_object()) return std::nullopt;
    DataGameModeSave mode;
    mode.isLock = true;   // a lock that cannot be read stays shut; the stars open it again at start
    // A missing key or a value of the wrong type leaves the member at its default, so one bad
    // member does not cost the others.
    auto take = [&j](const char* key, auto& member) {
        auto it = j.find(key);
        if (it == j.end()) return;
        try {
            ts_json::Read(*it, member);
        } catch (const std::exception&) {
        }
    };
    take("id", mode.id);
    take("gameModeName", mode.gameModeName);
    take("gameToUnLock", mode.gameToUnLock);
    take("isLock", mode.isLock);
    take("levelNum", mode.levelNum);
    if (auto it = j.find("levels"); it != j.end() && it->is_array()) {
        for (size_t p = 0; p < it->size(); ++p) {
            // The number is preset from the position and each array element yields one level,
            // readable or not. Levels are addressed by position, so skipping a bad one would shift
            // all that follow.
            DataGameLevelSave level(static_cast<int>(p) + 1, Define::LevelState::isLock);
            try {
                ts_json::Read((*it)[p], level);
            } catch (const std::exception&) {
                // The read may have filled some members before it threw; start again from a locked
                // level with the right number.
                level = DataGameLevelSave(static_cast<int>(p) + 1, Define::LevelState::isLock);
            }
            mode.levels.push_back(level);
        }
    }
    return mode;
}

// Returns nothing when the text is not JSON or not an array, and InitData then makes a new list.
// Elements that are not objects are dropped; an empty array gives an empty list, which RepairModes
// fills with all twenty modes.
std::optional<std::vector<DataGameModeSave>> SalvageModes(const std::string& text) {
    auto parsed = engine::StoredJson::Parse(text);
    if (!parsed || !parsed->is_array()) return std::nullopt;
    const Json& j = *parsed;
    std::vector<DataGameModeSave> modes;
    for (const Json& element : j)
        if (auto mode = ReadModeLeniently(element)) modes.push_back(std::move(*mode));
    Log::Warning("DataGameProgress InitData: read " + std::to_string(modes.size()) + " of " +
                 std::to_string(j.size()) + " stored modes member by member");
    return modes;
}

// Makes a stored list safe to start from: every one of the twenty modes present once, under its own
// number, with at least 60 levels in known states, and before any other. Finished levels are never lost
// in a repair: a stored mode that stands for none of the twenty (its name unknown, its number taken or
// outside 1 to 20) is kept as it was stored, after them, so its finished levels still count towards the
// stars. A list that needs no repair is kept exactly, order included. Returns whether anything changed.
// The changes are one log line: a list of thousands of damaged modes would otherwise be thousands.
bool RepairModes(std::vector<DataGameModeSave>& modes) {
    RepairLog log("DataGameProgress repair");
    bool changed = false;
    for (DataGameModeSave& mode : modes) {
        int unknown = 0;
        for (DataGameLevelSave& level : mode.levels)
            if (!KnownState(level.levelState)) {
                level.levelState = Define::LevelState::unLock;
                ++unknown;
            }
        if (unknown) {
            log.Add(std::to_string(unknown) + " levels of mode " + Quoted(mode.gameModeName) +
                    " had an unknown state, now open");
            changed = true;
        }
    }

    // Which stored modes stand for which of the twenty: by name, else by number when that mode's name is
    // nowhere in the list.
    std::array<std::vector<size_t>, kModes.size()> owners;
    std::vector<size_t> unmatched;
    for (size_t i = 0; i < modes.size(); ++i) {
        int index = ModeIndex(modes[i].gameModeName);
        if (index >= 0) owners[index].push_back(i);
        else unmatched.push_back(i);
    }
    // The twenty, each once under its number with its levels, and every other mode after all of them
    // (the start-up opens the first five positions).
    bool wellFormed = true;
    for (size_t k = 0; k < kModes.size() && wellFormed; ++k)
        wellFormed = owners[k].size() == 1 && modes[owners[k][0]].id == static_cast<int>(k) + 1 &&
                     modes[owners[k][0]].levels.size() >= static_cast<size_t>(kLevelsPerMode) &&
                     owners[k][0] < kModes.size();
    if (wellFormed) {
        RepairLog strangers("DataGameProgress", "stored modes are none of the twenty");
        for (size_t i : unmatched)
            strangers.Add("the stored mode " + Quoted(modes[i].gameModeName) + " (number " + std::to_string(modes[i].id) +
                          ") is none of the twenty; kept after them, its " + std::to_string(FinishedIn(modes[i])) +
                          " finished levels count");
        strangers.Tell();
        log.Warn();
        return changed;
    }

    std::vector<size_t> extras;
    for (size_t i : unmatched) {
        const DataGameModeSave& mode = modes[i];
        size_t k = static_cast<size_t>(mode.id - 1);
        if (mode.id >= 1 && mode.id <= static_cast<int>(kModes.size()) && owners[k].empty()) {
            log.Add("mode " + std::to_string(mode.id) + " was stored as " + Quoted(mode.gameModeName) + ", renamed " +
                    Quoted(kModes[k].name));
            owners[k].push_back(i);
        } else {
            log.Add("kept the unknown mode " + Quoted(mode.gameModeName) + " (number " + std::to_string(mode.id) +
                    ", " + std::to_string(FinishedIn(mode)) +
                    " finished levels) as it was stored, after the twenty modes; its stars still count");
            extras.push_back(i);
        }
    }

    std::vector<DataGameModeSave> repaired;
    for (size_t k = 0; k < kModes.size(); ++k) {
        const std::string name = kModes[k].name;
        if (owners[k].empty()) {
            log.Add("mode " + Quoted(name) + " was missing, added with " + std::to_string(kLevelsPerMode) +
                    " levels");
            repaired.push_back(FreshMode(k));
            continue;
        }
        DataGameModeSave mode = modes[owners[k][0]];
        if (mode.id != static_cast<int>(k) + 1)
            log.Add("mode " + Quoted(name) + " had the number " + std::to_string(mode.id) + ", now " +
                    std::to_string(k + 1));
        mode.id = static_cast<int>(k) + 1;
        mode.gameModeName = name;
        // The threshold and level count are the game's, not the player's: take them from the table.
        if (mode.gameToUnLock != kModes[k].gameToUnLock || mode.levelNum != kLevelsPerMode) {
            log.Add("mode " + Quoted(name) + " had the threshold " + std::to_string(mode.gameToUnLock) + " and " +
                    std::to_string(mode.levelNum) + " levels, now " + std::to_string(kModes[k].gameToUnLock) + " and " +
                    std::to_string(kLevelsPerMode));
            mode.gameToUnLock = kModes[k].gameToUnLock;
            mode.levelNum = kLevelsPerMode;
        }
        // A mode stored twice: a level finished (or open) in either copy stays so.
        for (size_t d = 1; d < owners[k].size(); ++d) {
            const DataGameModeSave& twin = modes[owners[k][d]];
            mode.isLock = mode.isLock && twin.isLock;
            for (size_t p = 0; p < twin.levels.size(); ++p) {
                if (p >= mode.levels.size()) {
                    mode.levels.push_back(twin.levels[p]);
                    continue;
                }
                auto& mine = mode.levels[p].levelState;
                mine = static_cast<Define::LevelState>(
                    std::max(static_cast<int>(mine), static_cast<int>(twin.levels[p].levelState)));
            }
            log.Add("mode " + Quoted(name) + " was stored twice, merged");
        }
        if (mode.levels.size() < static_cast<size_t>(kLevelsPerMode)) {
            log.Add("mode " + Quoted(name) + " had " + std::to_string(mode.levels.size()) + " levels, filled up to " +
                    std::to_string(kLevelsPerMode));
            for (int n = static_cast<int>(mode.levels.size()) + 1; n <= kLevelsPerMode; ++n)
                mode.levels.emplace_back(n, Define::LevelState::isLock);
        }
        repaired.push_back(std::move(mode));
    }
    for (size_t i : extras) repaired.push_back(modes[i]);
    modes = std::move(repaired);
    log.Warn();
    return true;
}
}  // namespace

// InitData must come first, because the other steps but one edit its list, and CreateGameModeDic
// must precede CheckGameModeLock, which walks the map. OpenAllLevels cuts long modes before the
// stars are counted, so the count covers at most 60 levels a mode.
void DataGameProgress::Awake() {
    InitData();
    CreateGameModeDic();
    OpenFiveGameMode();
    OpenAllLevels();
    CheckGameModeLock();
}

void DataGameProgress::Save() { GameSaveData::Instance()->Save(NormalDataGameModeSaveName, normalDataGameModeSave); }

void DataGameProgress::InitData() {
    GameSaveData* store = GameSaveData::Instance();
    std::string error;
    // An empty result with an error text means damaged data and leads to the salvage; an empty
    // result without one goes straight to the new list.
    auto stored = store->Load<std::vector<DataGameModeSave>>(NormalDataGameModeSaveName, &error);
    // Unreadable text: keep whatever modes can still be read rather than losing every star.
    if (!stored && !error.empty()) stored = SalvageModes(store->GetData(NormalDataGameModeSaveName));
    if (stored) {
        normalDataGameModeSave = std::move(*stored);
        if (RepairModes(normalDataGameModeSave)) {
            // The backup must come before Save, which overwrites the text it is meant to keep.
            store->KeepBackup(NormalDataGameModeSaveName, "was repaired");
            Save();
        }
        return;
    }
    normalDataGameModeSave.clear();
    for (size_t k = 0; k < kModes.size(); ++k) normalDataGameModeSave.push_back(FreshMode(k));
    Save();
}

void DataGameProgress::CreateGameModeDic() {
    // Gives fifteen entries, from 150 for "Fashionable" to 850 for "Titanic". Running it again
    // writes the same entries.
    for (size_t k = kFirstThresholdMode; k < kModes.size(); ++k) gameModeDic[kModes[k].gameToUnLock] = kModes[k].name;
}

void DataGameProgress::OpenFiveGameMode() {
    // The limit matters when this step is called alone on a list with fewer than five modes.
    const size_t count = std::min<size_t>(kOpenModeCount, normalDataGameModeSave.size());
    for (size_t i = 0; i < count; ++i) normalDataGameModeSave[i].isLock = false;
    Save();
}

void DataGameProgress::OpenAllLevels() {
    for (DataGameModeSave& mode : normalDataGameModeSave) {
        // Applies to the unknown modes kept after the twenty as well. Shrinking here, before
        // pointers to levels are handed out, keeps later ones valid.
        if (mode.levels.size() > static_cast<size_t>(kLevelsPerMode)) mode.levels.resize(kLevelsPerMode);
        for (DataGameLevelSave& level : mode.levels)
            if (level.levelState == Define::LevelState::isLock) level.levelState = Define::LevelState::unLock;
    }
    Save();
}

// Opens each mode whose threshold is reached: with 210 stars, 150 and 200 pass, so "Fashionable"
// and "Gorgeous" open. It never locks a mode again, and each OpenGameMode call writes the list,
// even for a mode already open.
void DataGameProgress::CheckGameModeLock() {
    const int stars = GetStarTotal();
    for (const auto& [threshold, name] : gameModeDic)
        if (stars >= threshold) OpenGameMode(name);
}

int DataGameProgress::GetStarTotal() const {
    int stars = 0;
    for (const DataGameModeSave& mode : normalDataGameModeSave) stars += FinishedIn(mode);
    return stars;
}

// The pointers lead into the vector itself and dangle once InitData replaces its contents.
std::vector<DataGameModeSave*> DataGameProgress::GetAllDataGameModeList() {
    std::vector<DataGameModeSave*> list;
    for (DataGameModeSave& mode : normalDataGameModeSave) list.push_back(&mode);
    return list;
}

DataGameModeSave* DataGameProgress::GetGameModeData(const std::string& modename) {
    for (DataGameModeSave& mode : normalDataGameModeSave)
        if (mode.gameModeName == modename) return &mode;
    return nullptr;
}

DataGameLevelSave* DataGameProgress::GetGameLevelData(const std::string& modename, int levelid) {
    DataGameModeSave* mode = GetGameModeData(modename);
    // Numbers below 1 are refused before the cast, which would turn a negative one into a huge
    // size. In a mode of 60 levels, 60 gives index 59 and 61 gives null.
    if (!mode || levelid < 1 || mode->levels.size() < static_cast<size_t>(levelid)) return nullptr;
    return &mode->levels[levelid - 1];
}

// An unknown mode is ignored silently, while a missing level or unknown state is logged. Any known
// state is accepted, so a finished level can be set back and its star is then no longer counted.
void DataGameProgress::SetGameModeLevelState(const std::string& modename, int levelid, Define::LevelState state) {
    DataGameLevelSave* level = GetGameLevelData(modename, levelid);
    if (!level) {
        if (GetGameModeData(modename))
            Log::Warning("DataGameProgress SetGameModeLevelState: mode " + Quoted(modename) + " has no level " +
                         std::to_string(levelid));
        return;
    }
    if (!KnownState(state)) {
        Log::Warning("DataGameProgress SetGameModeLevelState: no level state " + std::to_string(static_cast<int>(state)));
        return;
    }
    level->levelState = state;
    Save();
}

void DataGameProgress::OpenNextLevel(const std::string& modename, int levelid) {
    DataGameModeSave* mode = GetGameModeData(modename);
    if (!mode || levelid < 0 || mode->levels.size() < static_cast<size_t>(levelid) + 1) return;
    // Levels count from 1 and the vector from 0, so index `levelid` is already the next level: 59
    // opens level 60, 0 opens level 1, and 60 of 60 has returned above. A finished level keeps its
    // state.
    DataGameLevelSave& next = mode->levels[levelid];
    if (next.levelState == Define::LevelState::isLock) next.levelState = Define::LevelState::unLock;
    Save();
}

void DataGameProgress::OpenGameMode(const std::string& modename) {
    if (DataGameModeSave* mode = GetGameModeData(modename); mode && mode->isLock) mode->isLock = false;
    Save();
}

std::string DataGameProgress::ShownName(const std::string& stored) {
    // The stored name is the key of the mode's records and stays English; only the shown one is translated.
    return ModeIndex(stored) >= 0 ? trc("chapter", stored.c_str()) : stored;
}
