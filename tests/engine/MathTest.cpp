/*
 * Pins the value types, the view geometry, the clocks and the reference counting with
 * hand-computed results. Most tests build a value, run it through one or two operations and
 * compare, exactly where the result is representable and within a tolerance where rounding creeps
 * in. The transform tests fix the order in which products apply, and the view tests fix how a
 * frame is cropped to the design size. Only the reference counting test leans on shared state, the
 * autorelease pool, so it empties the pool before it counts anything.
 */
#include "engine/base/AffineTransform.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/BlendFunc.h"
#include "engine/base/Clock.h"
#include "engine/base/Color.h"
#include "engine/base/GLView.h"
#include "engine/base/Mat4.h"
#include "engine/base/MathUtil.h"
#include "engine/base/NullGLView.h"
#include "engine/base/Rect.h"
#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"
#include "engine/base/Vec2.h"

#include <gtest/gtest.h>

#include <string>

namespace engine {
namespace {

// An absolute tolerance, meant for small values. Floats near 1000 are about 6e-5 apart, so the
// view tests, which work in hundreds of units, pass 1e-2 instead.
constexpr float EPS = 1e-4f;

void expectNear(const Vec2& actual, const Vec2& expected, float eps = EPS) {
    EXPECT_NEAR(actual.x, expected.x, eps);
    EXPECT_NEAR(actual.y, expected.y, eps);
}

void expectNear(const Rect& actual, const Rect& expected, float eps = EPS) {
    EXPECT_NEAR(actual.origin.x, expected.origin.x, eps);
    EXPECT_NEAR(actual.origin.y, expected.origin.y, eps);
    EXPECT_NEAR(actual.size.width, expected.size.width, eps);
    EXPECT_NEAR(actual.size.height, expected.size.height, eps);
}

TEST(RectTest, ContainsPointIncludesBorders) {
    const Rect r(10, 20, 100, 50);
    struct Case {
        Vec2 point;
        bool inside;
    };
    // The rectangle spans x 10 to 110 and y 20 to 70. Corners and an inner point count as inside;
    // the misses lie 0.01 beyond each of the four sides in turn.
    const Case cases[] = {
        {{10, 20}, true},     {{110, 70}, true},      {{10, 70}, true},      {{60, 45}, true},
        {{9.99f, 45}, false}, {{110.01f, 45}, false}, {{60, 19.99f}, false}, {{60, 70.01f}, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(r.containsPoint(c.point), c.inside) << c.point.x << "," << c.point.y;
    }
}

TEST(RectTest, IntersectionUnionAndOverlap) {
    const Rect a(0, 0, 100, 100);
    EXPECT_TRUE(a.intersectsRect(Rect(50, 50, 100, 100)));
    EXPECT_TRUE(a.intersectsRect(Rect(100, 0, 10, 10))); // touching edge
    EXPECT_FALSE(a.intersectsRect(Rect(100.5f, 0, 10, 10)));
    EXPECT_FALSE(a.intersectsRect(Rect(0, -20, 10, 10)));

    // The overlap runs from the larger origin, (50, 60), to the smaller far corner, (100, 100),
    // which leaves 50 x 40. Rectangles that do not meet give the zero rectangle, not a negative
    // size.
    EXPECT_EQ(a.intersection(Rect(50, 60, 100, 100)), Rect(50, 60, 50, 40));
    EXPECT_EQ(a.intersection(Rect(20, 30, 10, 10)), Rect(20, 30, 10, 10));
    EXPECT_EQ(a.intersection(Rect(200, 200, 10, 10)), Rect::ZERO);

    // The union runs from x -10 to 100 and from y 0 to 150, hence 110 x 150.
    EXPECT_EQ(a.unionWithRect(Rect(-10, 50, 20, 100)), Rect(-10, 0, 110, 150));
}

TEST(PointFromStringTest, ParsesBracedPairsAndRejectsTheRest) {
    struct Case {
        const char* text;
        Vec2 expected;
    };
    // Blanks around braces and numbers are allowed, and so are exponents. Anything malformed gives
    // (0, 0) as a whole: "{1,}" does not keep its 1, and trailing characters as in "{1x,2}" spoil
    // the pair.
    const Case cases[] = {
        {"{1,2}", {1, 2}},
        {"{ 12.5 , -3 }", {12.5f, -3}},
        {"  {0.25,1e2}  ", {0.25f, 100}},
        {"", {0, 0}},
        {"{}", {0, 0}},
        {"{1}", {0, 0}},
        {"{1,}", {0, 0}},
        {"{a,b}", {0, 0}},
        {"1,2", {0, 0}},
        {"{1,2", {0, 0}},
        {"{1,2,3}", {0, 0}},
        {"{1x,2}", {0, 0}},
        {"{{1,2}}", {0, 0}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(pointFromString(c.text), c.expected) << '"' << c.text << '"';
    }
}

TEST(AffineTransformTest, ConcatAppliesFirstThenSecondAndInvertUndoes) {
    // Traced for (1, 1): scaling first gives (2, 3), then moving gives (12, 23). Moving first
    // gives (11, 21), then scaling gives (22, 63).
    const AffineTransform scale = AffineTransform::IDENTITY.scale(2, 3);
    const AffineTransform move = AffineTransform::IDENTITY.translate(10, 20);
    // scale, then move
    expectNear(scale.concat(move).apply(Vec2{1, 1}), {12, 23});
    // move, then scale
    expectNear(move.concat(scale).apply(Vec2{1, 1}), {22, 63});

    // Uneven scales, one of them negative, make the inverse more than a reversed rotation. The
    // determinant is 1.5 * -0.5 = -0.75, so an inverse exists.
    const AffineTransform t = AffineTransform::IDENTITY.translate(5, -7).rotate(0.7f).scale(1.5f, -0.5f);
    const Vec2 p{3, 4};
    expectNear(t.invert().apply(t.apply(p)), p);
    EXPECT_TRUE(t.concat(t.invert()).fuzzyEquals(AffineTransform::IDENTITY, EPS));
}

TEST(AffineTransformTest, RectIsTheBoxAroundTheMappedCorners) {
    const AffineTransform rotate = AffineTransform::IDENTITY.rotate(degreesToRadians(90));
    // A quarter turn counterclockwise maps (x, y) to (-y, x), so the 100 x 50 box ends up spanning
    // x -50 to 0 and y 0 to 100.
    expectNear(rotate.apply(Rect(0, 0, 100, 50)), Rect(-50, 0, 50, 100));
    const AffineTransform mirror = AffineTransform::IDENTITY.scale(-1, 1);
    // Mirroring swaps the left and right edges: 10 to 30 becomes -30 to -10. The box has to be
    // rebuilt from the smallest and largest corner, or its width would come out as -20.
    expectNear(mirror.apply(Rect(10, 0, 20, 5)), Rect(-30, 0, 20, 5));
}

TEST(Mat4Test, MultiplyOrderInverseAndAffineRoundTrip) {
    const Mat4 move = Mat4::createTranslation(10, 20);
    const Mat4 scale = Mat4::createScale(2, 3);
    // Column vectors: (move * scale) scales first.
    expectNear((move * scale).transformPoint(Vec2{1, 1}), {12, 23});
    expectNear((scale * move).transformPoint(Vec2{1, 1}), {22, 63});
    // Column-major: translation lives in m[12], m[13].
    EXPECT_EQ(move.m[12], 10);
    EXPECT_EQ(move.m[13], 20);

    const Mat4 m = move * Mat4::createRotationZ(0.4f) * Mat4::createScale(-2, 0.5f);
    EXPECT_TRUE((m * m.getInversed()).fuzzyEquals(Mat4::IDENTITY, EPS));
    const AffineTransform affine = m.toAffine();
    EXPECT_TRUE(Mat4::fromAffine(affine).fuzzyEquals(m, EPS));
    expectNear(affine.apply(Vec2{3, -4}), m.transformPoint(Vec2{3, -4}));
    // A vector has no position, so the translation must not reach it. Subtracting the mapped
    // origin from the mapped point cancels the translation and leaves the same result.
    expectNear(m.transformVector(Vec2{1, 0}), m.transformPoint(Vec2{1, 0}) - m.transformPoint(Vec2::ZERO));

    // A singular matrix inverts to the identity rather than to garbage.
    EXPECT_EQ(Mat4::createScale(0, 1).getInversed(), Mat4::IDENTITY);
}

TEST(ColorTest, ConversionsAndBlendConstants) {
    EXPECT_EQ(Color3B(Color4B(1, 2, 3, 4)), Color3B(1, 2, 3));
    // The colour channels survive alpha 0, so the conversion neither multiplies nor divides by
    // alpha, and going through floats loses no 8-bit step.
    EXPECT_EQ(Color4B(Color4F(Color4B(251, 187, 184, 0))), Color4B(251, 187, 184, 0));
    // Out of range channels are clamped to 0 and 255. The 0.5 becomes 127.5 and then 128, so the
    // conversion rounds instead of truncating.
    EXPECT_EQ(Color4B(Color4F(2.0f, -1.0f, 0.5f, 1.0f)), Color4B(255, 0, 128, 255));
    EXPECT_EQ(BlendFunc::ALPHA_PREMULTIPLIED.src, 1u);
    EXPECT_EQ(BlendFunc::ALPHA_PREMULTIPLIED.dst, 0x0303u);
    EXPECT_EQ(BlendFunc::ALPHA_NON_PREMULTIPLIED.src, 0x0302u);
    EXPECT_EQ(BlendFunc::DISABLE, (BlendFunc{BlendFactor::ONE, BlendFactor::ZERO}));
}

TEST(GLViewTest, NoBorderPolicyGeometry) {
    struct Case {
        Size frame;
        float scale;
        Size visible;
        Vec2 origin;
    };
    // The scale is the larger of frame width / 640 and frame height / 960, so the design area
    // covers the whole frame. For 768 x 1024 that is max(1.2, 1.067) = 1.2; the visible height is
    // 1024 / 1.2 = 853.3, and half of the missing 106.7 puts the origin at y 53.3.
    const Case cases[] = {
        {{640, 960}, 1.0f, {640, 960}, {0, 0}},
        {{1280, 1920}, 2.0f, {640, 960}, {0, 0}},
        // Taller frame: width-limited, the sides are cropped.
        {{640, 1136},
         1136.0f / 960.0f,
         {640 * 960.0f / 1136.0f, 960},
         {(640 - 640 * 960.0f / 1136.0f) / 2, 0}},
        // Wider frame: the top and bottom are cropped.
        {{768, 1024}, 1.2f, {640, 1024 / 1.2f}, {0, (960 - 1024 / 1.2f) / 2}},
    };
    for (const auto& c : cases) {
        RefPtr<NullGLView> view(NullGLView::create("My Game", c.frame.width, c.frame.height));
        view->setDesignResolutionSize(640, 960, ResolutionPolicy::NO_BORDER);
        EXPECT_EQ(view->getViewName(), "My Game");
        EXPECT_FALSE(view->isOpenGLReady());
        EXPECT_NEAR(view->getScaleX(), c.scale, EPS);
        EXPECT_NEAR(view->getScaleY(), c.scale, EPS);
        EXPECT_NEAR(view->getVisibleSize().width, c.visible.width, 1e-2f);
        EXPECT_NEAR(view->getVisibleSize().height, c.visible.height, 1e-2f);
        expectNear(view->getVisibleOrigin(), c.origin, 1e-2f);
        // The frame's top-left pixel is the visible area's top-left point; its bottom-right pixel
        // the visible area's bottom-right.
        expectNear(view->convertFramePointToDesign({0, 0}), {c.origin.x, c.origin.y + c.visible.height},
                   1e-2f);
        // Frame points count y downwards and design points upwards, so the bottom of the frame
        // lands on the visible origin's y.
        expectNear(view->convertFramePointToDesign({c.frame.width, c.frame.height}),
                   {c.origin.x + c.visible.width, c.origin.y}, 1e-2f);
    }
}

TEST(GLViewTest, DesignRectToPixelsUsesTheViewport) {
    RefPtr<NullGLView> view(NullGLView::create("v", 640, 1136));
    view->setDesignResolutionSize(640, 960, ResolutionPolicy::NO_BORDER);
    const float s = 1136.0f / 960.0f;
    // At scale 1.183 the design is 757.3 pixels wide in a 640 pixel frame, so its left edge sits
    // at -58.7, outside the frame.
    const float left = (640 - 640 * s) / 2;
    expectNear(view->convertDesignRectToFramePixels(Rect(0, 0, 640, 960)), Rect(left, 0, 640 * s, 1136),
               1e-2f);
}

TEST(ClockTest, ManualClockStartsAtItsEpochAndMovesOnlyWhenTold) {
    ManualClock clock;
    EXPECT_EQ(clock.now(), (WallTime{ManualClock::MANUAL_EPOCH_SECONDS, 0}));
    EXPECT_EQ(clock.now(), clock.now());
    clock.advance(1.5);
    // The fraction goes into the microseconds: 1.5 s is one second and 500000 microseconds.
    EXPECT_EQ(clock.now(), (WallTime{ManualClock::MANUAL_EPOCH_SECONDS + 1, 500000}));
    EXPECT_EQ(clock.nowMilliseconds(), ManualClock::MANUAL_EPOCH_SECONDS * 1000 + 1500);
    // Going back is ignored: the clock stays at 1.5 s instead of dropping to -3.5.
    clock.advance(-5);
    EXPECT_DOUBLE_EQ(clock.monotonicSeconds(), 1.5);

    // 600 frames of 1/60 s come to 10 s, to the microsecond.
    ManualClock frames;
    // Each step is 16666.67 microseconds. Rounding every step to 16667 would end 200 microseconds
    // late, so the clock has to carry the fractions along.
    for (int i = 0; i < 600; ++i) {
        EXPECT_FLOAT_EQ(frames.beginFrame(1.0f / 60.0f), 1.0f / 60.0f);
    }
    EXPECT_EQ(frames.now(), (WallTime{ManualClock::MANUAL_EPOCH_SECONDS + 10, 0}));
}

TEST(ClockTest, SystemClockReadsTheSystemTime) {
    SystemClock clock;
    EXPECT_GT(clock.now().seconds, ManualClock::MANUAL_EPOCH_SECONDS);
    EXPECT_GE(clock.now().microseconds, 0);
    EXPECT_LT(clock.now().microseconds, 1000000);
    // The first frame has no previous one: it gets the interval.
    EXPECT_FLOAT_EQ(clock.beginFrame(0.25f), 0.25f);
    // The second frame measures real elapsed time, which a test cannot predict; it only must not
    // be negative.
    EXPECT_GE(clock.beginFrame(0.25f), 0.0f);
}

// Counts destructions in a counter owned by the test, which has to outlive every object that
// refers to it.
class Tracked : public Ref {
public:
    explicit Tracked(int& deaths) : deaths_(deaths) {}
    ~Tracked() override { ++deaths_; }

private:
    int& deaths_;
};

TEST(RefTest, CountsAutoreleaseAndRefPtr) {
    // The pool is shared by the whole process, so leftovers are released before the counting
    // starts.
    AutoreleasePool::getInstance()->clear();
    int deaths = 0;
    auto* object = new Tracked(deaths);
    EXPECT_EQ(object->getReferenceCount(), 1u);
    // Hands the creating reference to the pool without changing the count. Holder then makes it 2,
    // and clearing the pool brings it back to 1.
    object->autorelease();
    {
        RefPtr<Tracked> holder(object);
        EXPECT_EQ(object->getReferenceCount(), 2u);
        AutoreleasePool::getInstance()->clear();
        EXPECT_EQ(deaths, 0);
        EXPECT_EQ(object->getReferenceCount(), 1u);
        RefPtr<Tracked> copy = holder;
        holder = copy; // self-assignment through another holder keeps it alive
        EXPECT_EQ(object->getReferenceCount(), 2u);
    }
    EXPECT_EQ(deaths, 1);

    // Unretained autoreleased objects die when the pool is cleared, not before.
    (new Tracked(deaths))->autorelease();
    EXPECT_EQ(deaths, 1);
    AutoreleasePool::getInstance()->clear();
    EXPECT_EQ(deaths, 2);
}

} // namespace
} // namespace engine
