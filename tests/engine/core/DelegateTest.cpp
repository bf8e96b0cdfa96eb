/*
 * Pins when two Action values compare equal, and that an Event finds the listener to remove by
 * that equality.
 */
#include "engine/core/Delegate.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

struct Owner {
    int hits = 0;
    void Hit() { ++hits; }
    void Other() {}
};
int freeHits = 0;
void FreeHit() { ++freeHits; }

TEST(DelegateTest, IdentityFollowsWhatItIsBoundTo) {
    Owner a, b;
    EXPECT_TRUE(Action(&a, &Owner::Hit) == Action(&a, &Owner::Hit));
    EXPECT_FALSE(Action(&a, &Owner::Hit) == Action(&b, &Owner::Hit));
    EXPECT_FALSE(Action(&a, &Owner::Hit) == Action(&a, &Owner::Other));
    EXPECT_TRUE(Action(&FreeHit) == Action(&FreeHit));
    Action lambda([] {});
    Action copy = lambda;
    EXPECT_TRUE(copy == lambda);
    // Two lambda expressions have two distinct types, so even identical text gives unequal
    // delegates; only a copy, as above, matches.
    EXPECT_FALSE(Action([] {}) == Action([] {}));
    EXPECT_TRUE(Action() == nullptr);
}

TEST(DelegateTest, EventRemovesTheDelegateThatAddedIt) {
    freeHits = 0;
    Owner a;
    Event<> e;
    e.AddDelegate(Action(&a, &Owner::Hit));
    e.AddDelegate(Action(&FreeHit));
    e.Invoke();
    // A freshly built delegate removes the first one, leaving hits at 1 while freeHits reaches 2.
    EXPECT_TRUE(e.RemoveDelegate(Action(&a, &Owner::Hit)));
    e.Invoke();
    EXPECT_EQ(a.hits, 1);
    EXPECT_EQ(freeHits, 2);
}

} // namespace
