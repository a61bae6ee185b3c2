/*
 * Keeps the board in progress as two entries in the store, the record and the time played, and
 * decides whether a stored board can be continued. Pending reads the record, checks its level or
 * daily task and then has Fits compare it with the layout; a record that fails is cleared together
 * with its time. The two entries are written by separate calls, so the time repeats kind, mode and
 * level, and ReadElapsed uses them to tell whether it belongs to the record at hand.
 */
#include "board/SavedBoard.h"

#include <map>
#include <set>
#include <tuple>

#include "base/GameSaveData.h"
#include "data/DataGameProgress.h"
#include "data/DataGameUser.h"
#include "data/DataLevelCsv.h"
#include "engine/core/Log.h"
#include "engine/io/PreferenceStore.h"

TS_JSON_RECORD(SavedBoard::Tile, layer, row, col, face, hinted)
TS_JSON_RECORD(SavedBoard::Record, kind, mode, level, tiles, history, redealTimes, shuffleCover)

namespace {
// The time played, with the level it belongs to.
struct BoardTime {
    Define::GameMode kind = Define::GameMode::normal;
    int mode = 0;
    int level = 0;
    double seconds = 0;
};
TS_JSON_RECORD(BoardTime, kind, mode, level, seconds)
constexpr double kMaxSeconds = 99 * 3600.0;

// Numbering starts at 1: Pending accepts normal modes 1 to 20 with levels 1 to 60, and daily
// difficulties 1 to 3.
constexpr int kModes = 20;
constexpr int kModeLevels = 60;
constexpr int kDailyKinds = 3;

std::string Describe(const SavedBoard::Record& r) {
    return std::string(GameModeName(r.kind)) + " " + std::to_string(r.mode) + " level " + std::to_string(r.level);
}

// Null without a user or for an unknown difficulty; Pending then drops the record.
DataGameLevelSave* DailyTask(int difficulty) {
    DataGameUser* user = DataGameUser::Instance();
    if (!user) return nullptr;
    switch (difficulty) {
        case 1: return user->GetUserEasyDailyTask();
        case 2: return user->GetUserNormalDailyTask();
        case 3: return user->GetUserHardDailyTask();
        default: return nullptr;
    }
}
}  // namespace

bool SavedBoard::Write(const Record& record) { return GameSaveData::Instance()->Save(kSaveName, record); }

void SavedBoard::Clear() {
    GameSaveData* store = GameSaveData::Instance();
    // Each key is tested by itself, since one entry can exist without the other. A key the store
    // holds is left in place.
    for (const char* key : {kSaveName, kTimeName})
        if (!store->IsHeld(key) && store->Exist(key)) engine::PreferenceStore::Shared().DeleteKey(key);
}

bool SavedBoard::WriteElapsed(const Record& record, double seconds) {
    return GameSaveData::Instance()->Save(kTimeName, BoardTime{record.kind, record.mode, record.level, seconds});
}

std::optional<double> SavedBoard::ReadElapsed(const Record& record) {
    GameSaveData* store = GameSaveData::Instance();
    if (!store->Exist(kTimeName)) return std::nullopt;
    std::string error;
    const auto time = store->Load<BoardTime>(kTimeName, &error);
    if (!time || time->kind != record.kind || time->mode != record.mode || time->level != record.level)
        return std::nullopt;
    // Written as a negated range so that NaN, which fails both comparisons, is refused along with
    // negative times. The upper bound is 356400 seconds, or 99 hours.
    if (!(time->seconds >= 0 && time->seconds <= kMaxSeconds)) {
        engine::Log::Warning("SavedBoard: the stored time of the board is out of range; the clock starts at 0");
        return std::nullopt;
    }
    return time->seconds;
}

std::optional<SavedBoard::Record> SavedBoard::Read() {
    GameSaveData* store = GameSaveData::Instance();
    if (store->Exist(kSaveName) && store->GetData(kSaveName).empty()) {
        // The store reads an empty text as no record; the key would stay for good.
        engine::Log::Warning(std::string("SavedBoard: the stored record ") + kSaveName + " is empty; it is removed");
        Clear();
        return std::nullopt;
    }
    // Tells an unreadable record from an absent one: both load as nothing, but only a load that
    // reports an error leads to Clear.
    std::string error;
    auto record = store->Load<Record>(kSaveName, &error);
    // An unreadable text is kept aside by the save store (or held there when it cannot be): a board
    // is nothing the player earned, so it goes.
    if (!record && !error.empty()) Clear();
    return record;
}

bool SavedBoard::Fits(const Record& record, const BoardRules::Grid& layout, std::string* why) {
    auto fail = [why](const std::string& text) {
        if (why) *why = text;
        return false;
    };
    std::set<std::tuple<int, int, int>> places;
    for (const TilePos& p : BoardRules::BuildTiles(layout)) places.insert({p.layer, p.row, p.column});
    if (places.empty()) return fail("the level has no tiles");
    // Shared by the board's tiles and the matched pairs, so a tile cannot be on the board and in
    // the history at once.
    std::set<std::tuple<int, int, int>> seen;
    std::map<int, int> faces;
    // Checks one tile and books its place and face; an empty string means it was accepted.
    auto take = [&](const Tile& t) -> std::string {
        const std::tuple<int, int, int> at{t.layer, t.row, t.col};
        const std::string where = "layer " + std::to_string(t.layer) + " row " + std::to_string(t.row) + " column " +
                                  std::to_string(t.col);
        if (!places.count(at)) return "no tile of the layout at " + where;
        if (!seen.insert(at).second) return "two tiles at " + where;
        if (t.face < 0) return "a negative face at " + where;
        ++faces[t.face];
        return "";
    };
    for (const Tile& t : record.tiles)
        if (std::string e = take(t); !e.empty()) return fail(e);
    for (size_t i = 0; i < record.history.size(); ++i) {
        const auto& entry = record.history[i];
        const bool last = i + 1 == record.history.size();
        // The selection is not passed to take: its tile was already counted with the board's tiles
        // and would be refused as a duplicate. A single tile anywhere but last falls through to
        // the size check and fails there.
        if (entry.size() == 1 && last) {
            // The open selection is one of the board's tiles.
            const Tile& s = entry[0];
            bool onBoard = false;
            for (const Tile& t : record.tiles)
                onBoard = onBoard || (t.layer == s.layer && t.row == s.row && t.col == s.col && t.face == s.face);
            if (!onBoard) return fail("the selected tile is not on the board");
            continue;
        }
        if (entry.size() != 2) return fail("a history entry of " + std::to_string(entry.size()) + " tiles");
        if (entry[0].face != entry[1].face) return fail("a matched pair of two faces");
        for (const Tile& t : entry)
            if (std::string e = take(t); !e.empty()) return fail(e);
    }
    // take admits only places of the layout, so this cannot go below zero. A layout of 71 tiles
    // may lack one, a layout of 70 none. If an odd layout lacks nothing, some face has an odd
    // count and the next check refuses it.
    const size_t missing = places.size() - seen.size();
    if (missing > (places.size() % 2)) return fail(std::to_string(missing) + " tiles of the layout are missing");
    for (const auto& [face, count] : faces)
        if (count % 2) return fail("face " + std::to_string(face) + " is there " + std::to_string(count) + " times");
    if (record.redealTimes < 0 || record.redealTimes > BoardRules::kDealAttempts) return fail("a deal budget out of range");
    return true;
}

std::optional<SavedBoard::Record> SavedBoard::Pending(Define::GameMode kind) {
    auto record = Read();
    if (!record) return std::nullopt;
    auto drop = [&](const std::string& why) -> std::optional<Record> {
        engine::Log::Warning("SavedBoard: the stored board of " + Describe(*record) + " is dropped: " + why);
        Clear();
        return std::nullopt;
    };
    if (record->kind != Define::GameMode::normal && record->kind != Define::GameMode::daily)
        return drop("a kind of game that is not played");
    // Comes after the test for playable kinds, so a record of an unplayable kind is removed
    // whichever kind was asked for.
    if (record->kind != kind) return std::nullopt;
    if (kind == Define::GameMode::normal) {
        if (record->mode < 1 || record->mode > kModes || record->level < 1 || record->level > kModeLevels)
            return drop("no such level");
    } else if (kind == Define::GameMode::daily) {
        if (record->mode < 1 || record->mode > kDailyKinds) return drop("no such daily challenge");
        DataGameLevelSave* task = DailyTask(record->mode);
        // For a daily the record's level holds the task's id, so a board saved for a different
        // task no longer matches.
        if (!task || task->id != record->level || task->levelState == Define::LevelState::isFinish)
            return drop("it is not today's unfinished challenge");
    }
    DataLevelCsv* levels = DataLevelCsv::Instance();
    const BoardRules::Grid layout =
        levels ? levels->GetLevelData(GameModeName(kind), record->mode, record->level) : BoardRules::Grid{};
    std::string why;
    if (!Fits(*record, layout, &why)) return drop(why);
    return record;
}
