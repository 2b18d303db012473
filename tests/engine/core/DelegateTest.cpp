/*
 * Pins down what Event takes for the same handler and what happens when handlers come and go while
 * Invoke is running. Listener records the values it hears, and a second Invoke shows what a change
 * made during the first left behind.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Delegate.h"

using namespace burrow;

namespace {
struct Listener {
    std::vector<int> got;
    // Has to be set before OnValueOnce runs, which unsubscribes through it.
    Event<int>* ev = nullptr;
    void OnValue(int v) { got.push_back(v); }
    void OnValueOnce(int v) {
        got.push_back(v);
        ev->Remove(this, &Listener::OnValueOnce);
    }
    // The sign tells in `got` which handler ran.
    void OnOther(int v) { got.push_back(-v); }
};
}  // namespace

TEST(DelegateTest, IdentityIsTargetAndMethod) {
    Event<int> e;
    Listener a, b;
    e.Add(&a, &Listener::OnValue);
    EXPECT_TRUE(e.Contains(&a, &Listener::OnValue));
    EXPECT_FALSE(e.Contains(&a, &Listener::OnOther));
    EXPECT_FALSE(e.Contains(&b, &Listener::OnValue));
    e.Add(&a, &Listener::OnOther);
    e.Remove(&a, &Listener::OnValue);
    e.Invoke(3);
    EXPECT_EQ(a.got, (std::vector<int>{-3}));
}

TEST(DelegateTest, RemovalDuringDispatchIsSafeAndImmediate) {
    Event<int> e;
    Listener a, b;
    a.ev = &e;
    e.Add(&a, &Listener::OnValueOnce);
    e.Add(&b, &Listener::OnValue);
    // A handler removes a later one that has not run yet in this raise: it does not run.
    Listener c;
    // Added before c's handler, so it runs first and can still stop it.
    e.Add(&b, [&](int) { e.Remove(&c, &Listener::OnValue); });
    e.Add(&c, &Listener::OnValue);
    e.Invoke(1);
    e.Invoke(2);
    EXPECT_EQ(a.got, (std::vector<int>{1}));
    EXPECT_EQ(b.got, (std::vector<int>{1, 2}));
    EXPECT_TRUE(c.got.empty());
}

TEST(DelegateTest, HandlerAddedDuringRaiseRunsNextTime) {
    Event<int> e;
    Listener a;
    bool added = false;
    e.Add(&a, [&](int) {
        // Without the flag, the second raise would subscribe OnValue again.
        if (!added) {
            added = true;
            e.Add(&a, &Listener::OnValue);
        }
    });
    e.Invoke(7);
    EXPECT_TRUE(a.got.empty());
    e.Invoke(8);
    EXPECT_EQ(a.got, (std::vector<int>{8}));
}

TEST(DelegateTest, RemoveAllByOwner) {
    Event<> e;
    int n = 0;
    // Only the addresses matter, as owner keys; the values are never read.
    int owner1, owner2;
    e.Add(&owner1, [&] { n += 1; });
    e.Add(&owner2, [&] { n += 10; });
    e.Add(&owner1, [&] { n += 100; });
    e.RemoveAll(&owner1);
    e.Invoke();
    EXPECT_EQ(n, 10);
    EXPECT_EQ(e.Count(), 1);
}
