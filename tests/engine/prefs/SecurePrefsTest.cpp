/*
 * Checks that the sealed store returns typed values after reopening, keeps names and values out of
 * its file in clear, and sets aside data it cannot open. A test usually writes through one store,
 * flushes, and opens a second on the same folder; the damage tests change the data or the key
 * between the two. The key comes either from a default file in the data folder, made when needed,
 * or from a path given to Open. The two are treated differently when unusable: a default key is
 * replaced, a given one makes Open fail.
 */
#include "engine/core/Log.h"
#include "engine/prefs/PrefsTestFixture.h"

#include <cstring>
#include <functional>
#include <limits>
#include <sys/stat.h>
#include <variant>

namespace fs = std::filesystem;
namespace format = engine::secure_prefs_format;
using engine::SecurePrefs;
using engine::SecurePrefsStore;
using prefstest::FileNames;
using prefstest::ReadBytes;
using prefstest::WriteBytes;

namespace {

using SecureValue = std::variant<std::int32_t, std::int64_t, std::string>;

// Exactly one of the three pointers is non-null, so one setter runs. The held type decides and not
// the size of the number: an int64 of 7 goes to SetLong.
void Store(SecurePrefsStore& store, const std::string& key, const SecureValue& value) {
    if (const auto* i = std::get_if<std::int32_t>(&value)) store.SetInt(key, *i);
    if (const auto* l = std::get_if<std::int64_t>(&value)) store.SetLong(key, *l);
    if (const auto* s = std::get_if<std::string>(&value)) store.SetString(key, *s);
}

// Copies the bytes as they lie in memory, so the result is little endian on a little-endian
// machine: 0x5EC2E7AB gives AB E7 C2 5E.
template <class T> std::string LittleEndian(T value) {
    std::string bytes(sizeof value, '\0');
    std::memcpy(bytes.data(), &value, sizeof value);
    return bytes;
}

class SecureStoreTest : public prefstest::PrefsTest {
protected:
    // Without a key path the store uses the default key file in the folder, so repeated calls in
    // one test share a key.
    std::unique_ptr<SecurePrefsStore> OpenStore() {
        std::string error;
        auto store = SecurePrefsStore::Open(dir.Path(), std::nullopt, &error);
        EXPECT_TRUE(store) << error;
        return store;
    }
};

TEST_F(SecureStoreTest, ValuesKeepTheirTypesAcrossReopen) {
    struct Case {
        const char* key;
        SecureValue value;
    };
    // "long small" would fit an int and must still come back only as a long. The binary string has
    // its length given because it starts with a NUL. The large one is longer than a 16-bit length
    // could express.
    const Case cases[] = {
        {"int min", std::numeric_limits<std::int32_t>::min()},
        {"int max", std::numeric_limits<std::int32_t>::max()},
        {"long min", std::numeric_limits<std::int64_t>::min()},
        {"long max", std::numeric_limits<std::int64_t>::max()},
        {"long small", std::int64_t{7}},
        {"string empty", std::string()},
        {"string vietnamese", std::string("Tiếng Việt")},
        {"string binary", std::string("\0\x01\xff{\"json\":1}", 13)},
        {"string large", std::string(100000, 'z')},
    };
    {
        auto store = OpenStore();
        for (const Case& c : cases)
            Store(*store, c.key, c.value);
        ASSERT_TRUE(store->Flush());
    }
    auto reopened = OpenStore();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        ASSERT_TRUE(reopened->HasKey(c.key));
        // Reads with the getter of the expected type and wraps the result in the same variant, so
        // the comparison below covers type and value together.
        const SecureValue read = std::visit(
            [&](const auto& v) -> SecureValue {
                using T = std::decay_t<decltype(v)>;
                if constexpr (std::is_same_v<T, std::int32_t>) return reopened->GetInt(c.key, 99);
                if constexpr (std::is_same_v<T, std::int64_t>) return reopened->GetLong(c.key, 99);
                if constexpr (std::is_same_v<T, std::string>) return reopened->GetString(c.key, "def");
            },
            c.value);
        EXPECT_EQ(read, c.value);
        // Each value reads back as its own type only.
        EXPECT_EQ(reopened->GetInt(c.key, 99) != 99, std::holds_alternative<std::int32_t>(c.value));
        // Works because no case value is 99 or "def". For "long small" GetInt returns its default,
        // and only GetLong gives 7.
        EXPECT_EQ(reopened->GetLong(c.key, 99) != 99, std::holds_alternative<std::int64_t>(c.value));
        EXPECT_EQ(reopened->GetString(c.key, "def") != "def", std::holds_alternative<std::string>(c.value));
    }
}

TEST_F(SecureStoreTest, NeitherNamesNorValuesAppearInTheFile) {
    const std::int32_t intValue = 0x5EC2E7AB;
    const std::int64_t longValue = 0x0123456789ABCDEF;
    {
        auto store = OpenStore();
        store->SetString("PREF_HIDDEN_STRING_NAME", "TOP-SECRET-VALUE-TEXT");
        store->SetInt("PREF_HIDDEN_INT_NAME", intValue);
        store->SetLong("PREF_HIDDEN_LONG_NAME", longValue);
        ASSERT_TRUE(store->Flush());
    }
    const std::string bytes = ReadBytes(SecureFile());
    // In an empty file every search below would find nothing and pass.
    ASSERT_FALSE(bytes.empty());
    // "PREF_HIDDEN" begins all three names, so one search covers them. Numbers are looked for both
    // as decimal text and as raw bytes, since either form would give them away.
    for (const std::string& clear :
         {std::string("PREF_HIDDEN"), std::string("TOP-SECRET"), std::string("SECRET"),
          std::to_string(intValue), std::to_string(longValue), LittleEndian(intValue),
          LittleEndian(longValue)})
        EXPECT_EQ(bytes.find(clear), std::string::npos) << "found in clear: " << clear;
}

TEST_F(SecureStoreTest, KeyIsMadeOnceOwnerOnlyAndReused) {
    {
        auto store = OpenStore();
        store->SetInt("level", 12);
        ASSERT_TRUE(store->Flush());
    }
    struct stat info {};
    ASSERT_EQ(::stat(KeyFile().c_str(), &info), 0);
    // The mask strips the file type bits from st_mode; 0600 leaves reading and writing to the
    // owner alone.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    EXPECT_EQ(info.st_size, static_cast<off_t>(SecurePrefsStore::kKeyBytes));
    const std::string key = ReadBytes(KeyFile());

    // Reads the value only if this second open took the existing key; a newly made one could not
    // unseal the data.
    EXPECT_EQ(OpenStore()->GetInt("level"), 12);
    EXPECT_EQ(ReadBytes(KeyFile()), key);
}

// Every kind of damage: the file goes aside untouched, a warning names it, the store is empty and usable.
TEST_F(SecureStoreTest, UnusableFileIsMovedAsideAndTheStoreStartsEmpty) {
    // Walks the entries of a file: {offset, sealed length} of each.
    auto entriesOf = [](const std::string& bytes) {
        std::vector<std::pair<size_t, size_t>> entries;
        // The file is walked by length alone: each entry is a fixed prefix followed by its sealed
        // bytes, and the next begins straight after. It must be given intact bytes, so the cases
        // call it before they change anything.
        for (size_t at = format::kHeaderBytes; at < bytes.size();) {
            std::uint32_t sealed = 0;
            // The sealed length follows the name hash and the nonce. It is copied out because the
            // offset need not be aligned for a 32-bit read.
            std::memcpy(&sealed, bytes.data() + at + format::kNameHashBytes + format::kNonceBytes, 4);
            entries.emplace_back(at, sealed);
            at += format::kEntryPrefixBytes + sealed;
        }
        return entries;
    };
    struct Case {
        const char* name;
        // Takes the good file's bytes and returns those to write in their place. The key path is
        // there for the case that leaves the data alone and changes the key.
        std::function<std::string(std::string, const fs::path& keyFile)> damage;
    };
    const Case cases[] = {
        {"another key",
         [](std::string bytes, const fs::path& keyFile) {
             // The key has the right length, so it is accepted as a key and the data is what fails
             // to open.
             WriteBytes(keyFile, std::string(SecurePrefsStore::kKeyBytes, 'k'));
             return bytes;
         }},
        {"one bit flipped in the last entry",
         [](std::string bytes, const fs::path&) {
             bytes.back() ^= 0x01;
             return bytes;
         }},
        {"values swapped between two keys",
         [&](std::string bytes, const fs::path&) {
             // "alpha" and "bravo" have values of one length: swap all but their name hashes.
             auto e = entriesOf(bytes);
             // "value-1" and "value-2" are 7 bytes each, so their entries share a sealed length;
             // "count" must not match, hence the check for two.
             std::vector<std::pair<size_t, size_t>> same;
             for (auto& entry : e)
                 if (entry.second == 1 + 7 + format::kTagBytes) same.push_back(entry);
             EXPECT_EQ(same.size(), 2u);
             // Runs from just after the name hash to the end of the sealed bytes. As both entries
             // have this length, the swap shifts no offsets.
             const size_t length = format::kEntryPrefixBytes - format::kNameHashBytes + same[0].second;
             // Copied out first, because the next statement overwrites it.
             std::string first = bytes.substr(same[0].first + format::kNameHashBytes, length);
             bytes.replace(same[0].first + format::kNameHashBytes, length,
                           bytes.substr(same[1].first + format::kNameHashBytes, length));
             // Every byte is now still one that the store wrote, but each value stands under the
             // other's name hash.
             bytes.replace(same[1].first + format::kNameHashBytes, length, first);
             return bytes;
         }},
        {"last entry removed",
         [&](std::string bytes, const fs::path&) {
             // Cuts exactly at an entry boundary, so what is left is a run of whole entries and
             // its layout alone shows nothing wrong.
             bytes.resize(entriesOf(bytes).back().first);
             return bytes;
         }},
        {"cut short", [](std::string bytes, const fs::path&) { return bytes.substr(0, bytes.size() - 10); }},
        {"bytes appended", [](std::string bytes, const fs::path&) { return bytes + "extra"; }},
        {"garbage", [](std::string, const fs::path&) { return std::string(300, '\x5a'); }},
        {"empty file", [](std::string, const fs::path&) { return std::string(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The key goes too, since the first case replaced it. An old set-aside copy would push the
        // next one to a numbered name.
        fs::remove(SecureFile());
        fs::remove(dir / "secure_prefs.dat.corrupt");
        fs::remove(KeyFile());
        {
            auto store = OpenStore();
            store->SetString("alpha", "value-1");
            store->SetString("bravo", "value-2");
            store->SetInt("count", 5);
            ASSERT_TRUE(store->Flush());
        }
        // The first store is gone by now, so nothing can write over the damage afterwards.
        const std::string damaged = c.damage(ReadBytes(SecureFile()), KeyFile());
        WriteBytes(SecureFile(), damaged);
        engine::LogCapture log;

        auto store = OpenStore();

        EXPECT_FALSE(store->HasKey("alpha"));
        // The whole file is refused, even where only one entry was touched.
        EXPECT_FALSE(store->HasKey("count"));
        EXPECT_FALSE(fs::exists(SecureFile()));
        EXPECT_EQ(ReadBytes(dir / "secure_prefs.dat.corrupt"), damaged);
        EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, SecureFile().string()));

        store->SetInt("after", 1);
        ASSERT_TRUE(store->Flush());
        // Opens with whatever key file the case left, which shows that store and key still work
        // together.
        EXPECT_EQ(OpenStore()->GetInt("after"), 1);
    }
}

TEST_F(SecureStoreTest, UnusableFileThatCannotBeMovedAsideIsNeverOverwritten) {
    {
        auto store = OpenStore();
        store->SetInt("level", 3);
        ASSERT_TRUE(store->Flush());
    }
    const std::string damaged(300, '\x5a');
    WriteBytes(SecureFile(), damaged);
    std::optional<prefstest::FileFault> stuck;
    stuck.emplace(engine::FileOp::SetAside, "secure_prefs.dat");
    engine::LogCapture log;

    // Opening succeeds even with the unreadable file stuck in place; the store starts empty and
    // works in memory.
    auto store = OpenStore();
    EXPECT_FALSE(store->HasKey("level"));
    store->SetInt("after", 1);
    // Flushing would overwrite the only copy of the old data, so it is refused and "after" stays
    // pending.
    EXPECT_FALSE(store->Flush());

    EXPECT_EQ(ReadBytes(SecureFile()), damaged);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "could not be moved aside"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "not saved"));

    stuck.reset();
    // The retry moves the old file first and then writes the pending value.
    EXPECT_TRUE(store->Flush()) << "flushes once the damaged file can be moved aside";
    EXPECT_EQ(ReadBytes(dir / "secure_prefs.dat.corrupt"), damaged);
    EXPECT_EQ(OpenStore()->GetInt("after"), 1);
}

// A run with the wrong key sets the player's file aside; the next run with the right key sets the
// wrong key's file aside too, and the first copy, the one with the gold, must still be there.
TEST_F(SecureStoreTest, RunsWithAnotherKeyKeepEverySetAsideCopy) {
    // The keys live outside the data folder, so each run names its key and both runs share one
    // data file.
    testsupport::TempDir keys;
    WriteBytes(keys / "right.key", std::string(SecurePrefsStore::kKeyBytes, 'r'));
    WriteBytes(keys / "wrong.key", std::string(SecurePrefsStore::kKeyBytes, 'w'));
    auto open = [&](const char* key) {
        std::string error;
        auto store = SecurePrefsStore::Open(dir.Path(), keys / key, &error);
        EXPECT_TRUE(store) << error;
        return store;
    };
    {
        auto store = open("right.key");
        store->SetLong("gold", 5000);
        ASSERT_TRUE(store->Flush());
    }
    const std::string withGold = ReadBytes(SecureFile());
    engine::LogCapture log;
    {
        auto store = open("wrong.key");
        EXPECT_FALSE(store->HasKey("gold"));
        // The wrong-key run cannot read the first file, so it starts empty and writes one of its
        // own.
        store->SetLong("gold", 1);
        ASSERT_TRUE(store->Flush());
    }
    // Must be read before the next open, which moves this file aside.
    const std::string wrongKeys = ReadBytes(SecureFile());
    // Opening alone is enough to set the file aside. The plain .corrupt name is taken, so this
    // copy gets the suffix .1.
    EXPECT_FALSE(open("right.key")->HasKey("gold"));

    EXPECT_EQ(ReadBytes(dir / "secure_prefs.dat.corrupt"), withGold);
    EXPECT_EQ(ReadBytes(dir / "secure_prefs.dat.corrupt.1"), wrongKeys);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, (dir / "secure_prefs.dat.corrupt.1").string()));
    // The live name is free again, because nothing was flushed after the last open. Reading 5000
    // from the restored copy shows that it is complete and not merely present.
    fs::rename(dir / "secure_prefs.dat.corrupt", SecureFile());
    EXPECT_EQ(open("right.key")->GetLong("gold"), 5000);
}

TEST_F(SecureStoreTest, GivenKeyFileIsUsedAndNoDefaultKeyIsMade) {
    testsupport::TempDir keys;
    WriteBytes(keys / "game.key", std::string(SecurePrefsStore::kKeyBytes, '\x42'));
    std::string error;
    {
        auto store = SecurePrefsStore::Open(dir.Path(), keys / "game.key", &error);
        ASSERT_TRUE(store) << error;
        // Too large for 32 bits, so a value cut to an int on the way would show.
        store->SetLong("gold", 1234567890123);
        ASSERT_TRUE(store->Flush());
    }
    auto store = SecurePrefsStore::Open(dir.Path(), keys / "game.key", &error);
    ASSERT_TRUE(store) << error;
    EXPECT_EQ(store->GetLong("gold"), 1234567890123);
    EXPECT_FALSE(fs::exists(KeyFile()));
}

TEST_F(SecureStoreTest, UnusableGivenKeyFileIsAnError) {
    testsupport::TempDir keys;
    // One byte under the required length, so only an exact size check rejects it.
    WriteBytes(keys / "short.key", std::string(SecurePrefsStore::kKeyBytes - 1, 'k'));
    fs::create_directories(keys / "folder.key");
    for (const fs::path& keyFile : {keys / "missing.key", keys / "short.key", keys / "folder.key"}) {
        SCOPED_TRACE(keyFile.filename().string());
        std::string error;
        EXPECT_FALSE(SecurePrefsStore::Open(dir.Path(), keyFile, &error));
        // The message has to name the path that was given.
        EXPECT_NE(error.find(keyFile.string()), std::string::npos) << error;
        EXPECT_FALSE(fs::exists(KeyFile())) << "a default key must not stand in for the given one";
    }

    // The facade reports the same, and still answers from memory without writing anything.
    std::string error;
    EXPECT_FALSE(SecurePrefs::Open(dir.Path(), keys / "missing.key", &error));
    EXPECT_FALSE(error.empty());
    engine::LogCapture log;
    // Without a usable key the facade has nothing to seal with, so values live in memory and Flush
    // reports failure.
    SecurePrefs::SetInt("k", 3);
    EXPECT_EQ(SecurePrefs::GetInt("k"), 3);
    EXPECT_FALSE(SecurePrefs::Flush());
    EXPECT_FALSE(fs::exists(SecureFile()));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "not saved"));
}

TEST_F(SecureStoreTest, DamagedDefaultKeyIsReplacedAndTheOldDataMovedAside) {
    {
        auto store = OpenStore();
        store->SetInt("level", 3);
        ASSERT_TRUE(store->Flush());
    }
    // Unlike a key file named by the caller, a damaged default key does not make Open fail.
    WriteBytes(KeyFile(), "short");
    engine::LogCapture log;

    auto store = OpenStore();

    EXPECT_FALSE(store->HasKey("level"));
    EXPECT_EQ(ReadBytes(dir / "secure_prefs.key.corrupt"), "short");
    EXPECT_EQ(fs::file_size(KeyFile()), SecurePrefsStore::kKeyBytes);
    // The data itself was intact, but the new key cannot open it, so it is kept beside the old
    // key's bytes.
    EXPECT_TRUE(fs::exists(dir / "secure_prefs.dat.corrupt"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, KeyFile().string()));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, SecureFile().string()));
}

TEST_F(SecureStoreTest, FacadeOpensInTheDataFolderAndCloseFlushes) {
    // There is no Open call: the first use opens the store in the folder that the fixture set.
    SecurePrefs::SetString("name", "player");
    // Deleting a key that does not exist is harmless.
    SecurePrefs::DeleteKey("never set");
    SecurePrefs::Close();
    EXPECT_EQ(SecureFromDisk()->GetString("name"), "player");
    // The exact list also shows that no temporary or set-aside file is left behind.
    EXPECT_EQ(FileNames(dir.Path()), (std::vector<std::string>{"secure_prefs.dat", "secure_prefs.key"}));
}

} // namespace
