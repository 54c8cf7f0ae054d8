// The store's saves during play: one commit per frame however often a save is asked for, no sync on
// the main thread (the disk writer syncs), companions' files written before the commit and taken back
// when it fails, and the synchronous writer of platforms without threads.
#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/DiskWriter.h"
#include "engine/core/Frame.h"
#include "engine/core/Log.h"
#include "engine/prefs/PreferenceStore.h"
#include "tests/support/SyncInterposer.h"
#include "tests/support/TempFolder.h"

// Every fdatasync and fsync of this test binary (SQLite's included) is counted by the thread it runs on.
namespace {
std::atomic<int> g_mainThreadSyncs{0}, g_otherThreadSyncs{0};
std::thread::id g_mainThread = std::this_thread::get_id();
}  // namespace

void SyncInterposer::OnSync() {
    if (std::this_thread::get_id() == g_mainThread) ++g_mainThreadSyncs;
    else ++g_otherThreadSyncs;
}

namespace {

namespace fs = std::filesystem;
using Engine::DiskWriter;
using Engine::PreferenceStore;
using ::testing::HasSubstr;

constexpr float kFrame = 1.0f / 60.0f;

/// A companion that appends its lines to a file, as an outbox does, and records what happened.
class LineFile final : public PreferenceStore::SaveCompanion {
public:
    explicit LineFile(fs::path path) : m_path(std::move(path)) {}
    void Add(std::string line) { m_lines.push_back(std::move(line)); }
    std::unique_ptr<Work> TakeWork() override {
        if (m_lines.empty()) return nullptr;
        auto work = std::make_unique<Lines>(*this, std::move(m_lines));
        m_lines.clear();
        return work;
    }
    std::atomic<int> writes{0}, undos{0}, syncs{0}, syncsOffTheMainThread{0};
    std::string Text() const { return TestSupport::ReadBytes(m_path); }

private:
    class Lines final : public Work {
    public:
        Lines(LineFile& file, std::vector<std::string> lines) : m_file(file), m_lines(std::move(lines)) {}
        bool Write(std::vector<std::pair<std::string, std::string>>& values, std::string&) override {
            ++m_file.writes;
            m_before = fs::exists(m_file.m_path) ? fs::file_size(m_file.m_path) : 0;
            std::string text = fs::exists(m_file.m_path) ? TestSupport::ReadBytes(m_file.m_path) : std::string();
            for (const std::string& line : m_lines) text += line + "\n";
            TestSupport::WriteBytes(m_file.m_path, text);
            values.emplace_back("lines_end", std::to_string(text.size()));
            return true;
        }
        void Undo() override {
            ++m_file.undos;
            fs::resize_file(m_file.m_path, m_before);
        }
        void Sync() override {
            ++m_file.syncs;
            if (std::this_thread::get_id() != g_mainThread) ++m_file.syncsOffTheMainThread;
        }

    private:
        LineFile& m_file;
        std::vector<std::string> m_lines;
        std::uintmax_t m_before = 0;
    };
    fs::path m_path;
    std::vector<std::string> m_lines;
};

class StoreSavesTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Log::SetSink([this](Engine::LogLevel level, std::string_view message) {
            if (level == Engine::LogLevel::Error) errors.emplace_back(message);
        });
    }
    void TearDown() override {
        DiskWriter::Shared().SetThreaded(true);
        Engine::Log::SetSink({});
    }
    void RunSql(const char* sql) {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open((folder.Path() / PreferenceStore::kFileName).c_str(), &db), SQLITE_OK);
        char* message = nullptr;
        ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, &message), SQLITE_OK) << (message ? message : "");
        sqlite3_close(db);
    }
    TestSupport::TempFolder folder{"-store-saves"};
    std::vector<std::string> errors;
};

// A frame that changes the store many times and asks each time commits once, at its end; what it
// committed is in the file for anyone who opens it; nothing is synced on the main thread, the writer
// syncs. Outside a frame a requested save commits at once.
TEST_F(StoreSavesTest, SavesAskedForInAFrameCommitOnceAtItsEndAndSyncOffTheMainThread) {
    PreferenceStore store = PreferenceStore::Open(folder.Path());
    ASSERT_TRUE(store.IsPersistent());
    DiskWriter::Shared().WaitUntilIdle();
    const int mainBefore = g_mainThreadSyncs;
    const std::uint64_t commitsBefore = store.CommitCount();
    for (int frame = 0; frame < 5; ++frame) {
        const int id = Engine::Frame::AddSystem(Engine::FramePhase::Update, [&store, frame] {
            for (int i = 0; i < 10; ++i) {
                store.SetInt("frame" + std::to_string(frame) + "-" + std::to_string(i), i);
                store.RequestSave();
            }
        });
        Engine::Frame::Run(kFrame);
        Engine::Frame::RemoveSystem(id);
        EXPECT_EQ(store.CommitCount(), commitsBefore + static_cast<std::uint64_t>(frame) + 1) << "one commit for frame " << frame;
        EXPECT_FALSE(store.HasUnsavedChanges());
        PreferenceStore reader = PreferenceStore::Open(folder.Path());
        EXPECT_EQ(reader.GetInt("frame" + std::to_string(frame) + "-9", -1), 9);
    }
    EXPECT_EQ(g_mainThreadSyncs - mainBefore, 0) << "no sync on the main thread during the frames";

    store.SetInt("outside", 1);
    store.RequestSave();
    EXPECT_EQ(store.CommitCount(), commitsBefore + 6) << "outside a frame the save is made at once";
    EXPECT_EQ(PreferenceStore::Open(folder.Path()).GetInt("outside"), 1);

    const int otherBefore = g_otherThreadSyncs;
    store.SetInt("durable", 1);
    EXPECT_TRUE(store.Save());  // returns once synced, by the writer
    EXPECT_GT(g_otherThreadSyncs - otherBefore, 0);
    EXPECT_EQ(g_mainThreadSyncs - mainBefore, 0);
}

// A companion's lines are written before the commit that records them and synced after it, off the
// main thread; a commit that fails takes them back, and both are made again with the next save.
TEST_F(StoreSavesTest, ACompanionsWritesGoWithTheCommitAndAreTakenBackWhenItFails) {
    {
        PreferenceStore first = PreferenceStore::Open(folder.Path());
        first.SetString("kept", "old");
        ASSERT_TRUE(first.Save());
    }
    RunSql("CREATE TRIGGER refuse AFTER INSERT ON prefs WHEN NEW.key = 'poison' BEGIN SELECT RAISE(ROLLBACK, 'no room'); END");
    PreferenceStore store = PreferenceStore::Open(folder.Path());
    LineFile lines(folder.Path() / "lines.txt");
    store.AddSaveCompanion(lines);

    lines.Add("one");
    store.SetInt("poison", 1);
    const int id = Engine::Frame::AddSystem(Engine::FramePhase::Update, [&store] { store.RequestSave(); });
    Engine::Frame::Run(kFrame);
    Engine::Frame::RemoveSystem(id);
    EXPECT_EQ(lines.writes, 1);
    EXPECT_EQ(lines.undos, 1) << "the failed commit took the lines back";
    EXPECT_EQ(lines.Text(), "");
    EXPECT_TRUE(store.HasUnsavedChanges());
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_THAT(errors[0], HasSubstr("could not save"));
    for (int frame = 0; frame < 40; ++frame) Engine::Frame::Run(kFrame);  // retried, still failing: not reported again
    EXPECT_EQ(errors.size(), 1u);
    EXPECT_GE(lines.writes, 2);
    EXPECT_EQ(lines.writes, lines.undos);

    RunSql("DROP TRIGGER refuse");
    lines.Add("two");
    EXPECT_TRUE(store.Save());
    EXPECT_EQ(lines.Text(), "one\ntwo\n") << "the kept lines first, in order";
    EXPECT_EQ(lines.syncs, 2) << "each written work synced once, after its commit";
    EXPECT_EQ(lines.syncsOffTheMainThread, 2);
    PreferenceStore reader = PreferenceStore::Open(folder.Path());
    EXPECT_EQ(reader.GetInt("poison"), 1);
    EXPECT_EQ(reader.GetString("lines_end"), "8") << "a companion's value goes into the same commit";
    store.RemoveSaveCompanion(lines);
}

// Platforms without threads run the writer's work at once, on the thread that hands it over.
TEST_F(StoreSavesTest, TheSynchronousWriterDoesTheSameWorkOnTheCallingThread) {
    DiskWriter::Shared().SetThreaded(false);
    PreferenceStore store = PreferenceStore::Open(folder.Path());
    LineFile lines(folder.Path() / "lines.txt");
    store.AddSaveCompanion(lines);
    lines.Add("one");
    store.SetInt("a", 1);
    store.RequestSave();
    EXPECT_EQ(lines.syncs, 1) << "synced before RequestSave returned";
    EXPECT_EQ(lines.syncsOffTheMainThread, 0);
    EXPECT_EQ(lines.Text(), "one\n");
    EXPECT_EQ(PreferenceStore::Open(folder.Path()).GetInt("a"), 1);
    store.RemoveSaveCompanion(lines);
}

// The writer runs jobs in the order they came, one at a time; WaitUntilIdle returns after all of
// them; a forked child has a writer of its own.
TEST(DiskWriterTest, JobsRunInOrderOffTheCallingThreadAndAForkedChildGetsItsOwnWriter) {
    DiskWriter& writer = DiskWriter::Shared();
    ASSERT_TRUE(writer.IsThreaded());
    std::vector<int> order;
    std::atomic<int> offThread{0};
    for (int i = 0; i < 200; ++i)
        writer.Post([&order, &offThread, i] {
            order.push_back(i);
            if (std::this_thread::get_id() != g_mainThread && DiskWriter::OnWriterThread()) ++offThread;
        });
    writer.WaitUntilIdle();
    ASSERT_EQ(order.size(), 200u);
    for (int i = 0; i < 200; ++i) EXPECT_EQ(order[static_cast<std::size_t>(i)], i);
    EXPECT_EQ(offThread, 200);

    const pid_t child = ::fork();
    if (child == 0) {
        int ran = 0;
        DiskWriter::Shared().Post([&ran] { ++ran; });
        DiskWriter::Shared().WaitUntilIdle();
        ::_exit(ran == 1 ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
}

}  // namespace
