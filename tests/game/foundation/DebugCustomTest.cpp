/*
 * Drives a log front end whose output hangs on one on/off switch, and reads what it wrote through
 * a LogCapture. One test flips the switch on and off around a run of calls, the others set it
 * outright; the JSON test also serializes a small struct through its Visit method.
 */
#include "EngineFixture.h"
#include "game/foundation/DebugCustom.h"

using namespace engine;

namespace {

class DebugCustomTest : public EngineTest {};

TEST_F(DebugCustomTest, SilentUntilSwitchedOnExceptReturnLog) {
    LogCapture log;
    DebugCustom::Log("x");
    EXPECT_TRUE(log.Lines().empty());
    EXPECT_EQ(DebugCustom::ReturnLog("x"), "x");
    ASSERT_EQ(log.Lines().size(), 1u);

    DebugCustom::ToggleLog();
    DebugCustom::Log("[AdManager]", "ready", 3);
    DebugCustom::LogWarning("one");
    DebugCustom::LogError(1.5f, true);
    DebugCustom::Log();
    DebugCustom::ToggleLog();
    DebugCustom::LogError("after");
    // One line came from ReturnLog while the switch was off and four from the calls between the
    // toggles. Indices 1 to 4 are therefore the switched-on calls in order.
    ASSERT_EQ(log.Lines().size(), 5u);
    EXPECT_EQ(log.Lines()[1].text, "[AdManager]__ready__3");
    EXPECT_EQ(log.Lines()[2].level, LogLevel::Warning);
    EXPECT_EQ(log.Lines()[2].text, "one");
    EXPECT_EQ(log.Lines()[3].level, LogLevel::Error);
    EXPECT_EQ(log.Lines()[3].text, "1.5__True");
    EXPECT_EQ(log.Lines()[4].text, ""); // no values: the empty line is still written
}

TEST_F(DebugCustomTest, ColorWrapsTheJoinedText) {
    LogCapture log;
    DebugCustom::SetLogBug(true);
    DebugCustom::LogColor("a", "b");
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].text, "<color=\"#ffa500ff\">a__b</color>");
}

} // namespace

namespace {
struct Pair {
    int a = 1;
    std::string b = "x";
    void Visit(Archive& ar) {
        ar("a", a);
        ar("b", b);
    }
};

TEST_F(DebugCustomTest, JsonVariantsWriteCompactJson) {
    LogCapture log;
    DebugCustom::LogJson(Pair{});
    EXPECT_TRUE(log.Lines().empty());
    DebugCustom::SetLogBug(true);
    DebugCustom::LogJson(Pair{}, 2, "t");
    DebugCustom::LogErrorJson(std::vector<int>{1, 2});
    ASSERT_EQ(log.Lines().size(), 2u);
    // Trailing values are written as JSON too, so the string t keeps its quotes here, while Log
    // joins strings bare.
    EXPECT_EQ(log.Lines()[0].text, R"({"a":1,"b":"x"}__2__"t")");
    EXPECT_EQ(log.Lines()[1].level, LogLevel::Error);
    EXPECT_EQ(log.Lines()[1].text, "[1,2]");
}
} // namespace
