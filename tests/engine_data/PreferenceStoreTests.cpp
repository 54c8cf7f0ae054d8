// The preference store: values by kind, saving, crashes, damaged files, the data folder.
#include <signal.h>
#include <sys/inotify.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include "engine/core/Frame.h"
#include "engine/core/Log.h"
#include "engine/json/Json.h"
#include "engine/prefs/PreferenceStore.h"
#include "tests/engine_data/TempFolder.h"

namespace fs = std::filesystem;
using Engine::PreferenceStore;
using ::testing::HasSubstr;

namespace {

// Drives PreferenceStore against real SQLite files in a temporary folder: values are set in
// memory, written by Save(), and checked by opening the folder again. The fixture collects logged
// errors, finds set-aside files and runs SQL through a second connection, with which tests build
// damage and failing statements. Durability tests fork a child that saves and dies, and the parent
// examines what is left. Where a step needs the file closed, the store sits in an inner scope or
// is replaced by an empty PreferenceStore. The last tests cover Main() and the default data
// folder.
class PreferenceStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Log::SetSink([this](Engine::LogLevel level, std::string_view message) {
            if (level == Engine::LogLevel::Error) errors.emplace_back(message);
        });
    }
    // The sink captures the fixture's address, so it is removed before the fixture is destroyed; a
    // later log call would otherwise write into a dead vector.
    void TearDown() override { Engine::Log::SetSink({}); }

    fs::path File() const { return folder.Path() / PreferenceStore::kFileName; }

    std::vector<fs::path> SetAsideFiles() const {
        std::vector<fs::path> found;
        for (const auto& entry : fs::directory_iterator(folder.Path())) {
            const std::string name = entry.path().filename().string();
            // SQLite's companion files may carry the same prefix. Skipping them makes one damaged
            // store count as one entry.
            if (name.starts_with("prefs.sqlite3.corrupt-") && !name.ends_with("-wal") && !name.ends_with("-shm") &&
                !name.ends_with("-journal"))
                found.push_back(entry.path());
        }
        return found;
    }

    // Runs SQL on the store's file through a separate connection.
    void RunSql(const char* sql) {
        sqlite3* db = nullptr;
        // Opening creates the file when there is none, so a test can build a foreign database
        // before any store has run. A failed ASSERT returns from this helper only, not from the
        // test that called it.
        ASSERT_EQ(sqlite3_open(File().c_str(), &db), SQLITE_OK);
        char* message = nullptr;
        const int rc = sqlite3_exec(db, sql, nullptr, nullptr, &message);
        EXPECT_EQ(rc, SQLITE_OK) << (message ? message : "");
        // SQLite allocated the message, so SQLite has to free it. Freeing null does nothing, which
        // covers the successful case.
        sqlite3_free(message);
        sqlite3_close(db);
    }

    DataTests::TempFolder folder;
    std::vector<std::string> errors;
};

TEST_F(PreferenceStoreTest, EachKindRoundTripsThroughTheFile) {
    // The length is given because the constructor would otherwise stop at the embedded NUL and
    // test just "a".
    const std::string withNul("a\0b", 3);
    const std::string longText(100000, 'x');
    {
        // The inner scope destroys this store before the folder is opened again, so the later
        // reads come from the file and not from its memory.
        PreferenceStore store = PreferenceStore::Open(folder.Path());
        ASSERT_TRUE(store.IsPersistent()) << store.LastProblem();
        EXPECT_EQ(store.FilePath(), File());
        EXPECT_FALSE(store.HasUnsavedChanges());
        store.SetString("text", "hello");
        store.SetString("empty", "");
        store.SetString("nul", withNul);
        store.SetString("long", longText);
        store.SetString("json", R"({"list":["a","b"]})");
        store.SetInt("int", -5);
        store.SetInt("intMin", std::numeric_limits<std::int32_t>::min());
        store.SetInt("intMax", std::numeric_limits<std::int32_t>::max());
        store.SetFloat("float", 0.1f);
        store.SetFloat("floatMax", std::numeric_limits<float>::max());
        // Infinity and NaN are included because they need an encoding that keeps them: SQLite, for
        // one, stores a NaN bound as a real as NULL.
        store.SetFloat("infinity", -std::numeric_limits<float>::infinity());
        store.SetFloat("nan", std::numeric_limits<float>::quiet_NaN());
        EXPECT_EQ(store.GetString("text"), "hello") << "reads see unsaved writes";
        EXPECT_TRUE(store.HasUnsavedChanges());
        ASSERT_TRUE(store.Save()) << store.LastProblem();
        EXPECT_FALSE(store.HasUnsavedChanges());
        EXPECT_TRUE(store.Save()) << "nothing pending";
    }
    PreferenceStore store = PreferenceStore::Open(folder.Path());
    EXPECT_EQ(store.LastProblem(), "");
    EXPECT_EQ(store.GetString("text"), "hello");
    EXPECT_TRUE(store.HasKey("empty"));
    EXPECT_EQ(store.GetString("empty", "default"), "");
    EXPECT_EQ(store.GetString("nul"), withNul);
    EXPECT_EQ(store.GetString("long"), longText);
    EXPECT_EQ(store.GetString("json"), R"({"list":["a","b"]})");
    EXPECT_EQ(store.GetInt("int"), -5);
    EXPECT_EQ(store.GetInt("intMin"), std::numeric_limits<std::int32_t>::min());
    EXPECT_EQ(store.GetInt("intMax"), std::numeric_limits<std::int32_t>::max());
    EXPECT_EQ(store.GetFloat("float"), 0.1f);
    EXPECT_EQ(store.GetFloat("floatMax"), std::numeric_limits<float>::max());
    EXPECT_EQ(store.GetFloat("infinity"), -std::numeric_limits<float>::infinity());
    // NaN is unequal to itself, so EXPECT_EQ could not confirm it.
    EXPECT_TRUE(std::isnan(store.GetFloat("nan")));
    EXPECT_TRUE(errors.empty());
}

TEST_F(PreferenceStoreTest, ReadOfAnotherKindGivesTheDefault) {
    // The same fill and check run on a store with unsaved values and on a reopened one, so the
    // kind must be kept in the file and not only in memory.
    const auto fill = [](PreferenceStore& store) {
        store.SetString("s", "12");
        store.SetInt("i", 12);
        store.SetFloat("f", 12.f);
        store.SetString("changes", "text");
        store.SetInt("changes", 3);  // a later Set of another kind replaces the value and its kind
    };
    const auto check = [](const PreferenceStore& store) {
        // The default -1 differs from what a conversion would give: the text "12" read as a number
        // would be 12.
        EXPECT_EQ(store.GetInt("s", -1), -1);
        EXPECT_EQ(store.GetFloat("s", -1.f), -1.f);
        EXPECT_EQ(store.GetString("i", "d"), "d");
        EXPECT_EQ(store.GetFloat("i", -1.f), -1.f) << "an integer is not read as a float";
        EXPECT_EQ(store.GetInt("f", -1), -1);
        EXPECT_EQ(store.GetString("f", "d"), "d");
        EXPECT_EQ(store.GetInt("changes"), 3);
        EXPECT_EQ(store.GetString("changes", "d"), "d");
        EXPECT_EQ(store.GetInt("absent", 9), 9);
        EXPECT_EQ(store.GetString("absent", "none"), "none");
        EXPECT_EQ(store.GetFloat("absent", 0.5f), 0.5f);
    };
    {
        SCOPED_TRACE("before saving");
        PreferenceStore store = PreferenceStore::Open(folder.Path());
        fill(store);
        check(store);
        ASSERT_TRUE(store.Save());
    }
    SCOPED_TRACE("after reopening");
    check(PreferenceStore::Open(folder.Path()));
}

// Follows three keys through four openings. Each inner scope ends with either a Save or an
// abandoned change, and the next opening shows which of them reached the file.
TEST_F(PreferenceStoreTest, DeleteKeyAndDeleteAllReachTheFileOnlyWhenSaved) {
    {
        PreferenceStore store = PreferenceStore::Open(folder.Path());
        store.SetString("a", "1");
        store.SetString("b", "2");
        store.SetString("c", "3");
        ASSERT_TRUE(store.Save());
        store.DeleteKey("a");
        // Deleting a key that was never set must neither fail nor spoil the save that follows.
        store.DeleteKey("never-there");
        EXPECT_FALSE(store.HasKey("a"));
        EXPECT_TRUE(store.HasKey("b"));
        ASSERT_TRUE(store.Save());
        // The store goes out of scope with this delete pending. Destroying a store does not save,
        // so b is back at the next opening.
        store.DeleteKey("b");  // not saved
    }
    {
        PreferenceStore store = PreferenceStore::Open(folder.Path());
        EXPECT_FALSE(store.HasKey("a"));
        EXPECT_TRUE(store.HasKey("b")) << "an unsaved delete is lost";
        EXPECT_TRUE(store.HasKey("c"));
        store.DeleteAll();
        EXPECT_FALSE(store.HasKey("b"));
        store.SetInt("after", 1);  // set after DeleteAll in the same save
    }
    {
        PreferenceStore store = PreferenceStore::Open(folder.Path());
        EXPECT_TRUE(store.HasKey("b") && store.HasKey("c")) << "an unsaved DeleteAll is lost";
        EXPECT_FALSE(store.HasKey("after"));
        store.DeleteAll();
        // Clearing and setting go into one save, and the order counts: if the clear were applied
        // after the write, this key would be lost as well.
        store.SetInt("after", 1);
        ASSERT_TRUE(store.Save());
    }
    PreferenceStore store = PreferenceStore::Open(folder.Path());
    EXPECT_FALSE(store.HasKey("b"));
    EXPECT_FALSE(store.HasKey("c"));
    EXPECT_EQ(store.GetInt("after"), 1);
}

TEST_F(PreferenceStoreTest, KeysAndValuesWithSqlCharactersRoundTrip) {
    // Characters that mean something in SQL: quotes, a statement end, LIKE and GLOB wildcards, and
    // the SQLite parameter forms ?1, :name, @x and $y. They must be stored as plain text, and so
    // must the quoted text added to each value below.
    const std::vector<std::string> keys = {
        "it's", "\"quoted\"", "'); DROP TABLE prefs; --", "a%b_c*", "key with spaces", "back\\slash", "",
        "CACHED ADVERTISING IDENTIFIER", "\xC3\xA9t\xC3\xA9", "semi;colon", "?1", ":name", "@x", "$y"};
    {
        PreferenceStore store = PreferenceStore::Open(folder.Path());
        for (const std::string& key : keys) store.SetString(key, key + "' OR '1'='1");
        ASSERT_TRUE(store.Save()) << store.LastProblem();
        // The delete path takes a key with a quote too, and it must remove that key alone.
        store.DeleteKey("it's");
        ASSERT_TRUE(store.Save());
    }
    PreferenceStore store = PreferenceStore::Open(folder.Path());
    EXPECT_EQ(store.LastProblem(), "");
    EXPECT_FALSE(store.HasKey("it's"));
    for (const std::string& key : keys)
        if (key != "it's") {
            EXPECT_EQ(store.GetString(key), key + "' OR '1'='1") << key;
        }
}

// A child process writes, saves, writes again without saving and dies; the parent reopens the file.
enum class Death { Sigkill, Exit };

// Runs the fixture's test once per way of dying. SIGKILL ends the process with no cleanup at all;
// _exit ends it normally but skips destructors and exit handlers, so the store's destructor runs
// in neither.
class PreferenceStoreKill : public PreferenceStoreTest, public ::testing::WithParamInterface<Death> {};

TEST_P(PreferenceStoreKill, SavedValuesSurviveAndUnsavedOnesDoNot) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        PreferenceStore store = PreferenceStore::Open(folder.Path());
        store.SetString("saved", "yes");
        store.SetInt("count", 1);
        store.SetFloat("ratio", 0.75f);
        // The child reports through its exit code. A gtest assertion here would record the failure
        // in the child's memory, where the parent never sees it.
        if (!store.IsPersistent() || !store.Save()) _exit(3);
        // Three unsaved changes of different sorts: a new key, an overwrite and a delete. The
        // parent must find none of them, so count is 1 again and saved is still there.
        store.SetString("unsaved", "no");
        store.SetInt("count", 2);
        store.DeleteKey("saved");
        // SIGKILL cannot be caught, so the call does not return and the line below serves the
        // other case.
        if (GetParam() == Death::Sigkill) raise(SIGKILL);
        _exit(0);
    }
    int status = 0;
    // Waiting until the child is gone ensures its locks are released before the parent opens the
    // file.
    ASSERT_EQ(waitpid(child, &status, 0), child);
    if (GetParam() == Death::Sigkill) ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;
    else ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;

    PreferenceStore store = PreferenceStore::Open(folder.Path());
    EXPECT_EQ(store.LastProblem(), "");
    EXPECT_EQ(store.GetString("saved"), "yes");
    EXPECT_EQ(store.GetInt("count"), 1);
    EXPECT_EQ(store.GetFloat("ratio"), 0.75f);
    EXPECT_FALSE(store.HasKey("unsaved"));
    EXPECT_TRUE(SetAsideFiles().empty());
}

INSTANTIATE_TEST_SUITE_P(Deaths, PreferenceStoreKill, ::testing::Values(Death::Sigkill, Death::Exit),
                         [](const ::testing::TestParamInfo<Death>& info) { return info.param == Death::Sigkill ? "Sigkill" : "Exit"; });

TEST_F(PreferenceStoreTest, KillDuringSavesLeavesWholeSavesOnly) {
    constexpr int kKeysPerSave = 50;
    // The child sends one byte after its first save, so the kill cannot come before there is
    // anything to check.
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(ready[0]);
        PreferenceStore store = PreferenceStore::Open(folder.Path());
        for (int batch = 1;; ++batch) {
            for (int i = 0; i < kKeysPerSave; ++i)
                store.SetString("batch" + std::to_string(batch) + "-" + std::to_string(i), std::string(200, 'v'));
            // The batch number is written in the same save as its 50 keys, so on reopening it
            // tells exactly which batches must be complete.
            store.SetInt("lastBatch", batch);
            if (!store.Save()) _exit(3);
            if (batch == 1 && write(ready[1], "x", 1) != 1) _exit(4);
        }
    }
    // With the parent's write end closed, the read returns 0 if the child dies early; left open,
    // the parent would wait forever.
    close(ready[1]);
    char byte = 0;
    ASSERT_EQ(read(ready[0], &byte, 1), 1) << "the child saved nothing";
    close(ready[0]);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));  // let it get into later saves
    kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "child ended on its own: " << status;

    PreferenceStore store = PreferenceStore::Open(folder.Path());
    EXPECT_EQ(store.LastProblem(), "");
    const int last = store.GetInt("lastBatch");
    ASSERT_GE(last, 1);
    // Goes one batch past the last. With lastBatch 7, batches 1 to 7 must have all their keys and
    // batch 8 none, which shows that the interrupted save left no part behind.
    for (int batch = 1; batch <= last + 1; ++batch)
        for (int i = 0; i < kKeysPerSave; ++i)
            EXPECT_EQ(store.HasKey("batch" + std::to_string(batch) + "-" + std::to_string(i)), batch <= last)
                << "batch " << batch << " key " << i << " with lastBatch " << last;
}

// Stored events in the shape the analytics queue keeps them: a rolling list of the latest records.
struct StoredEvent {
    std::string eventName;
    std::vector<std::string> m_eventDataKeys;
    std::vector<std::string> m_eventDataValues;
    std::int32_t endPoint = 0;
    // Gives each member to the visitor with its JSON name, for ToJsonText and FromJsonText. A
    // member left out here would not be part of the stored text.
    template <class V>
    void VisitMembers(V& v) {
        v("eventName", eventName);
        v("m_eventDataKeys", m_eventDataKeys);
        v("m_eventDataValues", m_eventDataValues);
        v("endPoint", endPoint);
    }
};
struct StoredQueue {
    std::vector<StoredEvent> m_data;
    template <class V>
    void VisitMembers(V& v) {
        v("m_data", m_data);
    }
};

// What save number `n` writes: a text under its own key (some long enough to span pages), the same
// number as an integer and a float, and the queue of the latest events. Every save also deletes the
// text of an older save, so the file sees deletes as well as writes.
constexpr int kQueueLength = 20;
// Save n deletes text n - 30, so the latest 30 remain: after save 45, texts 16 to 45 are there and
// text 15 has just gone.
constexpr int kKeptTexts = 30;
std::string TextKey(int n) { return "text-" + std::to_string(n); }
// The text depends on the number alone, so the parent can rebuild what the child wrote. For 28,
// which divides by 7, it is "save 28 " and 5000 times 'c', since 28 % 26 = 2.
std::string TextOf(int n) { return "save " + std::to_string(n) + " " + std::string(n % 7 == 0 ? 5000 : 40, static_cast<char>('a' + n % 26)); }
// The second value is itself JSON with quotes and brackets, so it has to be escaped inside the
// queue's text and come back unchanged. Event 5 has the values 5 and {"json": ["5"]} and endPoint
// 1.
StoredEvent EventOf(int n) {
    return {"event-" + std::to_string(n), {"seq", "name"}, {std::to_string(n), "{\"json\": [\"" + std::to_string(n) + "\"]}"}, n % 4};
}

// A child that continues the numbered saves from what the store holds, reporting each number on
// `acks` once its Save() has returned true; it runs until killed.
[[noreturn]] void RunNumberedSaves(const fs::path& folder, int acks) {
    PreferenceStore store = PreferenceStore::Open(folder);
    // Each failure in the child has its own exit code. The parent expects death by signal, so a
    // normal exit is reported with the status that holds the code.
    if (!store.IsPersistent() || !store.LastProblem().empty()) _exit(3);
    StoredQueue queue;
    if (store.HasKey("queue") && !Engine::FromJsonText(store.GetString("queue"), queue)) _exit(4);
    // An absent "last" reads as 0, so the first child starts at 1 and each later one goes on after
    // the highest committed save.
    for (int n = store.GetInt("last") + 1;; ++n) {
        store.SetString(TextKey(n), TextOf(n));
        // For the first 30 saves this names a text that was never written, and the delete then has
        // no effect.
        store.DeleteKey(TextKey(n - kKeptTexts));
        queue.m_data.push_back(EventOf(n));
        if (queue.m_data.size() > kQueueLength) queue.m_data.erase(queue.m_data.begin());
        store.SetString("queue", Engine::ToJsonText(queue));
        store.SetFloat("lastAsFloat", static_cast<float>(n));
        // The number goes into the same save as the text and the queue, so the three agree if the
        // save is whole.
        store.SetInt("last", n);
        if (!store.Save()) _exit(5);
        // Sent after Save() returned true, so a number in the pipe stands for a save that must
        // survive. A write this small goes into a pipe in one piece, so the parent does not see
        // half a number.
        if (write(acks, &n, sizeof n) != static_cast<ssize_t>(sizeof n)) _exit(6);
    }
}

// Kills the writing child at random moments (while it opens the store, between saves, inside a
// save), many times over, reopening the store after each death: it opens without a problem, and
// holds every save whose Save() had returned, whole and in order, and nothing of a later one.
TEST_F(PreferenceStoreTest, RandomKillsLoseNoReturnedSave) {
    constexpr int kKills = 40;
    // The seed differs on each run to vary the kill times, and the trace prints it when something
    // fails.
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("kill timing seed " + std::to_string(seed));
    std::mt19937 random(seed);
    // Up to 40 ms: short delays hit the child while it opens the store, longer ones between or
    // inside its saves.
    std::uniform_int_distribution<int> delayMicroseconds(0, 40000);
    int acknowledged = 0;  // the highest save number the children reported as returned
    for (int round = 0; round < kKills; ++round) {
        SCOPED_TRACE("kill " + std::to_string(round + 1));
        int acks[2];
        ASSERT_EQ(pipe(acks), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(acks[0]);
            RunNumberedSaves(folder.Path(), acks[1]);
        }
        // The read loop below ends when no write end is left open. The child's goes when it dies,
        // and this one has to be closed by hand.
        close(acks[1]);
        std::this_thread::sleep_for(std::chrono::microseconds(delayMicroseconds(random)));
        kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the child stopped on its own: " << status;
        int number = 0;
        // Numbers written before the kill stay in the pipe after the child is dead, so draining it
        // here collects the reports still waiting.
        while (read(acks[0], &number, sizeof number) == static_cast<ssize_t>(sizeof number)) {
            ASSERT_EQ(number, acknowledged + 1) << "saves were reported out of order";
            acknowledged = number;
        }
        close(acks[0]);

        PreferenceStore store = PreferenceStore::Open(folder.Path());
        ASSERT_EQ(store.LastProblem(), "");
        ASSERT_TRUE(store.IsPersistent());
        ASSERT_TRUE(SetAsideFiles().empty()) << "the store was set aside as damaged";
        // A save may have committed just before the kill, before it was reported.
        const int last = store.GetInt("last");
        ASSERT_TRUE(last == acknowledged || last == acknowledged + 1) << "last " << last << ", reported " << acknowledged;
        // Takes over a save that was committed but not reported. The next child continues from it,
        // and its first report must be this number plus one.
        acknowledged = last;
        if (last == 0) continue;
        EXPECT_EQ(store.GetFloat("lastAsFloat"), static_cast<float>(last));
        // The range reaches past both ends of the kept texts. With last 45 it runs from 13 to 46:
        // 13 to 15 must be deleted, 16 to 45 present with their text, and 46 absent.
        for (int n = std::max(1, last - kKeptTexts - 2); n <= last + 1; ++n) {
            const bool kept = n <= last && n > last - kKeptTexts;
            EXPECT_EQ(store.HasKey(TextKey(n)), kept) << "save " << n << " of " << last;
            if (kept) {
                EXPECT_EQ(store.GetString(TextKey(n)), TextOf(n)) << "save " << n;
            }
        }
        StoredQueue queue;
        ASSERT_TRUE(Engine::FromJsonText(store.GetString("queue"), queue)) << store.GetString("queue").substr(0, 200);
        ASSERT_EQ(queue.m_data.size(), static_cast<std::size_t>(std::min(last, kQueueLength)));
        // Number of the oldest event still queued. With last 45 and 20 events it is 26, so
        // position 0 must hold event 26.
        const int first = last - static_cast<int>(queue.m_data.size()) + 1;
        for (std::size_t i = 0; i < queue.m_data.size(); ++i) {
            const StoredEvent expected = EventOf(first + static_cast<int>(i));
            EXPECT_EQ(queue.m_data[i].eventName, expected.eventName) << "queue position " << i;
            EXPECT_EQ(queue.m_data[i].m_eventDataValues, expected.m_eventDataValues) << "queue position " << i;
            EXPECT_EQ(queue.m_data[i].endPoint, expected.endPoint) << "queue position " << i;
        }
    }
    EXPECT_GT(acknowledged, 0) << "no child ever got a save through";
}

TEST_F(PreferenceStoreTest, DamagedFilesAreSetAsideAndTheStoreStartsEmpty) {
    // A real store with enough data to span many pages, to be damaged below.
    {
        PreferenceStore store = PreferenceStore::Open(folder.Path());
        for (int i = 0; i < 300; ++i) store.SetString("key" + std::to_string(i), std::string(200, static_cast<char>('a' + i % 26)));
        ASSERT_TRUE(store.Save());
    }
    // The store has been closed by now, so SQLite has moved its log into the main file and these
    // bytes are the whole database.
    const std::string good = DataTests::ReadBytes(File());
    // The cases below cut and overwrite at fixed offsets up to 4096 + 8192, so the file has to be
    // clearly larger than that.
    ASSERT_GT(good.size(), 40000u);
    std::string garbage(8192, '\0');
    // A fixed formula instead of random bytes keeps this damage the same on every run.
    for (std::size_t i = 0; i < garbage.size(); ++i) garbage[i] = static_cast<char>((i * 2654435761u) >> 13);
    // The header's schema format number (bytes 44 to 47, big-endian) set to one SQLite does not know:
    // it answers with a plain SQL error, "unsupported file format".
    std::string unknownSchemaFormat = good;
    unknownSchemaFormat.replace(44, 4, std::string("\0\0\0\xff", 4));
    // The header's write version (byte 18) above the 2 this SQLite writes: it may only read the file.
    std::string readOnlyVersion = good;
    readOnlyVersion[18] = 3;
    // One key changed in its table row but not in the key's index: every page reads, yet every later
    // save would fail on the mismatch.
    std::string indexMismatch = good;
    // The search text is the key followed directly by its value, 200 times 'u' since 150 % 26 =
    // 20. That finds the table row, because the index holds the key without the value.
    const std::size_t row = indexMismatch.find("key150" + std::string(200, static_cast<char>('a' + 150 % 26)));
    ASSERT_NE(row, std::string::npos);
    // Turns key150 into kez150 in the row. The length stays the same, so the page remains
    // readable.
    indexMismatch[row + 2] = 'z';

    struct Case {
        const char* name;
        std::string bytes;
    };
    const Case cases[] = {
        {"garbage", garbage},
        {"text", "this is not a database\n"},
        {"truncated to half", good.substr(0, good.size() / 2)},
        {"truncated by one page", good.substr(0, good.size() - 4096)},
        {"truncated inside the header", good.substr(0, 60)},
        {"header kept, pages overwritten", good.substr(0, 4096) + garbage + good.substr(4096 + garbage.size())},
        {"schema format this SQLite does not support", unknownSchemaFormat},
        {"a table row that disagrees with its index", indexMismatch},
        {"a write version this SQLite may only read", readOnlyVersion},
        // Found by fuzzing: a schema whose record claims a size SQLite refuses to allocate; SQLite
        // answers "out of memory".
        {"a schema record too large to read", DataTests::ReadBytes(fs::path(DUSTWAIN_SOURCE_DIR) / "tests/engine_data/PreferenceFiles/schema-record-too-large.sqlite3")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears what the previous case set aside, so that exactly one such file can be expected
        // below.
        for (const fs::path& old : SetAsideFiles()) fs::remove(old);
        errors.clear();
        DataTests::WriteBytes(File(), c.bytes);

        PreferenceStore store = PreferenceStore::Open(folder.Path());
        // After the move the store opens a new file, so it can still save and does not fall back
        // to memory.
        EXPECT_TRUE(store.IsPersistent());
        EXPECT_THAT(store.LastProblem(), HasSubstr("moved it aside to prefs.sqlite3.corrupt-"));
        ASSERT_EQ(errors.size(), 1u) << "reported through the engine log";
        EXPECT_THAT(errors[0], HasSubstr("moved it aside"));
        EXPECT_FALSE(store.HasKey("key1"));

        const std::vector<fs::path> aside = SetAsideFiles();
        ASSERT_EQ(aside.size(), 1u);
        // Equality also shows that the failed opening wrote nothing into the damaged file before
        // moving it.
        EXPECT_EQ(DataTests::ReadBytes(aside[0]), c.bytes) << "the set-aside file keeps the original bytes";

        // The fresh file works.
        store.SetString("fresh", "1");
        ASSERT_TRUE(store.Save()) << store.LastProblem();
        // Replacing the store with an empty one closes the file, so the next opening reads what is
        // on disk.
        store = PreferenceStore();
        PreferenceStore reopened = PreferenceStore::Open(folder.Path());
        EXPECT_EQ(reopened.LastProblem(), "");
        EXPECT_EQ(reopened.GetString("fresh"), "1");
        // Still the one file from this case: the fresh database was accepted when it was opened
        // again.
        EXPECT_EQ(SetAsideFiles().size(), 1u);
    }
}

// A sound database whose prefs table has other columns belongs to something else. It is moved away
// whole and not altered, and the problem names the columns found.
TEST_F(PreferenceStoreTest, TableOfAnotherShapeIsSetAside) {
    RunSql("CREATE TABLE prefs (name TEXT, data BLOB); INSERT INTO prefs VALUES ('a', x'00');");
    const std::string original = DataTests::ReadBytes(File());
    PreferenceStore store = PreferenceStore::Open(folder.Path());
    EXPECT_THAT(store.LastProblem(), HasSubstr("(name, data)"));
    const std::vector<fs::path> aside = SetAsideFiles();
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(DataTests::ReadBytes(aside[0]), original);
    store.SetInt("x", 1);
    EXPECT_TRUE(store.Save()) << store.LastProblem();
}

TEST_F(PreferenceStoreTest, SetAsideFilesAreNeverOverwritten) {
    // Three openings in quick succession, each meeting a broken file, so the names chosen for the
    // moved files have to differ even when the moves come close together.
    for (const char* bytes : {"first broken file", "second broken file", "third broken file"}) {
        DataTests::WriteBytes(File(), bytes);
        PreferenceStore store = PreferenceStore::Open(folder.Path());
        EXPECT_TRUE(store.IsPersistent());
    }
    std::vector<std::string> contents;
    for (const fs::path& path : SetAsideFiles()) contents.push_back(DataTests::ReadBytes(path));
    EXPECT_THAT(contents, ::testing::UnorderedElementsAre("first broken file", "second broken file", "third broken file"));
}

TEST_F(PreferenceStoreTest, EntriesOfUnknownKindAreIgnoredNotSetAside) {
    {
        PreferenceStore store = PreferenceStore::Open(folder.Path());
        store.SetString("good", "1");
        ASSERT_TRUE(store.Save());
    }
    // Three rows the store cannot use: a kind it does not know, a text under the integer kind, and
    // 5000000000, which is above the 32-bit maximum of 2147483647. They are skipped and counted,
    // and the good entry beside them still loads.
    RunSql("INSERT INTO prefs VALUES ('future', 9, 'x'); INSERT INTO prefs VALUES ('mismatch', 2, 'not a number');"
           "INSERT INTO prefs VALUES ('tooBig', 2, 5000000000);");
    PreferenceStore store = PreferenceStore::Open(folder.Path());
    EXPECT_THAT(store.LastProblem(), HasSubstr("ignored 3 entries"));
    EXPECT_EQ(store.GetString("good"), "1");
    EXPECT_FALSE(store.HasKey("future"));
    EXPECT_FALSE(store.HasKey("tooBig"));
    EXPECT_TRUE(SetAsideFiles().empty());
}

TEST_F(PreferenceStoreTest, FileLockedByAnotherProgramIsLeftAlone) {
    {
        PreferenceStore store = PreferenceStore::Open(folder.Path());
        store.SetString("kept", "1");
        ASSERT_TRUE(store.Save());
    }
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(File().c_str(), &other), SQLITE_OK);
    // In WAL mode BEGIN EXCLUSIVE alone still lets others read; the exclusive locking mode shuts
    // readers out too. The update changes no value but makes the transaction a writing one.
    ASSERT_EQ(sqlite3_exec(other, "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE; UPDATE prefs SET value = value;", nullptr,
                           nullptr, nullptr),
              SQLITE_OK);
    {
        PreferenceStore store = PreferenceStore::Open(folder.Path());
        EXPECT_FALSE(store.IsPersistent());
        EXPECT_THAT(store.LastProblem(), HasSubstr("in memory only"));
        // A locked file is in use and not damaged. Moving it would pull the database away from the
        // program that holds it, so the store works in memory for this run.
        EXPECT_TRUE(SetAsideFiles().empty());
        store.SetString("memory", "1");
        EXPECT_EQ(store.GetString("memory"), "1");
    }
    // Ends the lock, after which the file must open with its contents as they were.
    sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    PreferenceStore store = PreferenceStore::Open(folder.Path());
    EXPECT_EQ(store.LastProblem(), "");
    EXPECT_EQ(store.GetString("kept"), "1");
}

TEST_F(PreferenceStoreTest, FailedSaveKeepsChangesForTheNextSave) {
    PreferenceStore store = PreferenceStore::Open(folder.Path());
    ASSERT_TRUE(store.IsPersistent());
    store.SetString("a", "1");
    ASSERT_TRUE(store.Save());

    // Another connection holds the write lock, so the commit cannot happen.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(File().c_str(), &other), SQLITE_OK);
    // Takes the write lock at once without changing anything. The store's connection can still
    // read but cannot begin a write.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    store.SetString("b", "2");
    store.DeleteKey("a");
    EXPECT_FALSE(store.Save());
    EXPECT_THAT(store.LastProblem(), HasSubstr("could not save"));
    EXPECT_EQ(errors.size(), 1u);
    // A failed save must leave the set and the delete pending; dropping them here would lose both
    // without another error.
    EXPECT_TRUE(store.HasUnsavedChanges());
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);

    EXPECT_TRUE(store.Save()) << store.LastProblem();
    // Closes the first connection before the file is read through a new one.
    store = PreferenceStore();
    PreferenceStore reopened = PreferenceStore::Open(folder.Path());
    EXPECT_FALSE(reopened.HasKey("a"));
    EXPECT_EQ(reopened.GetString("b"), "2");
}

TEST_F(PreferenceStoreTest, SaveThatMeetsALockIsRetriedOnLaterFramesWithNothingLost) {
    PreferenceStore store = PreferenceStore::Open(folder.Path());
    ASSERT_TRUE(store.IsPersistent());
    store.SetString("a", "1");
    ASSERT_TRUE(store.Save());

    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(File().c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    store.SetString("b", "2");
    store.DeleteKey("a");
    EXPECT_FALSE(store.Save());
    EXPECT_THAT(store.LastProblem(), HasSubstr("retried on the next frames"));
    // Nobody calls Save() again: running frames is what drives the retries, and these three meet
    // the same lock.
    for (int frame = 0; frame < 3; ++frame) Engine::Frame::Run(1.0f / 60.0f);  // still locked
    EXPECT_TRUE(store.HasUnsavedChanges());
    EXPECT_EQ(errors.size(), 1u) << "a retry that meets the lock again is not reported again";

    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    // One frame is enough once the lock is gone, and both the set and the delete must then be in
    // the file.
    Engine::Frame::Run(1.0f / 60.0f);
    EXPECT_FALSE(store.HasUnsavedChanges()) << "the frame after the lock went saved the changes";
    PreferenceStore reopened = PreferenceStore::Open(folder.Path());
    EXPECT_FALSE(reopened.HasKey("a"));
    EXPECT_EQ(reopened.GetString("b"), "2");
    EXPECT_EQ(errors.size(), 1u);
}

// A statement that fails inside the save's transaction rolls the whole save back, and the store keeps
// saving afterwards. The cases: a constraint that aborts the statement (the transaction stays open),
// one that makes SQLite roll the transaction back itself (as a full disk does), and a write too big
// for the database.
TEST_F(PreferenceStoreTest, FailureInsideASaveRollsItBackAndLaterSavesWork) {
    struct Case {
        const char* name;
        const char* action;  // what a trigger does when the key 'poison' is written
    };
    const Case cases[] = {
        {"constraint aborting the statement", "SELECT RAISE(ABORT, 'refused')"},
        {"failure rolling the transaction back", "SELECT RAISE(ROLLBACK, 'no room')"},
        {"write too big", "INSERT INTO filler VALUES (zeroblob(2000000000))"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts each case from an empty folder, so no trigger or table of the previous case
        // remains.
        fs::remove_all(folder.Path());
        fs::create_directories(folder.Path());
        errors.clear();
        {
            PreferenceStore store = PreferenceStore::Open(folder.Path());
            store.SetString("kept", "old");
            ASSERT_TRUE(store.Save());
        }
        // The target of the oversized write. It is made in each case so that the setup is the
        // same, and an extra table does not make the store reject the file.
        RunSql("CREATE TABLE filler (blob)");
        // The trigger fires inside the store's own insert, so the failure comes in the middle of
        // the save's transaction and not when it begins.
        RunSql(("CREATE TRIGGER refuse AFTER INSERT ON prefs WHEN NEW.key = 'poison' BEGIN " + std::string(c.action) +
                "; END").c_str());
        PreferenceStore store = PreferenceStore::Open(folder.Path());
        // In key order kept is written before poison and zzz after it. An old value in kept shows
        // that the earlier write was undone. A missing zzz shows that the save stopped, since
        // after SQLite's own rollback a further write would commit on its own.
        store.SetString("kept", "new");
        store.SetInt("poison", 1);
        store.SetInt("zzz", 3);  // after the poison in key order
        EXPECT_FALSE(store.Save());
        EXPECT_TRUE(store.HasUnsavedChanges());
        EXPECT_THAT(store.LastProblem(), HasSubstr("could not save"));
        {
            // Reads through a second connection, because the first store answers from its memory
            // with the pending values.
            PreferenceStore other = PreferenceStore::Open(folder.Path());
            EXPECT_EQ(other.GetString("kept"), "old") << "nothing of the failed save reached the file";
            EXPECT_FALSE(other.HasKey("poison"));
            EXPECT_FALSE(other.HasKey("zzz"));
        }
        // With the trigger gone, the changes still pending in the first store go through without
        // being set again.
        RunSql("DROP TRIGGER refuse");
        EXPECT_TRUE(store.Save()) << store.LastProblem();
        EXPECT_FALSE(store.HasUnsavedChanges());
        store.SetString("later", "x");
        EXPECT_TRUE(store.Save()) << store.LastProblem();
        PreferenceStore reopened = PreferenceStore::Open(folder.Path());
        EXPECT_EQ(reopened.GetString("kept"), "new");
        EXPECT_EQ(reopened.GetInt("poison"), 1);
        EXPECT_EQ(reopened.GetInt("zzz"), 3);
        EXPECT_EQ(reopened.GetString("later"), "x");
    }
}

// After DeleteAll and a Save, what is set later is saved by later saves, and nothing reads as unsaved.
TEST_F(PreferenceStoreTest, SavesAfterASavedDeleteAllKeepWhatWasSetSince) {
    // The memory store runs the same steps because it keeps track of unsaved changes too, and its
    // Save() also returns true.
    for (bool persistent : {true, false}) {
        SCOPED_TRACE(persistent ? "file store" : "memory store");
        fs::remove_all(folder.Path());
        fs::create_directories(folder.Path());
        PreferenceStore store = persistent ? PreferenceStore::Open(folder.Path()) : PreferenceStore();
        store.SetString("old", "1");
        ASSERT_TRUE(store.Save());
        // The clear has to be forgotten once it is saved. If it stayed pending,
        // HasUnsavedChanges() would remain true, and a later save would clear what had been set
        // since.
        store.DeleteAll();
        ASSERT_TRUE(store.Save());
        EXPECT_FALSE(store.HasUnsavedChanges());

        store.SetString("first", "a");
        EXPECT_TRUE(store.HasUnsavedChanges());
        ASSERT_TRUE(store.Save());
        EXPECT_FALSE(store.HasUnsavedChanges());
        store.SetInt("second", 2);
        store.DeleteKey("first");
        ASSERT_TRUE(store.Save());
        EXPECT_FALSE(store.HasUnsavedChanges());
        store.SetFloat("third", 3.5f);
        ASSERT_TRUE(store.Save());
        EXPECT_FALSE(store.HasUnsavedChanges());

        EXPECT_FALSE(store.HasKey("old"));
        EXPECT_FALSE(store.HasKey("first"));
        EXPECT_EQ(store.GetInt("second"), 2);
        if (!persistent) continue;
        PreferenceStore reopened = PreferenceStore::Open(folder.Path());
        EXPECT_FALSE(reopened.HasKey("old"));
        EXPECT_FALSE(reopened.HasKey("first"));
        EXPECT_EQ(reopened.GetInt("second"), 2);
        EXPECT_FLOAT_EQ(reopened.GetFloat("third"), 3.5f);
    }
}

// A file system without shared memory cannot run WAL: SQLite then keeps its rollback journal. The
// store says so and goes on working. The default VFS, with files whose methods stop at version 1
// (before the shared-memory ones), stands in for such a file system.
sqlite3_vfs* g_systemVfs = nullptr;
// Open files point at this table for as long as they are open, so it cannot be a local of the open
// function.
sqlite3_io_methods g_methodsWithoutSharedMemory{};

// Opens through the real VFS and then swaps the file's method table for a copy marked version 1.
// SQLite does not call the shared-memory methods of such a table, which leaves WAL unavailable. A
// file that did not open is passed on unchanged.
int OpenWithoutSharedMemory(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags) {
    const int rc = g_systemVfs->xOpen(g_systemVfs, name, file, flags, outFlags);
    if (rc == SQLITE_OK && file->pMethods) {
        g_methodsWithoutSharedMemory = *file->pMethods;
        g_methodsWithoutSharedMemory.iVersion = 1;
        file->pMethods = &g_methodsWithoutSharedMemory;
    }
    return rc;
}

/// While it lives, the default VFS is the one without shared memory.
class SharedMemoryMissing {
public:
    // Copies the default VFS and replaces its name and open function, so all else still reaches
    // the system. SQLite keeps the address of the copy, so this object must stay in place while it
    // is registered.
    SharedMemoryMissing() : m_system(sqlite3_vfs_find(nullptr)) {
        EXPECT_NE(m_system, nullptr);
        g_systemVfs = m_system;
        m_noSharedMemory = *m_system;
        m_noSharedMemory.zName = "no-shared-memory";
        m_noSharedMemory.xOpen = &OpenWithoutSharedMemory;
        EXPECT_EQ(sqlite3_vfs_register(&m_noSharedMemory, 1), SQLITE_OK);
    }
    // Takes the copy out before its memory goes, then makes the system VFS the default again for
    // later tests.
    ~SharedMemoryMissing() {
        sqlite3_vfs_unregister(&m_noSharedMemory);
        sqlite3_vfs_register(m_system, 1);
    }

private:
    sqlite3_vfs* m_system;
    sqlite3_vfs m_noSharedMemory{};
};

TEST_F(PreferenceStoreTest, JournalModeOtherThanWalIsReportedAndTheStoreWorks) {
    std::vector<std::string> warnings;
    // Replaces the fixture's sink, so it has to collect errors as well or the last check would
    // pass without looking.
    Engine::Log::SetSink([&](Engine::LogLevel level, std::string_view message) {
        if (level == Engine::LogLevel::Warning) warnings.emplace_back(message);
        if (level == Engine::LogLevel::Error) errors.emplace_back(message);
    });
    {
        // Lives in an outer scope so that both stores close first; their connections still use
        // this VFS while they are open.
        const SharedMemoryMissing missing;
        {
            PreferenceStore store = PreferenceStore::Open(folder.Path());
            EXPECT_TRUE(store.IsPersistent());
            EXPECT_THAT(store.LastProblem(), HasSubstr("instead of WAL"));
            ASSERT_EQ(warnings.size(), 1u);
            EXPECT_THAT(warnings[0], HasSubstr("journal"));
            store.SetString("a", "1");
            EXPECT_TRUE(store.Save()) << store.LastProblem();
        }
        {
            PreferenceStore reopened = PreferenceStore::Open(folder.Path());
            EXPECT_EQ(reopened.GetString("a"), "1");
        }
    }
    EXPECT_TRUE(errors.empty());
}

// Where shared memory is missing, a fresh file keeps a journal file of its own (not one in memory,
// which a crash inside a save would leave the file torn by).
TEST_F(PreferenceStoreTest, AFreshFileWithoutWalKeepsAJournalOnDisk) {
    std::vector<std::string> warnings;
    Engine::Log::SetSink([&](Engine::LogLevel level, std::string_view message) {
        if (level == Engine::LogLevel::Warning) warnings.emplace_back(message);
    });
    {
        const SharedMemoryMissing missing;
        {
            PreferenceStore store = PreferenceStore::Open(folder.Path());
            EXPECT_TRUE(store.IsPersistent());
            EXPECT_THAT(store.LastProblem(), HasSubstr("keeps the 'delete' journal"));
            store.SetString("a", "1");
            EXPECT_TRUE(store.Save()) << store.LastProblem();
        }
        // The temporary store closes at the end of this statement, while the replaced VFS is still
        // registered.
        EXPECT_EQ(PreferenceStore::Open(folder.Path()).GetString("a"), "1");
    }
    EXPECT_EQ(warnings.size(), 2u) << "one for each opening";
}

/// The names of the files made in `folder` while `act` runs.
template <class Act>
std::vector<std::string> FilesMadeWhile(const fs::path& folder, Act act) {
    // Nonblocking, so that the read loop ends once the queued events are used up and does not wait
    // for more.
    const int watch = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    EXPECT_GE(watch, 0);
    // The watch is in place before act runs, so a file that is created and deleted again during it
    // is still recorded.
    EXPECT_GE(::inotify_add_watch(watch, folder.c_str(), IN_CREATE), 0);
    act();
    std::vector<std::string> made;
    // The bytes are read as inotify_event records below, so the buffer needs that type's
    // alignment.
    alignas(inotify_event) char buffer[16384];
    for (ssize_t got; (got = ::read(watch, buffer, sizeof buffer)) > 0;)
        for (char* at = buffer; at < buffer + got;) {
            const auto* event = reinterpret_cast<const inotify_event*>(at);
            if (event->len > 0) made.emplace_back(event->name);
            // Records vary in size: a fixed head and then len bytes for the name, padding
            // included. Stepping by the head alone would land inside a name.
            at += sizeof(inotify_event) + event->len;
        }
    ::close(watch);
    return made;
}

// A fresh file turns to WAL without a journal file (nothing in it to roll back to); a file that
// already holds data goes through its journal as before. Either way the store is in WAL and keeps
// what it held and what is saved.
TEST_F(PreferenceStoreTest, OnlyAFileWithDataMakesAJournalFileOnItsWayToWal) {
    struct Case {
        const char* name;
        bool withData;
    };
    for (const Case c : {Case{"fresh", false}, Case{"with data", true}}) {
        SCOPED_TRACE(c.name);
        fs::remove_all(folder.Path());
        fs::create_directories(folder.Path());
        if (c.withData)
            RunSql("PRAGMA journal_mode=DELETE; CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value);"
                   "INSERT INTO prefs VALUES ('before', 2, 5);");
        // The watch starts after the setup SQL, whose own journal would otherwise be counted as
        // the store's.
        const std::vector<std::string> made = FilesMadeWhile(folder.Path(), [&] {
            PreferenceStore store = PreferenceStore::Open(folder.Path());
            // An ASSERT inside the lambda returns from the lambda only, and the checks after it
            // still run.
            ASSERT_TRUE(store.IsPersistent());
            EXPECT_TRUE(store.LastProblem().empty()) << store.LastProblem();
            store.SetInt("after", 6);
            EXPECT_TRUE(store.Save());
        });
        const bool journal = std::find(made.begin(), made.end(), "prefs.sqlite3-journal") != made.end();
        EXPECT_EQ(journal, c.withData) << ::testing::PrintToString(made);
        EXPECT_NE(std::find(made.begin(), made.end(), "prefs.sqlite3-wal"), made.end());
        const std::string header = TestSupport::ReadBytes(File()).substr(0, 20);
        ASSERT_EQ(header.size(), 20u);
        // Byte 18 is the header's write version: 2 stands for WAL and 1 for a rollback journal.
        EXPECT_EQ(header[18], 2) << "WAL in the file's header";
        const PreferenceStore reopened = PreferenceStore::Open(folder.Path());
        // The file with data must keep its 5 through the change of mode; the fresh file never had
        // the key and gives the default -1.
        EXPECT_EQ(reopened.GetInt("before", -1), c.withData ? 5 : -1);
        EXPECT_EQ(reopened.GetInt("after", -1), 6);
    }
}

TEST_F(PreferenceStoreTest, DataFolderThatCannotBeCreatedGivesAnInMemoryStore) {
    // A plain file sits where a parent folder is needed, so creating the data folder fails
    // whatever rights the user has.
    DataTests::WriteBytes(folder.Path() / "plain-file", "x");
    PreferenceStore store = PreferenceStore::Open(folder.Path() / "plain-file" / "data");
    EXPECT_FALSE(store.IsPersistent());
    EXPECT_TRUE(store.FilePath().empty());
    EXPECT_THAT(store.LastProblem(), HasSubstr("cannot create the data folder"));
    EXPECT_EQ(errors.size(), 1u);
    store.SetInt("n", 4);
    EXPECT_EQ(store.GetInt("n"), 4);
    // A store without a file has nothing to write, so saving succeeds and callers need no special
    // case. The values last as long as the store does.
    EXPECT_TRUE(store.Save());
    EXPECT_EQ(DataTests::ReadBytes(folder.Path() / "plain-file"), "x");
}

TEST_F(PreferenceStoreTest, MainIsInMemoryUntilOpened) {
    EXPECT_FALSE(PreferenceStore::Main().IsPersistent());
    // Set and even saved before the opening, yet gone after it: OpenMain replaces the contents and
    // does not carry memory values into the file.
    PreferenceStore::Main().SetString("before", "1");
    EXPECT_TRUE(PreferenceStore::Main().Save());

    // Taken before OpenMain on purpose: the main store must be changed in place, since code may
    // hold this reference from before the file was opened.
    PreferenceStore& main = PreferenceStore::Main();
    PreferenceStore::OpenMain(folder.Path() / "nested" / "data");
    EXPECT_EQ(&main, &PreferenceStore::Main()) << "references to Main() stay valid";
    EXPECT_TRUE(main.IsPersistent());
    EXPECT_FALSE(main.HasKey("before"));
    main.SetString("after", "2");
    ASSERT_TRUE(main.Save());
    // Opens the same folder a second time, so the value read next has come from the file.
    PreferenceStore::OpenMain(folder.Path() / "nested" / "data");
    EXPECT_EQ(PreferenceStore::Main().GetString("after"), "2");
    PreferenceStore::Main() = PreferenceStore();  // close the file before the folder goes
}

TEST(DefaultDataDir, FollowsXdgThenHome) {
    struct Case {
        const char* xdg;   // nullptr: unset
        const char* home;  // nullptr: unset
        const char* expected;
    };
    const Case cases[] = {
        {"/xdg/data", "/home/p", "/xdg/data/dustwain"},
        {"", "/home/p", "/home/p/.local/share/dustwain"},
        {nullptr, "/home/p", "/home/p/.local/share/dustwain"},
        {"relative/path", "/home/p", "/home/p/.local/share/dustwain"},  // relative XDG paths are ignored
        {nullptr, nullptr, "./dustwain-data"},
        {nullptr, "", "./dustwain-data"},
    };
    // Copies the text at once, because the pointer from getenv may stop being valid when the
    // variable is changed. An absent variable gives no value, which keeps unset apart from set.
    const auto saved = [](const char* name) -> std::optional<std::string> {
        const char* value = std::getenv(name);
        return value ? std::optional<std::string>(value) : std::nullopt;
    };
    // Used both to put each case in place and to bring the user's values back. A variable that was
    // absent is removed again, not set to some text.
    const auto restore = [](const char* name, const std::optional<std::string>& value) {
        if (value) setenv(name, value->c_str(), 1);
        else unsetenv(name);
    };
    const auto savedXdg = saved("XDG_DATA_HOME");
    const auto savedHome = saved("HOME");
    for (const Case& c : cases) {
        restore("XDG_DATA_HOME", c.xdg ? std::optional<std::string>(c.xdg) : std::nullopt);
        restore("HOME", c.home ? std::optional<std::string>(c.home) : std::nullopt);
        // EXPECT and not ASSERT, so a failing case cannot return before the environment is
        // restored.
        EXPECT_EQ(Engine::DefaultDataDir(), fs::path(c.expected)) << (c.xdg ? c.xdg : "(unset)") << " " << (c.home ? c.home : "(unset)");
    }
    // The environment belongs to the whole process, so later tests would otherwise see the values
    // of the last case.
    restore("XDG_DATA_HOME", savedXdg);
    restore("HOME", savedHome);
}

}  // namespace
