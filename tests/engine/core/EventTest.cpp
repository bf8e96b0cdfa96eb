#include "engine/core/Event.h"

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using engine::Event;

namespace {

struct Listener {
    std::vector<std::string>* log;
    std::string name;
    void On(int v) { log->push_back(fmt::format("{}{}", name, v)); }
};

TEST(EventTest, RaisesInSubscriptionOrderOverASnapshot) {
    std::vector<std::string> log;
    Event<int> e;
    Listener a{&log, "a"}, b{&log, "b"};
    e.Add(&a, &Listener::On);
    // b removes a and adds c during the raise: this raise still calls a (already called) and not c.
    engine::EventToken cToken = 0;
    e.Add([&](int v) {
        log.push_back(fmt::format("x{}", v));
        e.Remove(&a, &Listener::On);
        cToken = e.Add([&](int w) { log.push_back(fmt::format("c{}", w)); });
    });
    e.Add(&b, &Listener::On);
    e.Invoke(1);
    EXPECT_EQ(log, (std::vector<std::string>{"a1", "x1", "b1"}));
    log.clear();
    e.Remove(cToken);
    e.Invoke(2);
    // a is gone, x adds another c (not called this raise), b stays.
    EXPECT_EQ(log, (std::vector<std::string>{"x2", "b2"}));
}

TEST(EventTest, RemovalTakesTheLastMatchAndIgnoresAbsentOnes) {
    std::vector<std::string> log;
    Event<int> e;
    Listener a{&log, "a"};
    e.Add(&a, &Listener::On);
    e.Add(&a, &Listener::On);
    EXPECT_TRUE(e.Remove(&a, &Listener::On));
    EXPECT_EQ(e.Count(), 1u);
    EXPECT_TRUE(e.Remove(&a, &Listener::On));
    EXPECT_FALSE(e.Remove(&a, &Listener::On));
    EXPECT_FALSE(e.HasListeners());
    e.Invoke(3); // nothing, no crash
    EXPECT_TRUE(log.empty());
}

TEST(EventTest, RemovingDuringARaiseStillCallsTheSnapshot) {
    int calls = 0;
    Event<> e;
    engine::EventToken second = 0;
    e.Add([&] {
        ++calls;
        e.Remove(second);
    });
    second = e.Add([&] { ++calls; });
    e.Invoke();
    EXPECT_EQ(calls, 2);
    e.Invoke();
    EXPECT_EQ(calls, 3);
}

} // namespace
