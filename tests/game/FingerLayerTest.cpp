/*
 * Drives one painted nail through real touches, frames and pixel reads, covering its node stack,
 * painting, erasing, stickers, gems, decorations, tips and the final rendering. Most tests put a
 * finger on the stage, send strokes in nail coordinates, then read canvas pixels or walk the
 * children of its layers. Fly-ins, sparkles and tips are timed actions, so time has to be advanced
 * before positions or removals are checked. The first-tip flag is static and therefore shared by
 * all fingers, which is why one test sets it by hand.
 */
#include "NailStage.h"

#include "engine/2d/ClippingNode.h"
#include "engine/armature/Armature.h"
#include "engine/base/LogCapture.h"
#include "engine/base/WeakRef.h"
#include "engine/particle/ParticleSystemQuad.h"

#include <vector>

namespace nailtest {
namespace {

using engine::Color4B;
using engine::TouchPhase;
using engine::Vec2;

const Color4B kRed(245, 77, 65, 255);
// An unpainted or erased canvas pixel reads as exactly this, so it is compared with equality,
// while painted pixels go through near().
const Color4B kClear(0, 0, 0, 0);
// The default outline's colour (the nail's base).
const Color4B kBase(0xf6, 0xdc, 0xd3, 255);

class FingerLayerTest : public NailStage {
protected:
    // A finger on the stage that is ready to paint in opaque red. Tests that need painting to be
    // off at first set the brush and colour themselves instead.
    FingerLayer* paintingFinger() {
        FingerLayer* finger = fingerOnStage(FingerLayer::create(FingerLayer::kFinger2));
        finger->setUseBrush("content/brush_solid/solid_brush_48.png");
        finger->setUseTargetColor(kRed);
        finger->setPaintEnable(true);
        return finger;
    }
    // With decorations true this counts the NailDecoSprite children; with false it counts all the
    // others, which in the gem and decoration layers are the sparkles.
    static int countOf(engine::Node* layer, bool decorations) {
        int count = 0;
        for (engine::Node* child : layer->getChildren()) {
            count += (dynamic_cast<NailDecoSprite*>(child) != nullptr) == decorations ? 1 : 0;
        }
        return count;
    }
};

TEST_F(FingerLayerTest, TheNailIsAClippedStackWithTheGemsAboveItOutsideTheOutline) {
    // This finger gets no parent, so the RefPtr is what keeps it alive through the test.
    engine::RefPtr<FingerLayer> finger(FingerLayer::create(FingerLayer::kFinger3));
    ASSERT_NE(finger.get(), nullptr);
    EXPECT_EQ(finger->getFingerType(), FingerLayer::kFinger3);
    EXPECT_FALSE(finger->getPaintEnable());
    EXPECT_EQ(finger->getTargetColor(), kClear);

    engine::ClippingNode* clip = finger->getClipingNode();
    ASSERT_NE(clip, nullptr);
    EXPECT_FLOAT_EQ(clip->getAlphaThreshold(), 0.1f);
    EXPECT_EQ(clip->getContentSize(), engine::Size(kNailWidth, kNailHeight));
    const std::vector<engine::Node*>& inside = clip->getChildren();
    // A fatal check, because the lines below index up to inside[4].
    ASSERT_EQ(inside.size(), 5u) << "base, canvas, sticker, decorations, shadow";
    EXPECT_EQ(inside[0]->getTag(), FingerLayer::kStencilTag);
    EXPECT_EQ(clip->getStencil(), inside[0]);
    EXPECT_EQ(inside[1], finger->getScribbleShapeNode());
    EXPECT_EQ(inside[2], finger->getSticker());
    EXPECT_EQ(inside[3], finger->getDecorateLayer());
    EXPECT_TRUE(shows(dynamic_cast<engine::Sprite*>(inside[4]), FingerLayer::kShadow));
    EXPECT_EQ(finger->getGemLayer()->getParent(), finger->getContainer());
    EXPECT_EQ(finger->getContainer()->getChildren().back(), finger->getGemLayer()) << "gems over the nail";

    // The outline's box in world points: 110 x 150 in the middle of the nail box.
    EXPECT_EQ(finger->getActiveRect(), engine::Rect(kNailLeft + 5.0f, kNailBottom + 5.0f, 110.0f, 150.0f));
}

TEST_F(FingerLayerTest, TouchesPaintOnlyWhilePaintingIsOnAndOnlyInsideTheShape) {
    FingerLayer* finger = fingerOnStage(FingerLayer::create(FingerLayer::kFinger2));
    finger->setUseBrush("content/brush_solid/solid_brush_48.png");
    finger->setUseTargetColor(kRed);
    // Brush and colour are already set, so the switch alone is what keeps this stroke from
    // painting.
    strokeAcrossNail();
    EXPECT_EQ(canvasPixel(finger, 60, 80), kClear) << "painting is off";

    finger->setPaintEnable(true);
    strokeAcrossNail();
    EXPECT_TRUE(near(canvasPixel(finger, 60, 80), kRed));
    // A stroke along the bottom edge: the shape's rounded corner keeps its pixels clear.
    strokeAcrossNail(0.0f);
    // Both pixels are near the bottom edge: 60, 2 lies in the middle of it and takes the colour,
    // while 1, 1 lies in the corner that the rounded shape cuts away.
    EXPECT_TRUE(near(canvasPixel(finger, 60, 2), kRed));
    EXPECT_EQ(canvasPixel(finger, 1, 1), kClear);
}

TEST_F(FingerLayerTest, TheCottonErasesToTransparencyAndThenTheLastColourPaintsAgain) {
    FingerLayer* finger = paintingFinger();
    // The pattern now paints instead of red, but red stays remembered as the last solid colour,
    // which the end of the test relies on.
    finger->setStickerScribble("content/naildesign/bottle_3/1.png");
    strokeAcrossNail();
    ASSERT_GT(canvasPixel(finger, 60, 80).a, 200) << "the pattern is painted";

    // The cotton is picked up where it rests, so the position is taken before the first touch.
    const Vec2 rest = centreOf(finger->getCotton());
    touch(TouchPhase::Began, rest);
    Vec2 at = rest;
    // The first leg brings the cotton from its rest to the nail's left side, and the next two wipe
    // across the middle. Each leg is cut into six moves: from 0.1 to 0.5 of the width, every move
    // advances by about 0.067, and the sixth lands exactly on the leg's end.
    for (Vec2 to : {nailPoint(0.1f, 0.5f), nailPoint(0.5f, 0.5f), nailPoint(0.9f, 0.5f)}) {
        for (int step = 1; step <= 6; ++step) {
            touch(TouchPhase::Moved, at + (to - at) * (static_cast<float>(step) / 6.0f));
        }
        at = to;
    }
    touch(TouchPhase::Ended, at);
    EXPECT_EQ(canvasPixel(finger, 60, 80), kClear) << "erased";
    // Gives the released cotton time to travel back to its rest.
    seconds(0.2);
    EXPECT_EQ(finger->getCotton()->getPosition(), FingerLayer::kCottonRest);

    // The pattern is not restored: the brush the pattern chose paints the last solid colour.
    EXPECT_EQ(finger->getBrushPath(), FingerLayer::kSolidBrush);
    strokeAcrossNail();
    EXPECT_TRUE(near(canvasPixel(finger, 60, 80), kRed));
}

TEST_F(FingerLayerTest, TheSameStickerTwiceTakesItOffAndAThirdTimePutsItBack) {
    engine::RefPtr<FingerLayer> finger(FingerLayer::create(FingerLayer::kFinger1));
    const std::string sticker = "content/naildesign/sticker/2.png";
    // The expected texture after each choice of the same path: the sticker, then the transparent
    // picture that stands for no sticker, then the sticker again. The sprite's name follows the
    // texture.
    const std::vector<std::string> shown = {sticker, FingerLayer::kStickerAlpha, sticker};
    for (std::size_t choice = 0; choice < shown.size(); ++choice) {
        finger->setStickerSkin(sticker);
        EXPECT_TRUE(shows(finger->getSticker(), shown[choice])) << "choice " << choice + 1;
        EXPECT_EQ(finger->getSticker()->getName(), shown[choice]);
    }
    // A different path replaces the shown sticker at once; only a repeated path toggles.
    finger->setStickerSkin("content/naildesign/sticker/3.png");
    EXPECT_TRUE(shows(finger->getSticker(), "content/naildesign/sticker/3.png"));
}

TEST_F(FingerLayerTest, GemsAndDecorationsFlyInWithASparkleAndOnlyTheFirstShowsTheZoomTip) {
    FingerLayer* finger = fingerOnStage(FingerLayer::create(FingerLayer::kFinger1));
    // Reference point for where gems land. With the offsets checked below, x may run from 40 to 80
    // and y from 140 to 180.
    const Vec2 middle(60.0f, 180.0f);
    for (int gem = 0; gem < 12; ++gem) {
        finger->addGem("content/naildesign/gem/1.png");
    }
    for (int decoration = 0; decoration < 12; ++decoration) {
        finger->addDecorate("content/naildesign/decorate/2.png");
    }
    // Counted before any time passes, while all the sparkles are still there.
    EXPECT_EQ(countOf(finger->getGemLayer(), false), 12) << "a sparkle per gem";
    EXPECT_EQ(countOf(finger->getDecorateLayer(), false), 12);
    // Lets the fly-ins finish, so the loops below read landing places and not points on the way.
    // Sparkles may still be among the children, hence the casts.
    seconds(0.25);

    for (engine::Node* child : finger->getGemLayer()->getChildren()) {
        if (dynamic_cast<NailDecoSprite*>(child)) {
            const Vec2 d = child->getPosition() - middle;
            EXPECT_TRUE(d.x >= -20.0f && d.x <= 20.0f && d.y >= -40.0f && d.y <= 0.0f) << d.x << ", " << d.y;
        }
    }
    for (engine::Node* child : finger->getDecorateLayer()->getChildren()) {
        if (auto* decoration = dynamic_cast<NailDecoSprite*>(child)) {
            // Around the nail's middle, where the outline shows it.
            const Vec2 d = child->getPosition() - Vec2(60.0f, 80.0f);
            EXPECT_TRUE(d.x >= -10.0f && d.x <= 10.0f && d.y >= -10.0f && d.y <= 10.0f) << d.x << ", " << d.y;
            // The decoration takes over the finger's outline box as its own active area, in the
            // same coordinates.
            EXPECT_EQ(decoration->getActiveRect(), finger->getActiveRect());
            EXPECT_FLOAT_EQ(decoration->getMaxScale(), 2.0f);
            EXPECT_FLOAT_EQ(decoration->getMinScale(), 0.5f);
            EXPECT_TRUE(decoration->isTouchEnabled());
        }
    }

    // One tip in the whole run, for the first gem, turned half a turn.
    auto* tip = dynamic_cast<engine::Armature*>(finger->getZoomTip());
    ASSERT_NE(tip, nullptr);
    // An empty name is accepted; a name that is set has to be the zoom armature's.
    EXPECT_EQ(tip->getName().empty() ? std::string(FingerLayer::kZoomArmature) : tip->getName(),
              FingerLayer::kZoomArmature);
    EXPECT_FLOAT_EQ(tip->getScaleX(), -1.0f);
    EXPECT_EQ(tip->getLocalZOrder(), FingerLayer::kZoomZOrder);
    int tips = 0;
    for (engine::Node* child : finger->getChildren()) {
        tips += dynamic_cast<engine::Armature*>(child) != nullptr ? 1 : 0;
    }
    EXPECT_EQ(tips, 1);
    // The flag is static, so it outlasts this finger: later gems on any finger bring no tip unless
    // it is set again.
    EXPECT_FALSE(FingerLayer::_bFirstTips);

    // Touching the tip takes it away.
    engine::WeakRef<engine::Armature> watchTip(tip);
    // The tip's position is read before the tap removes it; after that only the weak reference may
    // be asked.
    tap(tip->getPosition());
    frames(1);
    EXPECT_EQ(finger->getZoomTip(), nullptr);
    EXPECT_FALSE(watchTip.alive());

    // Sparkles go by themselves.
    seconds(1.5);
    EXPECT_EQ(countOf(finger->getGemLayer(), false), 0);
}

TEST_F(FingerLayerTest, ADecorationDroppedOutsideTheNailShrinksAway) {
    FingerLayer::_bFirstTips = false; // the zoom tip would take the touch
    FingerLayer* finger = fingerOnStage(FingerLayer::create(FingerLayer::kFinger1));
    finger->addDecorate("content/naildesign/decorate/1.png");
    // The drag has to start at the place where the decoration has settled, so the fly-in is waited
    // out first.
    seconds(0.3);
    NailDecoSprite* decoration = nullptr;
    for (engine::Node* child : finger->getDecorateLayer()->getChildren()) {
        // Keeps the first NailDecoSprite found and passes over the sparkle that shares the layer.
        decoration = decoration ? decoration : dynamic_cast<NailDecoSprite*>(child);
    }
    ASSERT_NE(decoration, nullptr);
    engine::WeakRef<NailDecoSprite> watch(decoration);
    const Vec2 from = centreOf(decoration);
    touch(TouchPhase::Began, from);
    // Ten moves of 40 points lead 400 points straight down. The nail box is 160 points high, so
    // the release is well outside the outline.
    for (int step = 1; step <= 10; ++step) {
        touch(TouchPhase::Moved, from + Vec2(0.0f, -40.0f * static_cast<float>(step)));
    }
    touch(TouchPhase::Ended, from + Vec2(0.0f, -400.0f));
    // The shrinking is caught halfway: after 0.1 s the sprite still exists but is smaller, and by
    // 0.3 s it has been removed. The raw pointer may be used only because the weak reference was
    // found alive just before.
    seconds(0.1);
    ASSERT_TRUE(watch.alive());
    EXPECT_LT(decoration->getScale(), 1.0f) << "shrinking";
    seconds(0.2);
    EXPECT_FALSE(watch.alive());
}

TEST_F(FingerLayerTest, APatternShowsTheHandTipOnceAtATime) {
    FingerLayer* finger = fingerOnStage(FingerLayer::create(FingerLayer::kFinger1));
    finger->setStickerScribble("content/naildesign/bottle_3/2.png");
    finger->setStickerScribble("content/naildesign/bottle_3/3.png");
    // No frame has run between the two patterns, so the first hand is still there when the second
    // pattern is set; it must not be joined by another.
    int hands = 0;
    for (engine::Node* child : finger->getSkin()->getChildren()) {
        hands += child->getTag() == FingerLayer::kHandTipsTag ? 1 : 0;
    }
    EXPECT_EQ(hands, 1);
    seconds(3.2);
    EXPECT_EQ(finger->getSkin()->getChildByTag(FingerLayer::kHandTipsTag), nullptr) << "two runs, then gone";
}

TEST_F(FingerLayerTest, TheRenderedNailIsTheClippedNailWithItsGems) {
    engine::RefPtr<FingerLayer> finger(FingerLayer::create(FingerLayer::kFinger1));
    // The finger is rendered without being on the stage, at the size of the nail box.
    engine::RefPtr<engine::RenderTexture> nail(finger->renderDesignNail());
    ASSERT_NE(nail.get(), nullptr);
    EXPECT_EQ(nail->getPixelsWide(), 120);
    EXPECT_EQ(nail->getPixelsHigh(), 160);
    EXPECT_TRUE(nail->hasDepthStencil());
    EXPECT_TRUE(near(nailPixel(nail.get(), 60, 100), kBase)) << "the base inside the outline";
    // Row 158 of 160 is beside the top left corner, where the outline leaves the texture
    // transparent.
    EXPECT_EQ(nailPixel(nail.get(), 1, 158).a, 0) << "outside the outline";
    EXPECT_EQ(finger->getContainer()->getAnchorPoint(), Vec2(0.5f, 0.0f)) << "put back";

    // A gem over the outline's corner is drawn; a decoration there is clipped.
    finger->addGem("content/naildesign/gem/1.png");
    finger->addDecorate("content/naildesign/decorate/1.png");
    // Gem and decoration go to opposite lower corners, so each pixel read below belongs to one of
    // them. Their fly-in actions are stopped first, since they would otherwise carry the sprites
    // away from these positions. The sparkles are moved along too.
    for (engine::Node* layer : {static_cast<engine::Node*>(finger->getGemLayer()),
                                static_cast<engine::Node*>(finger->getDecorateLayer())}) {
        for (engine::Node* child : layer->getChildren()) {
            child->stopAllActions();
            child->setPosition(layer == finger->getGemLayer() ? Vec2(10.0f, 10.0f) : Vec2(110.0f, 10.0f));
        }
    }
    // The first texture does not follow later changes, so the nail is rendered again.
    nail = finger->renderDesignNail();
    // The gem's own colour shows at its centre, with a tolerance of 8. The decoration's corner
    // stays transparent because its layer is inside the clipping node and the gem layer is not.
    EXPECT_TRUE(near(nailPixel(nail.get(), 10, 10), Color4B(0, 200, 200, 255), 8));
    EXPECT_EQ(nailPixel(nail.get(), 110, 3).a, 0);
}

} // namespace
} // namespace nailtest
