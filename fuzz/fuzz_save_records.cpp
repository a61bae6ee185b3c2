// Fuzzes the save store's record reader: the input is stored under a key as a damaged or hand-edited save
// would be, then loaded as every persisted record type. Besides crashes it checks the reader's promises: a
// text that does not load is kept under a backup key with the same bytes, and a record that does load
// saves and loads back to the same stored text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "FuzzScratch.h"
#include "app/Define.h"
#include "app/GameSaveData.h"
#include "engine/Log.h"
#include "engine/PreferenceStore.h"

namespace {

constexpr const char* kKey = "FuzzRecord";
constexpr const char* kRoundTripKey = "FuzzRecordAgain";

// Every member kind the records use (numbers, switches, text, enumerations, an empty-able nested record, a
// list of records), so the reader is covered whatever records exist at the time.
struct ProbeLevel {
    int id = 0;
    Define::LevelState levelState = Define::LevelState::isLock;
};
TS_JSON_RECORD(ProbeLevel, id, levelState)

struct ProbeRecord {
    int count = 0;
    bool flag = false;
    std::string name;
    double ratio = 0;
    std::optional<ProbeLevel> task;
    std::vector<ProbeLevel> levels;
};
TS_JSON_RECORD(ProbeRecord, count, flag, name, ratio, task, levels)

template <class... T>
struct RecordList {};

// The persisted record types, each as it is stored; a new record type is one more entry (and its header).
using Records = RecordList<ProbeRecord, std::vector<ProbeRecord>>;

void Check(bool ok) {
    if (!ok) std::abort();
}

template <class T>
void LoadAs(GameSaveData& saves, engine::PreferenceStore& store, const std::string& text) {
    std::string error;
    std::optional<T> record = saves.Load<T>(kKey, &error);
    if (!record) {
        if (text.empty()) return;
        Check(!error.empty());
        // The unreadable text is kept, byte for byte, under the backup key the store names.
        const std::string backup = saves.BackupKeyOf(kKey);
        Check(!backup.empty());
        Check(store.GetString(backup) == text);
        return;
    }
    saves.Save(kRoundTripKey, *record);
    const std::string first = saves.GetData(kRoundTripKey);
    std::optional<T> again = saves.Load<T>(kRoundTripKey);
    Check(again.has_value());
    saves.Save(kRoundTripKey, *again);
    Check(saves.GetData(kRoundTripKey) == first);
}

template <class... T>
void LoadAll(RecordList<T...>, GameSaveData& saves, engine::PreferenceStore& store, const std::string& text) {
    (LoadAs<T>(saves, store, text), ...);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Log::SetEchoToStderr(false);
    if (!engine::PreferenceStore::Shared().Open(FuzzScratch::Folder() / "prefs.sqlite")) std::abort();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    auto& store = engine::PreferenceStore::Shared();
    GameSaveData* saves = GameSaveData::Instance();
    Check(store.SetString(kKey, text));
    LoadAll(Records{}, *saves, store, text);
    // Start every input from an empty store, or the backup keys would pile up.
    for (const std::string& key : store.Keys()) store.DeleteKey(key);
    return 0;
}
