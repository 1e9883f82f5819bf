/*
 * Paints on a 64 x 64 ScribbleNode and reads the pixels back, so each expectation is about what
 * the brush shader and the blend left in the canvas texture. A stamp needs a target (the picture
 * that is revealed) and a brush (its shape and blend). The fixture loads the target, and each test
 * picks its brush before it paints. World points lose (288, 448) to become canvas pixels, counted
 * from the bottom left. The canvas keeps its picture, brush and test values between paints, so the
 * tests call resetCanvas where they need an empty one. The last test drives the touch version
 * through real touches.
 */
#include "ScribbleStage.h"

#include "Classes/components/scribble/Scribble.h"
#include "Classes/components/scribble/ScribbleNode.h"
#include "Classes/components/scribble/ScribbleTouchNode.h"
#include "Classes/components/scribble/ScribbleUtil.h"
#include "engine/2d/EventListenerTouchOneByOne.h"
#include "engine/2d/Sprite.h"
#include "engine/2d/Touch.h"
#include "engine/base/LogCapture.h"
#include "engine/renderer/GLProgramCache.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using engine::Color4B;
using engine::RefPtr;
using engine::Vec2;

namespace {

constexpr Color4B kRed{255, 0, 0, 255};
// The file fill/green_half.png holds straight (0, 255, 0, 128). Multiplied by its alpha, 255 * 128
// / 255, the green becomes 128 on the canvas.
constexpr Color4B kHalfGreen{0, 128, 0, 128}; // premultiplied, as the canvas holds it
constexpr Vec2 kCentre{320, 480};

// A 64 x 64 canvas centred on (320, 480), so world (320, 480) is canvas pixel (32, 32); an opaque
// red target the canvas's size; a 16-pixel white brush at half alpha and an opaque one.
class ScribbleNodeTest : public ScribbleStage {
protected:
    // The pictures are written before anything asks for them by name, and the canvas joins the
    // scene at its place before the first paint, because paint takes world points.
    void SetUp() override {
        ScribbleStage::SetUp();
        picture("target/red.png", 64, 64, {255, 0, 0, 255});
        picture("fill/green_half.png", 64, 64, {0, 255, 0, 128});
        picture("brush/half.png", 16, 16, {255, 255, 255, 128});
        picture("brush/solid.png", 16, 16, {255, 255, 255, 255});
        picture("brush/wide.png", 48, 48, {255, 255, 255, 255});
        canvas = ScribbleNode::create({64, 64});
        ASSERT_TRUE(canvas);
        canvas->setPosition(kCentre);
        scene()->addChild(canvas.get());
        ASSERT_TRUE(canvas->useTarget("target/red.png"));
    }
    // The canvas is dropped first so that it does not outlive the stage it was made on.
    void TearDown() override {
        canvas = nullptr;
        ScribbleStage::TearDown();
    }

    // The middle of a stamp at kCentre. It lies in a 16-pixel brush's area, pixels 24 to 39 both
    // ways, so one read tells what the stamp did.
    Color4B centre() const { return canvasPixel(canvas.get(), 32, 32); }

    RefPtr<ScribbleNode> canvas;
};

struct BrushCase {
    int type;
    bool antiAliasing;
    Color4B expected;
};

// The brush alpha is 128 / 255 = 0.502. With anti-aliasing it scales the red to (128, 0, 0, 128),
// and the canvas keeps 0.498 of its green, 64, with alpha 128 + 64 = 192. Straight alpha over
// multiplies by the alpha once more: red 128 * 0.502 = 64, alpha 64 + 64 = 128. Without
// anti-aliasing the brush's alpha does not reach the blend, so replace gives full red and erase
// multiplies by 1.
TEST_F(ScribbleNodeTest, EachBrushTypeBlendsTheTargetOverTheCanvasAsItsTableSays) {
    // Half-alpha brush over a red target onto a half-transparent green canvas.
    const std::vector<BrushCase> cases = {
        {Scribble::kBrushReplace, false, kRed},                       // replaced
        {Scribble::kBrushReplace, true, {128, 64, 0, 192}},           // premultiplied over
        {Scribble::kBrushPremultipliedOver, true, {128, 64, 0, 192}}, // the same
        {Scribble::kBrushOver, true, {64, 64, 0, 128}},               // straight alpha over
        {Scribble::kBrushErase, false, kHalfGreen},                   // times alpha 1: unchanged
        {Scribble::kBrushErase, true, {0, 64, 0, 64}},                // times the brush's alpha
        {Scribble::kBrushClear, false, {0, 0, 0, 0}},                 // transparent black
    };
    for (const BrushCase& c : cases) {
        SCOPED_TRACE("type " + std::to_string(c.type) + (c.antiAliasing ? " with anti-aliasing" : ""));
        // The cases share one canvas, so each starts by wiping the last result and laying the
        // green again. The paint overload that takes a picture name draws the whole picture
        // without the brush.
        canvas->resetCanvas();
        canvas->paint("fill/green_half.png");
        ASSERT_TRUE(pixelNear(centre(), kHalfGreen));
        // Set for each case because the flag stays on the canvas, and set before useBrush because
        // the same type gives another blend with it: replace becomes premultiplied over.
        canvas->setAntiAliasingBrush(c.antiAliasing);
        ASSERT_TRUE(canvas->useBrush("brush/half.png", c.type, 1.0f));
        canvas->paint(kCentre);
        EXPECT_TRUE(pixelNear(centre(), c.expected));
        // Outside the 16-pixel stamp the canvas is untouched.
        EXPECT_TRUE(pixelNear(canvasPixel(canvas.get(), 32 + 9, 32), kHalfGreen));
    }
}

// The picture's rows count from the top and the canvas's from the bottom. Canvas pixel (28, 36) is
// picture row 64 - 1 - 36 = 27, in the upper half, so it must be red; a flipped target would show
// blue there.
TEST_F(ScribbleNodeTest, StampRevealsTheTargetPixelsUnderTheBrushUpright) {
    // Quarters of the target: red top-left, green top-right, blue bottom-left, white bottom-right.
    drawnPicture("target/quarters.png", 64, 64, [](int x, int y) -> Color4B {
        if (y < 32) {
            return x < 32 ? Color4B{255, 0, 0, 255} : Color4B{0, 255, 0, 255};
        }
        return x < 32 ? Color4B{0, 0, 255, 255} : Color4B{255, 255, 255, 255};
    });
    ASSERT_TRUE(canvas->useTarget("target/quarters.png"));
    ASSERT_TRUE(canvas->useBrush("brush/solid.png", Scribble::kBrushReplace, 1.0f));
    canvas->paint(kCentre);
    EXPECT_TRUE(pixelNear(canvasPixel(canvas.get(), 28, 36), {255, 0, 0, 255}));
    EXPECT_TRUE(pixelNear(canvasPixel(canvas.get(), 36, 36), {0, 255, 0, 255}));
    EXPECT_TRUE(pixelNear(canvasPixel(canvas.get(), 28, 28), {0, 0, 255, 255}));
    EXPECT_TRUE(pixelNear(canvasPixel(canvas.get(), 36, 28), {255, 255, 255, 255}));
    // The four reads cannot see paint outside the stamp. The count of 256 can.
    EXPECT_EQ(paintedPixels(canvas.get()), 16 * 16);

    // The canvas sprite shows it upright on the frame, at the stamp's place.
    RefPtr<engine::Image> frame = drawFrame();
    // World (314, 486) is canvas pixel (26, 38), top-left in the stamp, and (326, 474) is (38,
    // 26), bottom-right. The frame is allowed a wider tolerance than a direct read of the canvas.
    EXPECT_TRUE(pixelNear(at(*frame, 314, 486), {255, 0, 0, 255}, 6));
    EXPECT_TRUE(pixelNear(at(*frame, 326, 474), {255, 255, 255, 255}, 6));
}

TEST_F(ScribbleNodeTest, RateModeErasesByTheRateWhateverTheColours) {
    ASSERT_TRUE(canvas->useBrush("brush/solid.png", Scribble::kBrushReplace, 1.0f));
    canvas->paint(kCentre);
    ASSERT_TRUE(pixelNear(centre(), kRed));

    ASSERT_TRUE(canvas->useBrush("brush/solid.png", Scribble::kBrushErase, 1.0f));
    // With solid mode off, the erase blend multiplies the canvas by 1 minus the rate, whatever the
    // target's colour. One stamp at 0.1 takes 255 to 229.5, which may be stored as 229 or 230.
    canvas->setBrushSolid(false, 0.1f);
    canvas->paint(kCentre);
    EXPECT_TRUE(pixelNear(centre(), {230, 0, 0, 230}, 2));
    // Starts at 1 because one stamp is already down, which makes 22. 0.9 to the 22nd is 0.098, and
    // 255 times that is about 25; the lower bound of 20 leaves room for the rounding of each pass.
    for (int i = 1; i < 22; ++i) {
        canvas->paint(kCentre);
    }
    EXPECT_LT(centre().a, 26) << "22 stamps at a tenth leave less than 10 %";
    EXPECT_GT(centre().a, 20);

    // Rate 1 is the eraser: transparency again.
    canvas->setBrushSolid(false, 1.0f);
    canvas->paint(kCentre);
    // Tolerance 0, since a factor of zero leaves no rounding to forgive.
    EXPECT_TRUE(pixelNear(centre(), {0, 0, 0, 0}, 0));

    // Solid mode with the same blend keeps what is there (alpha 1).
    canvas->paint(kCentre);
    canvas->setBrushSolid(true, 1.0f);
    // The overload with only a type changes the blend and keeps the loaded brush picture. The
    // canvas is empty here, so red comes back only if solid mode and the replace blend are both in
    // force.
    ASSERT_TRUE(canvas->useBrush(Scribble::kBrushReplace));
    canvas->paint(kCentre);
    EXPECT_TRUE(pixelNear(centre(), kRed));
}

TEST_F(ScribbleNodeTest, RateModeAtATenthStopsAtAFewLevelsOfAlpha) {
    ASSERT_TRUE(canvas->useBrush("brush/solid.png", Scribble::kBrushReplace, 1.0f));
    canvas->paint(kCentre);
    ASSERT_TRUE(canvas->useBrush("brush/solid.png", Scribble::kBrushErase, 1.0f));
    canvas->setBrushSolid(false, 0.1f);
    std::vector<int> levels;
    for (int i = 0; i < 80; ++i) {
        canvas->paint(kCentre);
        levels.push_back(centre().a);
    }
    // Each pass keeps 9 tenths rounded to 8 bits (229, 206, 185, ... here), so once 0.9 a rounds
    // back to a (4 on llvmpipe) nothing more goes.
    const int rest = levels.back();
    // With rounding to nearest, 4 * 0.9 = 3.6 goes back to 4. At 5 the product is 4.5, which can
    // go either way, hence the upper bound of 5. A rest of 0 would mean that the rate alone could
    // clear the canvas.
    EXPECT_GE(rest, 1);
    EXPECT_LE(rest, 5);
    // Entry 60 of 80 is the level after the 61st stamp. If it equals the last one, the level has
    // stood still for the final 19 stamps.
    EXPECT_EQ(levels[levels.size() - 20], rest) << "the level was reached well before";
}

TEST_F(ScribbleNodeTest, AlphaTestsDiscardAtOrBelowTheBrushValueAndBelowTheTargetValue) {
    // Brush alpha 128 is 0.502.
    ASSERT_TRUE(canvas->useBrush("brush/half.png", Scribble::kBrushReplace, 1.0f));
    canvas->setBrushAlphaTestValue(0.51f);
    canvas->paint(kCentre);
    EXPECT_EQ(centre().a, 0) << "a brush texel under the test paints nothing";
    // 0.502 is above 0.5, so the texel passes. It then paints full red rather than half, because
    // anti-aliasing is off and the brush's alpha only decides whether a texel paints.
    canvas->setBrushAlphaTestValue(0.5f);
    canvas->paint(kCentre);
    EXPECT_TRUE(pixelNear(centre(), kRed));

    // Equal values: the brush test discards (<=), the target test keeps (<).
    canvas->resetCanvas();
    ASSERT_TRUE(canvas->useBrush("brush/solid.png", Scribble::kBrushReplace, 1.0f));
    canvas->setBrushAlphaTestValue(1.0f);
    canvas->paint(kCentre);
    EXPECT_EQ(centre().a, 0);
    canvas->setBrushAlphaTestValue(0.0f);
    // The brush value goes back to 0 first, so that the target test alone decides. The opaque
    // target has alpha 1, and 1 < 1 is false, so it is kept.
    canvas->getScribble()->setTargetAlphaTestValue(1.0f);
    canvas->paint(kCentre);
    EXPECT_TRUE(pixelNear(centre(), kRed));

    // A half-transparent target under a target test above its alpha paints nothing.
    canvas->resetCanvas();
    picture("target/half.png", 64, 64, {255, 0, 0, 128});
    ASSERT_TRUE(canvas->useTarget("target/half.png"));
    // The brush is opaque here and its test value 0, so what stops the paint is the target's 0.502
    // against 0.51.
    canvas->getScribble()->setTargetAlphaTestValue(0.51f);
    canvas->paint(kCentre);
    EXPECT_EQ(centre().a, 0);
    canvas->getScribble()->setTargetAlphaTestValue(0.5f);
    canvas->paint(kCentre);
    EXPECT_TRUE(pixelNear(centre(), {128, 0, 0, 128}));

    // Out of range: logged, used all the same.
    engine::LogCapture capture;
    canvas->setBrushAlphaTestValue(1.5f);
    EXPECT_TRUE(capture.contains("Apha value must in [0.0,1.0]"));
    canvas->resetCanvas();
    // An opaque brush's alpha of 1 is at or below 1.5, so the stamp is discarded. The target's
    // 0.502 passes its own test at 0.5, which leaves the brush value as the cause. It also shows
    // that resetCanvas keeps the test values.
    canvas->paint(kCentre);
    EXPECT_EQ(centre().a, 0);
}

// A line of stamps begins at its start point, moves on by a quarter of the brush's width and
// leaves the end point out. Callers that need the end painted must stamp it as a point of its own.
TEST_F(ScribbleNodeTest, SegmentsStampAQuarterBrushApartAndNeverTheirEnd) {
    // A 48-pixel brush: step 12.
    const auto points = ScribbleUtil::getInstance()->interpolate({0, 0}, {100, 0}, 12.0f);
    std::vector<int> xs;
    for (const Vec2& p : points) {
        xs.push_back(static_cast<int>(std::lround(p.x)));
    }
    EXPECT_EQ(xs, (std::vector<int>{0, 12, 24, 36, 48, 60, 72, 84, 96}));
    EXPECT_TRUE(ScribbleUtil::getInstance()->interpolate({5, 5}, {5, 5}, 1.0f).empty());
    // Half a unit gives an empty list, so not even the start point is stamped.
    EXPECT_TRUE(ScribbleUtil::getInstance()->interpolate({5, 5}, {5.5f, 5}, 1.0f).empty());
    // A step below 1 would never move on: it counts as 1.
    EXPECT_EQ(ScribbleUtil::getInstance()->interpolate({0, 0}, {3, 4}, 0.25f).size(), 5u);

    ASSERT_TRUE(canvas->useBrush("brush/wide.png", Scribble::kBrushReplace, 1.0f));
    EXPECT_EQ(canvas->getScribble()->stampStep(), 12.0f);
    // From the canvas's left edge 20 units right: one stamp at the left edge, none at the end.
    canvas->useBrush("brush/solid.png", Scribble::kBrushReplace, 1.0f);
    // A 16-pixel brush steps by 4, so the stamps are centred on canvas x 0, 4, 8, 12 and 16. The
    // first covers up to pixel 7, so pixel 8 needs the second. The last ends at pixel 23, while a
    // stamp at 20 would have covered 12 to 27 and so pixel 25.
    canvas->paint(Vec2{288, 480}, Vec2{308, 480});
    EXPECT_EQ(canvasPixel(canvas.get(), 7, 32).a, 255);
    EXPECT_EQ(canvasPixel(canvas.get(), 8, 32).a, 255) << "second stamp at 4";
    EXPECT_EQ(canvasPixel(canvas.get(), 25, 32).a, 0) << "the last stamp is at 16, not at 20";

    // A segment to the same point stamps nothing; the point alone stamps once.
    canvas->resetCanvas();
    // resetCanvas leaves the brush and the target in place, so painting goes on without loading
    // them again.
    canvas->paint(kCentre, kCentre);
    EXPECT_EQ(paintedPixels(canvas.get()), 0);
    canvas->paint(kCentre);
    EXPECT_EQ(paintedPixels(canvas.get()), 16 * 16);
}

TEST_F(ScribbleNodeTest, PointsOnTheCanvasEdgeStampAndPointsBeyondItDoNot) {
    ASSERT_TRUE(canvas->useBrush("brush/solid.png", Scribble::kBrushReplace, 1.0f));
    // The stamp covers pixels 56 to 71 and is cut at the canvas's edge, which leaves its
    // lower-left quarter, 56 to 63 both ways.
    canvas->paint(Vec2{352, 512}); // the top-right corner, pixel (64, 64)
    EXPECT_EQ(canvasPixel(canvas.get(), 63, 63).a, 255);
    canvas->resetCanvas();
    // Each point is half a unit outside, although an 8-pixel reach would still touch the canvas.
    // The test is on the point and not on the stamp's area.
    canvas->paint(std::vector<Vec2>{{352.5f, 480}, {320, 512.5f}, {287.5f, 480}});
    EXPECT_EQ(paintedPixels(canvas.get()), 0);
}

TEST_F(ScribbleNodeTest, NothingIsStampedWithoutATarget) {
    RefPtr<ScribbleNode> bare(ScribbleNode::create({32, 32}));
    ASSERT_TRUE(bare);
    scene()->addChild(bare.get());
    ASSERT_TRUE(bare->useBrush("brush/solid.png", Scribble::kBrushReplace, 1.0f));
    // The bare canvas stands at the origin, so this point is its middle and would be stamped if
    // there were a target.
    bare->paint(Vec2::ZERO);
    EXPECT_EQ(paintedPixels(bare.get()), 0);

    engine::LogCapture capture;
    // A picture that fails to load leaves the target null and puts nothing into the cache under
    // its name.
    EXPECT_FALSE(bare->useTarget("target/missing.png"));
    EXPECT_EQ(bare->getScribble()->getTarget(), nullptr);
    EXPECT_EQ(bare->getCachedTarget("target/missing.png"), nullptr);
}

TEST_F(ScribbleNodeTest, TargetWithTheSameTextureKeepsTheFirstSpriteAndItsPosition) {
    engine::Sprite* first = canvas->getScribble()->getTarget();
    ASSERT_NE(first, nullptr);
    // A target given without a position is put in the middle of the canvas, 64 / 2 each way.
    EXPECT_EQ(first->getPosition(), Vec2(32, 32));
    // Another sprite of the same picture, elsewhere.
    engine::Sprite* same = engine::Sprite::create("target/red.png");
    // The call reports success although the new sprite and its position are ignored. Code that
    // wants to move a target must not rely on setting the same picture again.
    ASSERT_TRUE(canvas->useTarget(same, {0, 0}));
    EXPECT_EQ(canvas->getScribble()->getTarget(), first);
    EXPECT_EQ(first->getPosition(), Vec2(32, 32));
    // A cached target keeps its first position when added again.
    ASSERT_TRUE(canvas->addTarget("target/red.png", {5, 5}));
    EXPECT_EQ(canvas->getCachedTarget("target/red.png")->getPosition(), Vec2(32, 32));
}

TEST_F(ScribbleNodeTest, UnknownBrushTypeKeepsTheBlendInForce) {
    ASSERT_TRUE(canvas->useBrush("brush/solid.png", Scribble::kBrushClear, 1.0f));
    // Held by value, so the comparison below is with the blend as it was before the unknown type.
    const engine::BlendFunc clear = canvas->getScribble()->getBrush()->getBlendFunc();
    // Type 7 is accepted and stored, so getBrushType can return a number that does not describe
    // the blend in use.
    ASSERT_TRUE(canvas->useBrush(7));
    EXPECT_EQ(canvas->getScribble()->getBrushType(), 7);
    EXPECT_EQ(canvas->getScribble()->getBrush()->getBlendFunc(), clear);
}

// A brush of 16 scaled by 2 covers canvas pixels 16 to 47, with its opaque half on rows 32 to 47.
// Transparent texels must be discarded, because replace would otherwise write the red target there
// too.
TEST_F(ScribbleNodeTest, ScaledBrushStampsItsScaledSizeUpright) {
    // Opaque top half, transparent bottom half.
    drawnPicture("brush/top.png", 16, 16, [](int, int y) -> Color4B {
        return y < 8 ? Color4B{255, 255, 255, 255} : Color4B{0, 0, 0, 0};
    });
    engine::LogCapture capture;
    ASSERT_TRUE(canvas->useBrush("brush/top.png", Scribble::kBrushReplace, 2.0f));
    EXPECT_TRUE(capture.contains("Warning: Dot use this function frequently"));
    EXPECT_EQ(canvas->getScribble()->getBrush()->getContentSize(), engine::Size(32, 32));
    canvas->paint(kCentre);
    // Half the scaled brush, give or take the row that sampling blends at the border.
    EXPECT_GE(paintedPixels(canvas.get()), 32 * 16);
    EXPECT_LE(paintedPixels(canvas.get()), 32 * 17);
    EXPECT_EQ(canvasPixel(canvas.get(), 32, 40).a, 255) << "the top half paints";
    EXPECT_EQ(canvasPixel(canvas.get(), 32, 24).a, 0);
}

TEST_F(ScribbleNodeTest, BrushThatCannotLoadOrScalesToNothingKeepsTheOldBrush) {
    ASSERT_TRUE(canvas->useBrush("brush/solid.png", Scribble::kBrushReplace, 1.0f));
    engine::Texture2D* old = canvas->getScribble()->getBrush()->getTexture();
    engine::LogCapture capture;
    // The empty path is refused before the type is taken over; otherwise the old brush would go on
    // as an eraser.
    EXPECT_FALSE(canvas->useBrush("", Scribble::kBrushErase, 1.0f));
    EXPECT_EQ(canvas->getScribble()->getBrushType(), Scribble::kBrushReplace)
        << "an empty path changes nothing";
    // 16 * 0.01 is 0.16 of a pixel, so no brush picture is left to use. This call and the missing
    // file account for the two log lines.
    EXPECT_FALSE(canvas->useBrush("brush/solid.png", Scribble::kBrushReplace, 0.01f));
    EXPECT_FALSE(canvas->useBrush("brush/missing.png", Scribble::kBrushReplace, 1.0f));
    EXPECT_EQ(capture.count("brush is null"), 2);
    EXPECT_EQ(canvas->getScribble()->getBrush()->getTexture(), old);
    // A failed useBrush leaves a working canvas: the old brush still stamps its full 256 pixels.
    canvas->paint(kCentre);
    EXPECT_EQ(paintedPixels(canvas.get()), 16 * 16);
}

TEST_F(ScribbleNodeTest, ResetCanvasClearsThePictureAndRestoresTheSprite) {
    ASSERT_TRUE(canvas->useBrush("brush/solid.png", Scribble::kBrushReplace, 1.0f));
    canvas->paint(kCentre);
    // Opacity and colour belong to the sprite that shows the canvas. paintedPixels reads the
    // texture and would not notice them, so they are checked apart.
    canvas->getCanvas()->getSprite()->setOpacity(0);
    canvas->getCanvas()->getSprite()->setColor({0, 0, 0});
    EXPECT_TRUE(canvas->resetCanvas());
    EXPECT_EQ(paintedPixels(canvas.get()), 0);
    EXPECT_EQ(canvas->getCanvas()->getSprite()->getOpacity(), 255);
    EXPECT_EQ(canvas->getCanvas()->getSprite()->getColor(), engine::Color3B::WHITE);
}

TEST_F(ScribbleNodeTest, EachCanvasHasItsOwnProgramWhichLeavesTheCacheWithIt) {
    RefPtr<ScribbleNode> other(ScribbleNode::create({64, 64}));
    ASSERT_TRUE(other);
    const std::string mine = canvas->getScribble()->getProgramName();
    const std::string theirs = other->getScribble()->getProgramName();
    EXPECT_NE(mine, theirs);
    // rfind with position 0 looks for a match only at the start, so this is a prefix test: the
    // name begins with the kind.
    EXPECT_EQ(mine.rfind(Scribble::kProgramKind, 0), 0u);
    engine::GLProgramCache* cache = engine::GLProgramCache::getInstance();
    ASSERT_NE(cache->getGLProgram(theirs), nullptr);

    // Uniforms do not leak between canvases: the other one erases while this one paints.
    other->setPosition(kCentre);
    // Both canvases lie on the same spot with opposite settings, the other one as a full eraser.
    // If they shared a program, the settings of one could decide what the other paints.
    scene()->addChild(other.get());
    ASSERT_TRUE(other->useTarget("target/red.png"));
    ASSERT_TRUE(other->useBrush("brush/solid.png", Scribble::kBrushErase, 1.0f));
    other->setBrushSolid(false, 1.0f);
    ASSERT_TRUE(canvas->useBrush("brush/solid.png", Scribble::kBrushReplace, 1.0f));
    canvas->paint(kCentre);
    EXPECT_TRUE(pixelNear(centre(), kRed));

    // The scene and the RefPtr each hold the canvas, so both must let go. One frame then runs
    // before the cache is asked.
    other->removeFromParent();
    other = nullptr;
    frames(1);
    EXPECT_EQ(cache->getGLProgram(theirs), nullptr);
    // A canvas made now, perhaps at the freed address, has a new name and a fresh program.
    RefPtr<ScribbleNode> next(ScribbleNode::create({64, 64}));
    ASSERT_TRUE(next);
    EXPECT_NE(next->getScribble()->getProgramName(), theirs);
    EXPECT_NE(cache->getGLProgram(next->getScribble()->getProgramName()), nullptr);
}

// The canvas at (100, 100) begins at world 68, so the touches at 76, 110 and 124 are canvas x 8,
// 42 and 56.
TEST_F(ScribbleNodeTest, TouchCanvasPaintsUnderTheFingerUntilDisabled) {
    RefPtr<ScribbleTouchNode> touchCanvas(ScribbleTouchNode::create({64, 64}));
    ASSERT_TRUE(touchCanvas);
    touchCanvas->setPosition({100, 100});
    scene()->addChild(touchCanvas.get());
    ASSERT_TRUE(touchCanvas->useTarget("target/red.png"));
    ASSERT_TRUE(touchCanvas->useBrush("brush/solid.png", Scribble::kBrushReplace, 1.0f));
    EXPECT_TRUE(touchCanvas->isEnabled());

    down({76, 100});
    EXPECT_EQ(canvasPixel(touchCanvas.get(), 8, 32).a, 255);
    move({110, 100});
    // The segment runs from the new point back to the old one. A stamp on 42 covers 34 to 49 and
    // so pixel 48. Walking from 8 in steps of 4 would end at 40, which reaches only 47.
    EXPECT_EQ(canvasPixel(touchCanvas.get(), 48, 32).a, 255) << "the segment back to the last point";
    EXPECT_EQ(canvasPixel(touchCanvas.get(), 60, 32).a, 0);
    up({124, 100});
    EXPECT_EQ(canvasPixel(touchCanvas.get(), 60, 32).a, 255) << "the end point";

    // Disabled, it lets the touch through to what lies beneath.
    touchCanvas->resetCanvas();
    touchCanvas->disable();
    bool beneathGotIt = false;
    auto* beneath = engine::EventListenerTouchOneByOne::create();
    // The assignment's value is true, so this listener claims the touch. It hears of it only if
    // the canvas did not take it first.
    beneath->onTouchBegan = [&](engine::Touch*, engine::Event*) { return beneathGotIt = true; };
    director->getEventDispatcher()->addEventListenerWithFixedPriority(beneath, 2);
    down({100, 100});
    up({100, 100});
    EXPECT_TRUE(beneathGotIt);
    EXPECT_EQ(paintedPixels(touchCanvas.get()), 0);
    // The callback refers to a local variable, so the listener must be gone before the test
    // returns.
    director->getEventDispatcher()->removeEventListener(beneath);
}

} // namespace
