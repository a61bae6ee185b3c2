#pragma once
// The engine's key-value preference store: one SQLite file holding text values under text keys.
// Every write is its own committed, fully synced transaction, so a value that SetString reported as
// saved survives the process being killed right afterwards.
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

class PreferenceStore {
public:
    PreferenceStore() = default;
    ~PreferenceStore();
    PreferenceStore(const PreferenceStore&) = delete;
    PreferenceStore& operator=(const PreferenceStore&) = delete;

    // Opens (creating) the database file and its folder. A file that is not a readable database is
    // renamed aside to "<file>.corrupt-<UTC yyyymmddThhmmss>" (with a counter when that name is taken)
    // and a fresh store is started. False only when no store can be opened at all; every call is then a
    // safe no-op with an empty answer.
    bool Open(const std::filesystem::path& file);
    void Close();
    bool IsOpen() const;

    std::optional<std::string> GetString(const std::string& key) const;  // nullopt when missing
    bool HasKey(const std::string& key) const;
    bool SetString(const std::string& key, const std::string& value);
    bool DeleteKey(const std::string& key);  // true unless the store failed (also for a missing key)
    std::vector<std::string> Keys() const;  // sorted bytewise
    const std::filesystem::path& File() const;

    // The process-wide store the game uses.
    static PreferenceStore& Shared();

private:
    bool TryOpenLocked(std::string& failure, bool& transient);
    void CloseLocked();
    bool MoveAsideLocked();
    bool ReadyLocked(const char* operation) const;

    mutable std::mutex mutex_;
    std::filesystem::path file_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* get_ = nullptr;
    sqlite3_stmt* set_ = nullptr;
    sqlite3_stmt* delete_ = nullptr;
    sqlite3_stmt* keys_ = nullptr;
    mutable bool warnedClosed_ = false;
};

}  // namespace engine
