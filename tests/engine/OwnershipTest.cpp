/*
 * Checks object lifetimes by counting destructor calls and reading pointers back. A probe class
 * raises a static counter when it dies, the fixture zeroes that counter before its tests, and
 * clearing the autorelease pool stands in for the end of a frame. The singleton test uses no
 * fixture and first destroys whatever instance may already exist.
 */
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Create.h"
#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"
#include "engine/base/Singleton.h"
#include "engine/base/WeakRef.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

// Counts its destructions; init fails when asked to.
class Probe : public Ref {
public:
    inline static int destroyed = 0;
    ~Probe() override { ++destroyed; }
    int value = 0;

protected:
    Probe() = default;

private:
    friend struct engine::CreateAccess;
    bool init() { return true; }
    bool init(int v, bool succeed) {
        value = v;
        return succeed;
    }
};

class OwnershipTest : public ::testing::Test {
protected:
    void SetUp() override { Probe::destroyed = 0; }
    void endFrame() { AutoreleasePool::getInstance()->clear(); }
};

// `loose` has only the pool's reference, while `held` adds one of its own. Clearing the pool
// therefore destroys one probe, and dropping `held` destroys the second.
TEST_F(OwnershipTest, CreateGivesAnObjectThatDiesAtFrameEndUnlessHeld) {
    Probe* loose = create<Probe>();
    RefPtr<Probe> held(create<Probe>(7, true));
    ASSERT_NE(loose, nullptr);
    EXPECT_EQ(held->value, 7);
    endFrame();
    EXPECT_EQ(Probe::destroyed, 1);
    held = nullptr;
    EXPECT_EQ(Probe::destroyed, 2);
}

TEST_F(OwnershipTest, CreateWhoseInitFailsGivesNullAndLeavesNothingBehind) {
    EXPECT_EQ(create<Probe>(1, false), nullptr);
    // The failed probe dies inside create, before the pool is cleared; the later clear must find
    // nothing more to destroy.
    EXPECT_EQ(Probe::destroyed, 1);
    endFrame();
    EXPECT_EQ(Probe::destroyed, 1);
}

// Made with plain new, as owners that never autorelease do.
class Plain : public Probe {};

TEST_F(OwnershipTest, AdoptTakesTheFirstReferenceAndDetachHandsItBack) {
    auto adopted = RefPtr<Plain>::adopt(new Plain);
    // Adopting adds no reference of its own, or the count would be 2.
    EXPECT_EQ(adopted->getReferenceCount(), 1u);
    Plain* raw = adopted.detach();
    EXPECT_EQ(adopted.get(), nullptr);
    EXPECT_EQ(Probe::destroyed, 0);
    raw->release();
    EXPECT_EQ(Probe::destroyed, 1);
}

TEST_F(OwnershipTest, WeakRefGoesNullWhenItsObjectIsDestroyed) {
    RefPtr<Probe> held(create<Probe>());
    // Drops the pool's reference, leaving `held` as the owner whose reset below destroys the
    // probe.
    endFrame();
    WeakRef<Probe> watcher(held.get());
    WeakRef<Probe> copy = watcher;
    WeakRef<Probe> empty;
    EXPECT_EQ(watcher.get(), held.get());
    EXPECT_FALSE(empty);
    held = nullptr;
    EXPECT_EQ(watcher.get(), nullptr);
    EXPECT_EQ(copy.get(), nullptr);
}

class Counter : public Singleton<Counter> {
public:
    int hits = 0;

private:
    friend class Singleton<Counter>;
    Counter() = default;
};

TEST(SingletonTest, PeekNeverBuildsAndDestroyEndsTheInstance) {
    Counter::destroyInstance();
    EXPECT_EQ(Counter::peekInstance(), nullptr);
    Counter::getInstance()->hits = 3;
    EXPECT_EQ(Counter::peekInstance(), Counter::getInstance());
    EXPECT_EQ(Counter::getInstance()->hits, 3);
    Counter::destroyInstance();
    EXPECT_EQ(Counter::peekInstance(), nullptr);
    EXPECT_EQ(Counter::getInstance()->hits, 0);
}

} // namespace
} // namespace engine
