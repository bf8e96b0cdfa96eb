// Haptics and the debug console stand-ins record what they are asked and reset between tests.
#include "EngineFixture.h"
#include "platform/debugconsole/DebugConsole.h"
#include "platform/haptics/Haptics.h"

#include <string>
#include <vector>

using namespace platform;

namespace {

class HapticsTest : public EngineTest {};

TEST_F(HapticsTest, LocalImplementationRecordsEveryCallInOrder) {
    IHaptics& h = Haptics::Instance();
    h.Init();
    h.Vibrate(50L);
    h.Vibrate(HapticPattern::HeavyImpact);
    h.Vibrate(20L);
    h.Cancel();
    LocalHaptics* local = Haptics::Local();
    ASSERT_NE(local, nullptr);
    const auto& calls = local->Calls();
    // Fatal on purpose: the checks below index up to calls[4].
    ASSERT_EQ(calls.size(), 5u);
    EXPECT_EQ(calls[0].kind, HapticCall::Kind::Init);
    EXPECT_EQ(calls[1].kind, HapticCall::Kind::Duration);
    EXPECT_EQ(calls[1].milliseconds, 50);
    EXPECT_EQ(calls[2].kind, HapticCall::Kind::Pattern);
    EXPECT_EQ(calls[2].pattern, HapticPattern::HeavyImpact);
    EXPECT_EQ(calls[4].kind, HapticCall::Kind::Cancel);
    // 50 + 20: the HeavyImpact pattern call adds nothing to the total.
    EXPECT_EQ(local->TotalMilliseconds(), 70);

    engine::Engine::Reset();
    // Local() is asked again instead of reusing the pointer taken before the reset, so the check
    // does not rely on the old object still being there.
    ASSERT_NE(Haptics::Local(), nullptr);
    EXPECT_TRUE(Haptics::Local()->Calls().empty());
}

TEST_F(HapticsTest, AnInstalledServiceTakesTheCalls) {
    // Counts through a pointer because Install takes ownership of the object; the test keeps only
    // the counter, which must outlive the time the service is in use.
    struct Counting : IHaptics {
        int* vibrations;
        explicit Counting(int* v) : vibrations(v) {}
        void Init() override {}
        bool IsSupported() const override { return false; }
        void Vibrate(long) override { ++*vibrations; }
        void Vibrate(HapticPattern) override { ++*vibrations; }
        void Cancel() override {}
    };
    int vibrations = 0;
    Haptics::Install(std::make_unique<Counting>(&vibrations));
    Haptics::Instance().Vibrate(10L);
    EXPECT_EQ(vibrations, 1);
    // Local() answers null while a service of another type is installed, so callers have to check
    // it before reading recorded calls.
    EXPECT_EQ(Haptics::Local(), nullptr);
    // Also takes Counting out of use while vibrations, which it points to, still exists.
    Haptics::Install(nullptr); // back to the local one
    EXPECT_NE(Haptics::Local(), nullptr);
}

class DebugConsoleTest : public EngineTest {};

TEST_F(DebugConsoleTest, RecordsLinesOpensAndClosesAndStartsDisarmed) {
    // trigger() hands out shared state by reference: the assignment below is seen by later calls
    // until the engine reset disarms it again.
    EXPECT_FALSE(DebugConsole::trigger().enabled);
    DebugConsole::trigger().enabled = true;
    DebugConsole::Log("hello");
    DebugConsole::LogError("bad");
    DebugConsole::Open();
    EXPECT_TRUE(DebugConsole::isOpen());
    DebugConsole::Close();
    EXPECT_FALSE(DebugConsole::isOpen());
    // Only the two log calls add lines; opening and closing are counted separately.
    ASSERT_EQ(DebugConsole::Lines().size(), 2u);
    EXPECT_EQ(DebugConsole::Lines()[1].kind, DebugConsole::LineKind::Error);
    EXPECT_EQ(DebugConsole::OpenCount(), 1);
    EXPECT_EQ(DebugConsole::CloseCount(), 1);

    engine::Engine::Reset();
    EXPECT_FALSE(DebugConsole::trigger().enabled);
    EXPECT_TRUE(DebugConsole::Lines().empty());
    EXPECT_EQ(DebugConsole::OpenCount(), 0);
}

TEST_F(DebugConsoleTest, CommandsRunWithTheirWordsAndUnknownOnesAreReported) {
    std::vector<std::string> got;
    // The handler captures got by reference, so it may run only while this test body is active.
    DebugConsole::AddCommand("gold", "adds gold", [&](const std::vector<std::string>& args) { got = args; });
    DebugConsole::AddCommand("win", "wins the level", [](const std::vector<std::string>&) {});
    // The double space yields no empty word, and the command's own name is not passed on: the
    // handler gets "500" and "now".
    EXPECT_TRUE(DebugConsole::Execute("gold  500 now"));
    EXPECT_EQ(got, (std::vector<std::string>{"500", "now"}));
    EXPECT_EQ(DebugConsole::CommandNames(), (std::vector<std::string>{"gold", "win"}));

    EXPECT_FALSE(DebugConsole::Execute("lose"));
    ASSERT_FALSE(DebugConsole::Lines().empty());
    EXPECT_EQ(DebugConsole::Lines().back().kind, DebugConsole::LineKind::Error);
    // An empty line names no command and is refused like an unknown one.
    EXPECT_FALSE(DebugConsole::Execute(""));

    // A command may remove itself while it runs.
    DebugConsole::AddCommand("once", "",
                             [](const std::vector<std::string>&) { DebugConsole::RemoveCommand("once"); });
    // The entry disappears in the middle of its own call, so Execute must not need it after the
    // handler returns, and still has to report success.
    EXPECT_TRUE(DebugConsole::Execute("once"));
    EXPECT_FALSE(DebugConsole::HasCommand("once"));
}

} // namespace
