#pragma once
// The preference store: strings, 32-bit integers and floats under text keys, kept in a SQLite file in
// the data folder.
//
// - Reads are answered from an in-memory copy of the whole store; writes change that copy at once and
//   are remembered as pending. Save() writes all pending changes in one transaction, so after it
//   returns true they survive a crash; changes not yet saved are lost with the process. Destroying a
//   store does not save it: whoever owns it calls Save() when the program quits.
// - The file is <dataDir>/prefs.sqlite3, one table `prefs(key TEXT PRIMARY KEY, kind INTEGER, value)`,
//   in WAL mode: a commit is on disk when Save() returns, even across a power cut (a Save with nothing
//   pending touches nothing). Where the file system cannot do WAL the store keeps SQLite's rollback
//   journal with synchronous=FULL (as durable, slower: it syncs on the committing thread) and warns.
// - A save runs on the main thread, so it waits at most 10 ms for a lock another program holds on the
//   file. When it cannot get it, Save() returns false with every change kept, and the save is retried
//   at the end of each later frame (without waiting) until it gets through. Any other failure inside
//   the save's transaction (a full disk, a constraint) rolls the whole save back; the changes stay
//   pending for the next Save().
// - A file that cannot be read as this store's database (not a database, corrupt, truncated, a schema
//   format or schema this SQLite cannot read, a header that lets it only read, a `prefs` table of
//   another shape) is reported through the engine log, renamed to
//   prefs.sqlite3.corrupt-<UTC time>[-N] (never deleted, never overwritten; its -wal/-shm/-journal files
//   go with it), and the store starts empty on a fresh file. A file that cannot be opened for other
//   reasons (no permission, locked, no folder) is left alone; the store then lives in memory only
//   (IsPersistent() false) and the problem is reported.
// - Syncing is the disk writer's (engine/core/DiskWriter.h): a commit only writes the WAL (this
//   connection has synchronous=OFF and never checkpoints), which is enough for it to survive the
//   process being killed, and then hands the sync to the writer, which syncs the WAL and, once it is
//   large, folds it into the database with a connection of its own that syncs first. Save() waits for that sync, so a save that returned true also
//   survives a power cut; RequestSave() does not wait.
// - RequestSave() is the save for play: inside a frame, however often it is called, the pending
//   changes are committed once, at the end of the frame; outside a frame (start-up, tools) at once.
//   A commit that fails keeps its changes, under newer ones, for the next; with nothing new it is
//   tried again after a while. Problems are reported through the engine log.
// - Save companions: files whose contents the stored values describe (an outbox whose lines the store
//   counts as sent) hand their writes to the store's commits. A commit writes the companions' files
//   first and commits after; when either fails the companions take back what they wrote, so the
//   files and the store always agree, and both are tried again together. Their syncs go with the
//   store's, before it.
// - The file is opened without following a symlink at its path.
// - Every store is used from the main thread only (its commits run on the disk writer).
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Engine {

/// The data folder: $XDG_DATA_HOME/dustwain, else $HOME/.local/share/dustwain, else ./dustwain-data.
std::filesystem::path DefaultDataDir();

class PreferenceStore {
public:
    /// The kind of a stored value, as written in the table's `kind` column.
    enum class Kind : std::int32_t { String = 1, Int = 2, Float = 3 };

    /// The file name of the store inside the data folder.
    static constexpr const char* kFileName = "prefs.sqlite3";

    /// A file whose writes go to disk together with the store's saves (see the header's notes).
    class SaveCompanion {
    public:
        /// What one save carries for the companion: made on the main thread, run by the disk writer.
        class Work {
        public:
            virtual ~Work() = default;
            /// Writes the files (main thread) before the save commits; may add string values to the
            /// same commit (`values`, key to text; the store's own copy never shows them). False, with
            /// `problem` set, when it could not: the save then does not commit and is tried again later.
            virtual bool Write(std::vector<std::pair<std::string, std::string>>& values, std::string& problem) = 0;
            /// The save did not commit: takes back whatever Write wrote (main thread).
            virtual void Undo() = 0;
            /// The save committed: syncs what Write wrote to disk (the disk writer, before the store's
            /// own sync).
            virtual void Sync() = 0;
        };
        virtual ~SaveCompanion() = default;
        /// Main thread, when a save is handed over: the work the save carries, or null for none.
        virtual std::unique_ptr<Work> TakeWork() = 0;
    };

    /// An empty store kept in memory only; Save() succeeds and keeps nothing.
    PreferenceStore();
    ~PreferenceStore();
    /// Takes over `other`'s file and values; `other` may then only be assigned to or destroyed.
    PreferenceStore(PreferenceStore&& other) noexcept;
    /// Replaces this store (closing its file, dropping unsaved changes) with `other`.
    PreferenceStore& operator=(PreferenceStore&& other) noexcept;
    PreferenceStore(const PreferenceStore&) = delete;
    PreferenceStore& operator=(const PreferenceStore&) = delete;

    /// Creates `dataDir` if needed and opens <dataDir>/prefs.sqlite3, setting aside an unreadable file.
    static PreferenceStore Open(const std::filesystem::path& dataDir);
    /// The process-wide store the modules use; an in-memory store until OpenMain is called.
    static PreferenceStore& Main();
    /// Replaces Main() with the store in `dataDir` (call at start-up, before anything reads Main()).
    static void OpenMain(const std::filesystem::path& dataDir);

    /// Sets `key` to a string.
    void SetString(std::string_view key, std::string_view value);
    /// The string under `key`, or `defaultValue` when the key is absent or holds another kind.
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;
    /// Sets `key` to an integer.
    void SetInt(std::string_view key, std::int32_t value);
    /// The integer under `key`, or `defaultValue` when the key is absent or holds another kind.
    std::int32_t GetInt(std::string_view key, std::int32_t defaultValue = 0) const;
    /// Sets `key` to a float (NaN and infinities are kept).
    void SetFloat(std::string_view key, float value);
    /// The float under `key`, or `defaultValue` when the key is absent or holds another kind.
    float GetFloat(std::string_view key, float defaultValue = 0.f) const;
    /// True when `key` holds a value of any kind.
    bool HasKey(std::string_view key) const;
    /// Removes `key` (nothing when absent).
    void DeleteKey(std::string_view key);
    /// Removes every key.
    void DeleteAll();

    /// Commits all pending changes in one transaction and waits until they are synced to disk; false
    /// (changes kept pending, problem reported) when the file cannot be written. A save refused by
    /// another program's lock is retried by the frame loop on the following frames.
    bool Save();
    /// Commits the pending changes at the end of this frame (at once outside a frame), once however
    /// often it is called; the sync follows on the disk writer. Problems are reported through the
    /// engine log; the changes are then kept for the next save.
    void RequestSave();

    /// Adds a companion whose work goes with every later save (the store does not own it).
    void AddSaveCompanion(SaveCompanion& companion);
    /// Removes a companion; work it already handed over still goes with its save.
    void RemoveSaveCompanion(SaveCompanion& companion);

    /// True when changes were made that are not yet committed to the file.
    bool HasUnsavedChanges() const;
    /// How many commits reached the file since it was opened (tests and benchmarks).
    std::uint64_t CommitCount() const;
    /// True when the store is backed by a file.
    bool IsPersistent() const;
    /// The store's file, or empty for an in-memory store.
    const std::filesystem::path& FilePath() const;
    /// The most recent problem met by this store (opening or saving), or "" when there was none.
    const std::string& LastProblem() const;

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

}  // namespace Engine
