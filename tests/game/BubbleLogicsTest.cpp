#include "LogicStage.h"

#include "Classes/codebase_mine/component/runtimetool/tool_effect/BubbleLogics.h"

#include <gtest/gtest.h>

#include <algorithm>

using engine::Vec2;
using tooltest::LogicStage;

namespace {

// On the body's opaque top half, on its transparent bottom half.
const Vec2 kOpaque(400, 310);
const Vec2 kClear(400, 290);

class BubbleLogicsTest : public LogicStage {
protected:
    void TearDown() override {
        kept.clear();
        LogicStage::TearDown();
    }
    void move(const Vec2& from) { logic->touchMove(from, from + Vec2(1, 1)); }
    std::size_t results() const { return logic->getLogicResults().size(); }
    // n bubbles in the content layer at the point, tagged 0 .. n-1.
    std::vector<engine::Node*> bubblesAt(const Vec2& at, int n) {
        std::vector<engine::Node*> nodes;
        for (int i = 0; i < n; ++i) {
            engine::Sprite* bubble = engine::Sprite::create("bubble.png");
            bubble->setPosition(at);
            bubble->setTag(i);
            content->addChild(bubble);
            nodes.push_back(bubble);
            kept.emplace_back(bubble);
        }
        return nodes;
    }
    // Kept alive so that a removed bubble can still be asked for its parent.
    std::vector<engine::RefPtr<engine::Node>> kept;
};

TEST_F(BubbleLogicsTest, FoamGrowsOnlyOnTheOpaquePixelsOfThePart) {
    auto* foam = makeLogic<Logic_3>("Logic_3", bean("body", "bubble.png"));
    ASSERT_NE(foam, nullptr);
    EXPECT_EQ(foam->getArea(), engine::Rect(380, 280, 40, 40));
    EXPECT_TRUE(foam->isInRect(kOpaque));
    EXPECT_FALSE(foam->isInRect(kClear));
    // The bottom border reads the last row (transparent), the top and right borders stay inside.
    EXPECT_FALSE(foam->isInRect({400, 280}));
    EXPECT_TRUE(foam->isInRect({420, 320}));
    EXPECT_FALSE(foam->isInRect({421, 310}));

    move(kClear);
    EXPECT_EQ(results(), 0u);
    move(kOpaque);
    move(kOpaque);
    EXPECT_EQ(results(), 1u) << "one bubble per 0.02 s";
    frames(2);
    move(kOpaque);
    ASSERT_EQ(results(), 2u);
    engine::RefPtr<engine::Node> bubble(logic->getLogicResults().front());
    EXPECT_EQ(bubble->getParent(), content);
    EXPECT_EQ(bubble->getPosition(), kOpaque);
    seconds(0.4);
    EXPECT_FLOAT_EQ(bubble->getScale(), 1.0f);

    logic->touchEnd(kOpaque);
    EXPECT_EQ(takeEvents(), (std::vector<std::string>{"logic_done body"}));
    logic->clearResults();
    EXPECT_EQ(results(), 0u);
    seconds(0.4);
    EXPECT_EQ(bubble->getParent(), nullptr) << "faded out and removed";
}

TEST_F(BubbleLogicsTest, CappedFoamStopsAt151AndUncappedGoesOn) {
    for (const char* name : {"MyLogic_1", "Logic_1_ext", "MyLogic_5", "Logic_5_ext"}) {
        SCOPED_TRACE(name);
        makeLogic(name, bean("body", "bubble.png"));
        for (int i = 0; i < 160; ++i) {
            move(kOpaque);
        }
        const bool capped = std::string(name).find("_1") != std::string::npos;
        EXPECT_EQ(results(), capped ? 151u : 160u);
        seconds(0.2);
        for (engine::Node* bubble : logic->getLogicResults()) {
            EXPECT_GE(bubble->getScale(), 0.5f);
            EXPECT_LE(bubble->getScale(), 1.4f + 1e-4f);
            EXPECT_EQ(bubble->getLocalZOrder(), -1);
        }
        logic->clearResults();
        EXPECT_EQ(results(), 0u);
        move(kOpaque);
        EXPECT_EQ(results(), 1u);
        logic->clearResults();
    }
}

TEST_F(BubbleLogicsTest, ScaledPartReadsItsScaledPictureAndAZeroSizeOneIsNoPicture) {
    // "face" carries scale 2 x 1.5: the area and the picture grow with it.
    auto* scaled = makeLogic<Logic_3>("MyLogic_1", bean("face", "bubble.png"));
    EXPECT_EQ(scaled->getArea(), engine::Rect(260, 570, 80, 60));
    EXPECT_TRUE(scaled->isInRect({330, 620}));
    EXPECT_FALSE(scaled->isInRect({330, 580}));

    guest->getBone("face")->getBoneData()->scaleX = 0.0f;
    auto* empty = makeLogic<Logic_3>("MyLogic_1", bean("face", "bubble.png"));
    EXPECT_FALSE(empty->isInRect({300, 620}));
    move({300, 620});
    EXPECT_EQ(results(), 0u);

    // No such bone, no picture: no foam, and release still reports.
    makeLogic("Logic_3", bean("nobody", "bubble.png"));
    move(kOpaque);
    logic->touchEnd(kOpaque);
    EXPECT_EQ(results(), 0u);
    EXPECT_EQ(takeEvents(), (std::vector<std::string>{"logic_done nobody"}));
}

TEST_F(BubbleLogicsTest, ShowerRemovesTenCrossedBubblesAPassUntilRelease) {
    auto* shower = makeLogic<Logic_4>("Logic_4", bean(""));
    ASSERT_NE(shower, nullptr);
    // The touch (300, 500) draws a diagonal through (150, 350) but not (300, 200).
    std::vector<engine::Node*> crossed = bubblesAt({150, 350}, 25);
    std::vector<engine::Node*> missed = bubblesAt({300, 200}, 1);
    shower->addNode(crossed);
    shower->addNode({crossed[0], crossed[0], missed[0]});
    EXPECT_EQ(results(), 26u) << "adopted once each";

    shower->touchDown({0, 0});
    shower->touchMove({0, 0}, {300, 500});
    EXPECT_EQ(shower->getPoint(), Vec2(300, 500));
    seconds(0.3);
    EXPECT_EQ(results(), 16u);
    // The first pass took every other bubble: none of two neighbours.
    std::vector<int> left;
    for (engine::Node* node : logic->getLogicResults()) {
        left.push_back(node->getTag());
    }
    EXPECT_EQ(left, (std::vector<int>{1, 3, 5, 7, 9, 11, 13, 15, 17, 19, 20, 21, 22, 23, 24, 0}));
    seconds(0.3);
    EXPECT_EQ(results(), 8u);
    // Every other one again each pass, until only the bubble off the diagonal stays.
    seconds(0.3);
    EXPECT_EQ(results(), 4u);
    seconds(1.5);
    EXPECT_EQ(results(), 1u);
    EXPECT_EQ(crossed[24]->getParent(), nullptr) << "shrunk and removed";
    EXPECT_EQ(missed[0]->getParent(), content);

    // Released: no more passes.
    shower->addNode(bubblesAt({150, 350}, 3));
    shower->touchEnd({300, 500});
    seconds(1.0);
    EXPECT_EQ(results(), 4u);
}

TEST_F(BubbleLogicsTest, PassesEndWithACancelAndWithTheLogic) {
    // A faster shower driven by the manager: a cancelled touch stops its passes.
    Tool* shower = Tool::create(kNormal, kSelect, kUse);
    shower->setPosition(100, 100);
    content->addChild(shower);
    shower->setLogicCode(manager()->addLogic("MyLogic_e4"));
    manager()->registerTool(shower);
    auto* remover = dynamic_cast<Logic_4*>(shower->getLogic());
    ASSERT_NE(remover, nullptr);
    press({150, 150});
    seconds(0.4);
    // The finger's point set on the diagonal through the foam: the passes take it while down.
    remover->touchMove({0, 0}, {300, 500});
    remover->addNode(bubblesAt({150, 350}, 2));
    seconds(0.1);
    EXPECT_EQ(remover->getLogicResults().size(), 1u) << "a pass ran while the finger was down";
    cancel({150, 150});
    remover->touchMove({0, 0}, {300, 500});
    remover->addNode(bubblesAt({150, 350}, 3));
    seconds(0.5);
    EXPECT_EQ(remover->getLogicResults().size(), 4u) << "nothing removed after the cancel";

    // A logic dropped while its pass or its bubble throttle runs leaves nothing behind.
    makeLogic("Logic_3", bean("body", "bubble.png"));
    logic->touchMove(kOpaque, kOpaque);
    logic = nullptr;
    frames(3);
    makeLogic("MyLogic_e4", bean(""));
    logic->touchDown({300, 500});
    logic = nullptr;
    seconds(0.5);
}

} // namespace
