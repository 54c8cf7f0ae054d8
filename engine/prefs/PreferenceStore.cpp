#include "engine/prefs/PreferenceStore.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <algorithm>
#include <atomic>
#include <mutex>
#include <limits>
#include <map>
#include <optional>
#include <variant>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <sqlite3.h>

#include "engine/core/DiskWriter.h"
#include "engine/core/Frame.h"
#include "engine/core/Log.h"
#include "engine/core/StoredDataChanges.h"
#include "engine/core/TaskScheduler.h"
#include "engine/core/Time.h"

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

using ChangeMap = std::map<std::string, std::optional<Value>, std::less<>>;
using CompanionWork = PreferenceStore::SaveCompanion::Work;

/// Changes not yet on disk: delete everything first (when asked), then each key (a value to write, or
/// nullopt to delete it), with the companions' writes that go with them.
struct Changes {
    ChangeMap keys;
    bool deleteAll = false;
    std::vector<std::unique_ptr<CompanionWork>> works;

    bool Empty() const { return keys.empty() && !deleteAll && works.empty(); }
    /// Lays `newer` on top of these changes (newer values win; works keep their order).
    void Absorb(Changes&& newer) {
        if (newer.deleteAll) {
            keys.clear();
            deleteAll = true;
        }
        if (keys.empty()) {
            keys.swap(newer.keys);
        } else {
            while (!newer.keys.empty()) {
                auto node = newer.keys.extract(newer.keys.begin());
                keys.insert_or_assign(std::move(node.key()), std::move(node.mapped()));
            }
        }
        for (auto& work : newer.works) works.push_back(std::move(work));
        newer.works.clear();
        newer.deleteAll = false;
    }
};

// A failed save with nothing new behind it is tried again after this many frames.
constexpr int kRetryFrames = 30;
// The writer folds the WAL back into the database once it has grown past this.
constexpr std::int64_t kCheckpointBytes = 512 * 1024;

}  // namespace

struct PreferenceStore::Impl {
    struct SyncRound;
    std::map<std::string, Value, std::less<>> values;
    Changes pending;  // changes not yet handed to a commit
    Changes unsaved;  // a commit that failed: kept, under newer changes, for the next
    fs::path file;
    std::string lastProblem;
    std::vector<SaveCompanion*> companions;

    // The database is declared before the statements so that they are finalized first.
    struct Database {
        sqlite3* handle = nullptr;
        ~Database() { sqlite3_close_v2(handle); }
    } db;
    Statement upsert, remove, removeAll, begin, commit, rollback;
    bool syncsOnWriter = false;  // WAL mode: commits leave the sync to the disk writer
    std::uint64_t commits = 0;

    // A save that met a lock waits for the frame loop to retry it (see RetrySave).
    bool retryWanted = false;
    int retrySystem = 0;

    // RequestSave's commit at the end of the frame.
    bool saveRequested = false;
    int endOfFrameSystem = 0;
    int framesSinceFailure = 0;
    bool failureReported = false;

    // Syncs handed to the writer and how far they have got.
    std::mutex syncMutex;                  // guards the rounds' works and openRound
    std::shared_ptr<SyncRound> openRound;  // a round of commits outside frames, not started yet
    std::uint64_t handedSyncs = 0;         // main thread: commits handed over
    std::uint64_t lastPacedCommit = 0;     // main thread: the last commit that had a round of its own
    std::atomic<std::uint64_t> syncedThrough{0};

    // The writer's: its own connection for checkpoints and the WAL file it syncs.
    sqlite3* writerDb = nullptr;
    int walFd = -1;

    ~Impl() {
        DiskWriter& writer = DiskWriter::Shared();
        writer.WaitUntilIdle();
        if (walFd >= 0) ::close(walFd);
        walFd = -1;
        // This connection leaves the WAL as it is; the writer folds it into the database (syncing)
        // and its connection, the last, removes it.
        const bool fold = db.handle && syncsOnWriter;
        CloseFile();
        if (fold) {
            writer.Post([this] {
                if (OpenWriterDb()) sqlite3_wal_checkpoint_v2(writerDb, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
                sqlite3_close_v2(writerDb);
                writerDb = nullptr;
            });
            writer.WaitUntilIdle();
        }
        sqlite3_close_v2(writerDb);
        if (retrySystem) Frame::RemoveSystem(retrySystem);
        if (endOfFrameSystem) Frame::RemoveSystem(endOfFrameSystem);
    }

    /// The writer's own connection, for checkpoints (synchronous=FULL: it syncs before and after).
    bool OpenWriterDb() {
        if (writerDb) return true;
        if (sqlite3_open_v2(file.c_str(), &writerDb, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_NOFOLLOW, nullptr) != SQLITE_OK) {
            sqlite3_close_v2(writerDb);
            writerDb = nullptr;
            return false;
        }
        sqlite3_busy_timeout(writerDb, 1000);
        sqlite3_exec(writerDb, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr);
        return true;
    }

    void Report(std::string message) {
        lastProblem = std::move(message);
        Log::Error("Preferences: " + lastProblem);
    }

    void Warn(std::string message) {
        lastProblem = std::move(message);
        Log::Warning("Preferences: " + lastProblem);
    }

    /// The pending changes and the companions' work, handed to a commit.
    Changes TakePending() {
        Changes batch;
        batch.Absorb(std::move(pending));
        for (SaveCompanion* companion : companions)
            if (std::unique_ptr<CompanionWork> work = companion->TakeWork()) batch.works.push_back(std::move(work));
        return batch;
    }

    bool HasWork() const {
        if (!pending.Empty() || !unsaved.Empty()) return true;
        return false;
    }

    /// One attempt at committing what is unsaved and pending; on success nothing is left unsaved and
    /// the sync is handed to the writer.
    bool TrySave(std::string& problem, bool& busy) {
        unsaved.Absorb(TakePending());
        if (unsaved.Empty()) return true;
        int rc = SQLITE_OK;
        if (!Commit(unsaved, problem, rc)) {
            busy = IsBusy(rc);
            return false;
        }
        std::vector<std::unique_ptr<CompanionWork>> works;
        works.swap(unsaved.works);
        unsaved = Changes{};
        retryWanted = false;
        HandOverSync(std::move(works));
        if (db.handle) StoredDataChanges::Notify();
        return true;
    }

    /// One sync on the writer: the companions' works of the commits it covers, then the WAL.
    struct SyncRound {
        std::vector<std::unique_ptr<CompanionWork>> works;
        std::uint64_t through = 0;  // the last commit it covers
        bool started = false;
    };

    /// The writer syncs the companions' files, then the store's WAL (folding it into the database
    /// once it is large). Commits of the start-up (before the first frame) share a round that has not
    /// started yet and never wait. Any later commit has a round of its own and first waits until the
    /// one before it is synced: a loop that commits faster than the disk syncs keeps pace with it
    /// instead of piling up work, while play (a commit in few frames, each a frame or more apart)
    /// does not wait.
    void HandOverSync(std::vector<std::unique_ptr<CompanionWork>> works) {
        if (!db.handle && works.empty()) return;
        const bool paced = Frame::IsRunning() || Time::FrameCount() > 0;
        const std::uint64_t sequence = ++handedSyncs;
        std::shared_ptr<SyncRound> round;
        {
            std::lock_guard lock(syncMutex);
            if (!paced && openRound && !openRound->started) {
                for (auto& work : works) openRound->works.push_back(std::move(work));
                openRound->through = sequence;
                return;
            }
            round = std::make_shared<SyncRound>();
            round->works = std::move(works);
            round->through = sequence;
            openRound = paced ? nullptr : round;
        }
        DiskWriter& writer = DiskWriter::Shared();
        if (paced && lastPacedCommit > 0) {
            const std::uint64_t previous = lastPacedCommit;
            writer.WaitUntil([this, previous] { return syncedThrough >= previous; });
        }
        if (paced) lastPacedCommit = sequence;
        writer.Post([this, round] { Sync(*round); });
    }

    /// The writer: syncs one round.
    void Sync(SyncRound& round) {
        std::vector<std::unique_ptr<CompanionWork>> works;
        {
            std::lock_guard lock(syncMutex);
            round.started = true;
            works.swap(round.works);
        }
        for (auto& work : works) work->Sync();
        works.clear();
        if (syncsOnWriter) SyncWal();
        syncedThrough = round.through;
    }

    void SyncWal() {
        if (walFd < 0) {
            const fs::path wal = WithSuffix(file, "-wal");
            walFd = ::open(wal.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
            if (walFd < 0) return;
        }
        struct stat info {};
        if (::fstat(walFd, &info) != 0) return;
        ::fdatasync(walFd);
        if (info.st_size < kCheckpointBytes || !OpenWriterDb()) return;
        sqlite3_wal_checkpoint_v2(writerDb, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
    }

    /// Asks the frame loop to retry the save at the end of each frame until it gets through.
    void ScheduleRetry() {
        retryWanted = true;
        if (retrySystem) return;
        retrySystem = Frame::AddSystem(FramePhase::EndOfFrame, [this] { RetrySave(); });
    }

    void RetrySave() {
        if (!retryWanted) return;
        if (!HasWork()) {
            retryWanted = false;
            return;
        }
        // No waiting on a retry: a frame never stalls on another program's lock.
        if (db.handle) sqlite3_busy_timeout(db.handle, 0);
        std::string problem;
        bool busy = false;
        const bool saved = TrySave(problem, busy);
        if (db.handle) sqlite3_busy_timeout(db.handle, kBusyTimeoutMilliseconds);
        if (saved) {
            Log::Info("Preferences: the delayed save to " + file.string() + " went through");
        } else if (!busy) {
            retryWanted = false;  // not a lock: the next Save() reports and tries again
            Report("could not save to " + file.string() + " (" + problem + "); the changes are kept and saved with the next Save");
        }
    }

    /// RequestSave's commit: reports a failure once until a commit gets through again.
    void SaveRequested() {
        saveRequested = false;
        framesSinceFailure = 0;
        std::string problem;
        bool busy = false;
        if (TrySave(problem, busy)) {
            if (failureReported) Log::Info("Preferences: the delayed save to " + file.string() + " went through");
            failureReported = false;
        } else if (!failureReported) {
            failureReported = true;
            Report("could not save to " + file.string() + " (" + problem + "); the changes are kept and tried again with the next save");
        }
    }

    /// End of frame: the one commit RequestSave asked for, or a retry of a failed one.
    void EndOfFrame() {
        if (!saveRequested && (unsaved.Empty() || ++framesSinceFailure < kRetryFrames)) return;
        SaveRequested();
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
    bool Commit(Changes& changes, std::string& problem, int& failure);
};

Attempt PreferenceStore::Impl::OpenFile(const fs::path& path) {
    file = path;
    int rc = sqlite3_open_v2(path.c_str(), &db.handle, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_NOFOLLOW, nullptr);
    if (rc != SQLITE_OK) return Failure(rc);
    sqlite3_extended_result_codes(db.handle, 1);
    sqlite3_busy_timeout(db.handle, kBusyTimeoutMilliseconds);

    // Only reads until the file is known to be sound, so that a file set aside keeps its bytes.
    if (Attempt check = CheckReadable(); check.result != OpenResult::Ok) return check;

    // Turning a new file to WAL writes its header: no sync for that (a power cut then leaves at worst
    // an empty file that is set aside), and no journal file either when the file is empty (nothing to
    // roll back to; making and removing one would be two more changes to the folder before the first
    // frame). Closing leaves the WAL to the next open instead of folding it in on the main thread; the
    // writer folds it while running.
    if ((rc = Exec("PRAGMA synchronous=OFF")) != SQLITE_OK) return Failure(rc);
    sqlite3_db_config(db.handle, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    // The pragma answers with the mode in force.
    const auto setJournalMode = [this](const char* sql, std::string& inForce) {
        Statement journal;
        int result = journal.Prepare(db.handle, sql);
        if (result != SQLITE_OK) return result;
        if ((result = sqlite3_step(journal.Get())) != SQLITE_ROW) return result;
        const auto* mode = reinterpret_cast<const char*>(sqlite3_column_text(journal.Get(), 0));
        inForce = mode ? mode : "";
        return SQLITE_OK;
    };
    std::string inForce;
    struct stat info {};
    const bool empty = ::stat(path.c_str(), &info) == 0 && info.st_size == 0;
    if (empty && (rc = setJournalMode("PRAGMA journal_mode=MEMORY", inForce)) != SQLITE_OK) return Failure(rc);

    // WAL: commits write, the disk writer syncs (see the header). A file system without the shared
    // memory WAL needs keeps the rollback journal (a file of its own again, where the empty file had
    // none), which is as durable with synchronous=FULL, only slower: worth a warning.
    if ((rc = setJournalMode("PRAGMA journal_mode=WAL", inForce)) != SQLITE_OK) return Failure(rc);
    syncsOnWriter = sqlite3_stricmp(inForce.c_str(), "wal") == 0;
    if (!syncsOnWriter && empty && (rc = setJournalMode("PRAGMA journal_mode=DELETE", inForce)) != SQLITE_OK) return Failure(rc);
    if (!syncsOnWriter) Warn(path.string() + " keeps the '" + inForce + "' journal instead of WAL; saves stay durable but are slower");
    // In WAL mode this connection only writes (enough to survive a kill) and never checkpoints; the
    // disk writer syncs the WAL after each commit and checkpoints with a connection of its own that
    // syncs the WAL before it touches the database, so the database file only ever takes synced
    // frames. Any other journal syncs at each commit.
    if ((rc = Exec(syncsOnWriter ? "PRAGMA synchronous=OFF" : "PRAGMA synchronous=FULL")) != SQLITE_OK) return Failure(rc);
    if (syncsOnWriter && (rc = Exec("PRAGMA wal_autocheckpoint=0")) != SQLITE_OK) return Failure(rc);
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

bool PreferenceStore::Impl::Commit(Changes& changes, std::string& problem, int& failure) {
    // The companions' files first, synced: a commit never records what is not on disk. Whatever fails
    // after them takes their writes back, so the files and the store agree.
    std::vector<std::pair<std::string, std::string>> companionValues;
    std::size_t written = 0;
    const auto undoWorks = [&] {
        while (written > 0) changes.works[--written]->Undo();
    };
    for (; written < changes.works.size(); ++written) {
        if (!changes.works[written]->Write(companionValues, problem)) {
            undoWorks();
            failure = SQLITE_IOERR;
            return false;
        }
    }
    if (!db.handle) return true;  // in memory: nothing more to write

    // Any failure inside the transaction (a full disk, a constraint, a lock at commit) rolls it back,
    // so nothing of this save is half written and the next one starts clean.
    const auto fail = [&](int rc) {
        problem = DbProblem(rc);
        failure = rc;
        if (!sqlite3_get_autocommit(db.handle)) rollback.Run();
        undoWorks();
        return false;
    };
    const auto bindValue = [](sqlite3_stmt* s, const Value& value) {
        sqlite3_bind_int(s, 2, static_cast<int>(KindOf(value)));
        if (const auto* text = std::get_if<std::string>(&value))
            sqlite3_bind_text64(s, 3, text->data(), text->size(), SQLITE_STATIC, SQLITE_UTF8);
        else if (const auto* number = std::get_if<std::int32_t>(&value))
            sqlite3_bind_int(s, 3, *number);
        else
            sqlite3_bind_double(s, 3, static_cast<double>(std::get<float>(value)));
    };
    int rc = begin.Run();
    if (rc != SQLITE_DONE) return fail(rc);
    if (changes.deleteAll && (rc = removeAll.Run()) != SQLITE_DONE) return fail(rc);
    for (const auto& [key, change] : changes.keys) {
        Statement& statement = change ? upsert : remove;
        sqlite3_stmt* s = statement.Get();
        sqlite3_bind_text64(s, 1, key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8);
        if (change) bindValue(s, *change);
        if ((rc = statement.Run()) != SQLITE_DONE) return fail(rc);
    }
    for (const auto& [key, text] : companionValues) {
        sqlite3_stmt* s = upsert.Get();
        sqlite3_bind_text64(s, 1, key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8);
        const Value value(text);
        bindValue(s, value);
        if ((rc = upsert.Run()) != SQLITE_DONE) return fail(rc);
    }
    if ((rc = commit.Run()) != SQLITE_DONE) return fail(rc);
    ++commits;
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
    // Never through a symlink: a planted one would have the store write over its target.
    if (struct stat link{}; ::lstat(file.c_str(), &link) == 0 && S_ISLNK(link.st_mode)) {
        impl.Report(file.string() + " is a symbolic link; the store is not opened through one; preferences are kept in memory only this run");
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
    Assign(m_impl->pending.keys, key, std::optional<Value>(std::string(value)));
}

void PreferenceStore::SetInt(std::string_view key, std::int32_t value) {
    Assign(m_impl->values, key, Value(value));
    Assign(m_impl->pending.keys, key, std::optional<Value>(value));
}

void PreferenceStore::SetFloat(std::string_view key, float value) {
    Assign(m_impl->values, key, Value(value));
    Assign(m_impl->pending.keys, key, std::optional<Value>(value));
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
    Assign(m_impl->pending.keys, key, std::optional<Value>());
}

void PreferenceStore::DeleteAll() {
    m_impl->values.clear();
    m_impl->pending.keys.clear();
    m_impl->pending.deleteAll = true;
}

void PreferenceStore::RequestSave() {
    Impl& impl = *m_impl;
    if (!Frame::IsRunning()) {
        impl.SaveRequested();
        return;
    }
    impl.saveRequested = true;
    if (!impl.endOfFrameSystem) impl.endOfFrameSystem = Frame::AddSystem(FramePhase::EndOfFrame, [&impl] { impl.EndOfFrame(); });
}

void PreferenceStore::AddSaveCompanion(SaveCompanion& companion) {
    auto& companions = m_impl->companions;
    if (std::find(companions.begin(), companions.end(), &companion) == companions.end()) companions.push_back(&companion);
}

void PreferenceStore::RemoveSaveCompanion(SaveCompanion& companion) {
    auto& companions = m_impl->companions;
    companions.erase(std::remove(companions.begin(), companions.end(), &companion), companions.end());
}

bool PreferenceStore::Save() {
    Impl& impl = *m_impl;
    impl.saveRequested = false;
    std::string problem;
    bool busy = false;
    if (impl.TrySave(problem, busy)) {
        // Durable before returning: the writer's sync of this commit is done.
        DiskWriter::Shared().WaitUntilIdle();
        return true;
    }
    if (busy) {
        impl.Report("could not save to " + impl.file.string() + " (" + problem +
                    "): another program holds the file; the changes are kept and the save is retried on the next frames");
        impl.ScheduleRetry();
    } else {
        impl.Report("could not save to " + impl.file.string() + " (" + problem + "); the changes are kept and saved with the next Save");
    }
    return false;
}

bool PreferenceStore::HasUnsavedChanges() const { return m_impl->HasWork(); }
std::uint64_t PreferenceStore::CommitCount() const { return m_impl->commits; }
bool PreferenceStore::IsPersistent() const { return m_impl->db.handle != nullptr; }
const std::filesystem::path& PreferenceStore::FilePath() const { return m_impl->file; }
const std::string& PreferenceStore::LastProblem() const { return m_impl->lastProblem; }

}  // namespace Engine
