// Fuzzes the save store's record reader: the input is stored under a key as a damaged or hand-edited save
// would be, then loaded as every persisted record type. Besides crashes it checks the reader's promises: a
// text that does not load is kept under a backup key with the same bytes (and its key is not held, since
// the backup was written), a record that does load saves and loads back to the same stored text, and the
// limited reader (engine::StoredJson) reads exactly what nlohmann's own reader does, refusing only texts
// nested deeper than 64 levels.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "FuzzCheck.h"
#include "FuzzScratch.h"
#include "base/GameSaveData.h"
#include "data/DataGameModeSave.h"
#include "data/DataGameUserSave.h"
#include "data/DataSetting.h"
#include "data/DataStatistics.h"
#include "engine/core/Log.h"
#include "engine/io/PreferenceStore.h"
#include "engine/io/StoredJson.h"

namespace {

constexpr const char* kKey = "FuzzRecord";
constexpr const char* kRoundTripKey = "FuzzRecordAgain";

template <class... T>
struct RecordList {};

// The persisted record types, each as it is stored; a new record type is one more entry (and its header).
using Records = RecordList<std::vector<DataGameModeSave>, DataGameUserSave, DataSettingSave, DataStatisticsSave>;

template <class T>
void LoadAs(GameSaveData& saves, engine::PreferenceStore& store, const std::string& text) {
    std::string error;
    std::optional<T> record = saves.Load<T>(kKey, &error);
    if (!record) {
        if (text.empty()) return;
        FUZZ_CHECK(!error.empty());
        // The unreadable text is kept, byte for byte, under the backup key the store names.
        const std::string backup = saves.BackupKeyOf(kKey);
        FUZZ_CHECK(!backup.empty());
        FUZZ_CHECK(store.GetString(backup) == text);
        FUZZ_CHECK(!saves.IsHeld(kKey));
        return;
    }
    saves.Save(kRoundTripKey, *record);
    const std::string first = saves.GetData(kRoundTripKey);
    std::optional<T> again = saves.Load<T>(kRoundTripKey);
    FUZZ_CHECK(again.has_value());
    saves.Save(kRoundTripKey, *again);
    FUZZ_CHECK(saves.GetData(kRoundTripKey) == first);
}

// Nesting depth of a JSON value (1 for a scalar).
int Depth(const nlohmann::ordered_json& j) {
    int deepest = 0;
    if (j.is_structured())
        for (const auto& element : j) deepest = std::max(deepest, Depth(element));
    return deepest + 1;
}

void CompareReaders(const std::string& text) {
    std::string error;
    auto limited = engine::StoredJson::Parse(text, &error);
    nlohmann::ordered_json full;
    bool parsed = true;
    try {
        full = nlohmann::ordered_json::parse(text);
    } catch (const std::exception&) {
        parsed = false;
    }
    if (limited) {
        FUZZ_CHECK(parsed);
        FUZZ_CHECK(*limited == full);
        FUZZ_CHECK(limited->dump() == full.dump());   // member order too
    } else {
        FUZZ_CHECK(!error.empty());
        // Refused although the library reads it: only for being nested too deep.
        if (parsed) FUZZ_CHECK(error == "nested deeper than 64" && Depth(full) > engine::StoredJson::kMaxDepth);
    }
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
    FUZZ_CHECK(store.SetString(kKey, text));
    CompareReaders(text);
    LoadAll(Records{}, *saves, store, text);
    // Start every input from an empty store, or the backup keys would pile up.
    for (const std::string& key : store.Keys()) store.DeleteKey(key);
    return 0;
}
