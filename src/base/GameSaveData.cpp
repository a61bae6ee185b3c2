/*
 * Moves record text between the Load and Save templates and the preference store, and guards
 * stored text that would otherwise be lost. Text that does not decode, or that an owner is about
 * to repair, is first copied to a numbered backup key. If that copy or the read itself fails, the
 * name goes into a table of held names, which SaveText consults before it writes. Reading the name
 * again lifts the hold.
 */
#include "base/GameSaveData.h"

#include "engine/io/PreferenceStore.h"

namespace {
constexpr const char* kUnreadableSuffix = ".unreadable";
constexpr const char* kRepairedSuffix = ".repaired";
constexpr size_t kQuoteLimit = 300;   // a damaged text is quoted in the log up to this length

// The first key carries no number: "a" with ".repaired" gives "a.repaired" for n = 1 and
// "a.repaired.2" for n = 2.
std::string NumberedKey(const std::string& name, const char* suffix, int n) {
    return name + suffix + (n == 1 ? "" : "." + std::to_string(n));
}

std::string Quote(const std::string& text) {
    return text.size() > kQuoteLimit ? text.substr(0, kQuoteLimit) + "..." : text;
}
}  // namespace

// Salvage reads through here after a failed Load; that works because backing up copies the text
// and leaves the original under its name.
std::string GameSaveData::GetData(const std::string& name) const {
    auto stored = engine::PreferenceStore::Shared().Read(name);
    return stored.found() ? stored.value : std::string();
}

bool GameSaveData::Exist(const std::string& name) const { return engine::PreferenceStore::Shared().HasKey(name); }

bool GameSaveData::IsHeld(const std::string& name) const { return held_.count(name) != 0; }

void GameSaveData::Hold(const std::string& name, const std::string& reason) {
    held_[name] = reason;
    // Forgets that a refusal was logged, so the next refused Save reports the new reason.
    toldHeld_.erase(name);
}

bool GameSaveData::ReadText(const std::string& name, std::string& text, std::string& why) {
    // A new look at the key: whatever held it before is decided again from what is found now.
    held_.erase(name);
    auto stored = engine::PreferenceStore::Shared().Read(name);
    // A failed read must not pass for a missing key: the owner would start fresh and its next Save
    // would replace text that may still be there.
    if (stored.failed()) {
        why = "the stored text could not be read: " + stored.error;
        Hold(name, why);
        engine::Log::Error("GameSaveData Load " + name + ": " + why + "; it is left as it is, " + name +
                           " starts fresh in this run and is not saved until the next start");
        return false;
    }
    text = stored.found() ? std::move(stored.value) : std::string();
    return true;
}

bool GameSaveData::SaveText(const std::string& name, const std::string& text) {
    if (auto held = held_.find(name); held != held_.end()) {
        // The lookup inserts false for a new name, so only the first refused Save of a hold is
        // logged.
        if (!toldHeld_[name]) {
            toldHeld_[name] = true;
            engine::Log::Warning("GameSaveData: not saving " + name + " in this run (" + held->second +
                                 "); the stored text stays as it is");
        }
        return false;
    }
    // A record of exactly kMaxRecordBytes still passes; a longer one leaves the stored text
    // untouched.
    if (text.size() > kMaxRecordBytes) {
        engine::Log::Error("GameSaveData Save " + name + ": the record is " + std::to_string(text.size()) +
                           " bytes, more than a record may be; the stored one is kept");
        return false;
    }
    // The store logs why, once for a disk that is full or read-only.
    return engine::PreferenceStore::Shared().SetString(name, text);
}

std::string GameSaveData::BackupKeyOf(const std::string& name) const {
    // A backup made or matched in this run is remembered; otherwise the store is probed for keys
    // from earlier runs.
    if (auto it = lastBackup_.find(name); it != lastBackup_.end()) return it->second.first;
    auto& store = engine::PreferenceStore::Shared();
    for (const char* suffix : {kUnreadableSuffix, kRepairedSuffix}) {
        std::string last;
        // Counts up to the first missing number: with "a.unreadable" and "a.unreadable.2" present,
        // the probe for 3 fails and the second key is returned.
        for (int n = 1; store.HasKey(NumberedKey(name, suffix, n)); ++n) last = NumberedKey(name, suffix, n);
        if (!last.empty()) return last;
    }
    return "";
}

// Returns the key that holds the text, or nothing when that cannot be ensured; both callers then
// hold the name.
std::optional<std::string> GameSaveData::StoreBackup(const std::string& name, const std::string& text,
                                                     const char* suffix) {
    auto& store = engine::PreferenceStore::Shared();
    // Never overwrite an earlier backup: each damaged text gets a key of its own.
    for (int n = 1;; ++n) {
        const std::string key = NumberedKey(name, suffix, n);
        auto existing = store.Read(key);
        if (existing.failed()) return std::nullopt;   // whether the key is taken cannot be told
        // A key with the same text is reused, so loading one damaged text at every start adds no
        // copies. With A under the first key, B goes to ".2", and A again finds the first.
        if (existing.found() && existing.value != text) continue;
        if (!existing.found() && !store.SetString(key, text)) return std::nullopt;
        // Set only once the text is known to be in the store, since KeepBackup relies on this
        // entry to skip a copy.
        lastBackup_[name] = {key, text};
        return key;
    }
}

void GameSaveData::KeepUnreadable(const std::string& name, const std::string& text, const std::string& reason) {
    if (auto key = StoreBackup(name, text, kUnreadableSuffix)) {
        engine::Log::Error("GameSaveData Load " + name + ": unreadable text \"" + Quote(text) + "\" (" + reason +
                           "); kept under " + *key + ", starting fresh");
        return;
    }
    const std::string problem = engine::PreferenceStore::Shared().WriteProblem();
    // From here SaveText refuses the name, which keeps the only copy of the text from being
    // overwritten by the fresh record.
    Hold(name, "its unreadable text could not be backed up");
    engine::Log::Error("GameSaveData Load " + name + ": unreadable text \"" + Quote(text) + "\" (" + reason +
                       "); it could not be kept under " + name + kUnreadableSuffix +
                       (problem.empty() ? "" : " (" + problem + ")") + ", so it is left as it is: " + name +
                       " starts fresh in this run and is not saved until the next start");
}

// True means the owner may save its repaired record: the old text is kept elsewhere or there was
// none.
bool GameSaveData::KeepBackup(const std::string& name, const std::string& reason) {
    auto stored = engine::PreferenceStore::Shared().Read(name);
    if (stored.failed()) {
        Hold(name, "its stored text could not be read");
        engine::Log::Error("GameSaveData " + name + " " + reason + ", but the stored text could not be read (" +
                           stored.error + "); it is left as it is and not saved in this run");
        return false;
    }
    if (!stored.found() || stored.value.empty()) return true;
    // Compares the text and not just the name: after KeepUnreadable has copied a text, a repair of
    // the same text needs no second copy, but a text saved since then does.
    if (auto it = lastBackup_.find(name); it != lastBackup_.end() && it->second.second == stored.value) {
        engine::Log::Warning("GameSaveData " + name + " " + reason + "; the stored text is kept under " +
                             it->second.first);
        return true;
    }
    if (auto key = StoreBackup(name, stored.value, kRepairedSuffix)) {
        engine::Log::Warning("GameSaveData " + name + " " + reason + "; the stored text is kept under " + *key);
        return true;
    }
    const std::string problem = engine::PreferenceStore::Shared().WriteProblem();
    Hold(name, "the stored text could not be backed up before its repair");
    engine::Log::Error("GameSaveData " + name + " " + reason + ", but the stored text could not be kept under " +
                       name + kRepairedSuffix + (problem.empty() ? "" : " (" + problem + ")") +
                       "; it is left as it is: the repaired record is used in this run and not saved");
    return false;
}
