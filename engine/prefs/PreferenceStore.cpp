#include "engine/prefs/PreferenceStore.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <limits>
#include <map>
#include <optional>
#include <variant>
#include <vector>

#include <fcntl.h>
#include <unistd.h>
#include <sqlite3.h>

#include "engine/core/Frame.h"
#include "engine/core/Log.h"
#include "engine/core/StoredDataChanges.h"

namespace Engine {
namespace fs = std::filesystem;

namespace {

using Value = std::variant<std::string, std::int32_t, float>;

// The kind column for each alternative of Value, in the same order.
constexpr PreferenceStore::Kind KindOf(const Value& value) {
    switch (value.index()) {
        case 0: return PreferenceStore::Kind::String;
        case 1: return PreferenceStore::Kind::Int;
        default: return PreferenceStore::Kind::Float;
    }
}

/// A prepared statement, finalized with its owner.
class Statement {
public:
    Statement() = default;
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    ~Statement() { sqlite3_finalize(m_statement); }

    int Prepare(sqlite3* db, const char* sql) {
        Finalize();
        return sqlite3_prepare_v2(db, sql, -1, &m_statement, nullptr);
    }
    void Finalize() {
        sqlite3_finalize(m_statement);
        m_statement = nullptr;
    }
    sqlite3_stmt* Get() const { return m_statement; }
    /// Runs the statement to completion and makes it ready for the next use.
    int Run() {
        const int rc = sqlite3_step(m_statement);
        sqlite3_reset(m_statement);
        sqlite3_clear_bindings(m_statement);
        return rc;
    }

private:
    sqlite3_stmt* m_statement = nullptr;
};

// How long a save waits for another connection's write lock before giving up for this frame: short,
// because saves run on the main thread. A save that gives up is retried on later frames without
// waiting at all, until it gets through.
constexpr int kBusyTimeoutMilliseconds = 10;

// Another connection holds the lock the save needs.
bool IsBusy(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

// SQLite says a file is not a database, or a damaged one: the cases that set the file aside.
bool IsUnreadable(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

// SQLite also answers "out of memory" when a damaged file claims a record larger than it will ever
// allocate. Memory that is really exhausted refuses a small block too; then the file is left alone.
bool MemoryIsAvailable() {
    void* block = sqlite3_malloc64(1 << 20);
    sqlite3_free(block);
    return block != nullptr;
}

enum class OpenResult { Ok, Unreadable, Failed };

struct Attempt {
    OpenResult result = OpenResult::Ok;
    std::string problem;
};

std::string UtcStamp() {
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &utc);
    return text;
}

// Renames without ever replacing an existing file; errno is EEXIST when `to` is taken.
bool RenameNoReplace(const fs::path& from, const fs::path& to) {
#if defined(RENAME_NOREPLACE)
    if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
    if (errno != EINVAL && errno != ENOSYS) return false;
#endif
    // A file system without RENAME_NOREPLACE: check, then rename (one process owns the data folder).
    std::error_code ec;
    if (fs::exists(fs::symlink_status(to, ec))) {
        errno = EEXIST;
        return false;
    }
    return std::rename(from.c_str(), to.c_str()) == 0;
}

fs::path WithSuffix(const fs::path& path, const std::string& suffix) {
    fs::path result = path;
    result += suffix;
    return result;
}

// Moves `file` and its journal files to a free name "<file>.corrupt-<UTC time>[-N]".
std::optional<fs::path> MoveAside(const fs::path& file, std::string& problem) {
    static constexpr const char* kSideFiles[] = {"-wal", "-shm", "-journal"};
    const std::string stamp = UtcStamp();
    for (int attempt = 1; attempt <= 1000; ++attempt) {
        std::string suffix = ".corrupt-";
        suffix += stamp;
        if (attempt > 1) {
            suffix += '-';
            suffix += std::to_string(attempt);
        }
        const fs::path aside = WithSuffix(file, suffix);
        bool sideFilesFree = true;
        std::error_code ec;
        for (const char* side : kSideFiles)
            if (fs::exists(fs::symlink_status(WithSuffix(aside, side), ec))) sideFilesFree = false;
        if (!sideFilesFree) continue;
        if (!RenameNoReplace(file, aside)) {
            if (errno == EEXIST) continue;
            problem = std::strerror(errno);
            return std::nullopt;
        }
        for (const char* side : kSideFiles) {
            const fs::path from = WithSuffix(file, side);
            if (!fs::exists(fs::symlink_status(from, ec))) continue;
            if (!RenameNoReplace(from, WithSuffix(aside, side))) {
                // A journal left beside a fresh file would be replayed into it: stop here.
                problem = "moved the file to " + aside.filename().string() + " but not its " + side +
                          " file: " + std::strerror(errno);
                return std::nullopt;
            }
        }
        return aside;
    }
    problem = "no free name to move it to";
    return std::nullopt;
}

}  // namespace

struct PreferenceStore::Impl {
    std::map<std::string, Value, std::less<>> values;
    // Changes since the last Save: a value to write, or nullopt to delete the key.
    std::map<std::string, std::optional<Value>, std::less<>> pending;
    bool deleteAllPending = false;
    fs::path file;
    std::string lastProblem;

    // The database is declared before the statements so that they are finalized first.
    struct Database {
        sqlite3* handle = nullptr;
        ~Database() { sqlite3_close_v2(handle); }
    } db;
    Statement upsert, remove, removeAll, begin, commit, rollback;

    // A save that met a lock waits for the frame loop to retry it (see RetrySave).
    bool retryWanted = false;
    int retrySystem = 0;

    ~Impl() {
        if (retrySystem) Frame::RemoveSystem(retrySystem);
    }

    void Report(std::string message) {
        lastProblem = std::move(message);
        Log::Error("Preferences: " + lastProblem);
    }

    void Warn(std::string message) {
        lastProblem = std::move(message);
        Log::Warning("Preferences: " + lastProblem);
    }

    /// One attempt at committing the pending changes; on success they are no longer pending.
    bool TrySave(std::string& problem, bool& busy) {
        if (db.handle) {
            int rc = SQLITE_OK;
            if (!Commit(problem, rc)) {
                busy = IsBusy(rc);
                return false;
            }
        }
        pending.clear();
        deleteAllPending = false;
        retryWanted = false;
        if (db.handle) StoredDataChanges::Notify();
        return true;
    }

    /// Asks the frame loop to retry the save at the end of each frame until it gets through.
    void ScheduleRetry() {
        retryWanted = true;
        if (retrySystem) return;
        retrySystem = Frame::AddSystem(FramePhase::EndOfFrame, [this] { RetrySave(); });
    }

    void RetrySave() {
        if (!retryWanted) return;
        if (pending.empty() && !deleteAllPending) {
            retryWanted = false;
            return;
        }
        // No waiting on a retry: a frame never stalls on another program's lock.
        sqlite3_busy_timeout(db.handle, 0);
        std::string problem;
        bool busy = false;
        const bool saved = TrySave(problem, busy);
        sqlite3_busy_timeout(db.handle, kBusyTimeoutMilliseconds);
        if (saved) {
            Log::Info("Preferences: the delayed save to " + file.string() + " went through");
        } else if (!busy) {
            retryWanted = false;  // not a lock: the next Save() reports and tries again
            Report("could not save to " + file.string() + " (" + problem + "); the changes are kept and saved with the next Save");
        }
    }

    std::string DbProblem(int rc) const {
        std::string text = db.handle ? sqlite3_errmsg(db.handle) : sqlite3_errstr(rc);
        if (text != sqlite3_errstr(rc)) text += std::string(" (") + sqlite3_errstr(rc) + ")";
        return text;
    }

    Attempt Failure(int rc) const {
        return {IsUnreadable(rc) ? OpenResult::Unreadable : OpenResult::Failed, DbProblem(rc)};
    }

    void CloseFile() {
        for (Statement* statement : {&upsert, &remove, &removeAll, &begin, &commit, &rollback}) statement->Finalize();
        sqlite3_close_v2(db.handle);
        db.handle = nullptr;
        values.clear();
    }

    // Runs SQL whose result rows are not needed.
    int Exec(const char* sql) { return sqlite3_exec(db.handle, sql, nullptr, nullptr, nullptr); }

    Attempt OpenFile(const fs::path& path);
    Attempt CheckReadable();
    Attempt LoadRows();
    bool Commit(std::string& problem, int& failure);
};

Attempt PreferenceStore::Impl::OpenFile(const fs::path& path) {
    file = path;
    int rc = sqlite3_open_v2(path.c_str(), &db.handle, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) return Failure(rc);
    sqlite3_extended_result_codes(db.handle, 1);
    sqlite3_busy_timeout(db.handle, kBusyTimeoutMilliseconds);

    // Only reads until the file is known to be sound, so that a file set aside keeps its bytes.
    if (Attempt check = CheckReadable(); check.result != OpenResult::Ok) return check;

    // WAL with synchronous=FULL: each commit is synced to disk before Save() returns. The pragma
    // answers with the mode in force; a file system without the shared memory WAL needs keeps the
    // rollback journal, which is as durable with synchronous=FULL, only slower: worth a warning.
    {
        Statement journal;
        if ((rc = journal.Prepare(db.handle, "PRAGMA journal_mode=WAL")) != SQLITE_OK) return Failure(rc);
        rc = sqlite3_step(journal.Get());
        if (rc != SQLITE_ROW) return Failure(rc);
        const auto* mode = reinterpret_cast<const char*>(sqlite3_column_text(journal.Get(), 0));
        const std::string inForce = mode ? mode : "";
        if (sqlite3_stricmp(inForce.c_str(), "wal") != 0)
            Warn(path.string() + " keeps the '" + inForce + "' journal instead of WAL; saves stay durable but are slower");
    }
    if ((rc = Exec("PRAGMA synchronous=FULL")) != SQLITE_OK) return Failure(rc);
    if ((rc = Exec("CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value)")) != SQLITE_OK)
        return Failure(rc);
    if (Attempt load = LoadRows(); load.result != OpenResult::Ok) return load;

    const std::pair<Statement*, const char*> statements[] = {
        {&upsert, "INSERT OR REPLACE INTO prefs (key, kind, value) VALUES (?1, ?2, ?3)"},
        {&remove, "DELETE FROM prefs WHERE key = ?1"},
        {&removeAll, "DELETE FROM prefs"},
        {&begin, "BEGIN IMMEDIATE"},
        {&commit, "COMMIT"},
        {&rollback, "ROLLBACK"},
    };
    for (const auto& [statement, sql] : statements)
        if ((rc = statement->Prepare(db.handle, sql)) != SQLITE_OK) return Failure(rc);
    return {};
}

Attempt PreferenceStore::Impl::CheckReadable() {
    // The SQL here is fixed and valid, so a plain SQL error comes from the file's own contents (a schema
    // format this SQLite does not support, a schema it cannot parse): such a file cannot be read as a
    // store either, nor one whose reading runs out of memory while memory is there. Busy, locked,
    // permission and I/O errors keep their own codes and leave the file alone.
    const auto contentFailure = [this](int rc) {
        Attempt attempt = Failure(rc);
        const int primary = rc & 0xff;
        if (primary == SQLITE_ERROR || (primary == SQLITE_NOMEM && MemoryIsAvailable())) attempt.result = OpenResult::Unreadable;
        return attempt;
    };
    // integrity_check reads every page of every table and index: it finds garbage, truncation and damage,
    // and (unlike quick_check) an index that disagrees with its table, which would make every later
    // save fail. A preference file is small, so the full check costs little.
    {
        Statement check;
        int rc = check.Prepare(db.handle, "PRAGMA integrity_check(1)");
        if (rc != SQLITE_OK) return contentFailure(rc);
        rc = sqlite3_step(check.Get());
        if (rc != SQLITE_ROW) return contentFailure(rc);
        const auto* verdict = reinterpret_cast<const char*>(sqlite3_column_text(check.Get(), 0));
        if (!verdict || std::strcmp(verdict, "ok") != 0)
            return {OpenResult::Unreadable, std::string("damaged database: ") + (verdict ? verdict : "no verdict")};
    }
    // An existing `prefs` table must have our columns, with `key` as the primary key.
    Statement columns;
    int rc = columns.Prepare(db.handle, "SELECT name, pk FROM pragma_table_info('prefs') ORDER BY cid");
    if (rc != SQLITE_OK) return contentFailure(rc);
    std::vector<std::string> names;
    bool keyIsPrimary = false;
    while ((rc = sqlite3_step(columns.Get())) == SQLITE_ROW) {
        const auto* name = reinterpret_cast<const char*>(sqlite3_column_text(columns.Get(), 0));
        names.emplace_back(name ? name : "");
        if (names.back() == "key" && sqlite3_column_int(columns.Get(), 1) == 1) keyIsPrimary = true;
    }
    if (rc != SQLITE_DONE) return contentFailure(rc);
    // A header that forbids writing (a write version above this SQLite's, or damage there) opens the file
    // read-only although the system lets us write it: no save could ever land in it.
    if (sqlite3_db_readonly(db.handle, "main") == 1 && access(file.c_str(), W_OK) == 0)
        return {OpenResult::Unreadable, "its header allows this SQLite only to read it"};
    if (names.empty()) return {};
    if (names != std::vector<std::string>{"key", "kind", "value"} || !keyIsPrimary) {
        std::string found;
        for (const std::string& name : names) found += (found.empty() ? "" : ", ") + name;
        return {OpenResult::Unreadable, "the prefs table has the columns (" + found + "), not (key, kind, value) keyed by key"};
    }
    return {};
}

Attempt PreferenceStore::Impl::LoadRows() {
    Statement select;
    int rc = select.Prepare(db.handle, "SELECT key, kind, value FROM prefs");
    if (rc != SQLITE_OK) return Failure(rc);
    sqlite3_stmt* row = select.Get();
    int ignored = 0;
    while ((rc = sqlite3_step(row)) == SQLITE_ROW) {
        if (sqlite3_column_type(row, 0) == SQLITE_NULL) {
            ++ignored;
            continue;
        }
        const auto* keyText = reinterpret_cast<const char*>(sqlite3_column_text(row, 0));
        std::string key(keyText ? keyText : "", static_cast<std::size_t>(sqlite3_column_bytes(row, 0)));
        const sqlite3_int64 kind = sqlite3_column_int64(row, 1);
        const int type = sqlite3_column_type(row, 2);
        std::optional<Value> value;
        if (kind == static_cast<int>(Kind::String) && (type == SQLITE_TEXT || type == SQLITE_BLOB)) {
            const auto* text = static_cast<const char*>(sqlite3_column_blob(row, 2));
            value = std::string(text ? text : "", static_cast<std::size_t>(sqlite3_column_bytes(row, 2)));
        } else if (kind == static_cast<int>(Kind::Int) && type == SQLITE_INTEGER) {
            const sqlite3_int64 number = sqlite3_column_int64(row, 2);
            if (number >= std::numeric_limits<std::int32_t>::min() && number <= std::numeric_limits<std::int32_t>::max())
                value = static_cast<std::int32_t>(number);
        } else if (kind == static_cast<int>(Kind::Float) && (type == SQLITE_FLOAT || type == SQLITE_INTEGER)) {
            value = static_cast<float>(sqlite3_column_double(row, 2));
        } else if (kind == static_cast<int>(Kind::Float) && type == SQLITE_NULL) {
            value = std::numeric_limits<float>::quiet_NaN();  // SQLite stores NaN as NULL
        }
        if (value) values.insert_or_assign(std::move(key), std::move(*value));
        else ++ignored;
    }
    if (rc != SQLITE_DONE) return Failure(rc);
    if (ignored > 0)
        Report("ignored " + std::to_string(ignored) + " entries of " + file.string() +
               " with an unknown kind or a value that does not match it");
    return {};
}

bool PreferenceStore::Impl::Commit(std::string& problem, int& failure) {
    // Any failure inside the transaction (a full disk, a constraint, a lock at commit) rolls it back,
    // so nothing of this save is half written and the next one starts clean.
    const auto fail = [&](int rc) {
        problem = DbProblem(rc);
        failure = rc;
        if (!sqlite3_get_autocommit(db.handle)) rollback.Run();
        return false;
    };
    int rc = begin.Run();
    if (rc != SQLITE_DONE) return fail(rc);
    if (deleteAllPending && (rc = removeAll.Run()) != SQLITE_DONE) return fail(rc);
    for (const auto& [key, change] : pending) {
        Statement& statement = change ? upsert : remove;
        sqlite3_stmt* s = statement.Get();
        sqlite3_bind_text64(s, 1, key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8);
        if (change) {
            sqlite3_bind_int(s, 2, static_cast<int>(KindOf(*change)));
            if (const auto* text = std::get_if<std::string>(&*change))
                sqlite3_bind_text64(s, 3, text->data(), text->size(), SQLITE_STATIC, SQLITE_UTF8);
            else if (const auto* number = std::get_if<std::int32_t>(&*change))
                sqlite3_bind_int(s, 3, *number);
            else
                sqlite3_bind_double(s, 3, static_cast<double>(std::get<float>(*change)));
        }
        if ((rc = statement.Run()) != SQLITE_DONE) return fail(rc);
    }
    if ((rc = commit.Run()) != SQLITE_DONE) return fail(rc);
    return true;
}

// ---------------------------------------------------------------------------------------------------

std::filesystem::path DefaultDataDir() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg && fs::path(xdg).is_absolute())
        return fs::path(xdg) / "dustwain";
    if (const char* home = std::getenv("HOME"); home && *home) return fs::path(home) / ".local" / "share" / "dustwain";
    return fs::path(".") / "dustwain-data";
}

PreferenceStore::PreferenceStore() : m_impl(std::make_unique<Impl>()) {}
PreferenceStore::~PreferenceStore() = default;
PreferenceStore::PreferenceStore(PreferenceStore&& other) noexcept = default;
PreferenceStore& PreferenceStore::operator=(PreferenceStore&& other) noexcept = default;

PreferenceStore PreferenceStore::Open(const std::filesystem::path& dataDir) {
    PreferenceStore store;
    Impl& impl = *store.m_impl;
    const fs::path file = dataDir / kFileName;
    std::error_code ec;
    fs::create_directories(dataDir, ec);
    if (ec) {
        impl.Report("cannot create the data folder " + dataDir.string() + " (" + ec.message() +
                    "); preferences are kept in memory only this run");
        return store;
    }
    Attempt attempt = impl.OpenFile(file);
    if (attempt.result == OpenResult::Unreadable) {
        impl.CloseFile();
        std::string moveProblem;
        const std::optional<fs::path> aside = MoveAside(file, moveProblem);
        if (!aside) {
            impl.file.clear();
            impl.Report(file.string() + " cannot be read as a preference database (" + attempt.problem +
                        ") and could not be moved aside (" + moveProblem + "); preferences are kept in memory only this run");
            return store;
        }
        impl.Report(file.string() + " could not be read as a preference database (" + attempt.problem + "); moved it aside to " +
                    aside->filename().string() + " and started with empty preferences");
        attempt = impl.OpenFile(file);
    }
    if (attempt.result != OpenResult::Ok) {
        impl.CloseFile();
        impl.file.clear();
        impl.Report("cannot open " + file.string() + " (" + attempt.problem + "); preferences are kept in memory only this run");
    }
    return store;
}

PreferenceStore& PreferenceStore::Main() {
    static PreferenceStore main;
    return main;
}

void PreferenceStore::OpenMain(const std::filesystem::path& dataDir) { Main() = Open(dataDir); }

namespace {
template <class Map, class V>
void Assign(Map& map, std::string_view key, V&& value) {
    if (auto found = map.find(key); found != map.end()) found->second = std::forward<V>(value);
    else map.emplace(std::string(key), std::forward<V>(value));
}
}  // namespace

void PreferenceStore::SetString(std::string_view key, std::string_view value) {
    Assign(m_impl->values, key, Value(std::string(value)));
    Assign(m_impl->pending, key, std::optional<Value>(std::string(value)));
}

void PreferenceStore::SetInt(std::string_view key, std::int32_t value) {
    Assign(m_impl->values, key, Value(value));
    Assign(m_impl->pending, key, std::optional<Value>(value));
}

void PreferenceStore::SetFloat(std::string_view key, float value) {
    Assign(m_impl->values, key, Value(value));
    Assign(m_impl->pending, key, std::optional<Value>(value));
}

std::string PreferenceStore::GetString(std::string_view key, std::string_view defaultValue) const {
    if (auto found = m_impl->values.find(key); found != m_impl->values.end())
        if (const auto* text = std::get_if<std::string>(&found->second)) return *text;
    return std::string(defaultValue);
}

std::int32_t PreferenceStore::GetInt(std::string_view key, std::int32_t defaultValue) const {
    if (auto found = m_impl->values.find(key); found != m_impl->values.end())
        if (const auto* number = std::get_if<std::int32_t>(&found->second)) return *number;
    return defaultValue;
}

float PreferenceStore::GetFloat(std::string_view key, float defaultValue) const {
    if (auto found = m_impl->values.find(key); found != m_impl->values.end())
        if (const auto* number = std::get_if<float>(&found->second)) return *number;
    return defaultValue;
}

bool PreferenceStore::HasKey(std::string_view key) const { return m_impl->values.find(key) != m_impl->values.end(); }

void PreferenceStore::DeleteKey(std::string_view key) {
    if (auto found = m_impl->values.find(key); found != m_impl->values.end()) m_impl->values.erase(found);
    Assign(m_impl->pending, key, std::optional<Value>());
}

void PreferenceStore::DeleteAll() {
    m_impl->values.clear();
    m_impl->pending.clear();
    m_impl->deleteAllPending = true;
}

bool PreferenceStore::Save() {
    Impl& impl = *m_impl;
    if (!HasUnsavedChanges()) return true;
    std::string problem;
    bool busy = false;
    if (impl.TrySave(problem, busy)) return true;
    if (busy) {
        impl.Report("could not save to " + impl.file.string() + " (" + problem +
                    "): another program holds the file; the changes are kept and the save is retried on the next frames");
        impl.ScheduleRetry();
    } else {
        impl.Report("could not save to " + impl.file.string() + " (" + problem + "); the changes are kept and saved with the next Save");
    }
    return false;
}

bool PreferenceStore::HasUnsavedChanges() const { return m_impl->deleteAllPending || !m_impl->pending.empty(); }
bool PreferenceStore::IsPersistent() const { return m_impl->db.handle != nullptr; }
const std::filesystem::path& PreferenceStore::FilePath() const { return m_impl->file; }
const std::string& PreferenceStore::LastProblem() const { return m_impl->lastProblem; }

}  // namespace Engine
