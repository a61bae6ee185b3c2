#include "engine/io/PreferenceStore.h"

#include <sys/stat.h>

#include <sqlite3.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstring>
#include <ctime>
#include <fstream>
#include <map>
#include <set>
#include <system_error>
#include <thread>

#include "engine/core/DataFile.h"
#include "engine/core/Log.h"

namespace engine {

namespace {

// Another process (a test or a tool reading the store) may hold the file for a moment.
constexpr int kBusyTimeoutMs = 2000;
// Files SQLite keeps beside the database; they belong to whichever file they were written for.
constexpr const char* kSidecarSuffixes[] = {"-wal", "-shm", "-journal"};
// The copy a damaged store is read from, so that the file kept aside stays exactly as it was.
constexpr const char* kRecoveryCopySuffix = ".recovering";
// Keys named in one log line at most.
constexpr size_t kKeysListed = 20;

std::string Quoted(const std::filesystem::path& path) { return "\"" + path.string() + "\""; }

std::string UtcStamp() {
    std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%dT%H%M%S", &utc);
    return text;
}

bool PathTaken(const std::filesystem::path& path) {
    std::error_code ec;
    return std::filesystem::exists(std::filesystem::symlink_status(path, ec));
}

std::filesystem::path WithSuffix(const std::filesystem::path& path, const std::string& suffix) {
    return std::filesystem::path(path.string() + suffix);
}

void RemoveWithSidecars(const std::filesystem::path& path) {
    std::error_code ec;
    std::filesystem::remove(path, ec);
    for (const char* suffix : kSidecarSuffixes) std::filesystem::remove(WithSuffix(path, suffix), ec);
}

int Primary(int rc) { return rc & 0xff; }

bool IsBusy(int rc) { return Primary(rc) == SQLITE_BUSY || Primary(rc) == SQLITE_LOCKED; }

// The only answers that make a file "not a store we can read": everything else is the machine's state.
bool SaysNotAStore(int rc) { return Primary(rc) == SQLITE_NOTADB || Primary(rc) == SQLITE_CORRUPT; }

// A few words for the player: what keeps the store from being read or written.
std::string Problem(sqlite3* db, int rc) {
    const int primary = Primary(rc);
    if (primary == SQLITE_FULL) return "disk full";
    if (rc == SQLITE_READONLY_DIRECTORY) return "the data folder is read-only";
    if (primary == SQLITE_READONLY) return "the store file is read-only";
    if (IsBusy(rc)) return "the store is locked by another program";
    if (primary == SQLITE_NOMEM) return "out of memory";
    if (primary == SQLITE_TOOBIG) return "a value is too big for the store";
    const int error = db != nullptr ? sqlite3_system_errno(db) : 0;
    if (primary == SQLITE_IOERR || primary == SQLITE_CANTOPEN || primary == SQLITE_PERM) {
        switch (error) {
            case ENOSPC: return "disk full";
            case EDQUOT: return "disk quota exceeded";
            case EROFS: return "the disk is read-only";
            case EACCES:
            case EPERM: return "permission denied";
            case EFBIG: return "the store file is too large for this system";
            default: break;
        }
        if (primary == SQLITE_CANTOPEN) return "the store file cannot be opened";
        if (primary == SQLITE_PERM) return "permission denied";
        return error != 0 ? std::string("I/O error (") + std::strerror(error) + ")" : "I/O error";
    }
    return sqlite3_errstr(rc);
}

// SQLite's message for the log: the connection's, else the code's.
std::string Message(sqlite3* db, int rc) {
    return db != nullptr && sqlite3_errcode(db) != SQLITE_OK ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
}

using Clock = std::chrono::steady_clock;

// Statements of the opening wait out another connection's lock for as long as the busy timeout, as every
// other statement does: the switch to WAL can answer "database is locked" without calling the busy handler.
int PrepareWaiting(sqlite3* db, const char* sql, sqlite3_stmt** statement) {
    const auto deadline = Clock::now() + std::chrono::milliseconds(kBusyTimeoutMs);
    for (;;) {
        int rc = sqlite3_prepare_v2(db, sql, -1, statement, nullptr);
        if (!IsBusy(rc) || Clock::now() >= deadline) return rc;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

int StepWaiting(sqlite3_stmt* statement) {
    const auto deadline = Clock::now() + std::chrono::milliseconds(kBusyTimeoutMs);
    for (;;) {
        int rc = sqlite3_step(statement);
        if (!IsBusy(rc) || Clock::now() >= deadline) return rc;
        sqlite3_reset(statement);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

// One statement of the opening, waited for; `row` receives the first column of the first row, if any.
int RunWaiting(sqlite3* db, const char* sql, std::optional<std::string>* row = nullptr) {
    sqlite3_stmt* statement = nullptr;
    int rc = PrepareWaiting(db, sql, &statement);
    if (rc != SQLITE_OK) return rc;
    while ((rc = StepWaiting(statement)) == SQLITE_ROW) {
        if (row != nullptr && !row->has_value()) {
            const unsigned char* text = sqlite3_column_text(statement, 0);
            *row = text ? std::string(reinterpret_cast<const char*>(text)) : std::string();
        }
    }
    sqlite3_finalize(statement);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

// Resets a statement when leaving scope so it never holds a read lock or stale bindings.
class StatementUse {
public:
    explicit StatementUse(sqlite3_stmt* statement) : statement_(statement) {}
    ~StatementUse() {
        sqlite3_reset(statement_);
        sqlite3_clear_bindings(statement_);
    }
    StatementUse(const StatementUse&) = delete;
    StatementUse& operator=(const StatementUse&) = delete;

    // The whole text or an error (SQLITE_TOOBIG past the store's length limit): never cut to an int.
    int Bind(int index, const std::string& text) {
        return sqlite3_bind_text64(statement_, index, text.data(), static_cast<sqlite3_uint64>(text.size()),
                                   SQLITE_STATIC, SQLITE_UTF8);
    }
    int Step() { return sqlite3_step(statement_); }
    std::optional<std::string> Column(int index) {
        const unsigned char* text = sqlite3_column_text(statement_, index);
        if (text == nullptr) return std::nullopt;
        return std::string(reinterpret_cast<const char*>(text),
                           static_cast<size_t>(sqlite3_column_bytes(statement_, index)));
    }

private:
    sqlite3_stmt* statement_;
};

// "file:" address of a path, for opening with URI parameters.
std::string FileUri(const std::filesystem::path& path, const std::string& parameters) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string uri = "file:";
    for (unsigned char c : std::filesystem::absolute(path).string()) {
        if (std::isalnum(c) || c == '/' || c == '-' || c == '_' || c == '.' || c == '~') {
            uri += static_cast<char>(c);
        } else {
            uri += '%';
            uri += kHex[c >> 4];
            uri += kHex[c & 0xF];
        }
    }
    return uri + "?" + parameters;
}

// A file cut in the middle of a page reads that page with zeros for the missing part, so its rows would
// come back garbled; without the partial page they do not read at all, as they should not.
void DropPartialPage(const std::filesystem::path& file) {
    std::error_code ec;
    const auto size = std::filesystem::file_size(file, ec);
    if (ec || size < 100) return;
    std::ifstream in(file, std::ios::binary);
    unsigned char header[18] = {};
    if (!in.read(reinterpret_cast<char*>(header), sizeof header)) return;
    std::uintmax_t pageSize = (header[16] << 8) | header[17];
    if (pageSize == 1) pageSize = 65536;
    if (pageSize < 512 || (pageSize & (pageSize - 1)) != 0) return;
    if (size % pageSize != 0) std::filesystem::resize_file(file, size - size % pageSize, ec);
}

// SQLite's multi-line reports as one log line.
std::string OneLine(std::string text) {
    for (char& c : text)
        if (c == '\n' || c == '\r') c = ' ';
    return text.size() > 300 ? text.substr(0, 300) + "..." : text;
}

std::optional<std::string> ColumnText(sqlite3_stmt* statement, int index) {
    const unsigned char* text = sqlite3_column_text(statement, index);
    if (text == nullptr) return std::nullopt;
    return std::string(reinterpret_cast<const char*>(text), static_cast<size_t>(sqlite3_column_bytes(statement, index)));
}

std::string KeyList(const std::vector<std::string>& keys) {
    std::string list;
    for (size_t i = 0; i < keys.size() && i < kKeysListed; ++i) list += (i ? ", " : "") + keys[i];
    if (keys.size() > kKeysListed) list += " and " + std::to_string(keys.size() - kKeysListed) + " more";
    return list;
}

}  // namespace

struct PreferenceStore::Attempt {
    bool ok = false;
    bool notAStore = false;  // SQLite says the file is not (or no longer) a database we can read
    std::string problem;     // for the player: "disk full"
    std::string detail;      // for the log: which step failed and SQLite's message
};

struct PreferenceStore::Recovered {
    bool opened = false;    // the old file opened far enough to look for records
    bool complete = true;   // every page that holds records was read
    std::vector<std::pair<std::string, std::string>> rows;   // key, value: everything that still reads
    std::vector<std::string> lost;                           // keys seen whose values no longer read
};

PreferenceStore::~PreferenceStore() { Close(); }

PreferenceStore& PreferenceStore::Shared() {
    static PreferenceStore store;
    return store;
}

bool PreferenceStore::Open(const std::filesystem::path& file) {
    std::lock_guard lock(mutex_);
    CloseLocked();
    file_ = file;
    warnedClosed_ = false;
    readOnly_ = false;
    noTable_ = false;
    openProblem_.clear();
    writeProblem_.clear();

    std::error_code ec;
    const std::filesystem::path folder = file_.has_parent_path() ? file_.parent_path() : ".";
    DataFile::MakeFolder(folder);
    folderUsable_ = std::filesystem::is_directory(folder, ec);
    if (!folderUsable_) {
        openProblem_ = "the folder " + Quoted(folder) + " cannot be made";
        Log::Error("PreferenceStore: cannot open " + Quoted(file_) + " (" + openProblem_ +
                   "); preferences will not be kept");
        warnedClosed_ = true;
        return false;
    }

    Attempt attempt;
    const auto kind = std::filesystem::symlink_status(file_, ec).type();
    if (kind == std::filesystem::file_type::directory) {
        attempt.notAStore = true;
        attempt.detail = "a folder is in the way";
    } else if (kind != std::filesystem::file_type::not_found && kind != std::filesystem::file_type::regular) {
        // A link would have the store written wherever it points; a FIFO or a device would hang or
        // flood the start.
        attempt.notAStore = true;
        attempt.detail = kind == std::filesystem::file_type::symlink ? "it is a symbolic link" : "it is not a regular file";
    } else {
        attempt = TryOpenLocked(Mode::kReadWrite);
    }
    if (attempt.ok) return true;

    if (attempt.notAStore) {
        std::filesystem::path aside;
        if (MoveAsideLocked(aside)) {
            Log::Warning("PreferenceStore: " + Quoted(file_) + " is not a readable database (" + attempt.detail +
                         "); moved it to " + Quoted(aside) + " and started a fresh store");
            Recovered recovered = RecoverLocked(aside);
            Attempt fresh = TryOpenLocked(Mode::kReadWrite);
            std::string failure = fresh.problem;
            if (fresh.ok && WriteRecoveredLocked(recovered, failure)) {
                std::vector<std::string> saved;
                for (const auto& row : recovered.rows) saved.push_back(row.first);
                std::string line = "PreferenceStore: from " + Quoted(aside) + ", ";
                if (saved.empty() && recovered.lost.empty())
                    line += "no record could be read";
                else
                    line += "copied " + std::to_string(saved.size()) + " record(s) that still read into the fresh store" +
                            (saved.empty() ? "" : " (" + KeyList(saved) + ")");
                if (!recovered.lost.empty())
                    line += "; " + std::to_string(recovered.lost.size()) + " could not be read (" +
                            KeyList(recovered.lost) + ")";
                if (recovered.opened && !recovered.complete)
                    line += "; parts of the file could not be read at all, so records kept only there are lost";
                Log::Warning(line);
                return true;
            }
            // No fresh store can be made now (a full disk, say): the old file goes back where it was, so
            // the next start can try again, and nothing is read or written in this run.
            CloseLocked();
            RemoveWithSidecars(file_);
            PutBackLocked(aside);
            attempt.problem = failure.empty() ? "a fresh store cannot be made" : failure;
        } else {
            attempt.problem = "the damaged store file cannot be moved aside";
        }
        openProblem_ = "the store file is damaged and cannot be replaced now: " + attempt.problem;
        writeProblem_ = attempt.problem;
        Log::Error("PreferenceStore: cannot read or write saves: " + openProblem_ + " (" + Quoted(file_) +
                   "); the game starts without them, saves nothing in this run and tries again at the next start");
        warnedClosed_ = true;
        return true;
    }

    // The file is fine, the machine is not: keep it where it is and read what can be read.
    writeProblem_ = attempt.problem;
    if (OpenForReadingLocked()) {
        Log::Error("PreferenceStore: cannot write saves: " + attempt.problem + " (" + Quoted(file_) + ": " +
                   attempt.detail + "); the game goes on with what was saved before, saves nothing until that "
                   "is fixed and tries again at every save");
    } else {
        openProblem_ = attempt.problem;
        Log::Error("PreferenceStore: cannot read or write saves: " + attempt.problem + " (" + Quoted(file_) + ": " +
                   attempt.detail + "); the file is left as it is, the game starts without it and every save "
                   "tries again");
    }
    warnedClosed_ = true;
    return true;
}

bool PreferenceStore::OpenForReadingLocked() {
    if (TryOpenLocked(Mode::kReadOnly).ok) {
        readOnly_ = true;
        return true;
    }
    // A WAL store read-only still needs its lock file and shared memory, which a full disk may not give.
    // Without a -wal (the game closed cleanly) the file alone holds every record and can be read as it is.
    std::error_code ec;
    auto walSize = std::filesystem::file_size(WithSuffix(file_, "-wal"), ec);
    if ((ec || walSize == 0) && TryOpenLocked(Mode::kImmutable).ok) {
        readOnly_ = true;
        return true;
    }
    return false;
}

PreferenceStore::Attempt PreferenceStore::TryOpenLocked(Mode mode) {
    Attempt attempt;
    const bool writing = mode == Mode::kReadWrite;
    auto fail = [&](const std::string& step, int rc, bool notAStore) {
        attempt.ok = false;
        attempt.notAStore = notAStore;
        attempt.problem = notAStore ? "not a database" : Problem(db_, rc);
        attempt.detail = step + ": " + Message(db_, rc);
        CloseLocked();
        return attempt;
    };

    int rc;
    if (mode == Mode::kImmutable)
        rc = sqlite3_open_v2(FileUri(file_, "immutable=1").c_str(), &db_, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
    else
        rc = sqlite3_open_v2(file_.c_str(), &db_,
                             (writing ? SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE : SQLITE_OPEN_READONLY) | SQLITE_OPEN_NOFOLLOW,
                             nullptr);
    if (rc != SQLITE_OK) return fail("open failed", rc, false);
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_timeout(db_, kBusyTimeoutMs);
    // SQLite opens a file it may not write read-only without a word; that is no store to save in.
    if (writing && sqlite3_db_readonly(db_, "main") == 1) return fail("open failed", SQLITE_READONLY, false);
    // A store we write is the player's alone, whatever the umask; SQLite gives its journals the same mode.
    if (writing) ::chmod(file_.c_str(), 0600);

    // Reading the header and checking the pages catches garbage, truncated and damaged files now,
    // instead of on the first save.
    std::optional<std::string> verdict;
    rc = RunWaiting(db_, "PRAGMA quick_check", &verdict);
    if (rc != SQLITE_OK) return fail("integrity check failed", rc, SaysNotAStore(rc));
    if (verdict != std::optional<std::string>("ok")) {
        fail("integrity check failed", SQLITE_CORRUPT, true);
        attempt.detail = "integrity check: " + OneLine(verdict.value_or("no answer"));
        return attempt;
    }

    if (writing) {
        // WAL keeps each commit to one synced append; FULL makes it reach storage before the commit returns.
        std::optional<std::string> journal;
        rc = RunWaiting(db_, "PRAGMA journal_mode=WAL", &journal);
        if (rc == SQLITE_OK && journal != std::optional<std::string>("wal")) rc = SQLITE_READONLY;
        if (rc != SQLITE_OK) return fail("switching to WAL failed", rc, SaysNotAStore(rc));
        rc = RunWaiting(db_, "PRAGMA synchronous=FULL");
        if (rc == SQLITE_OK)
            rc = RunWaiting(db_, "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY, value TEXT NOT NULL)");
        if (rc != SQLITE_OK) return fail("setup failed", rc, SaysNotAStore(rc));
    } else {
        std::optional<std::string> table;
        rc = RunWaiting(db_, "SELECT name FROM sqlite_master WHERE type = 'table' AND name = 'prefs'", &table);
        if (rc != SQLITE_OK) return fail("reading the schema failed", rc, SaysNotAStore(rc));
        if (!table) {
            noTable_ = true;   // an empty file: nothing was ever stored
            attempt.ok = true;
            return attempt;
        }
    }

    struct {
        sqlite3_stmt** slot;
        const char* sql;
        bool writes;
    } statements[] = {
        {&get_, "SELECT value FROM prefs WHERE key = ?1", false},
        {&set_, "INSERT INTO prefs(key, value) VALUES(?1, ?2) "
                "ON CONFLICT(key) DO UPDATE SET value = excluded.value", true},
        {&delete_, "DELETE FROM prefs WHERE key = ?1", true},
        {&keys_, "SELECT key FROM prefs ORDER BY key", false},
    };
    for (auto& statement : statements) {
        if (statement.writes && !writing) continue;
        rc = PrepareWaiting(db_, statement.sql, statement.slot);
        // A database from elsewhere with an unexpected prefs table fails here: it is no store of ours.
        if (rc != SQLITE_OK) return fail("unexpected table layout", rc, Primary(rc) == SQLITE_ERROR || SaysNotAStore(rc));
    }
    attempt.ok = true;
    return attempt;
}

bool PreferenceStore::MoveAsideLocked(std::filesystem::path& aside) {
    const std::string base = file_.string() + ".corrupt-" + UtcStamp();
    aside = base;
    for (int counter = 2; PathTaken(aside); ++counter) aside = base + "-" + std::to_string(counter);

    std::error_code ec;
    std::filesystem::rename(file_, aside, ec);
    if (ec) {
        Log::Error("PreferenceStore: could not move the unreadable " + Quoted(file_) + " to " + Quoted(aside) +
                   ": " + ec.message());
        return false;
    }
    // A leftover log or index would otherwise be replayed into the fresh store.
    for (const char* suffix : kSidecarSuffixes) {
        std::filesystem::path sidecar = WithSuffix(file_, suffix);
        if (!PathTaken(sidecar)) continue;
        std::filesystem::rename(sidecar, WithSuffix(aside, suffix), ec);
        if (ec) Log::Warning("PreferenceStore: could not move " + Quoted(sidecar) + ": " + ec.message());
    }
    return true;
}

void PreferenceStore::PutBackLocked(const std::filesystem::path& aside) {
    std::error_code ec;
    std::filesystem::rename(aside, file_, ec);
    if (ec) {
        Log::Error("PreferenceStore: could not move " + Quoted(aside) + " back to " + Quoted(file_) + ": " +
                   ec.message() + "; it is kept under that name");
        return;
    }
    for (const char* suffix : kSidecarSuffixes) {
        std::filesystem::path sidecar = WithSuffix(aside, suffix);
        if (PathTaken(sidecar)) std::filesystem::rename(sidecar, WithSuffix(file_, suffix), ec);
    }
    Log::Warning("PreferenceStore: moved " + Quoted(aside) + " back to " + Quoted(file_));
}

// Every row of the old file that still reads: the table is walked by row number, the key index by key,
// and each row the index knows of but the walk could not reach is asked for alone.
PreferenceStore::Recovered PreferenceStore::RecoverLocked(const std::filesystem::path& aside) {
    Recovered recovered;
    std::error_code ec;
    if (!std::filesystem::is_regular_file(aside, ec)) return recovered;

    // Read a copy (with its -wal, whose commits SQLite then replays), so the file kept aside is never
    // touched; when there is no room for a copy, the file itself is read as it is, without its -wal.
    const std::filesystem::path copy = WithSuffix(file_, kRecoveryCopySuffix);
    RemoveWithSidecars(copy);
    bool copied = std::filesystem::copy_file(aside, copy, ec);
    for (const char* suffix : {"-wal", "-journal"})
        if (copied && PathTaken(WithSuffix(aside, suffix)))
            copied = std::filesystem::copy_file(WithSuffix(aside, suffix), WithSuffix(copy, suffix), ec);
    if (!copied) RemoveWithSidecars(copy);
    if (copied) DropPartialPage(copy);
    sqlite3* old = nullptr;
    int rc = copied ? sqlite3_open_v2(copy.c_str(), &old, SQLITE_OPEN_READWRITE, nullptr)
                    : sqlite3_open_v2(FileUri(aside, "immutable=1").c_str(), &old,
                                      SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
    if (rc == SQLITE_OK) {
        sqlite3_db_config(old, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        sqlite3_busy_timeout(old, kBusyTimeoutMs);
        // A schema that points past the end of a cut file is read anyway (nothing here writes it).
        sqlite3_exec(old, "PRAGMA writable_schema=ON", nullptr, nullptr, nullptr);
    }

    std::map<std::string, std::string> rows;
    std::map<sqlite3_int64, std::string> indexed;   // row number -> key, as the key index has it
    sqlite3_stmt* statement = nullptr;
    if (rc == SQLITE_OK &&
        sqlite3_prepare_v2(old, "SELECT key, rowid FROM prefs ORDER BY key", -1, &statement, nullptr) == SQLITE_OK) {
        recovered.opened = true;
        while ((rc = sqlite3_step(statement)) == SQLITE_ROW)
            if (auto key = ColumnText(statement, 0)) indexed[sqlite3_column_int64(statement, 1)] = std::move(*key);
    }
    sqlite3_finalize(statement);
    statement = nullptr;

    // One row by its number; false when it does not read.
    sqlite3_stmt* one = nullptr;
    if (old) sqlite3_prepare_v2(old, "SELECT key, value FROM prefs NOT INDEXED WHERE rowid = ?1", -1, &one, nullptr);
    auto readRow = [&](sqlite3_int64 rowid) {
        if (!one) return false;
        sqlite3_reset(one);
        sqlite3_bind_int64(one, 1, rowid);
        if (sqlite3_step(one) != SQLITE_ROW) return false;
        auto key = ColumnText(one, 0);
        auto value = ColumnText(one, 1);
        if (!key || !value) return false;
        rows.emplace(std::move(*key), std::move(*value));
        return true;
    };
    // Whether the walk of the table read every page: only then are no records lost unseen.
    recovered.complete = false;
    if (old && sqlite3_prepare_v2(old, "SELECT rowid, key, value FROM prefs NOT INDEXED WHERE rowid > ?1 ORDER BY rowid",
                                  -1, &statement, nullptr) == SQLITE_OK) {
        recovered.complete = true;
        recovered.opened = true;
        sqlite3_int64 last = LLONG_MIN;
        for (;;) {
            sqlite3_reset(statement);
            sqlite3_bind_int64(statement, 1, last);
            while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
                last = sqlite3_column_int64(statement, 0);
                auto key = ColumnText(statement, 1);
                auto value = ColumnText(statement, 2);
                if (key && value) rows.emplace(std::move(*key), std::move(*value));
            }
            if (rc == SQLITE_DONE) break;
            recovered.complete = false;
            // The walk broke on a damaged page: go on after the next row the index knows of that reads.
            auto next = indexed.upper_bound(last);
            while (next != indexed.end() && !readRow(next->first)) ++next;
            if (next == indexed.end()) break;
            last = next->first;
        }
    }
    sqlite3_finalize(statement);
    sqlite3_finalize(one);
    statement = nullptr;

    // Rows the index knows of that the walk did not reach, asked for by key.
    if (old && sqlite3_prepare_v2(old, "SELECT value FROM prefs WHERE key = ?1", -1, &statement, nullptr) == SQLITE_OK) {
        for (const auto& [rowid, key] : indexed) {
            if (rows.count(key)) continue;
            sqlite3_reset(statement);
            sqlite3_bind_text64(statement, 1, key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8);
            std::optional<std::string> value;
            if (sqlite3_step(statement) == SQLITE_ROW) value = ColumnText(statement, 0);
            if (value)
                rows.emplace(key, std::move(*value));
            else
                recovered.lost.push_back(key);
        }
    }
    sqlite3_finalize(statement);
    if (old) sqlite3_close_v2(old);
    RemoveWithSidecars(copy);

    for (auto& row : rows) recovered.rows.emplace_back(row.first, std::move(row.second));
    std::sort(recovered.lost.begin(), recovered.lost.end());
    return recovered;
}

bool PreferenceStore::WriteRecoveredLocked(const Recovered& recovered, std::string& failure) {
    if (recovered.rows.empty()) return true;
    int rc = RunWaiting(db_, "BEGIN IMMEDIATE");
    for (size_t i = 0; rc == SQLITE_OK && i < recovered.rows.size(); ++i) {
        StatementUse use(set_);
        rc = use.Bind(1, recovered.rows[i].first);
        if (rc == SQLITE_OK) rc = use.Bind(2, recovered.rows[i].second);
        if (rc == SQLITE_OK) rc = use.Step() == SQLITE_DONE ? SQLITE_OK : sqlite3_errcode(db_);
    }
    if (rc == SQLITE_OK) rc = RunWaiting(db_, "COMMIT");
    if (rc == SQLITE_OK) return true;
    failure = Problem(db_, rc);
    Log::Error("PreferenceStore: the records that still read could not be written to the fresh store: " +
               Message(db_, rc));
    sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    return false;
}

void PreferenceStore::Close() {
    std::lock_guard lock(mutex_);
    CloseLocked();
}

void PreferenceStore::CloseLocked() {
    for (sqlite3_stmt** statement : {&get_, &set_, &delete_, &keys_}) {
        sqlite3_finalize(*statement);
        *statement = nullptr;
    }
    if (db_ != nullptr) sqlite3_close_v2(db_);
    db_ = nullptr;
    noTable_ = false;
}

bool PreferenceStore::IsOpen() const {
    std::lock_guard lock(mutex_);
    return db_ != nullptr;
}

bool PreferenceStore::CanWrite() const {
    std::lock_guard lock(mutex_);
    return db_ != nullptr && !readOnly_ && writeProblem_.empty();
}

std::string PreferenceStore::WriteProblem() const {
    std::lock_guard lock(mutex_);
    if (!writeProblem_.empty()) return writeProblem_;
    if (db_ == nullptr) return openProblem_.empty() ? "no store is open" : openProblem_;
    return "";
}

bool PreferenceStore::ReadyLocked(const char* operation) const {
    if (db_ != nullptr) return true;
    if (!warnedClosed_) {
        warnedClosed_ = true;
        Log::Warning(std::string("PreferenceStore: ") + operation +
                     " called while no store is open; ignoring preference calls");
    }
    return false;
}

// A save finds the store read-only or closed after a problem at the opening: it tries the opening again.
bool PreferenceStore::EnsureWritableLocked() {
    if (db_ != nullptr && !readOnly_) return true;
    if (!folderUsable_ || file_.empty()) return ReadyLocked("SetString");
    std::error_code ec;
    if (std::filesystem::is_directory(file_, ec)) return false;
    const bool wasReadable = db_ != nullptr;
    CloseLocked();
    readOnly_ = false;
    Attempt attempt = TryOpenLocked(Mode::kReadWrite);
    if (attempt.ok) {
        openProblem_.clear();
        return true;
    }
    if (!attempt.problem.empty() && attempt.problem != writeProblem_) {
        writeProblem_ = attempt.problem;
        Log::Error("PreferenceStore: cannot write saves: " + attempt.problem + " (" + Quoted(file_) +
                   "); the game goes on without saving and tries again at the next save");
    }
    if (!wasReadable || !OpenForReadingLocked()) openProblem_ = attempt.problem;
    return false;
}

void PreferenceStore::WriteFailedLocked(int rc, const std::string& what) {
    const std::string problem = Problem(db_, rc);
    if (problem == writeProblem_) return;   // said already
    writeProblem_ = problem;
    Log::Error("PreferenceStore: cannot write saves: " + problem + " (" + what + " in " + Quoted(file_) + ": " +
               Message(db_, rc) + "); the game goes on without saving and tries again at the next save");
}

void PreferenceStore::WriteSucceededLocked() {
    if (writeProblem_.empty()) return;
    writeProblem_.clear();
    Log::Warning("PreferenceStore: saves reach " + Quoted(file_) + " again");
}

PreferenceStore::Stored PreferenceStore::Read(const std::string& key) const {
    std::lock_guard lock(mutex_);
    Stored stored;
    if (!ReadyLocked("GetString")) {
        stored.status = Stored::Status::kFailed;
        stored.error = openProblem_.empty() ? "no store is open" : openProblem_;
        return stored;
    }
    if (noTable_) return stored;
    StatementUse use(get_);
    int rc = use.Bind(1, key);
    if (rc == SQLITE_OK) {
        rc = use.Step();
        if (rc == SQLITE_ROW) {
            stored.status = Stored::Status::kFound;
            stored.value = use.Column(0).value_or("");
            return stored;
        }
        if (rc == SQLITE_DONE) return stored;
    }
    stored.status = Stored::Status::kFailed;
    stored.error = Message(db_, rc);
    Log::Error("PreferenceStore: reading \"" + key + "\" failed: " + stored.error);
    return stored;
}

std::optional<std::string> PreferenceStore::GetString(const std::string& key) const {
    Stored stored = Read(key);
    if (!stored.found()) return std::nullopt;
    return std::move(stored.value);
}

bool PreferenceStore::HasKey(const std::string& key) const { return Read(key).found(); }

bool PreferenceStore::SetString(const std::string& key, const std::string& value) {
    std::lock_guard lock(mutex_);
    if (!EnsureWritableLocked()) return false;
    StatementUse use(set_);
    int rc = use.Bind(1, key);
    if (rc == SQLITE_OK) rc = use.Bind(2, value);
    if (rc != SQLITE_OK) {
        Log::Error("PreferenceStore: saving \"" + key.substr(0, 200) + "\" refused: " + std::to_string(key.size()) +
                   " + " + std::to_string(value.size()) + " bytes (" + sqlite3_errstr(rc) + "); the stored value is kept");
        return false;
    }
    rc = use.Step();
    if (rc == SQLITE_DONE) {
        WriteSucceededLocked();
        return true;
    }
    WriteFailedLocked(rc, "saving \"" + key + "\"");
    return false;
}

bool PreferenceStore::DeleteKey(const std::string& key) {
    std::lock_guard lock(mutex_);
    if (!EnsureWritableLocked()) return false;
    StatementUse use(delete_);
    int rc = use.Bind(1, key);
    if (rc == SQLITE_OK) rc = use.Step();
    if (rc == SQLITE_DONE) {
        WriteSucceededLocked();
        return true;
    }
    WriteFailedLocked(rc, "deleting \"" + key + "\"");
    return false;
}

std::vector<std::string> PreferenceStore::Keys() const {
    std::lock_guard lock(mutex_);
    std::vector<std::string> keys;
    if (!ReadyLocked("Keys") || noTable_) return keys;
    StatementUse use(keys_);
    int rc;
    while ((rc = use.Step()) == SQLITE_ROW) {
        if (auto key = use.Column(0)) keys.push_back(std::move(*key));
    }
    if (rc != SQLITE_DONE) Log::Error(std::string("PreferenceStore: listing keys failed: ") + sqlite3_errmsg(db_));
    return keys;
}

const std::filesystem::path& PreferenceStore::File() const { return file_; }

}  // namespace engine
