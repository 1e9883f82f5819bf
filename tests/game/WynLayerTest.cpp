/*
 * Checks how a WynLayer stacks its three sub-layers, joins and leaves the back key chain, answers
 * the back key and judges a node's visibility. The fixture keeps a scene running, because the
 * chain tests depend on the layer entering and leaving the stage. They read the result from the
 * shared KeypadDispatchCenter through listed(). The remaining tests call the layer directly and
 * need no key event.
 */
#include "Classes/components/WynLayer.h"

#include "Classes/components/KeypadDispatchCenter.h"
#include "engine/2d/Scene.h"
#include "engine/base/RefPtr.h"
#include "tests/engine/EngineFixture.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace engine;

namespace {

// Compares addresses without touching the object, and gives false for an empty list.
bool listed(const Ref* object) {
    const auto& delegates = KeypadDispatchCenter::getInstance()->getDelegates();
    return std::any_of(delegates.begin(), delegates.end(),
                       [object](const RefPtr<Ref>& entry) { return entry.get() == object; });
}

class WynLayerTest : public test::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        scene_ = Scene::create();
        director->runWithScene(scene_.get());
        frames(1);
    }
    void TearDown() override {
        // Lets go of the scene before the base fixture takes the engine down.
        scene_ = nullptr;
        EngineFixture::TearDown();
    }

    RefPtr<Scene> scene_;
};

TEST_F(WynLayerTest, ThreeStackedSubLayersAtTheOrigin) {
    WynLayer* layer = WynLayer::create();
    ASSERT_NE(layer, nullptr);
    const std::vector<Node*>& children = layer->getChildren();
    // Stops here on a wrong count, since the lines below index the children directly.
    ASSERT_EQ(children.size(), 3u);
    EXPECT_EQ(children[0], layer->getBGLayer());
    EXPECT_EQ(children[1], layer->getContentLayer());
    EXPECT_EQ(children[2], layer->getUILayer());
    // The gaps between the orders are part of what is pinned, not just the sequence.
    const int zOrders[] = {0, 50, 100};
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(children[i]->getLocalZOrder(), zOrders[i]);
        EXPECT_EQ(children[i]->getPosition(), Vec2::ZERO);
    }
    // The UI layer draws above the content, the content above the background.
    EXPECT_EQ(layer->getSortedChildren().back(), layer->getUILayer());
}

TEST_F(WynLayerTest, AddsToEachSubLayerWithZOrderAndTag) {
    WynLayer* layer = WynLayer::create();
    Node* bg = Node::create();
    Node* content = Node::create();
    Node* ui = Node::create();
    layer->addToBgLayer(bg, -3, 7);
    // This tag does not fit a signed 32-bit int, so the lookup below also shows that it passes
    // through unchanged as an unsigned value.
    layer->addToContentLayer(content, 4, 0xFADEFAAE);
    // Leaves out the z-order, which must then come out as 0.
    layer->addToUILayer(ui);
    EXPECT_EQ(bg->getParent(), layer->getBGLayer());
    EXPECT_EQ(bg->getLocalZOrder(), -3);
    EXPECT_EQ(bg->getTag(), 7u);
    EXPECT_EQ(content->getParent(), layer->getContentLayer());
    EXPECT_EQ(layer->getContentLayer()->getChildByTag(0xFADEFAAE), content);
    EXPECT_EQ(ui->getParent(), layer->getUILayer());
    EXPECT_EQ(ui->getLocalZOrder(), 0);
    // A null node is ignored: the count stays at the one child added above.
    layer->addToUILayer(nullptr);
    EXPECT_EQ(layer->getUILayer()->getChildrenCount(), 1u);
}

TEST_F(WynLayerTest, InTheBackKeyChainExactlyWhileOnStage) {
    // Held by a RefPtr because the test uses the layer again after removeFromParent() has dropped
    // the scene's reference.
    RefPtr<WynLayer> layer(WynLayer::create());
    EXPECT_FALSE(listed(layer.get()));
    scene_->addChild(layer.get());
    EXPECT_TRUE(listed(layer.get()));
    layer->removeFromParent();
    EXPECT_FALSE(listed(layer.get()));
    scene_->addChild(layer.get());
    EXPECT_TRUE(listed(layer.get()));
    // A push covers the scene: the layer leaves the chain and joins again when the scene returns.
    RefPtr<Scene> cover(Scene::create());
    director->pushScene(cover.get());
    // A scene change is checked after a frame has run, whereas addChild and removeFromParent above
    // must show in the chain at once.
    frames(1);
    EXPECT_FALSE(listed(layer.get()));
    director->popScene();
    frames(1);
    EXPECT_TRUE(listed(layer.get()));
}

TEST_F(WynLayerTest, BackKeyAnswerComesFromTheBackFunction) {
    WynLayer* layer = WynLayer::create();
    // With no function set the answer is false, which means the key was not handled here.
    EXPECT_FALSE(layer->onBackKeyDown());
    int calls = 0;
    layer->setBackFunc([&calls] {
        ++calls;
        return true;
    });
    EXPECT_TRUE(layer->onBackKeyDown());
    layer->setBackFunc([] { return false; });
    EXPECT_FALSE(layer->onBackKeyDown());
    // Clearing the function brings back the plain false rather than a call through an empty
    // function.
    layer->setBackFunc(nullptr);
    EXPECT_FALSE(layer->onBackKeyDown());
    // One call in total: the counting function ran once and was not reached again after it was
    // replaced.
    EXPECT_EQ(calls, 1);
}

TEST_F(WynLayerTest, NodeVisibleOnlyWithEveryAncestorVisible) {
    WynLayer* layer = WynLayer::create();
    scene_->addChild(layer);
    Node* node = Node::create();
    layer->addToContentLayer(node);
    // Runs from the node up to the scene, so the check has to climb past the layer itself. Each
    // link is hidden alone and shown again, so a false answer can come from that link and no
    // other.
    Node* const chain[] = {node, layer->getContentLayer(), layer, scene_.get()};
    EXPECT_TRUE(layer->isNodeVisiable(node));
    for (Node* hidden : chain) {
        hidden->setVisible(false);
        EXPECT_FALSE(layer->isNodeVisiable(node));
        hidden->setVisible(true);
    }
    EXPECT_TRUE(layer->isNodeVisiable(node));
    // A null node counts as not visible.
    EXPECT_FALSE(layer->isNodeVisiable(nullptr));
}

} // namespace
