#pragma once
// The engine's key-value preference store: one SQLite file holding text values under text keys.
// Every write is its own committed, fully synced transaction, so a value that SetString reported as
// saved survives the process being killed right afterwards.
//
// What happens to the file when something is wrong:
// - SQLite says it is not a database, or is corrupt, or the integrity check finds damage: the file (and
//   its -wal, -shm, -journal) is renamed to "<file>.corrupt-<UTC yyyymmddThhmmss>" (with a counter when
//   that name is taken), a fresh store starts and every record that still reads in the old file is copied
//   into it; the log says which were saved and which were not. A folder in the way, or a database whose
//   prefs table is not this store's, is moved aside the same way. Nothing is ever deleted.
// - Anything else (a full disk, a read-only file or folder, a file that cannot be read, an I/O error,
//   another program holding a lock past the wait) leaves the file where it is. The store then runs
//   read-only when the file can still be read, else with no file at all; one line on standard error and
//   in the log says so ("cannot write saves: disk full"), and every later SetString tries again.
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
    // What a read found: the value, no such key, or a read that failed (the key may well exist).
    struct Stored {
        enum class Status { kFound, kMissing, kFailed };
        Status status = Status::kMissing;
        std::string value;   // the text when found
        std::string error;   // why, when the read failed
        bool found() const { return status == Status::kFound; }
        bool missing() const { return status == Status::kMissing; }
        bool failed() const { return status == Status::kFailed; }
    };

    PreferenceStore() = default;
    ~PreferenceStore();
    PreferenceStore(const PreferenceStore&) = delete;
    PreferenceStore& operator=(const PreferenceStore&) = delete;

    // Opens (creating) the database file and its folder, as described above. False only when the folder
    // cannot hold a store at all (it cannot be made, or a file is in its place); every call is then a safe
    // no-op: reads fail, writes are refused. Otherwise true, also when the store could for now only be
    // opened read-only or not at all: CanWrite() and WriteProblem() say so.
    bool Open(const std::filesystem::path& file);
    void Close();
    // A database is open for reading (maybe read-only).
    bool IsOpen() const;
    // The last write (or the opening) reached the disk; false while saves fail.
    bool CanWrite() const;
    // Why saves do not reach the disk now ("disk full", "the store file is read-only", ...); "" when they do.
    std::string WriteProblem() const;

    Stored Read(const std::string& key) const;
    std::optional<std::string> GetString(const std::string& key) const;  // nullopt when missing or unreadable
    bool HasKey(const std::string& key) const;                            // found by a read that worked
    // False, with a log line, when the value does not reach the disk. A key or value longer than the
    // store takes (SQLite's length limit, 10^9 bytes) is refused whole, never cut.
    bool SetString(const std::string& key, const std::string& value);
    bool DeleteKey(const std::string& key);  // true unless the store failed (also for a missing key)
    std::vector<std::string> Keys() const;  // sorted bytewise
    const std::filesystem::path& File() const;

    // The process-wide store the game uses.
    static PreferenceStore& Shared();

private:
    struct Attempt;
    struct Recovered;
    enum class Mode { kReadWrite, kReadOnly, kImmutable };
    Attempt TryOpenLocked(Mode mode);
    bool OpenForReadingLocked();
    void CloseLocked();
    bool MoveAsideLocked(std::filesystem::path& aside);
    void PutBackLocked(const std::filesystem::path& aside);
    Recovered RecoverLocked(const std::filesystem::path& aside);
    bool WriteRecoveredLocked(const Recovered& rows, std::string& failure);
    bool ReadyLocked(const char* operation) const;
    bool EnsureWritableLocked();
    void WriteFailedLocked(int code, const std::string& what);
    void WriteSucceededLocked();

    mutable std::mutex mutex_;
    std::filesystem::path file_;
    bool folderUsable_ = false;   // Open found (or made) a folder for the file
    bool readOnly_ = false;       // db_ is open read-only: writes first try to reopen it read-write
    bool noTable_ = false;        // read-only on a file without the prefs table: nothing is stored there
    std::string openProblem_;     // why no database is open, when none is
    std::string writeProblem_;    // why saves fail now, "" when they do not
    sqlite3* db_ = nullptr;
    sqlite3_stmt* get_ = nullptr;
    sqlite3_stmt* set_ = nullptr;
    sqlite3_stmt* delete_ = nullptr;
    sqlite3_stmt* keys_ = nullptr;
    mutable bool warnedClosed_ = false;
};

}  // namespace engine
