/*
 * Exercises the controller that owns the finger layers: loading and clearing them, finding them by
 * type, passing settings on, copying one design to the others and rendering the nails. The
 * controller is a singleton whose list of fingers is the state behind these calls, so a test that
 * needs the full set starts with loadData(). Settings go in through the controller or straight
 * into a finger, and the results are read back from the finger's canvas, sticker and decoration
 * layers or from the rendered images.
 */
#include "NailStage.h"

#include "engine/2d/ClippingNode.h"
#include "engine/2d/LayerColor.h"
#include "engine/base/WeakRef.h"

#include <vector>

namespace nailtest {
namespace {

using engine::Color4B;
using engine::Vec2;

const Color4B kPolish(23, 198, 156, 255);

class NailControllerTest : public NailStage {
protected:
    NailController* controller() { return NailController::getInstance(); }
    // Decorations and gems share one class, so this serves both layers, and the cast passes over
    // other children. The pointers are borrowed and hold only while the layer keeps its children.
    static std::vector<NailDecoSprite*> decorationsOf(engine::Node* layer) {
        std::vector<NailDecoSprite*> found;
        for (engine::Node* child : layer->getChildren()) {
            if (auto* decoration = dynamic_cast<NailDecoSprite*>(child)) {
                found.push_back(decoration);
            }
        }
        return found;
    }
};

TEST_F(NailControllerTest, LoadDataMakesTheFiveFingersAndASecondLoadReplacesThem) {
    controller()->loadData();
    ASSERT_EQ(controller()->getFingers().size(), 5u);
    // Weak references tell whether the old fingers are gone; comparing addresses could mislead,
    // since a new finger may be given the memory of an old one.
    std::vector<engine::WeakRef<FingerLayer>> first;
    for (int type = 0; type < 5; ++type) {
        EXPECT_EQ(controller()->getFingers()[type]->getFingerType(), type);
        first.emplace_back(controller()->getFingers()[type].get());
    }
    controller()->loadData();
    frames(1);
    EXPECT_EQ(controller()->getFingers().size(), 5u) << "what the first load left is cleared";
    for (const auto& finger : first) {
        EXPECT_FALSE(finger.alive());
    }
    // Types count from zero, so kFinger2 is the finger at index 1.
    EXPECT_EQ(controller()->findFingerLayer(FingerLayer::kFinger2), controller()->getFingers()[1].get());
}

TEST_F(NailControllerTest, ALookupMissCreatesAFingerThatLaterLookupsFindUntilClearData) {
    FingerLayer* none = controller()->getFingerLayerByType(FingerLayer::kFingerNone);
    ASSERT_NE(none, nullptr);
    EXPECT_EQ(none->getFingerType(), FingerLayer::kFingerNone);
    // Running a frame shows that the controller holds the new finger itself, not just for the
    // length of the call.
    frames(1);
    EXPECT_EQ(controller()->findFingerLayer(FingerLayer::kFingerNone), none) << "kept past the frame";
    EXPECT_EQ(controller()->getFingers().size(), 1u);

    engine::WeakRef<FingerLayer> watch(none);
    controller()->clearData();
    EXPECT_TRUE(controller()->getFingers().empty());
    // No frame runs after clearData(), so the finger dying at once means that the controller had
    // the last reference.
    EXPECT_FALSE(watch.alive());
    // Finding is not a plain read: a type that is missing gets created and stored, which is why
    // the list grows from empty to one here.
    EXPECT_NE(controller()->findFingerLayer(FingerLayer::kFinger1), nullptr);
    EXPECT_EQ(controller()->getFingers().size(), 1u);
}

TEST_F(NailControllerTest, ForwardersReachTheFingerOfTheirType) {
    controller()->loadData();
    controller()->setFingerUseBrush(FingerLayer::kFinger4, "content/brush_solid/solid_brush_20.png");
    controller()->setFingerUseTargetColor(FingerLayer::kFinger4, kPolish);
    controller()->setPaintEnable(FingerLayer::kFinger4, true);
    controller()->setFingerStickerSkin(FingerLayer::kFinger4, "content/naildesign/sticker/1.png");
    FingerLayer* four = controller()->findFingerLayer(FingerLayer::kFinger4);
    EXPECT_EQ(four->getBrushPath(), "content/brush_solid/solid_brush_20.png");
    EXPECT_EQ(four->getTargetColor(), kPolish);
    EXPECT_TRUE(four->getPaintEnable());
    EXPECT_EQ(four->getSticker()->getName(), "content/naildesign/sticker/1.png");
    // These are the indexes of the other four fingers; kFinger4 itself is index 3. They show that
    // a setting reaches its own finger and no other.
    for (int type : {0, 1, 2, 4}) {
        EXPECT_FALSE(controller()->getFingers()[type]->getPaintEnable()) << type;
        EXPECT_TRUE(controller()->getFingers()[type]->getSticker()->getName().empty()) << type;
    }
    // The stencil call takes no finger type and changes all five.
    controller()->setFingersStencil("content/nailpreset/form&length/2_3.png");
    for (const auto& finger : controller()->getFingers()) {
        auto* base = finger->getClipingNode()->getChildByTag<engine::Sprite>(FingerLayer::kStencilTag);
        EXPECT_EQ(base->getContentSize(), engine::Size(110.0f, 160.0f));
    }
}

TEST_F(NailControllerTest, ApplyToAllCopiesPaintingStickerDecorationsAndGemsOntoTheFourOthers) {
    controller()->loadData();
    // The finger has to be on the stage for the simulated stroke to reach it, and brush, colour
    // and painting must be set before the stroke is made.
    FingerLayer* source = fingerOnStage(controller()->findFingerLayer(FingerLayer::kFinger3));
    source->setUseBrush("content/brush_solid/solid_brush_48.png");
    source->setUseTargetColor(kPolish);
    source->setPaintEnable(true);
    strokeAcrossNail();
    // Stops the test if the stroke left no paint, since an empty canvas could not show that
    // painting is copied.
    ASSERT_TRUE(near(canvasPixel(source, 60, 80), kPolish));
    const std::string sticker = "content/naildesign/sticker/4.png";
    source->setStickerSkin(sticker);
    source->addDecorate("content/naildesign/decorate/3.png");
    source->addGem("content/naildesign/gem/2.png");
    seconds(0.3);
    NailDecoSprite* decoration = decorationsOf(source->getDecorateLayer()).front();
    // Scale and rotation are moved off their defaults so that the copies, expected at 1 and 0,
    // prove that these two are not carried over while the position is.
    decoration->setScale(1.8f);
    decoration->setRotation(30.0f);
    const Vec2 decorationAt = decoration->getPosition();
    const Vec2 gemAt = decorationsOf(source->getGemLayer()).front()->getPosition();

    controller()->applyToAllNail(FingerLayer::kFinger3);

    for (const auto& finger : controller()->getFingers()) {
        SCOPED_TRACE("finger " + std::to_string(finger->getFingerType()));
        EXPECT_TRUE(near(canvasPixel(finger.get(), 60, 80), kPolish));
        // The corner lies outside the stroke and must stay transparent on the copies as well.
        EXPECT_EQ(canvasPixel(finger.get(), 1, 1).a, 0) << "only the painting";
        EXPECT_TRUE(shows(finger->getSticker(), sticker));
        std::vector<NailDecoSprite*> decorations = decorationsOf(finger->getDecorateLayer());
        std::vector<NailDecoSprite*> gems = decorationsOf(finger->getGemLayer());
        // Exactly one of each also shows that the source finger did not receive a copy of its own
        // decorations.
        ASSERT_EQ(decorations.size(), 1u);
        ASSERT_EQ(gems.size(), 1u);
        EXPECT_EQ(decorations[0]->getPosition(), decorationAt);
        EXPECT_EQ(gems[0]->getPosition(), gemAt);
        if (finger.get() == source) {
            EXPECT_EQ(decorations[0], decoration) << "the source keeps its own";
            EXPECT_FLOAT_EQ(decorations[0]->getScale(), 1.8f);
        } else {
            EXPECT_FLOAT_EQ(decorations[0]->getScale(), 1.0f) << "copied at scale 1";
            EXPECT_FLOAT_EQ(decorations[0]->getRotation(), 0.0f);
            // A copy takes the active area of the finger it lands on.
            EXPECT_EQ(decorations[0]->getActiveRect(), finger->getActiveRect());
            EXPECT_EQ(decorations[0]->imagePath, "content/naildesign/decorate/3.png");
        }
    }

    // The copied sticker carries its name: choosing it again on another finger takes it off there.
    FingerLayer* one = controller()->findFingerLayer(FingerLayer::kFinger1);
    // Choosing the sticker a finger already wears removes it, and the finger recognises it by
    // name. A copy without the name would just be given the sticker again.
    controller()->setFingerStickerSkin(FingerLayer::kFinger1, sticker);
    EXPECT_TRUE(shows(one->getSticker(), FingerLayer::kStickerAlpha));
    EXPECT_TRUE(shows(source->getSticker(), sticker));
}

TEST_F(NailControllerTest, RenderAllGivesOneNailPerFingerKeyedByType) {
    controller()->loadData();
    // With a sticker on one finger alone, the two colour checks at the end can tell whether a
    // finger's design was rendered under the right key.
    controller()->findFingerLayer(FingerLayer::kFinger5)->setStickerSkin("content/naildesign/sticker/1.png");
    const auto nails = controller()->renderAllDesignNail();
    ASSERT_EQ(nails.size(), 5u);
    int expected = 0;
    for (const auto& [type, nail] : nails) {
        // The result is walked in ascending order of type, so the keys must come out as 0, 1, 2,
        // 3, 4.
        EXPECT_EQ(type, expected++);
        ASSERT_NE(nail.get(), nullptr);
        EXPECT_EQ(nail->getPixelsWide(), 120);
        EXPECT_EQ(nail->getPixelsHigh(), 160);
    }
    // The sticker's blue on the fifth nail only.
    EXPECT_TRUE(
        near(nailPixel(nails.at(FingerLayer::kFinger5).get(), 60, 60), Color4B(61, 133, 198, 255), 6));
    EXPECT_FALSE(
        near(nailPixel(nails.at(FingerLayer::kFinger1).get(), 60, 60), Color4B(61, 133, 198, 255), 6));
}

} // namespace
} // namespace nailtest
