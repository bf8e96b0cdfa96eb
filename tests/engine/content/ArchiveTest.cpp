// Records through the field visitor: the JSON form save files rely on, and the errors they report.
#include "ContentTestSupport.h"

#include <gtest/gtest.h>

namespace contenttest {
namespace {

using Json = nlohmann::ordered_json;

TEST(RecordJson, EveryFieldKindRoundTripsThroughText) {
    const AllKinds original = FilledKinds();
    const std::string text = RecordToJson(original).dump();

    AllKinds read;
    std::string error;
    ASSERT_TRUE(RecordFromJson(Json::parse(text), read, &error)) << error;
    ExpectSameKinds(original, read);
}

TEST(RecordJson, WrittenFormIsCompactAndInVisitOrder) {
    AllKinds k = FilledKinds();
    Json j = RecordToJson(k);

    std::vector<std::string> members;
    for (auto it = j.begin(); it != j.end(); ++it)
        members.push_back(it.key());
    EXPECT_EQ(members.front(), "flag");
    EXPECT_EQ(members.back(), "owner");
    EXPECT_EQ(members.size(), 27u);
    EXPECT_LT(std::find(members.begin(), members.end(), "v2"),
              std::find(members.begin(), members.end(), "inner"));

    EXPECT_EQ(j["rarity"], 2);                   // enumerations as numbers
    EXPECT_EQ(j["byRarity"].begin().key(), "1"); // enum keys as the text of the number
    EXPECT_TRUE(j["bySlot"].contains("7"));
    EXPECT_EQ(j["byId"].begin().key(), "-3");
    EXPECT_EQ(j["ratio"].dump(), "0.12345679"); // the float's shortest text, not the double's
    EXPECT_EQ(j["v3"].dump(), "[0.1,0.2,0.3]");
    EXPECT_EQ(j["rotation"].size(), 4u); // x, y, z, w
    EXPECT_EQ(j["inner"]["weights"].dump(), R"(["Infinity","-Infinity","NaN",-0.0])");
    EXPECT_EQ(j["table"], "Weapons");
    EXPECT_TRUE(j["owner"].is_null()); // no document: references are not saved
}

TEST(RecordJson, AbsentMembersKeepTheirValuesAndUnknownOnesAreIgnored) {
    AllKinds k = FilledKinds();
    std::string error;
    ASSERT_TRUE(RecordFromJson(Json::parse(R"({"count": 5, "inner": {"level": 6}, "mystery": [1, 2],
                                               "numbers": [7], "byName": {"b": 2}, "inners": [{"level": 3}]})"),
                               k, &error))
        << error;

    AllKinds expected = FilledKinds();
    expected.count = 5;
    expected.inner.level = 6; // the nested record keeps its other members too
    expected.numbers = {7};   // containers are replaced, not merged
    expected.byName = {{"b", 2}};
    expected.inners = {Inner{3, "", {}}}; // new elements start from their defaults
    ExpectSameKinds(expected, k);
}

TEST(RecordJson, HandWrittenForms) {
    AllKinds k;
    std::string error;
    ASSERT_TRUE(RecordFromJson(Json::parse(R"({"count": 3.0, "rarity": "Rare", "color": [1, 0, 0],
                                                "table": null, "bySlot": {"1": 2}})"),
                               k, &error))
        << error;
    EXPECT_EQ(k.count, 3);
    EXPECT_TRUE(k.table.empty());
    EXPECT_EQ(k.color.a, 1.0f); // alpha may be left out
    EXPECT_EQ(k.bySlot.at(Slot::Head), 2.0f);
}

struct BadMember {
    const char* json;
    const char* path; // the error starts with it
};

class RecordJsonErrors : public ::testing::TestWithParam<BadMember> {};

TEST_P(RecordJsonErrors, NameTheMemberPathAndLeaveTheRecordAlone) {
    const BadMember& row = GetParam();
    Json j = Json::parse(row.json);
    j["flag"] = false; // read before the bad member, in Visit order

    AllKinds k = FilledKinds();
    std::string error;
    EXPECT_FALSE(RecordFromJson(j, k, &error));
    EXPECT_EQ(error.rfind(std::string(row.path) + ": ", 0), 0u) << error;
    ExpectSameKinds(FilledKinds(), k);
}

INSTANTIATE_TEST_SUITE_P(
    Table, RecordJsonErrors,
    ::testing::Values(BadMember{R"({"count": "3"})", "count"},               // string for a number
                      BadMember{R"({"count": 2147483648})", "count"},        // past the int's range
                      BadMember{R"({"count": 1.5})", "count"},               // not a whole number
                      BadMember{R"({"small": -1})", "small"},                // negative for unsigned
                      BadMember{R"({"gold": 9223372036854775808})", "gold"}, // past int64
                      BadMember{R"({"ratio": 1e39})", "ratio"},              // past the float's range
                      BadMember{R"({"text": null})", "text"},                // null for a string
                      BadMember{R"({"v3": [1, 2]})", "v3"},                  // too few elements
                      BadMember{R"({"v3": [1, "2", 3]})", "v3[1]"},          // a bad element
                      BadMember{R"({"bits": [true, 0]})", "bits[1]"},        // number for a boolean
                      BadMember{R"({"inners": [{}, {"level": true}]})", "inners[1].level"},
                      BadMember{R"({"grid": [[1], [2, "x"]]})", "grid[1][1]"},
                      BadMember{R"({"byName": {"Merge Weapon": "x"}})", "byName[\"Merge Weapon\"]"},
                      BadMember{R"({"byRarity": {"Legendary": {}}})", "byRarity[\"Legendary\"]"}, // not a key
                      BadMember{R"({"byId": {"4x": "x"}})", "byId[\"4x\"]"},
                      BadMember{R"({"inner": [1]})", "inner"},          // array for a record
                      BadMember{R"({"table": 5})", "table"},            // number for a key
                      BadMember{R"({"owner": {"ref": 3}})", "owner"})); // reference outside a document

TEST(RecordJson, NonObjectIsAnError) {
    AllKinds k;
    std::string error;
    EXPECT_FALSE(RecordFromJson(Json::parse("[1, 2]"), k, &error));
    EXPECT_NE(error.find("expected an object"), std::string::npos) << error;
}

} // namespace
} // namespace contenttest
