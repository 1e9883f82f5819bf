/*
 * Runs the painting, wiping, erasing and make-up logics on a guest's bones and judges them by the
 * pixels of their canvases. A bean names the bone, the target picture and the brush, makeLogic
 * builds a logic by name, and the touches go straight to that logic, except in the cancelled-touch
 * test, which works through a tool. Fades and wipe passes need time, so seconds must run before
 * their effect can be read. Paint logics on one bone share its canvas, so one logic's strokes show
 * up in another's results.
 */
#include "LogicStage.h"

#include "Classes/codebase_mine/component/runtimetool/tool_effect/PaintLogics.h"
#include "engine/base/LogCapture.h"

#include <gtest/gtest.h>

using engine::Vec2;
using tooltest::LogicStage;

namespace {

// The 40 x 40 canvases sit centred on their bones; the guest is at the origin at scale 1, so the
// canvas pixel (x, y) of "spot_b" is under the screen point (180 + x, 280 + y).
Vec2 onSpotB(int x, int y) {
    // The half aims at the middle of the pixel, clear of its edges: (4, 20) gives (184.5, 300.5).
    return {180.0f + x + 0.5f, 280.0f + y + 0.5f};
}
// The canvas of "cheek", centred on the armature's origin, which the wipe's first stamp fills.
Vec2 onCheek(int x, int y) {
    return {-20.0f + x + 0.5f, -20.0f + y + 0.5f};
}

class PaintLogicsTest : public LogicStage {
protected:
    void SetUp() override {
        LogicStage::SetUp();
        // The targets are fully opaque, so a pixel painted in full reads alpha 255 and an
        // untouched one 0.
        for (const char* target : {"mask.png", "makeup/lips/1.png", "makeup/lips/3.png"}) {
            drawn(target, 40, 40, [](int, int) { return engine::Color4B{255, 0, 0, 255}; });
        }
        drawn("brush.png", 8, 8, [](int, int) { return engine::Color4B{255, 255, 255, 255}; });
    }
    static int alphaAt(const ScribbleArmatureNode* canvas, int x, int y) {
        engine::RefPtr<engine::Image> image = canvas->getCanvas()->newImage();
        // Canvas y counts up from the bottom while image rows count down from the top: in a
        // 40-high canvas y = 20 is row 19.
        return image->getPixel(x, image->getHeight() - 1 - y).a;
    }
    static int painted(const ScribbleArmatureNode* canvas) {
        engine::RefPtr<engine::Image> image = canvas->getCanvas()->newImage();
        int count = 0;
        for (int y = 0; y < image->getHeight(); ++y) {
            for (int x = 0; x < image->getWidth(); ++x) {
                // Even the faintest alpha counts, so a total of 0 means a fade has finished, not
                // merely become hard to see.
                count += image->getPixel(x, y).a > 0 ? 1 : 0;
            }
        }
        return count;
    }
};

TEST_F(PaintLogicsTest, PaintSharesOneCanvasPerBoneAndAFadingStrokeLeavesItEmptyAndOpaque) {
    auto* paint = makeLogic<Logic_1>("Logic_1", bean("spot_b", "mask.png", "brush.png"));
    paint->touchDown(onSpotB(4, 20));
    ScribbleArmatureNode* canvas = paint->getCanvas();
    ASSERT_NE(canvas, nullptr);
    EXPECT_EQ(display("spot_b"), canvas);
    paint->touchMove(onSpotB(4, 20), onSpotB(30, 20));
    EXPECT_EQ(alphaAt(canvas, 10, 20), 255);
    // The stroke runs along y = 20 and the 8-wide brush reaches 4 pixels to each side, so y = 36
    // stays empty.
    EXPECT_EQ(alphaAt(canvas, 20, 36), 0);

    // A second paint tool on the bone adopts the same canvas; its stroke fades when it lifts.
    auto* fading = makeLogic<Logic_1>("Logic_9", bean("spot_b", "mask.png", "brush.png"));
    fading->touchDown(onSpotB(20, 4));
    EXPECT_EQ(fading->getCanvas(), canvas);
    fading->touchMove(onSpotB(20, 4), onSpotB(20, 30));
    EXPECT_EQ(alphaAt(canvas, 20, 10), 255);
    fading->touchEnd(onSpotB(20, 30));
    seconds(0.2);
    EXPECT_GT(painted(canvas), 0) << "still fading";
    seconds(0.2);
    EXPECT_EQ(painted(canvas), 0);
    // The canvas is shared, so the fade has to give the sprite its full opacity back, or later
    // paint on this bone would not show.
    EXPECT_EQ(canvas->getCanvas()->getSprite()->getOpacity(), 255);
    EXPECT_FALSE(canvas->isRunning()) << "entered for the fade only";
}

TEST_F(PaintLogicsTest, ReskinnedBoneLeavesThePaintLogicItsOwnCanvas) {
    auto* paint = makeLogic<Logic_1>("MyLogic_e1", bean("spot_b", "mask.png", "brush.png"));
    paint->touchDown(onSpotB(4, 20));
    engine::RefPtr<ScribbleArmatureNode> kept(paint->getCanvas());
    // The scene puts a picture back in the canvas's place.
    engine::Bone* bone = guest->getBone("spot_b");
    bone->addDisplay(engine::Sprite::create("spot.png"), 0);
    bone->changeDisplayWithIndex(0, true);
    // With the test's reference dropped and the pool emptied, a reference held by the logic is
    // what must keep the canvas alive for the stroke below.
    kept = nullptr;
    engine::AutoreleasePool::getInstance().clear();
    frames(1);
    // Off its bone the canvas no longer maps the stroke, but it is the logic's own and alive.
    paint->touchMove(onSpotB(4, 20), onSpotB(30, 20));
    ASSERT_NE(paint->getCanvas(), nullptr);
    EXPECT_NE(display("spot_b"), paint->getCanvas());
}

TEST_F(PaintLogicsTest, RestingWipeFadesTheLastSegmentByATenthPerPass) {
    auto* wipe = makeLogic<Logic_2>("Logic_2", bean("cheek", "mask.png", "brush.png"));
    ScribbleArmatureNode* canvas = wipe->getCanvas();
    ASSERT_NE(canvas, nullptr);
    EXPECT_EQ(painted(canvas), 40 * 40) << "filled by the refresh";

    // A finger that never moves removes nothing.
    wipe->touchDown(onCheek(20, 20));
    seconds(0.2);
    EXPECT_EQ(alphaAt(canvas, 20, 20), 255);

    wipe->touchMove(onCheek(4, 20), onCheek(16, 20));
    std::vector<int> levels;
    for (int pass = 0; pass < 3; ++pass) {
        seconds(Logic_2::kPassSeconds);
        levels.push_back(alphaAt(canvas, 6, 20));
    }
    // Stamps every 2 pixels of an 8-wide brush: each pass reaches a pixel four times, a tenth each
    // time in 8-bit steps (255, 229, 206, 185, 166, ...).
    EXPECT_EQ(levels, (std::vector<int>{166, 108, 70}));
    EXPECT_EQ(alphaAt(canvas, 30, 20), 255) << "off the last segment";
    EXPECT_EQ(alphaAt(canvas, 6, 36), 255);

    wipe->touchEnd(onCheek(16, 20));
    EXPECT_FALSE(wipe->isPassing());
    seconds(0.2);
    EXPECT_EQ(alphaAt(canvas, 6, 20), 70) << "released: no more passes";
    // One press gives one begin and one done, however many passes ran in between.
    EXPECT_EQ(takeEvents(), (std::vector<std::string>{"logic_begin cheek", "logic_done cheek"}));

    // A wipe dropped while its pass runs leaves no pass behind.
    wipe->touchDown(onCheek(20, 20));
    // Nothing is asserted after this. A pass still scheduled would run on a freed logic during the
    // next 0.2 s.
    logic = nullptr;
    seconds(0.2);
}

TEST_F(PaintLogicsTest, WipeStopsOnACancelledTouch) {
    // The cancel has to travel the whole way from the screen through a registered tool to its
    // logic, so here the touch is not handed to the logic itself.
    Tool* wiper = Tool::create(kNormal, kSelect, kUse);
    wiper->setPosition(onSpotB(0, 0));
    content->addChild(wiper);
    wiper->setLogicCode(manager()->addLogic("MyLogic_2"));
    wiper->setLogicData(bean("spot_b", "mask.png", "brush.png"));
    manager()->registerTool(wiper);
    auto* wipe = dynamic_cast<Logic_2*>(wiper->getLogic());
    ASSERT_NE(wipe, nullptr);
    press(wiper->convertToWorldSpace({50, 50}));
    seconds(0.4);
    EXPECT_TRUE(wipe->isPassing());
    cancel(wiper->convertToWorldSpace({50, 50}));
    EXPECT_FALSE(wipe->isPassing());
}

TEST_F(PaintLogicsTest, RemoverErasesOnlyItsBonesAndAdoptsCanvasesMadeLater) {
    auto* remover = makeLogic<Logic_11>("Logic_11", bean("{spot_b}", "", "brush.png"));
    EXPECT_EQ(remover->getPendingBones(), (std::vector<std::string>{"spot_b"}));
    // The test holds its own reference so that the remover lives on while two more logics are
    // made.
    engine::RefPtr<OperateLogic> keepRemover(remover);

    auto* paintB = makeLogic<Logic_1>("Logic_1", bean("spot_b", "mask.png", "brush.png"));
    paintB->touchDown(onSpotB(4, 20));
    paintB->touchMove(onSpotB(4, 20), onSpotB(30, 20));
    engine::RefPtr<OperateLogic> keepB(paintB);
    auto* paintA = makeLogic<Logic_1>("Logic_1", bean("spot_a", "mask.png", "brush.png"));
    paintA->touchDown(onSpotB(14, 30));
    paintA->touchMove(onSpotB(14, 30), onSpotB(40, 30));
    // The points are given in spot_b's terms though the bone is spot_a, so the check below makes
    // sure that the stroke met spot_a's canvas at all.
    const int paintedA = painted(paintA->getCanvas());
    ASSERT_GT(paintedA, 0);

    remover->touchDown(onSpotB(0, 20));
    EXPECT_TRUE(remover->getPendingBones().empty());
    ASSERT_EQ(remover->getCanvases().size(), 1u);
    remover->touchMove(onSpotB(0, 20), onSpotB(40, 20));
    // This sweep crosses the very points where spot_a was painted, so spot_a's unchanged count
    // shows that the bone list decides what is erased, not the place.
    remover->touchMove(onSpotB(0, 30), onSpotB(40, 30));
    remover->touchEnd(onSpotB(40, 30));
    EXPECT_EQ(alphaAt(paintB->getCanvas(), 10, 20), 0);
    EXPECT_EQ(painted(paintA->getCanvas()), paintedA) << "another page's bone";
}

TEST_F(PaintLogicsTest, MakeUpRevealsTheNumberedPicture) {
    auto* makeUp = makeLogic<Logic_10>("MyLogic_4", bean("spot_b", "lips", "brush.png"));
    // The bean holds just the folder name; the path is built from it and a picture number that
    // starts at 1.
    EXPECT_EQ(makeUp->getTargetPath(), "makeup/lips/1.png");
    ASSERT_NE(makeUp->getCanvas(), nullptr);
    makeUp->updateIndex(3);
    EXPECT_EQ(makeUp->getTargetPath(), "makeup/lips/3.png");
    makeUp->touchDown(onSpotB(4, 20));
    makeUp->touchMove(onSpotB(4, 20), onSpotB(30, 20));
    EXPECT_EQ(alphaAt(makeUp->getCanvas(), 10, 20), 255);
    EXPECT_EQ(makeUp->getLogicResults().size(), 1u);

    engine::LogCapture log;
    makeLogic("Logic_10", bean("nose", "lips", "brush.png"));
    EXPECT_TRUE(log.contains("逻辑要操作的骨骼不存在：nose"));
    // A new Logic_12 canvas shows the whole picture at once.
    auto* whole = makeLogic<Logic_10>("Logic_12", bean("cheek", "lips", "brush.png"));
    EXPECT_EQ(painted(whole->getCanvas()), 40 * 40);
}

} // namespace

namespace {

TEST_F(PaintLogicsTest, FoamClearingWipeTakesBubblesAndLeavesItsCanvasOnClearing) {
    for (const char* name : {"Logic_2_ext", "MyLogic_2"}) {
        SCOPED_TRACE(name);
        auto* wipe = makeLogic<Logic_2_ext>(name, bean("cheek", "mask.png", "brush.png"));
        ASSERT_NE(wipe, nullptr);
        std::vector<engine::Node*> foam;
        std::vector<engine::RefPtr<engine::Node>> kept;
        for (int i = 0; i < 3; ++i) {
            engine::Sprite* bubble = engine::Sprite::create("spot.png");
            // The three bubbles lie on one spot, so which of them a pass takes cannot depend on
            // where they are.
            bubble->setPosition(150, 350);
            content->addChild(bubble);
            foam.push_back(bubble);
            // foam holds bare pointers. Without these references, asking a removed bubble for its
            // parent would read freed memory.
            kept.emplace_back(bubble);
        }
        wipe->addNode(foam);
        wipe->touchDown({0, 0});
        wipe->touchMove({0, 0}, {300, 500});
        EXPECT_EQ(wipe->getPoint(), Vec2(300, 500));
        seconds(0.1);
        EXPECT_EQ(wipe->getLogicResults().size(), 1u) << "every other one per pass";
        wipe->touchEnd({300, 500});
        seconds(0.3);
        EXPECT_EQ(foam[0]->getParent(), nullptr);
        EXPECT_EQ(wipe->getLogicResults().size(), 1u) << "released";
        engine::RefPtr<engine::Node> left(wipe->getLogicResults().front());
        wipe->clearResults();
        EXPECT_TRUE(wipe->getLogicResults().empty());
        seconds(0.2);
        EXPECT_EQ(left->getParent(), nullptr);
        EXPECT_EQ(painted(wipe->getCanvas()), 40 * 40) << "the canvas is not cleared with the foam";
    }
}

} // namespace
