#include "engine/io/PreferenceStore.h"

#include <sqlite3.h>

#include <ctime>
#include <system_error>

#include "engine/core/Log.h"

namespace engine {

namespace {

// Another process (the automation's dump) may hold the file for a moment.
constexpr int kBusyTimeoutMs = 2000;
// Files SQLite keeps beside the database; they belong to whichever file they were written for.
constexpr const char* kSidecarSuffixes[] = {"-wal", "-shm", "-journal"};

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

    void Bind(int index, const std::string& text) {
        sqlite3_bind_text(statement_, index, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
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

}  // namespace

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

    std::error_code ec;
    if (file_.has_parent_path()) std::filesystem::create_directories(file_.parent_path(), ec);

    std::string failure;
    bool transient = false;
    if (!std::filesystem::is_directory(file_, ec) && TryOpenLocked(failure, transient)) return true;
    if (failure.empty()) failure = "a folder is in the way";

    // A store that is only locked by another process is fine; anything else in the way is unreadable.
    if (!transient && PathTaken(file_)) {
        // Whatever is there is not a store we can read; keep it for a later look, never delete it.
        std::string firstFailure = failure;
        if (MoveAsideLocked() && TryOpenLocked(failure, transient)) return true;
        if (failure == firstFailure) failure = "the unreadable file could not be moved aside";
    }
    Log::Error("PreferenceStore: cannot open " + Quoted(file_) + " (" + failure +
               "); preferences will not be kept");
    warnedClosed_ = true;
    return false;
}

bool PreferenceStore::TryOpenLocked(std::string& failure, bool& transient) {
    int rc = sqlite3_open_v2(file_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    auto fail = [&](const std::string& what) {
        failure = what;
        transient = false;
        if (db_ != nullptr) {
            failure += std::string(": ") + sqlite3_errmsg(db_);
            int code = sqlite3_errcode(db_) & 0xff;
            transient = code == SQLITE_BUSY || code == SQLITE_LOCKED || code == SQLITE_NOMEM;
        }
        CloseLocked();
        return false;
    };
    if (rc != SQLITE_OK) return fail("open failed");
    sqlite3_busy_timeout(db_, kBusyTimeoutMs);

    // Reading the header and checking the pages catches garbage, truncated and damaged files now,
    // instead of on the first save.
    sqlite3_stmt* check = nullptr;
    if (sqlite3_prepare_v2(db_, "PRAGMA quick_check", -1, &check, nullptr) != SQLITE_OK)
        return fail("not a database");
    bool healthy = false;
    {
        StatementUse use(check);
        healthy = use.Step() == SQLITE_ROW && use.Column(0) == std::optional<std::string>("ok");
    }
    sqlite3_finalize(check);
    if (!healthy) return fail("integrity check failed");

    // WAL keeps each commit to one synced append; FULL makes it reach storage before the commit returns.
    const char* setup =
        "PRAGMA journal_mode=WAL;"
        "PRAGMA synchronous=FULL;"
        "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY, value TEXT NOT NULL);";
    if (sqlite3_exec(db_, setup, nullptr, nullptr, nullptr) != SQLITE_OK) return fail("setup failed");

    struct {
        sqlite3_stmt** slot;
        const char* sql;
    } statements[] = {
        {&get_, "SELECT value FROM prefs WHERE key = ?1"},
        {&set_, "INSERT INTO prefs(key, value) VALUES(?1, ?2) "
                "ON CONFLICT(key) DO UPDATE SET value = excluded.value"},
        {&delete_, "DELETE FROM prefs WHERE key = ?1"},
        {&keys_, "SELECT key FROM prefs ORDER BY key"},
    };
    for (auto& statement : statements) {
        // A database from elsewhere with an unexpected prefs table fails here.
        if (sqlite3_prepare_v2(db_, statement.sql, -1, statement.slot, nullptr) != SQLITE_OK)
            return fail("unexpected table layout");
    }
    return true;
}

bool PreferenceStore::MoveAsideLocked() {
    const std::string base = file_.string() + ".corrupt-" + UtcStamp();
    std::filesystem::path aside = base;
    for (int counter = 2; PathTaken(aside); ++counter) aside = base + "-" + std::to_string(counter);

    std::error_code ec;
    std::filesystem::rename(file_, aside, ec);
    if (ec) {
        Log::Error("PreferenceStore: could not move the unreadable " + Quoted(file_) + " to " +
                   Quoted(aside) + ": " + ec.message());
        return false;
    }
    // A leftover log or index would otherwise be replayed into the fresh store.
    for (const char* suffix : kSidecarSuffixes) {
        std::filesystem::path sidecar = WithSuffix(file_, suffix);
        if (!PathTaken(sidecar)) continue;
        std::filesystem::rename(sidecar, WithSuffix(aside, suffix), ec);
        if (ec) Log::Warning("PreferenceStore: could not move " + Quoted(sidecar) + ": " + ec.message());
    }
    Log::Warning("PreferenceStore: " + Quoted(file_) + " is not a readable database; moved it to " +
                 Quoted(aside) + " and started a fresh store");
    return true;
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
}

bool PreferenceStore::IsOpen() const {
    std::lock_guard lock(mutex_);
    return db_ != nullptr;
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

std::optional<std::string> PreferenceStore::GetString(const std::string& key) const {
    std::lock_guard lock(mutex_);
    if (!ReadyLocked("GetString")) return std::nullopt;
    StatementUse use(get_);
    use.Bind(1, key);
    int rc = use.Step();
    if (rc == SQLITE_ROW) return use.Column(0);
    if (rc != SQLITE_DONE)
        Log::Error("PreferenceStore: reading \"" + key + "\" failed: " + sqlite3_errmsg(db_));
    return std::nullopt;
}

bool PreferenceStore::HasKey(const std::string& key) const { return GetString(key).has_value(); }

bool PreferenceStore::SetString(const std::string& key, const std::string& value) {
    std::lock_guard lock(mutex_);
    if (!ReadyLocked("SetString")) return false;
    StatementUse use(set_);
    use.Bind(1, key);
    use.Bind(2, value);
    if (use.Step() == SQLITE_DONE) return true;
    Log::Error("PreferenceStore: saving \"" + key + "\" failed: " + sqlite3_errmsg(db_));
    return false;
}

bool PreferenceStore::DeleteKey(const std::string& key) {
    std::lock_guard lock(mutex_);
    if (!ReadyLocked("DeleteKey")) return false;
    StatementUse use(delete_);
    use.Bind(1, key);
    if (use.Step() == SQLITE_DONE) return true;
    Log::Error("PreferenceStore: deleting \"" + key + "\" failed: " + sqlite3_errmsg(db_));
    return false;
}

std::vector<std::string> PreferenceStore::Keys() const {
    std::lock_guard lock(mutex_);
    std::vector<std::string> keys;
    if (!ReadyLocked("Keys")) return keys;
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
