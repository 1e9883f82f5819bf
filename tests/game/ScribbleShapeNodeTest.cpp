/*
 * Paints on a ScribbleShapeNode, a canvas whose paint is held inside a shape picture, and reads
 * the result back pixel by pixel. The shape decides where paint may land, the brush where and how
 * strongly it lands, and the target, a picture or a plain colour, what it looks like. The fixture
 * sets the shape and an opaque brush, and most tests then choose a target and stamp once in the
 * middle. Three probe pixels, in the shape, in its faintest part and outside it, show where the
 * mask let the stamp through.
 */
#include "ScribbleStage.h"

#include "Classes/components/scribble/ScribbleShapeNode.h"
#include "engine/2d/Sprite.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using engine::Color4B;
using engine::Color4F;
using engine::RefPtr;
using engine::Vec2;

namespace {

constexpr Vec2 kCentre{320, 480};
constexpr Color4B kClear{0, 0, 0, 0};
constexpr Color4B kRed{255, 0, 0, 255};

// A 64 x 64 shape canvas centred on (320, 480) whose shape is opaque on the left half, nearly
// transparent (alpha 1) in the top-right quarter and fully transparent in the bottom-right one;
// a 32-pixel opaque brush covers the canvas centre +-16.
class ScribbleShapeNodeTest : public ScribbleStage {
protected:
    void SetUp() override {
        ScribbleStage::SetUp();
        drawnPicture("nail/shape.png", 64, 64, [](int x, int y) -> Color4B {
            if (x < 32) {
                return {255, 255, 255, 255};
            }
            // Alpha 1 of 255 is the smallest value above zero that the picture can hold, so this
            // quarter tests the mask's limit from the painting side and the other one from the
            // clear side.
            return y < 32 ? Color4B{255, 255, 255, 1} : Color4B{0, 0, 0, 0};
        });
        drawnPicture("nail/pattern.png", 64, 64, [](int x, int) -> Color4B {
            // The colours change at 24, inside the stamp and inside the shape's opaque half, so
            // both can be read on masked paint.
            return x < 24 ? Color4B{0, 0, 255, 255} : Color4B{0, 255, 0, 255};
        });
        picture("nail/red.png", 64, 64, {255, 0, 0, 255});
        picture("brush/solid.png", 32, 32, {255, 255, 255, 255});
        picture("brush/half.png", 32, 32, {255, 255, 255, 128});
        nail = ScribbleShapeNode::create({64, 64});
        ASSERT_TRUE(nail);
        nail->setPosition(kCentre);
        scene()->addChild(nail.get());
        ASSERT_TRUE(nail->setShape("nail/shape.png"));
        ASSERT_TRUE(nail->useBrush("brush/solid.png", Scribble::kBrushReplace, 1.0f));
    }
    // The canvas goes before the stage it was made on.
    void TearDown() override {
        nail = nullptr;
        ScribbleStage::TearDown();
    }

    // Inside the shape (left), in its alpha-1 part (top right), outside it (bottom right).
    Color4B inside() const { return canvasPixel(nail.get(), 24, 32); }
    // Canvas row 40 is picture row 64 - 1 - 40 = 23, in the top half.
    Color4B faint() const { return canvasPixel(nail.get(), 40, 40); }
    // Canvas row 24 is picture row 39, in the bottom half. The stamp covers 16 to 47, so the brush
    // does reach this pixel and only the shape can keep it clear.
    Color4B outside() const { return canvasPixel(nail.get(), 40, 24); }

    RefPtr<ScribbleShapeNode> nail;
};

TEST_F(ScribbleShapeNodeTest, ShapeClipsTheColourExactlyWhereItsAlphaIsZero) {
    // The colour comes as fractions of 1 and is read back from the canvas as 0 to 255.
    ASSERT_TRUE(nail->useTargetColor({1, 0, 0, 1}));
    nail->paint(kCentre);
    EXPECT_TRUE(pixelNear(inside(), kRed));
    EXPECT_TRUE(pixelNear(faint(), kRed)) << "any alpha above 0 takes paint";
    EXPECT_TRUE(pixelNear(outside(), kClear, 0));
    // Exactly the brush's square within the shape: 32 x 32 less the bottom-right 16 x 16.
    EXPECT_EQ(paintedPixels(nail.get()), 32 * 32 - 16 * 16);
    // The canvas holds colours already multiplied by their alpha, so the sprite that shows it must
    // not multiply them again.
    EXPECT_EQ(nail->getCanvas()->getSprite()->getBlendFunc(), engine::BlendFunc::ALPHA_PREMULTIPLIED);
}

TEST_F(ScribbleShapeNodeTest, PictureAndColourTargetsSwitchUnderTheSameMask) {
    engine::Sprite* pattern = engine::Sprite::create("nail/pattern.png");
    // (32, 32) puts the picture's middle on the canvas's middle, so picture and canvas columns
    // agree: column 20 is blue and column 28 green.
    ASSERT_TRUE(nail->useTarget(pattern, {32, 32}));
    nail->paint(kCentre);
    EXPECT_TRUE(pixelNear(canvasPixel(nail.get(), 20, 32), {0, 0, 255, 255}));
    EXPECT_TRUE(pixelNear(canvasPixel(nail.get(), 28, 32), {0, 255, 0, 255}));
    EXPECT_TRUE(pixelNear(outside(), kClear, 0));

    // The colour takes over from the picture, and the useTarget call further down takes over from
    // the colour. The shape is set once in the fixture and holds through both changes.
    ASSERT_TRUE(nail->useTargetColor({1, 1, 0, 1}));
    nail->paint(kCentre);
    EXPECT_TRUE(pixelNear(canvasPixel(nail.get(), 20, 32), {255, 255, 0, 255}));
    EXPECT_TRUE(pixelNear(outside(), kClear, 0));

    // Back to the picture (a new one: the same texture would keep the old sprite).
    ASSERT_TRUE(nail->useTarget(engine::Sprite::create("nail/red.png"), {32, 32}));
    nail->paint(kCentre);
    EXPECT_TRUE(pixelNear(canvasPixel(nail.get(), 20, 32), kRed));
    EXPECT_TRUE(pixelNear(outside(), kClear, 0));
}

TEST_F(ScribbleShapeNodeTest, TransparentColourErasesInsideTheShapeOnly) {
    // Polish over the whole canvas, drawn as a picture (no mask).
    nail->paint("nail/red.png");
    ASSERT_TRUE(pixelNear(outside(), kRed));
    // The cotton pad: no anti-aliasing, replace, colour (0, 0, 0, 0).
    nail->setAntiAliasingBrush(false);
    ASSERT_TRUE(nail->useBrush("brush/solid.png", Scribble::kBrushReplace, 1.0f));
    // Replace with a fully transparent colour writes zeros and so erases. Outside the shape the
    // pixel must be discarded rather than written as transparent, or the red there would go too.
    ASSERT_TRUE(nail->useTargetColor({0, 0, 0, 0}));
    nail->paint(kCentre);
    EXPECT_TRUE(pixelNear(inside(), kClear, 0));
    EXPECT_TRUE(pixelNear(faint(), kClear, 0));
    EXPECT_TRUE(pixelNear(outside(), kRed)) << "outside the shape nothing is erased";
}

// The half-alpha brush turns the red into (128, 0, 0, 128). The second stamp adds the same again
// to what remains of the first: 128 + 128 * 0.498 is just under 192, read as 191. With
// anti-aliasing on, replace therefore builds up instead of overwriting.
TEST_F(ScribbleShapeNodeTest, AntiAliasedBrushScalesTheColourByItsAlpha) {
    nail->setAntiAliasingBrush(true);
    ASSERT_TRUE(nail->useBrush("brush/half.png", Scribble::kBrushReplace, 1.0f));
    ASSERT_TRUE(nail->useTargetColor({1, 0, 0, 1}));
    nail->paint(kCentre);
    EXPECT_TRUE(pixelNear(inside(), {128, 0, 0, 128}));
    nail->paint(kCentre);
    EXPECT_TRUE(pixelNear(inside(), {191, 0, 0, 191})) << "premultiplied over what is there";
}

TEST_F(ScribbleShapeNodeTest, ShapeOfTheSameTextureKeepsTheCurrentSprite) {
    engine::Sprite* shape = nail->getScribble()->getShape();
    ASSERT_NE(shape, nullptr);
    EXPECT_EQ(nail->getScribble()->getTarget(), shape) << "stamps are placed against the shape";
    // True although nothing changes: the sprite in use and its place in the middle are kept, and
    // the (0, 0) is ignored.
    ASSERT_TRUE(nail->setShape("nail/shape.png", {0, 0}));
    EXPECT_EQ(nail->getScribble()->getShape(), shape);
    EXPECT_EQ(shape->getPosition(), Vec2(32, 32));
    // A picture that cannot be loaded returns false and leaves the old shape working, so the
    // canvas is not left without a mask.
    EXPECT_FALSE(nail->setShape("nail/missing.png"));
    EXPECT_EQ(nail->getScribble()->getShape(), shape);
}

TEST_F(ScribbleShapeNodeTest, TwoNailsHaveTwoProgramsAndTheirOwnUniforms) {
    RefPtr<ScribbleShapeNode> other(ScribbleShapeNode::create({64, 64}));
    ASSERT_TRUE(other);
    const std::string mine = nail->getScribble()->getProgramName();
    const std::string theirs = other->getScribble()->getProgramName();
    EXPECT_NE(mine, theirs);
    EXPECT_EQ(theirs.rfind(ScribbleShape::kProgramKind, 0), 0u);

    other->setPosition(kCentre);
    scene()->addChild(other.get());
    ASSERT_TRUE(other->setShape("nail/shape.png"));
    ASSERT_TRUE(other->useBrush("brush/solid.png", Scribble::kBrushReplace, 1.0f));
    // The red is set after the blue and before the other nail paints. With one shared colour
    // uniform the other nail would come out red.
    ASSERT_TRUE(other->useTargetColor({0, 0, 1, 1}));
    ASSERT_TRUE(nail->useTargetColor({1, 0, 0, 1}));
    other->paint(kCentre);
    nail->paint(kCentre);
    EXPECT_TRUE(pixelNear(inside(), kRed));
    EXPECT_TRUE(pixelNear(canvasPixel(other.get(), 24, 32), {0, 0, 255, 255}));
}

} // namespace
