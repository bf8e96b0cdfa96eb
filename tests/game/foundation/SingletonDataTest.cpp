/*
 * Exercises how a singleton manager loads, creates, saves and recovers its JSON record, and how an
 * Item is written, read and summed. Make() puts a CounterManager on a new object whose data stays
 * null until InitData() reads the file or builds a record; SaveData() writes the record back. To
 * open the folder a second time, a test calls Engine::Reset(), then Runtime::UseDataFolder(), and
 * only then makes the next manager.
 */
#include "EngineFixture.h"
#include "engine/prefs/PrefsTestFixture.h"
#include "game/foundation/Singleton.h"
#include "game/foundation/Item.h"

#include <fstream>

using namespace engine;

namespace {

// Init() sets level to 1 while the member default is 0, so a test can tell an initialised record
// from one that was only constructed. The counter is static because the manager creates the record
// itself.
struct CounterData : ManagerData {
    static inline int inits = 0;
    int level = 0;
    std::map<std::string, float> resources;
    EItem favourite = EItem::GOLD;
    void Init() override {
        ++inits;
        level = 1;
        resources = {{"Coin", 25}};
    }
    // The order of these calls is the order of the keys in the file, and the first-run test
    // compares the whole text.
    void Visit(Archive& a) override {
        a("level", level);
        a("resources", resources);
        a("favourite", favourite);
    }
};

class CounterManager : public MySingleton<CounterManager, CounterData> {
public:
    std::string nameFileSave() const override { return "Counter_Manager_Data"; }
    void Init() override {}
};

// A file that cannot be opened reads as an empty string, the same as an empty file.
std::string ReadText(const std::filesystem::path& p) {
    std::ifstream f(p);
    return std::string(std::istreambuf_iterator<char>(f), {});
}

class SingletonDataTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The count outlives each test, so it has to start from zero here for the exact checks
        // below.
        CounterData::inits = 0;
    }
    CounterManager* Make() { return GameObject::Create("m")->AddComponent<CounterManager>(); }
    std::filesystem::path File() const { return dataDir / "Counter_Manager_Data.json"; }
};

TEST_F(SingletonDataTest, FirstRunMakesInitialisesTwiceAndSavesIndentedJson) {
    CounterManager* m = Make();
    EXPECT_EQ(m->data, nullptr);
    m->InitData();
    ASSERT_NE(m->data, nullptr);
    // A record made from nothing is initialised twice; one loaded from an existing file only once,
    // as the next test checks.
    EXPECT_EQ(CounterData::inits, 2);
    EXPECT_EQ(m->filePath(), File());
    // The float keeps its decimal point (25.0), the enum is written as its number, and no newline
    // follows the last brace.
    EXPECT_EQ(ReadText(File()), "{\n  \"level\": 1,\n  \"resources\": {\n    \"Coin\": 25.0\n  },\n  \"favourite\": 0\n}");
}

TEST_F(SingletonDataTest, ExistingFileIsLoadedAndNotRewritten) {
    {
        std::ofstream f(File());
        // "unknown" matches no member in Visit() and must not make the load fail; "favourite" is
        // left out.
        f << R"({"level": 7, "resources": {"Gem": 2.5}, "unknown": true})";
    }
    auto before = std::filesystem::last_write_time(File());
    CounterManager* m = Make();
    m->InitData();
    ASSERT_NE(m->data, nullptr);
    EXPECT_EQ(m->data->level, 7);
    // The constructor's values stay for members absent from the file; present maps replace.
    EXPECT_EQ(m->data->resources, (std::map<std::string, float>{{"Gem", 2.5f}}));
    EXPECT_EQ(CounterData::inits, 1);
    // Has to be compared before SaveData() below, which does rewrite the file.
    EXPECT_EQ(std::filesystem::last_write_time(File()), before);
    m->data->level = 8;
    m->SaveData();
    Engine::Reset();
    Runtime::UseDataFolder(dataDir.Path());
    CounterManager* again = Make();
    again->InitData();
    EXPECT_EQ(again->data->level, 8);
}

TEST_F(SingletonDataTest, DamagedFilesAreMovedAsideAndReplacedByAFreshRecord) {
    // In order: empty, blank, a JSON null, cut short, an array instead of an object, and a member
    // of the wrong type.
    const char* damaged[] = {"", "   \n", "null", "{\"level\": ", "[1, 2]", "{\"level\": \"high\"}"};
    for (const char* text : damaged) {
        // Without this the copy from the previous pass would still hold the name, and the new one
        // would get a numbered suffix.
        std::filesystem::remove(dataDir / "Counter_Manager_Data.json.corrupt");
        {
            std::ofstream f(File());
            f << text;
        }
        LogCapture log;
        Engine::Reset();
        Runtime::UseDataFolder(dataDir.Path());
        CounterManager* m = Make();
        m->InitData();
        ASSERT_NE(m->data, nullptr) << "'" << text << "'";
        EXPECT_EQ(m->data->level, 1);
        EXPECT_TRUE(log.Contains(LogLevel::Error, "Counter_Manager_Data error")) << "'" << text << "'";
        EXPECT_EQ(ReadText(dataDir / "Counter_Manager_Data.json.corrupt"), text);
        EXPECT_NE(ReadText(File()).find("\"level\": 1"), std::string::npos);
    }
}

TEST_F(SingletonDataTest, DamagedFileThatCannotBeMovedAsideIsNeverOverwritten) {
    {
        std::ofstream f(File());
        f << "{\"level\": ";
    }
    std::optional<prefstest::FileFault> stuck;
    // Makes the move to the .corrupt name fail for as long as the object lives; the optional lets
    // the test lift the fault halfway.
    stuck.emplace(FileOp::SetAside, "Counter_Manager_Data.json");
    LogCapture log;
    CounterManager* m = Make();
    m->InitData();
    ASSERT_NE(m->data, nullptr);
    EXPECT_EQ(m->data->level, 1);
    // A new record is normally saved at once. Here that save is held back, since it would destroy
    // the only copy of the damaged text.
    EXPECT_EQ(ReadText(File()), "{\"level\": ");
    EXPECT_TRUE(log.Contains(LogLevel::Error, "not saved"));

    stuck.reset();
    m->data->level = 4;
    // With the fault gone, this save first moves the damaged file aside and then writes level 4 in
    // its place.
    m->SaveData();
    EXPECT_EQ(ReadText(dataDir / "Counter_Manager_Data.json.corrupt"), "{\"level\": ");
    EXPECT_NE(ReadText(File()).find("\"level\": 4"), std::string::npos);
}

TEST_F(SingletonDataTest, TemporariesOfAKilledWriterAreRemovedOnOpen) {
    const auto temp = dataDir / ".Counter_Manager_Data.json.tmp-4242-0";
    // Covers both ways through InitData(): building a record when there is no file, and loading
    // one that exists.
    for (bool withFile : {false, true}) {
        SCOPED_TRACE(withFile ? "file present" : "first run");
        std::filesystem::remove(File());
        if (withFile) {
            std::ofstream f(File());
            f << R"({"level": 6})";
        }
        {
            std::ofstream f(temp);
            f << "{\"lev";
        }
        Engine::Reset();
        Runtime::UseDataFolder(dataDir.Path());
        Make()->InitData();
        EXPECT_FALSE(std::filesystem::exists(temp));
    }
}

TEST_F(SingletonDataTest, DamagedTwiceKeepsBothCopies) {
    for (const char* text : {"first", "second"}) {
        {
            std::ofstream f(File());
            f << text;
        }
        Engine::Reset();
        Runtime::UseDataFolder(dataDir.Path());
        // Each pass leaves a fresh record under the normal name, which the next pass overwrites
        // with new damaged text.
        Make()->InitData();
    }
    EXPECT_EQ(ReadText(dataDir / "Counter_Manager_Data.json.corrupt"), "first");
    EXPECT_EQ(ReadText(dataDir / "Counter_Manager_Data.json.corrupt.1"), "second");
}

TEST_F(SingletonDataTest, SavingLeavesNoTemporaryFilesBehind) {
    CounterManager* m = Make();
    m->InitData();
    for (int i = 0; i < 5; ++i) {
        m->data->level = i;
        m->SaveData();
    }
    int files = 0;
    for (auto& e : std::filesystem::directory_iterator(dataDir.Path()))
        if (e.path().filename().string().rfind("Counter_Manager_Data", 0) == 0) ++files;
    EXPECT_EQ(files, 1);
}

TEST(ItemRecordTest, SerialisesItsFourMembersInOrder) {
    Item item(EItem::BOOSTER_2, 0, 9);
    item.Spend(4);
    EXPECT_EQ(RecordToJson(item).dump(), R"({"t":3,"s":0,"te":9,"ts":4})");
    // The quantity is te minus ts: 9 - 4 = 5 here, and 100 - 30 = 70 for the record read back
    // below.
    EXPECT_EQ(item.quantity(), 5);
    Item back;
    ASSERT_TRUE(RecordFromJson(nlohmann::ordered_json::parse(R"({"t":6,"s":2,"te":100,"ts":30})"), back));
    EXPECT_EQ(back.t, EItem::HEART_INFI);
    EXPECT_EQ(back.s, 2);
    EXPECT_EQ(back.quantity(), 70);
    EXPECT_TRUE(back.IsValid());
}

// A saved record may hold any 64-bit values: the sums stop at the limits instead of wrapping.
TEST(ItemRecordTest, ArithmeticSaturatesAtThe64BitLimits) {
    constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
    constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();
    struct Case {
        const char* record;
        std::int64_t add;
        std::int64_t quantity;     // as read
        std::int64_t afterAdd;     // quantity after Add(add)
    };
    // In the first row, max - (-1) would be one past the maximum, so the quantity stays at max. In
    // the third, 0 - (-1) = 1, and adding max would again pass the limit. The fourth does the same
    // at the lower end, and the last is plain: 10 - 4 = 6, then 6 - 3 = 3.
    const Case cases[] = {
        {R"({"t":0,"s":0,"te":9223372036854775807,"ts":-1})", 0, kMax, kMax},
        {R"({"t":0,"s":0,"te":9223372036854775807,"ts":0})", 5, kMax, kMax},
        {R"({"t":0,"s":0,"te":0,"ts":-1})", kMax, 1, kMax},
        {R"({"t":0,"s":0,"te":-9223372036854775808,"ts":1})", -1, kMin, kMin},
        {R"({"t":0,"s":0,"te":10,"ts":4})", -3, 6, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.record);
        Item item;
        ASSERT_TRUE(RecordFromJson(nlohmann::ordered_json::parse(c.record), item));
        EXPECT_EQ(item.quantity(), c.quantity);
        item.Add(c.add);
        EXPECT_EQ(item.quantity(), c.afterAdd);
    }
    Item spent(EItem::GOLD, 0, 0);
    spent.Spend(kMin);
    spent.Spend(-1);
    // The second Spend() would go one below the minimum, so ts stays there. The quantity, 0 -
    // kMin, is one more than kMax and is held at kMax.
    EXPECT_EQ(spent.ts, kMin);
    EXPECT_EQ(spent.quantity(), kMax);
}

} // namespace
