/*
 * Checks how long a node keeps a string object given to it as user object. Weak references watch
 * the strings without holding them, and endFrame empties the autorelease pool, so what survives it
 * is held by the node.
 */
#include "engine/base/RefString.h"
#include "engine/2d/Node.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/RefPtr.h"
#include "engine/base/WeakRef.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

void endFrame() {
    AutoreleasePool::getInstance()->clear();
}

TEST(RefStringTest, ANodeKeepsItsStringUserObjectUntilReplacedOrDestroyed) {
    RefPtr<Node> node(Node::create());
    RefString* first = RefString::create("bg");
    WeakRef<RefString> watchFirst(first);
    node->setUserObject(first);
    endFrame();
    ASSERT_TRUE(watchFirst.alive()) << "the node holds it past the frame";
    EXPECT_EQ(dynamic_cast<RefString*>(node->getUserObject())->getString(), "bg");

    RefString* second = RefString::create("form");
    WeakRef<RefString> watchSecond(second);
    node->setUserObject(second);
    endFrame();
    EXPECT_FALSE(watchFirst.alive()) << "replacing lets the old one go";
    EXPECT_EQ(dynamic_cast<RefString*>(node->getUserObject())->getString(), "form");

    // Drops the test's hold on the node, whose own pool entry went at the first endFrame.
    node = nullptr;
    EXPECT_FALSE(watchSecond.alive());
}

} // namespace
} // namespace engine
