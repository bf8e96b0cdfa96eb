// The writer thread: syncs in the order saved, once for a file saved again while waiting, failures
// reported by Flush, and pause and quit waiting for it.
#include "engine/prefs/DurableWriter.h"
#include "EngineFixture.h"
#include "engine/core/Log.h"
#include "engine/prefs/AtomicFile.h"
#include "engine/prefs/DurableStore.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/prefs/PrefsTestFixture.h"
#include "engine/prefs/SlowDisk.h"

#include <chrono>
#include <functional>
#include <thread>

namespace fs = std::filesystem;
using engine::Durability;
using engine::DurableWriter;
using engine::WriteFileAtomic;
using prefstest::ReadBytes;
using prefstest::SlowDisk;

namespace {

bool WriteLater(const fs::path& path, const std::string& bytes) {
    return WriteFileAtomic(path, bytes, nullptr, 0666, Durability::Later);
}

TEST(DurableWriterTest, SyncsInTheOrderSavedAndOnceForAFileSavedAgainWhileWaiting) {
    testsupport::TempDir dir;
    SlowDisk disk(true);
    ASSERT_TRUE(WriteLater(dir / "a", "a1"));
    disk.WaitEntered(1); // a is in its sync: a later save of a queues again
    ASSERT_TRUE(WriteLater(dir / "b", "b1"));
    ASSERT_TRUE(WriteLater(dir / "a", "a2"));
    ASSERT_TRUE(WriteLater(dir / "b", "b2")); // b still waits: synced once
    // Safe against a kill already: the renamed files hold the newest bytes.
    EXPECT_EQ(ReadBytes(dir / "a"), "a2");
    EXPECT_EQ(ReadBytes(dir / "b"), "b2");
    EXPECT_EQ(DurableWriter::Pending(), 3u);
    EXPECT_TRUE(disk.Log().empty());

    disk.Release();
    EXPECT_TRUE(DurableWriter::Flush());
    EXPECT_EQ(DurableWriter::Pending(), 0u);
    EXPECT_EQ(disk.Log(), (std::vector<std::string>{"sync a", "sync b", "sync a"}));
    EXPECT_EQ(prefstest::FileNames(dir.Path()), (std::vector<std::string>{"a", "b"}));
}

TEST(DurableWriterTest, AFailedSyncIsReportedByTheNextFlushOnly) {
    testsupport::TempDir dir;
    DurableWriter::Flush();
    DurableWriter::SetSyncForTests([](const fs::path& path, std::string* error) {
        *error = "cannot sync " + path.string() + ": I/O error";
        return false;
    });
    {
        // Capturing before the save: the writer may sync (and log) before Flush is called.
        engine::LogCapture log;
        ASSERT_TRUE(WriteLater(dir / "a", "a1"));
        EXPECT_FALSE(DurableWriter::Flush());
        EXPECT_TRUE(log.Contains("I/O error"));
    }
    DurableWriter::SetSyncForTests({});
    EXPECT_TRUE(DurableWriter::Flush());
    EXPECT_EQ(ReadBytes(dir / "a"), "a1");
}

TEST(DurableWriterTest, WritingTheSameBytesAgainLeavesTheFileAlone) {
    testsupport::TempDir dir;
    engine::DurableStore store(dir / "s.json");
    ASSERT_EQ(store.Load([](const std::string&, std::string&) { return true; }),
              engine::DurableStore::Loaded::Missing);
    const auto before = engine::FileWriteCount();
    ASSERT_TRUE(store.Save("one"));
    ASSERT_TRUE(store.Save("one"));
    EXPECT_EQ(engine::FileWriteCount(), before + 1);
    // Read back by a fresh store: the loaded bytes count as on disk.
    engine::DurableStore again(dir / "s.json");
    ASSERT_EQ(again.Load([](const std::string&, std::string&) { return true; }),
              engine::DurableStore::Loaded::Used);
    ASSERT_TRUE(again.Save("one"));
    EXPECT_EQ(engine::FileWriteCount(), before + 1);
    ASSERT_TRUE(again.Save("two"));
    EXPECT_EQ(engine::FileWriteCount(), before + 2);
    DurableWriter::Flush();
}

class PauseAndQuitTest : public EngineTest {};

TEST_F(PauseAndQuitTest, PauseAndQuitWaitForTheWriter) {
    const std::pair<const char*, std::function<void()>> cases[] = {
        {"pause", [] { engine::Engine::Get().ApplicationPause(true); }},
        {"quit", [] { engine::Engine::Get().ApplicationQuit(); }},
    };
    for (const auto& [name, hook] : cases) {
        SCOPED_TRACE(name);
        SlowDisk disk(true);
        engine::PlayerPrefs::SetInt(name, 1); // unsaved: the hook saves it, then waits for its sync
        std::thread releaser([&] {
            disk.WaitEntered(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            disk.Release();
        });
        hook();
        EXPECT_EQ(DurableWriter::Pending(), 0u);
        EXPECT_EQ(disk.Log(), std::vector<std::string>{"sync prefs.json"});
        releaser.join();
    }
}

} // namespace
