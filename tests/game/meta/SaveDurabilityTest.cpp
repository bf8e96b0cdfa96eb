// A frame that grants gold does not wait for the disk: the save is renamed into place in the call and
// the writer thread syncs it afterwards.
#include "EngineFixture.h"
#include "engine/prefs/DurableWriter.h"
#include "engine/prefs/PrefsTestFixture.h"
#include "engine/prefs/SecurePrefs.h"
#include "engine/prefs/SlowDisk.h"
#include "game/meta/PlayerData.h"

using engine::DurableWriter;
using prefstest::ReadBytes;

namespace {

class SaveDurabilityTest : public EngineTest {};

TEST_F(SaveDurabilityTest, AGoldGrantReturnsWhileItsSyncIsPending) {
    PlayerData::Instance()->Init();
    ASSERT_TRUE(DurableWriter::Flush());
    const auto file = dataDir / engine::SecurePrefsStore::kFileName;
    const std::string before = ReadBytes(file);

    prefstest::SlowDisk disk(true);
    PlayerData::Instance()->AddItem(EItem::GOLD, 10, "test");
    // Back on the main thread with the disk still busy, and the new bytes already in place.
    EXPECT_EQ(DurableWriter::Pending(), 1u);
    EXPECT_TRUE(disk.Log().empty());
    EXPECT_NE(ReadBytes(file), before);

    disk.Release();
    EXPECT_TRUE(DurableWriter::Flush());
    EXPECT_EQ(disk.Log(), std::vector<std::string>{"sync secure_prefs.dat"});
    // A new run reads the grant back.
    engine::SecurePrefs::ResetForTests();
    PlayerData::Reset();
    PlayerData::Instance()->Init();
    EXPECT_EQ(PlayerData::Instance()->gold(), 10);
}

} // namespace
