/*
 * Reads and writes texts in the shared preference store, and copies a text that is about to be
 * lost to a numbered backup key beside it. Both keeping methods go through StoreBackup and log the
 * key it picks. No state is held here, so each call sees what the store has now.
 */
#include "app/GameSaveData.h"

#include "engine/io/PreferenceStore.h"

namespace {
constexpr const char* kBackupSuffix = ".unreadable";
constexpr size_t kQuoteLimit = 300;   // a damaged text is quoted in the log up to this length
}  // namespace

std::string GameSaveData::GetData(const std::string& name) const {
    // A missing key and a stored empty text look the same here; Exist tells them apart.
    return engine::PreferenceStore::Shared().GetString(name).value_or("");
}

bool GameSaveData::Exist(const std::string& name) const { return engine::PreferenceStore::Shared().HasKey(name); }

void GameSaveData::SaveText(const std::string& name, const std::string& text) {
    if (!engine::PreferenceStore::Shared().SetString(name, text))
        engine::Log::Error("GameSaveData Save failed for key " + name);
}

std::string GameSaveData::BackupKeyOf(const std::string& name) const {
    auto& store = engine::PreferenceStore::Shared();
    std::string last;
    for (int n = 1;; ++n) {
        std::string key = name + kBackupSuffix + (n == 1 ? "" : "." + std::to_string(n));
        // Stops at the first gap in the numbering, so the key forms must match those of
        // StoreBackup: with x.unreadable and x.unreadable.2 present, the answer for x is
        // x.unreadable.2.
        if (!store.HasKey(key)) return last;
        last = key;
    }
}

std::string GameSaveData::StoreBackup(const std::string& name, const std::string& text) {
    auto& store = engine::PreferenceStore::Shared();
    // Never overwrite an earlier backup: each damaged text gets a key of its own.
    std::string key;
    for (int n = 1;; ++n) {
        key = name + kBackupSuffix + (n == 1 ? "" : "." + std::to_string(n));
        auto existing = store.GetString(key);
        // An equal text ends the search too, so loading the same damaged record at every start
        // does not add a key each time.
        if (!existing || *existing == text) break;
    }
    store.SetString(key, text);
    return key;
}

void GameSaveData::KeepUnreadable(const std::string& name, const std::string& text, const std::string& reason) {
    std::string key = StoreBackup(name, text);
    std::string quoted = text.size() > kQuoteLimit ? text.substr(0, kQuoteLimit) + "..." : text;
    engine::Log::Error("GameSaveData Load " + name + ": unreadable text \"" + quoted + "\" (" + reason +
                       "); kept under " + key + ", starting fresh");
}

void GameSaveData::KeepBackup(const std::string& name, const std::string& reason) {
    std::string text = GetData(name);
    if (text.empty()) return;
    std::string key = StoreBackup(name, text);
    engine::Log::Warning("GameSaveData " + name + " " + reason + "; the stored text is kept under " + key);
}
