// A run-once callback: a second run, or one from inside the callback, calls nothing; a callback set
// while it runs is kept for the next run.
#include "game/foundation/OnceCallback.h"

#include <gtest/gtest.h>

namespace {

TEST(OnceCallbackTest, RunsAtMostOnce) {
    int calls = 0;
    OnceCallback once([&calls] { ++calls; });
    EXPECT_TRUE(once);
    once.Run();
    once.Run();
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(once);

    OnceCallback dropped([&calls] { ++calls; });
    dropped.Reset();
    dropped.Run();
    EXPECT_EQ(calls, 1);

    OnceCallback empty;
    empty.Run(); // nothing set: no call, no fault
    EXPECT_FALSE(empty);
}

TEST(OnceCallbackTest, ARunFromInsideFindsNothingAndANewCallbackSetThereStays) {
    OnceCallback once;
    int outer = 0, inner = 0;
    once = OnceCallback([&] {
        ++outer;
        once.Run(); // re-entered: already taken out
        once = OnceCallback([&inner] { ++inner; });
    });
    once.Run();
    EXPECT_EQ(outer, 1);
    EXPECT_EQ(inner, 0);
    ASSERT_TRUE(once);
    once.Run();
    EXPECT_EQ(inner, 1);
    EXPECT_EQ(outer, 1);
}

} // namespace
