// A store whose writer is killed mid-save still loads, with the old or the new whole content.
#include "engine/core/Log.h"
#include "engine/prefs/AtomicFile.h"
#include "engine/prefs/DurableWriter.h"
#include "engine/prefs/PrefsTestFixture.h"

#include <chrono>
#include <csignal>
#include <fmt/format.h>
#include <random>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <utility>

namespace fs = std::filesystem;
using prefstest::FileNames;

namespace {

constexpr int kKeys = 400;

// Version 1 and key 7 give v1:7: followed by 200 times the letter b; version 0 pads with a. A
// value from the other version or another key cannot match, and the 400 values together exceed
// 80,000 bytes.
std::string ValueFor(int version, int key) {
    return fmt::format("v{}:{}:{}", version, key, std::string(200, 'a' + version));
}

// Writes one whole version of the content into a store; reads back which whole version a store holds.
struct StoreKind {
    const char* name;
    void (*writeForever)(const fs::path& folder, int readyFd); // in the child: alternate versions 1, 0, 1...
    void (*writeVersion)(const fs::path& folder, int version);
    int (*readVersion)(const fs::path& folder); // -1 when the content is not one whole version
};

template <class Store> void WriteAll(Store& store, int version) {
    for (int k = 0; k < kKeys; ++k)
        store.SetString(fmt::format("key{}", k), ValueFor(version, k));
}

// The prefix of key0 picks the version to compare with, then every key must hold exactly that
// version's value. If key0 is from version 1 and key5 from version 0, the result is -1. Content
// whose key0 has some other prefix is compared with version 0 and fails there.
template <class Store> int VersionIn(const Store& store) {
    const int version = store.GetString("key0").rfind("v1:", 0) == 0 ? 1 : 0;
    for (int k = 0; k < kKeys; ++k)
        if (store.GetString(fmt::format("key{}", k)) != ValueFor(version, k)) return -1;
    return version;
}

// Runs in the forked child, so it leaves through _exit, which skips the exit handlers and stream
// buffers copied from the test process.
void SignalReady(int fd) {
    const char byte = 1;
    if (::write(fd, &byte, 1) != 1) ::_exit(4);
}

const StoreKind kPlain{
    "plain",
    [](const fs::path& folder, int readyFd) {
        engine::PlainPrefsStore store(folder);
        // Starts at 1 because the test has already saved version 0, so the first child's first
        // save changes the content. The exchange hands out the descriptor once and leaves -1
        // behind, so later saves do not signal.
        for (int version = 1;; version ^= 1) {
            WriteAll(store, version);
            if (!store.Save()) ::_exit(3);
            if (readyFd >= 0) SignalReady(std::exchange(readyFd, -1));
        }
    },
    [](const fs::path& folder, int version) {
        engine::PlainPrefsStore store(folder);
        WriteAll(store, version);
        ASSERT_TRUE(store.Save());
    },
    [](const fs::path& folder) { return VersionIn(engine::PlainPrefsStore(folder)); },
};

const StoreKind kSecure{
    "secure",
    [](const fs::path& folder, int readyFd) {
        auto store = engine::SecurePrefsStore::Open(folder, std::nullopt);
        if (!store) ::_exit(3);
        for (int version = 1;; version ^= 1) {
            WriteAll(*store, version);
            if (!store->Flush()) ::_exit(3);
            if (readyFd >= 0) SignalReady(std::exchange(readyFd, -1));
        }
    },
    [](const fs::path& folder, int version) {
        auto store = engine::SecurePrefsStore::Open(folder, std::nullopt);
        ASSERT_TRUE(store);
        WriteAll(*store, version);
        ASSERT_TRUE(store->Flush());
    },
    [](const fs::path& folder) {
        auto store = engine::SecurePrefsStore::Open(folder, std::nullopt);
        // A store that does not open counts as not whole; an ASSERT cannot be used here because
        // the lambda returns a value.
        return store ? VersionIn(*store) : -1;
    },
};

// Runs `writeForever(readyFd)` in a child that signals after its first whole write, kills it with SIGKILL
// a short random moment later, then calls `check()`; `rounds` times. Returns how many kills left a
// temporary behind, that is, landed inside a write.
template <class Writer, class Check>
int KillWriterRepeatedly(const fs::path& folder, int rounds, Writer writeForever, Check check) {
    // The fixed seed repeats the same delays on every run, though where a kill lands still depends
    // on scheduling.
    std::mt19937 random(20240611);
    std::uniform_int_distribution<int> delayMicros(0, 2000);
    int insideWrite = 0;
    for (int round = 0; round < rounds; ++round) {
        SCOPED_TRACE(fmt::format("round {}", round));
        int ready[2];
        EXPECT_EQ(::pipe(ready), 0);
        // The writer thread must be idle at the fork: one caught inside the allocator leaves the child's
        // allocator locked for good (the sanitizer build's allocator has no fork handlers).
        engine::DurableWriter::Flush();
        const pid_t child = ::fork();
        EXPECT_GE(child, 0);
        if (child == 0) {
            ::close(ready[0]);
            writeForever(ready[1]);
            ::_exit(0);
        }
        ::close(ready[1]);
        char byte = 0;
        // Blocks until the child's first whole save. The parent has closed its own write end by
        // now, so if the child exits early the read returns 0 instead of hanging, and started is
        // false.
        const bool started = ::read(ready[0], &byte, 1) == 1;
        ::close(ready[0]);
        std::this_thread::sleep_for(std::chrono::microseconds(delayMicros(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        // Reaping the child first means nothing is still writing when the folder is listed. A
        // child that gave up with _exit fails the signal check below.
        EXPECT_EQ(::waitpid(child, &status, 0), child);
        EXPECT_TRUE(started) << "the writer failed before its first write";
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);

        // Counted before check(), which clears temporaries away and would hide the evidence.
        for (const auto& name : FileNames(folder))
            if (name.find(".tmp-") != std::string::npos) ++insideWrite;
        check();
    }
    return insideWrite;
}

TEST(KilledWriter, WriteFileAtomicLeavesTheOldOrTheNewWholeFile) {
    testsupport::TempDir dir;
    const fs::path target = dir / "blob";
    // 4 << 20 is 4,194,304 bytes, large enough to keep a write busy for a while. Both versions
    // have the same size, so only the full comparison tells a mixed file from a whole one.
    const std::string versions[2] = {std::string(4 << 20, 'a'), std::string(4 << 20, 'b')};
    ASSERT_TRUE(engine::WriteFileAtomic(target, versions[0]));

    const int insideWrite = KillWriterRepeatedly(
        dir.Path(), 8,
        [&](int readyFd) {
            for (int version = 1;; version ^= 1) {
                if (!engine::WriteFileAtomic(target, versions[version])) ::_exit(3);
                if (readyFd >= 0) SignalReady(std::exchange(readyFd, -1));
            }
        },
        [&] {
            const std::string bytes = prefstest::ReadBytes(target);
            EXPECT_TRUE(bytes == versions[0] || bytes == versions[1]) << "torn: " << bytes.size() << " bytes";
            // Without this, a temporary left in one round would be counted again in the next.
            engine::RemoveStaleTempFiles(target);
        });
    // Guards the test itself: if each kill fell between writes, the checks above would pass
    // without having tried an interrupted one.
    EXPECT_GT(insideWrite, 0) << "no kill landed inside a write";
}

class KilledWriterTest : public prefstest::PrefsTest,
                         public ::testing::WithParamInterface<const StoreKind*> {};

TEST_P(KilledWriterTest, StoreLoadsWithOneWholeVersion) {
    const StoreKind& kind = *GetParam();
    kind.writeVersion(dir.Path(), 0);
    // The count of kills inside a write is not checked here; what matters is that the store opens
    // whole after every round.
    KillWriterRepeatedly(
        dir.Path(), 6, [&](int readyFd) { kind.writeForever(dir.Path(), readyFd); },
        [&] {
            // Must exist before the store is opened, since a warning about damaged content would
            // be logged during that call.
            engine::LogCapture log;
            EXPECT_NE(kind.readVersion(dir.Path()), -1);
            EXPECT_EQ(log.Count(engine::LogLevel::Warning), 0);
            for (const auto& name : FileNames(dir.Path())) {
                EXPECT_EQ(name.find(".corrupt"), std::string::npos) << name;
                EXPECT_EQ(name.find(".tmp-"), std::string::npos)
                    << "opening clears what a killed writer left";
            }
        });
}

INSTANTIATE_TEST_SUITE_P(Stores, KilledWriterTest, ::testing::Values(&kPlain, &kSecure),
                         [](const auto& info) { return std::string(info.param->name); });

} // namespace
