/*
 * Draws sprites into a frame and reads single pixels back to check what reached the screen. The
 * tests write small pictures of plain colours to files, load them through the sprite's own calls,
 * change a property and draw again. Frame positions have y growing upwards while picture rows
 * count from the top, so the first rows of a picture show at the higher y. Black is expected where
 * nothing is drawn. Tests that register frames or programs in the shared caches take them out
 * again.
 */
#include "engine/2d/Sprite.h"
#include "engine/2d/LayerColor.h"
#include "engine/2d/SpriteFrame.h"
#include "engine/2d/SpriteFrameCache.h"
#include "engine/base/LogCapture.h"
#include "engine/renderer/GLProgram.h"
#include "engine/renderer/GLProgramCache.h"
#include "engine/renderer/GLProgramState.h"
#include "engine/renderer/TextureCache.h"
#include "tests/engine/RenderingFixture.h"

#include <gtest/gtest.h>

#include <functional>

namespace engine {
namespace {

using testing_support::colorNear;
using testing_support::writePicture;

constexpr Color4B kRed{255, 0, 0, 255};
constexpr Color4B kGreen{0, 255, 0, 255};
constexpr Color4B kBlue{0, 0, 255, 255};
constexpr Color4B kWhite{255, 255, 255, 255};
constexpr Color4B kBlack{0, 0, 0, 255};

class SpriteTest : public testing_support::RenderingTest {
protected:
    // 128 x 128 points: top half red, bottom half blue.
    std::string redOverBlue() {
        // The callback gets column and row, with row 0 at the top, so rows 0 to 63 are red and
        // show above the sprite's position on screen.
        return writePicture(folder_ / "red_over_blue.png", 128, 128,
                            [](int, int y) { return y < 64 ? kRed : kBlue; });
    }
    // 128 x 128 points in quadrants: red top-left, green top-right, blue bottom-left, white bottom-right.
    std::string quadrants() {
        return writePicture(folder_ / "quadrants.png", 128, 128, [](int x, int y) {
            if (y < 64) {
                return x < 64 ? kRed : kGreen;
            }
            return x < 64 ? kBlue : kWhite;
        });
    }
    std::string whiteSquare(const std::string& name, int size) {
        // White leaves a tint or opacity unchanged when multiplied with it, so the pixel read back
        // is the factor itself.
        return writePicture(folder_ / name, size, size, [](int, int) { return kWhite; });
    }
};

// The box runs from 64 points left of and below the position to 64 right of and above it. Probes
// at 40 and 56 points fall inside, those at 80 outside; red above blue shows that the picture is
// not upside down.
TEST_F(SpriteTest, PictureFromFileIsDrawnUprightAroundItsPosition) {
    Sprite* sprite = Sprite::create(redOverBlue());
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->getContentSize(), Size(128, 128));
    sprite->setPosition(320, 480);
    scene()->addChild(sprite);

    RefPtr<Image> frame = drawFrame();
    ASSERT_TRUE(frame);
    EXPECT_TRUE(colorNear(at(*frame, 320, 480 + 40), kRed));
    EXPECT_TRUE(colorNear(at(*frame, 320, 480 - 40), kBlue));
    EXPECT_TRUE(colorNear(at(*frame, 320 - 56, 480 + 56), kRed));
    // Outside the 128-point box around the position nothing is drawn.
    EXPECT_TRUE(colorNear(at(*frame, 320, 480 + 80), kBlack));
    EXPECT_TRUE(colorNear(at(*frame, 320 + 80, 480), kBlack));
    EXPECT_TRUE(colorNear(at(*frame, 320, 480 - 80), kBlack));
}

TEST_F(SpriteTest, MissingFileGivesNullAndALogLine) {
    // Made before the load, so that the line written during it is caught.
    LogCapture log;
    EXPECT_EQ(Sprite::create(path("nowhere.png")), nullptr);
    EXPECT_TRUE(log.contains("nowhere.png"));
}

// The probes sit 32 points from the centre on both axes, the middle of a quadrant. A flip in x
// swaps the columns, one in y the rows, and both together exchange diagonal corners. The box
// itself does not move.
TEST_F(SpriteTest, FlipsMirrorThePictureInsideItsBox) {
    struct Case {
        bool flipX;
        bool flipY;
        Color4B topLeft;
        Color4B topRight;
        Color4B bottomLeft;
        Color4B bottomRight;
    };
    const Case cases[] = {
        {false, false, kRed, kGreen, kBlue, kWhite},
        {true, false, kGreen, kRed, kWhite, kBlue},
        {false, true, kBlue, kWhite, kRed, kGreen},
        {true, true, kWhite, kBlue, kGreen, kRed},
    };
    const std::string picture = quadrants();
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "flipX " << c.flipX << " flipY " << c.flipY);
        Sprite* sprite = Sprite::create(picture);
        ASSERT_NE(sprite, nullptr);
        sprite->setPosition(320, 480);
        sprite->setFlippedX(c.flipX);
        sprite->setFlippedY(c.flipY);
        scene()->addChild(sprite);
        RefPtr<Image> frame = drawFrame();
        EXPECT_TRUE(colorNear(at(*frame, 320 - 32, 480 + 32), c.topLeft));
        EXPECT_TRUE(colorNear(at(*frame, 320 + 32, 480 + 32), c.topRight));
        EXPECT_TRUE(colorNear(at(*frame, 320 - 32, 480 - 32), c.bottomLeft));
        EXPECT_TRUE(colorNear(at(*frame, 320 + 32, 480 - 32), c.bottomRight));
        // Taken out so that the next case is drawn over an empty background and not over this
        // sprite.
        sprite->removeFromParent();
    }
}

// Red is drawn over green. Premultiplied blending lets opaque red cover it; ONE, ONE adds the two,
// (255, 0, 0) + (0, 255, 0) = (255, 255, 0); ZERO, ONE drops the picture and keeps the green.
TEST_F(SpriteTest, BlendFunctionDecidesHowThePictureMeetsTheBackground) {
    struct Case {
        BlendFunc blend;
        Color4B expected;
    };
    const Case cases[] = {
        {BlendFunc::ALPHA_PREMULTIPLIED, kRed},
        {BlendFunc{BlendFactor::ONE, BlendFactor::ONE}, Color4B{255, 255, 0, 255}},
        {BlendFunc{BlendFactor::ZERO, BlendFactor::ONE}, kGreen},
    };
    scene()->addChild(LayerColor::create(kGreen, 640, 960));
    const std::string red = writePicture(folder_ / "red.png", 64, 64, [](int, int) { return kRed; });
    for (const Case& c : cases) {
        Sprite* sprite = Sprite::create(red);
        ASSERT_NE(sprite, nullptr);
        EXPECT_EQ(sprite->getBlendFunc(), BlendFunc::ALPHA_PREMULTIPLIED);
        sprite->setBlendFunc(c.blend);
        sprite->setPosition(320, 480);
        scene()->addChild(sprite);
        RefPtr<Image> frame = drawFrame();
        EXPECT_TRUE(colorNear(at(*frame, 320, 480), c.expected)) << c.blend.src << " " << c.blend.dst;
        // A point far outside the 64-point sprite: the blend function must not change how the
        // layer is drawn.
        EXPECT_TRUE(colorNear(at(*frame, 100, 100), kGreen));
        sprite->removeFromParent();
    }
}

// The sprite starts at 32 x 32, so it would reach 16 points from its centre. The probe 90 points
// to the right is blue only if the new size of 200 x 100 took effect, and the one at 110 lies just
// past its edge.
TEST_F(SpriteTest, NewPictureByPathBringsItsRectAndContentSize) {
    Sprite* sprite = Sprite::create(whiteSquare("small.png", 32));
    ASSERT_NE(sprite, nullptr);
    const std::string big = writePicture(folder_ / "big.png", 200, 100, [](int, int) { return kBlue; });
    ASSERT_TRUE(sprite->setTexture(big));
    EXPECT_EQ(sprite->getContentSize(), Size(200, 100));
    EXPECT_EQ(sprite->getTextureRect(), Rect(0, 0, 200, 100));

    sprite->setPosition(320, 480);
    scene()->addChild(sprite);
    RefPtr<Image> frame = drawFrame();
    EXPECT_TRUE(colorNear(at(*frame, 320 + 90, 480 + 40), kBlue));
    EXPECT_TRUE(colorNear(at(*frame, 320 + 110, 480), kBlack));

    // A failed load leaves the picture as it was.
    LogCapture log;
    EXPECT_FALSE(sprite->setTexture(path("missing.png")));
    EXPECT_EQ(sprite->getContentSize(), Size(200, 100));
    EXPECT_TRUE(colorNear(at(*drawFrame(), 320 + 90, 480 + 40), kBlue));
}

// A sprite without a picture still has a size and a box, (320 - 150, 480 - 150) with 300 x 300,
// but adds no pixel. The hidden one is shown afterwards to prove that the count of 0 was not due
// to a picture that draws nothing anyway.
TEST_F(SpriteTest, EmptyAndHiddenSpritesDrawNothing) {
    Sprite* empty = Sprite::create();
    ASSERT_NE(empty, nullptr);
    empty->setContentSize({300, 300});
    empty->setPosition(320, 480);
    EXPECT_EQ(empty->getBoundingBox(), Rect(170, 330, 300, 300));
    scene()->addChild(empty);

    Sprite* hidden = Sprite::create(whiteSquare("white.png", 64));
    ASSERT_NE(hidden, nullptr);
    hidden->setPosition(320, 480);
    hidden->setVisible(false);
    scene()->addChild(hidden);

    EXPECT_EQ(countNonBlack(*drawFrame()), 0);
    hidden->setVisible(true);
    EXPECT_GT(countNonBlack(*drawFrame()), 0);
}

// Over black, white times the parent's colour and opacity gives (128, 0, 128). The sprite's own
// opacity multiplies on top of that: 128 x 128 / 255 is about 64. The sprite's stored colour is
// not touched.
TEST_F(SpriteTest, OpacityAndColourOfTheParentCascade) {
    Node* parent = Node::create();
    parent->setOpacity(128);
    parent->setColor(Color3B{255, 0, 255});
    scene()->addChild(parent);
    Sprite* sprite = Sprite::create(whiteSquare("white.png", 64));
    ASSERT_NE(sprite, nullptr);
    sprite->setPosition(320, 480);
    parent->addChild(sprite);

    EXPECT_TRUE(colorNear(at(*drawFrame(), 320, 480), Color4B{128, 0, 128, 255}));
    sprite->setOpacity(128);
    EXPECT_TRUE(colorNear(at(*drawFrame(), 320, 480), Color4B{64, 0, 64, 255}));
}

// Four colours in one picture tell which part a frame took. Rects count from the picture's
// top-left, so (64, 0) is the green quarter and (0, 64) the blue one. `source` is not added to the
// scene; it just supplies a frame.
TEST_F(SpriteTest, SpriteFrameCanComeFromAnotherSpriteAFileOrTheCache) {
    const std::string quarters = quadrants();
    Sprite* source = Sprite::create(quarters, Rect(64, 0, 64, 64)); // the green quarter
    ASSERT_NE(source, nullptr);
    EXPECT_EQ(source->getContentSize(), Size(64, 64));

    Sprite* copy = Sprite::create(redOverBlue());
    ASSERT_NE(copy, nullptr);
    // Brings the other sprite's texture along with its rect, so the size drops from 128 to 64
    // points.
    copy->setSpriteFrame(source->getSpriteFrame());
    EXPECT_EQ(copy->getContentSize(), Size(64, 64));
    EXPECT_EQ(copy->getTexture(), source->getTexture());
    EXPECT_TRUE(copy->isFrameDisplayed(source->getSpriteFrame()));
    copy->setPosition(160, 480);
    scene()->addChild(copy);

    Sprite* fromFile = Sprite::create();
    ASSERT_TRUE(fromFile->setSpriteFrame(redOverBlue()));
    EXPECT_EQ(fromFile->getContentSize(), Size(128, 128));
    fromFile->setPosition(480, 480);
    scene()->addChild(fromFile);

    SpriteFrameCache::getInstance()->addSpriteFrame(SpriteFrame::create(quarters, Rect(0, 64, 64, 64)),
                                                    "blue");
    Sprite* cached = Sprite::createWithSpriteFrameName("blue");
    ASSERT_NE(cached, nullptr);
    cached->setPosition(320, 200);
    scene()->addChild(cached);

    RefPtr<Image> frame = drawFrame();
    EXPECT_TRUE(colorNear(at(*frame, 160, 480), kGreen));
    EXPECT_TRUE(colorNear(at(*frame, 480, 480 + 40), kRed));
    EXPECT_TRUE(colorNear(at(*frame, 320, 200), kBlue));

    LogCapture log;
    EXPECT_FALSE(cached->setSpriteFrame(path("missing.png")));
    EXPECT_TRUE(colorNear(at(*drawFrame(), 320, 200), kBlue));
    EXPECT_EQ(Sprite::createWithSpriteFrameName("no such frame"), nullptr);
    // The frame cache is shared, so "blue" would otherwise still be there for later tests.
    SpriteFrameCache::getInstance()->removeSpriteFrames();
}

// The content size is that of the original, so the sprite is centred as if nothing had been
// trimmed. The 64-point piece then covers x 352 to 416, and the sprite's own centre at x = 320
// stays empty; without the offset it would be white.
TEST_F(SpriteTest, TrimmedFrameSitsByItsOffsetInsideTheOriginalSize) {
    Texture2D* texture = TextureCache::getInstance()->addImage(whiteSquare("white.png", 64));
    ASSERT_NE(texture, nullptr);
    // 64 x 64 of a 256 x 256 original, its centre 64 points right of the original's centre.
    Sprite* sprite = Sprite::createWithSpriteFrame(
        SpriteFrame::createWithTexture(texture, Rect(0, 0, 64, 64), false, Vec2(64, 0), Size(256, 256)));
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->getContentSize(), Size(256, 256));
    sprite->setPosition(320, 480);
    scene()->addChild(sprite);
    RefPtr<Image> frame = drawFrame();
    EXPECT_TRUE(colorNear(at(*frame, 320 + 64, 480), kWhite));
    EXPECT_TRUE(colorNear(at(*frame, 320, 480), kBlack));
}

TEST_F(SpriteTest, ProgramStateDrawsTheSpriteAndCanBeSetOnAWholeTree) {
    // The fragment shader takes the picture's alpha alone and ignores the vertex colour, so an
    // opaque white picture comes out in the plain tint.
    GLProgram* program = GLProgram::createWithSources(GLProgram::positionTextureColorVertexSource(), R"(
precision mediump float;
varying lowp vec4 v_color;
varying mediump vec2 v_texCoord;
uniform sampler2D u_texture;
uniform vec4 u_tint;
void main() {
    gl_FragColor = u_tint * texture2D(u_texture, v_texCoord).a;
}
)");
    ASSERT_NE(program, nullptr);
    GLProgramState* state = GLProgramState::create(program);
    state->setUniformVec4("u_tint", 0.0f, 1.0f, 0.0f, 1.0f);

    const std::string white = whiteSquare("white.png", 64);
    Sprite* parent = Sprite::create(white);
    Sprite* child = Sprite::create(white);
    Sprite* untouched = Sprite::create(white);
    ASSERT_TRUE(parent && child && untouched);
    parent->setPosition(160, 480);
    // Child positions count from the parent's lower-left corner, which is at (160 - 32, 480 - 32)
    // = (128, 448). Adding (192, 32) puts the child at (320, 480).
    child->setPosition(32 + 160, 32); // 160 points right of the parent
    parent->addChild(child);
    untouched->setPosition(320, 200);
    scene()->addChild(parent);
    scene()->addChild(untouched);

    // Parent and child now share one state and so one tint. `untouched` is not below the parent
    // and stays white.
    Sprite::setGLProgramStateRecursively(parent, state);
    RefPtr<Image> frame = drawFrame();
    EXPECT_TRUE(colorNear(at(*frame, 160, 480), kGreen));
    EXPECT_TRUE(colorNear(at(*frame, 320, 480), kGreen));
    EXPECT_TRUE(colorNear(at(*frame, 320, 200), kWhite));

    // The sprite's own state is its own: changing it leaves the others alone.
    untouched->setGLProgram(program);
    untouched->getGLProgramState()->setUniformVec4("u_tint", 1.0f, 0.0f, 0.0f, 1.0f);
    frame = drawFrame();
    EXPECT_TRUE(colorNear(at(*frame, 320, 200), kRed));
    EXPECT_TRUE(colorNear(at(*frame, 160, 480), kGreen));

    // Null takes the sprite back to standard drawing, which shows the white picture again.
    parent->setGLProgramState(nullptr);
    EXPECT_TRUE(colorNear(at(*drawFrame(), 160, 480), kWhite));
}

// A sprite's quad is kept between frames: every change to what it shows reaches the next frame.
TEST_F(SpriteTest, EachChangeOfOneSpriteShowsInTheNextFrame) {
    Sprite* sprite = Sprite::create(quadrants());
    ASSERT_NE(sprite, nullptr);
    sprite->setPosition(320, 480);
    scene()->addChild(sprite);
    const std::string other = redOverBlue();
    struct Step {
        const char* what;
        std::function<void()> change;
        Vec2 at;
        Color4B expected;
    };
    // The steps work on one sprite and build on each other, so their order matters: a step undoes
    // what an earlier one set where that would spoil its expected colour.
    const Step steps[] = {
        {"as made", [] {}, {320 - 32, 480 + 32}, kRed},
        {"flipped in x", [&] { sprite->setFlippedX(true); }, {320 - 32, 480 + 32}, kGreen},
        {"flipped back, tinted red",
         [&] {
             // With the flip left on, this corner would show the blue quadrant, and blue times red
             // is black.
             sprite->setFlippedX(false);
             sprite->setColor({255, 0, 0});
         },
         {320 + 32, 480 - 32},
         kRed},
        {"white again at half opacity",
         [&] {
             sprite->setColor(Color3B::WHITE);
             sprite->setOpacity(128);
         },
         {320 + 32, 480 - 32},
         Color4B{128, 128, 128, 255}},
        {"the parent's opacity cascades",
         [&] {
             // Back to full first: together with the scene's 128 a sprite opacity of 128 would
             // give about 64.
             sprite->setOpacity(255);
             scene()->setOpacity(128);
         },
         {320 - 32, 480 + 32},
         Color4B{128, 0, 0, 255}},
        {"a rect of the top-right quadrant",
         [&] {
             scene()->setOpacity(255);
             // The shown part is now 64 points wide around the position, so the probe moves in to
             // 16 points. The whole picture had blue there, which makes green proof of the new
             // rect.
             sprite->setTextureRect({64, 0, 64, 64});
         },
         {320 - 16, 480 - 16},
         kGreen},
        {"another picture", [&] { sprite->setTexture(other); }, {320, 480 + 40}, kRed},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.change();
        // Drawn after each single change, so a quad left over from the step before would show the
        // old colour.
        EXPECT_TRUE(colorNear(at(*drawFrame(), step.at.x, step.at.y), step.expected));
    }
}

// Sprites keep the shared standard state between draws; a program put in the cache under the
// standard name, or taken out again, is what the next frame draws with.
TEST_F(SpriteTest, TheSharedStandardStateFollowsTheProgramCache) {
    // Held by a reference of the test's own: the pointer is still compared after the cache has let
    // the program go.
    RefPtr<GLProgram> green(GLProgram::createWithSources(GLProgram::positionTextureColorVertexSource(), R"(
precision mediump float;
varying mediump vec2 v_texCoord;
uniform sampler2D u_texture;
void main() {
    gl_FragColor = vec4(0.0, 1.0, 0.0, 1.0) * texture2D(u_texture, v_texCoord).a;
}
)"));
    ASSERT_TRUE(green);
    Sprite* sprite = Sprite::create(whiteSquare("white.png", 64));
    ASSERT_NE(sprite, nullptr);
    sprite->setPosition(320, 480);
    scene()->addChild(sprite);
    // Drawing once first makes the sprite take up the shared state before the program behind it
    // changes.
    EXPECT_TRUE(colorNear(at(*drawFrame(), 320, 480), kWhite));

    GLProgramCache::getInstance()->addGLProgram(green.get(), GLProgram::SHADER_POSITION_TEXTURE_COLOR);
    EXPECT_TRUE(colorNear(at(*drawFrame(), 320, 480), kGreen));
    EXPECT_EQ(Sprite::getSharedProgramState(GLProgram::SHADER_POSITION_TEXTURE_COLOR)->getGLProgram(),
              green.get());

    // With the entry gone, the standard program is used again, though the sprite itself was not
    // touched. Later tests also find the usual program under this name.
    GLProgramCache::getInstance()->removeGLProgram(GLProgram::SHADER_POSITION_TEXTURE_COLOR);
    EXPECT_TRUE(colorNear(at(*drawFrame(), 320, 480), kWhite));
    EXPECT_NE(Sprite::getSharedProgramState(GLProgram::SHADER_POSITION_TEXTURE_COLOR)->getGLProgram(),
              green.get());
}

TEST_F(SpriteTest, NearestFilteringKeepsTexelsSharpWhereLinearBlends) {
    // Two texels, red and blue, stretched over 256 points.
    const std::string twoTexels =
        writePicture(folder_ / "two.png", 2, 1, [](int x, int) { return x == 0 ? kRed : kBlue; });
    Sprite* sprite = Sprite::create(twoTexels);
    ASSERT_NE(sprite, nullptr);
    sprite->setScale(128.0f, 64.0f);
    sprite->setPosition(320, 480);
    scene()->addChild(sprite);

    // 40 points left of the middle: 0.34 of a texel from the boundary of the two texels.
    sprite->getTexture()->setAliasTexParameters();
    // The point is still nearer to the centre of the red texel, so nearest filtering gives pure
    // red. Linear filtering mixes in a smaller share of blue. The setting belongs to the texture,
    // and the sprite needs no change for it to show.
    EXPECT_TRUE(colorNear(at(*drawFrame(), 320 - 40, 480), kRed, 2));
    sprite->getTexture()->setAntiAliasTexParameters();
    const Color4B blended = at(*drawFrame(), 320 - 40, 480);
    EXPECT_GT(blended.b, 40);
    EXPECT_GT(blended.r, 100);
}

} // namespace
} // namespace engine
