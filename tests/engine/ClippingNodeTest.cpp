/*
 * Renders real frames and samples their pixels to check which parts of a clipping node's children
 * are shown. Most tests put a green square stencil over a red layer on a black background, so a
 * sampled colour tells whether a child was drawn there, hidden, or the stencil itself leaked
 * through. The same checks are made for nested clips, for render textures with and without a
 * stencil buffer, and across two successive frames. One test draws no picture and follows the
 * stencil's running state instead.
 */
#include "engine/2d/ClippingNode.h"
#include "engine/2d/LayerColor.h"
#include "engine/2d/RenderTexture.h"
#include "engine/2d/Sprite.h"
#include "engine/base/LogCapture.h"
#include "tests/engine/RenderingFixture.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

using testing_support::colorNear;
using testing_support::writePicture;

constexpr Color4B kRed{255, 0, 0, 255};
// What a frame shows wherever nothing was drawn.
constexpr Color4B kBlack{0, 0, 0, 255};

class ClippingNodeTest : public testing_support::RenderingTest {
protected:
    // A green square stencil of the size, its lower-left corner at the clipping node's origin.
    Sprite* squareStencil(const std::string& name, int size) {
        // Green appears in none of the children these tests draw, so a visible stencil can be told
        // from them by its green channel.
        Sprite* sprite = Sprite::create(writePicture(folder_ / name, size, size, [](int, int) {
            return Color4B{0, 255, 0, 255};
        }));
        sprite->setAnchorPoint({0.0f, 0.0f});
        return sprite;
    }
    // A clipping node at (x, y) whose only child is a red layer over the whole design box.
    ClippingNode* clipOverRed(Node* stencil, float x, float y) {
        ClippingNode* clip = ClippingNode::create(stencil);
        clip->setPosition(x, y);
        LayerColor* red = LayerColor::create(kRed, 640, 960);
        // Cancels the node's own position: with the node at (200, 300) the layer sits at (-200,
        // -300) inside it, which is (0, 0) on the screen. Any missing red is then due to clipping
        // and not to the layer's edge.
        red->setPosition(-x, -y);
        clip->addChild(red);
        return clip;
    }
};

TEST_F(ClippingNodeTest, ChildrenShowInsideTheStencilOrOutsideWhenInverted) {
    struct Case {
        bool inverted;
        Color4B inside;
        Color4B outside;
    };
    const Case cases[] = {{false, kRed, kBlack}, {true, kBlack, kRed}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.inverted ? "inverted" : "plain");
        ClippingNode* clip = clipOverRed(squareStencil("square.png", 200), 200, 300);
        EXPECT_FALSE(clip->isInverted());
        clip->setInverted(c.inverted);
        scene()->addChild(clip);
        // The stencil covers x 200 to 400 and y 300 to 500. The first two points lie 10 points
        // inside opposite corners, the next two lie 10 points beyond the left and top edges, and
        // the last is far away.
        RefPtr<Image> frame = drawFrame();
        EXPECT_TRUE(colorNear(at(*frame, 210, 310), c.inside));
        EXPECT_TRUE(colorNear(at(*frame, 390, 490), c.inside));
        EXPECT_TRUE(colorNear(at(*frame, 190, 400), c.outside));
        EXPECT_TRUE(colorNear(at(*frame, 300, 510), c.outside));
        EXPECT_TRUE(colorNear(at(*frame, 600, 900), c.outside));
        // Takes this round's node off the scene so that the next frame shows only its own.
        clip->removeFromParent();
    }
}

TEST_F(ClippingNodeTest, AlphaThresholdDecidesWhichStencilPixelsClip) {
    // Three bands of 64 points, left to right: opaque, alpha 96, transparent.
    const std::string bands = writePicture(folder_ / "bands.png", 192, 64, [](int x, int) {
        const uint8_t alpha = x < 64 ? 255 : (x < 128 ? 96 : 0);
        return Color4B{255, 255, 255, alpha};
    });
    struct Case {
        float threshold;
        bool opaqueClips;
        bool halfClips;
        bool transparentClips;
    };
    // Alpha 96 is about 0.38 of full. It therefore fails a threshold of 0.5 and passes 0.1. At 0
    // the transparent band still does not clip, so alpha must be greater than the threshold, not
    // equal to it. A threshold of 1 turns the test off and the whole rectangle clips, transparent
    // pixels included.
    const Case cases[] = {
        {1.0f, true, true, true},
        {0.5f, true, false, false},
        {0.1f, true, true, false},
        {0.0f, true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "threshold " << c.threshold);
        Sprite* stencil = Sprite::create(bands);
        ASSERT_NE(stencil, nullptr);
        stencil->setAnchorPoint({0.0f, 0.0f});
        ClippingNode* clip = clipOverRed(stencil, 100, 400);
        EXPECT_EQ(clip->getAlphaThreshold(), 1.0f) << "no alpha test by default";
        clip->setAlphaThreshold(c.threshold);
        scene()->addChild(clip);
        RefPtr<Image> frame = drawFrame();
        // The samples are the centres of the bands, 32, 96 and 160 points from the node's left
        // edge, at half the height of 64.
        EXPECT_TRUE(colorNear(at(*frame, 100 + 32, 432), c.opaqueClips ? kRed : kBlack));
        EXPECT_TRUE(colorNear(at(*frame, 100 + 96, 432), c.halfClips ? kRed : kBlack));
        EXPECT_TRUE(colorNear(at(*frame, 100 + 160, 432), c.transparentClips ? kRed : kBlack));
        // The stencil ends at y 464, so this point above it is black whatever the threshold.
        EXPECT_TRUE(colorNear(at(*frame, 100 + 96, 500), kBlack));
        // The stencil's own program is back after the frame.
        EXPECT_FALSE(stencil->hasOwnGLProgramState());
        clip->removeFromParent();
    }
}

TEST_F(ClippingNodeTest, NestedClipsIntersectAndTheStencilNeverShows) {
    // Outer: (100, 100)-(400, 400). Inner, inverted: everything but (250, 250)-(550, 550).
    ClippingNode* outer = ClippingNode::create(squareStencil("outer.png", 300));
    outer->setPosition(100, 100);
    scene()->addChild(outer);
    // The position is relative to the outer node, so (150, 150) is (250, 250) on the screen. The
    // red layer inside starts at the outer stencil's corner, (100, 100), and covers all of it.
    ClippingNode* inner = clipOverRed(squareStencil("inner.png", 300), 150, 150);
    inner->setInverted(true);
    outer->addChild(inner);
    // Drawn after the nested clip: still clipped by the outer one only.
    LayerColor* after = LayerColor::create(Color4B{0, 0, 255, 255}, 60, 600);
    // On the screen this blue strip spans x 340 to 400 and y 50 to 650, so it sticks out of the
    // outer square at both ends and crosses the inner one.
    after->setPosition(240, -50);
    outer->addChild(after);

    RefPtr<Image> frame = drawFrame();
    // The first two points are in the outer square but not the inner one, so red shows. The point
    // (300, 300) is in both, and (500, 500) is in the inner one only; both are black.
    EXPECT_TRUE(colorNear(at(*frame, 150, 150), kRed));
    EXPECT_TRUE(colorNear(at(*frame, 220, 380), kRed));
    EXPECT_TRUE(colorNear(at(*frame, 300, 300), kBlack)) << "inside the inverted inner stencil";
    EXPECT_TRUE(colorNear(at(*frame, 80, 150), kBlack)) << "outside the outer stencil";
    EXPECT_TRUE(colorNear(at(*frame, 500, 500), kBlack));
    // Blue shows inside the inner square, so the inner clip has ended by then. The next two points
    // are on the strip but above and below the outer square, so the outer clip still holds.
    EXPECT_TRUE(colorNear(at(*frame, 370, 300), Color4B{0, 0, 255, 255}));
    EXPECT_TRUE(colorNear(at(*frame, 370, 450), kBlack));
    EXPECT_TRUE(colorNear(at(*frame, 370, 80), kBlack));
    // Red, blue and black all have no green, so the whole frame can be scanned for the stencil's
    // colour. The limit of 8 leaves room for small rounding differences.
    for (int y = 0; y < frame->getHeight(); ++y) {
        for (int x = 0; x < frame->getWidth(); ++x) {
            ASSERT_LT(frame->getPixel(x, y).g, 8) << "stencil colour at " << x << ", " << y;
        }
    }
}

TEST_F(ClippingNodeTest, WithoutAStencilChildrenAreDrawnWhole) {
    // With no stencil there is nothing to clip by, and the children must appear everywhere, even
    // at this far corner.
    ClippingNode* clip = clipOverRed(nullptr, 0, 0);
    scene()->addChild(clip);
    EXPECT_TRUE(colorNear(at(*drawFrame(), 600, 900), kRed));
}

TEST_F(ClippingNodeTest, ClipsInsideARenderTextureWithDepthStencil) {
    // The third argument asks for the depth and stencil buffer that clipping inside the texture
    // needs.
    RenderTexture* texture = RenderTexture::create(64, 64, true);
    ASSERT_NE(texture, nullptr);
    ClippingNode* clip = ClippingNode::create(squareStencil("small.png", 16));
    clip->setPosition(8, 8);
    // The layer reaches from 8 to 48 in the texture, well past the stencil's end at 24, so there
    // is red to be cut off.
    clip->addChild(LayerColor::create(kRed, 40, 40));
    struct Case {
        bool inverted;
        Color4B inside;
        Color4B outside;
    };
    // The texture is cleared to transparent, so hidden parts have alpha 0 and not the opaque black
    // of a frame.
    const Case cases[] = {{false, kRed, Color4B{0, 0, 0, 0}}, {true, Color4B{0, 0, 0, 0}, kRed}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.inverted ? "inverted" : "plain");
        // One node serves both rounds, so the second also shows that the setting can be changed
        // between draws.
        clip->setInverted(c.inverted);
        texture->beginWithClear(0, 0, 0, 0);
        texture->visitNode(clip);
        texture->end();
        RefPtr<Image> image = texture->newImage();
        ASSERT_TRUE(image);
        // Image rows run top-down: the stencil covers x 8..24 and rows 40..56.
        EXPECT_TRUE(colorNear(image->getPixel(16, 48), c.inside, 0));
        // Both points lie on the red layer but outside the stencil: x 30 is right of 24, and row
        // 34 is about 30 points up from the bottom.
        EXPECT_TRUE(colorNear(image->getPixel(30, 48), c.outside, 0));
        EXPECT_TRUE(colorNear(image->getPixel(16, 34), c.outside, 0));
    }

    // The frame's own clipping is unaffected by the texture's.
    scene()->addChild(clipOverRed(squareStencil("frame.png", 100), 0, 0));
    RefPtr<Image> frame = drawFrame();
    EXPECT_TRUE(colorNear(at(*frame, 50, 50), kRed));
    EXPECT_TRUE(colorNear(at(*frame, 150, 50), kBlack));
}

TEST_F(ClippingNodeTest, RenderTextureWithoutStencilDrawsUnclippedWithAWarning) {
    // Created without the third argument, so this texture has no stencil buffer to clip with.
    RenderTexture* texture = RenderTexture::create(32, 32);
    ASSERT_NE(texture, nullptr);
    ClippingNode* clip = ClippingNode::create(squareStencil("small.png", 8));
    clip->addChild(LayerColor::create(kRed, 32, 32));
    // The capture has to be open before the visit, since the warning comes while the node is being
    // drawn.
    LogCapture log;
    texture->beginWithClear(0, 0, 0, 0);
    texture->visitNode(clip);
    texture->end();
    EXPECT_TRUE(log.contains("no stencil buffer"));
    // Row 4 is near the top, far from the 8 by 8 stencil at the lower left, so red here means the
    // layer was drawn whole.
    EXPECT_TRUE(colorNear(texture->newImage()->getPixel(28, 4), kRed, 0));
}

// Bakes a red layer into a render texture while visited.
class BakingNode : public Node {
public:
    static BakingNode* create(RenderTexture* texture) {
        auto* node = new BakingNode();
        node->texture_ = texture;
        node->autorelease();
        return node;
    }
    // Switches to the texture and back in the middle of the frame's own visit, which is how the
    // clip's stencil state could leak into the texture. The base visit follows, so the node
    // otherwise behaves like any other.
    void visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) override {
        texture_->beginWithClear(0, 0, 0, 0);
        texture_->visitNode(LayerColor::create(kRed, 32, 32));
        texture_->end();
        Node::visit(renderer, parentTransform, parentFlags);
    }

private:
    // Not retained: whoever creates the node must keep the texture alive for as long as the node
    // is visited.
    RenderTexture* texture_ = nullptr;
};

TEST_F(ClippingNodeTest, RenderTextureBakedAmongClippedChildrenIsNotClippedByTheFrame) {
    // Held by a RefPtr because the node keeps only a raw pointer and the image is read after the
    // frame.
    RefPtr<RenderTexture> texture(RenderTexture::create(32, 32, true));
    ASSERT_TRUE(texture);
    ClippingNode* clip = ClippingNode::create(squareStencil("square.png", 50));
    clip->addChild(BakingNode::create(texture.get()));
    scene()->addChild(clip);
    drawFrame();
    RefPtr<Image> image = texture->newImage();
    ASSERT_TRUE(image);
    // The texture has a stencil buffer of its own, without the frame's square in it. The frame's
    // clipping must be off while the texture is filled, so the middle and a point near the corner
    // are both plain red.
    EXPECT_TRUE(colorNear(image->getPixel(16, 16), kRed, 0));
    EXPECT_TRUE(colorNear(image->getPixel(30, 2), kRed, 0));
}

TEST_F(ClippingNodeTest, StencilGetsTheStageCallbacks) {
    // The stencil and the node are held by RefPtr because they are still looked at after being
    // replaced or taken off the scene.
    RefPtr<Sprite> stencil(squareStencil("square.png", 10));
    RefPtr<ClippingNode> clip(ClippingNode::create(stencil.get()));
    EXPECT_FALSE(stencil->isRunning());
    scene()->addChild(clip.get());
    Director::getInstance()->mainLoop();
    EXPECT_TRUE(stencil->isRunning());
    RefPtr<Sprite> replacement(squareStencil("other.png", 10));
    // Swapping the stencil of a running node must stop the old one and start the new one at once,
    // with no frame in between.
    clip->setStencil(replacement.get());
    EXPECT_FALSE(stencil->isRunning());
    EXPECT_TRUE(replacement->isRunning());
    clip->removeFromParent();
    EXPECT_FALSE(replacement->isRunning());
}

// Frames clear only colour: what one frame's stencil left behind must not clip the next.
TEST_F(ClippingNodeTest, AStencilLeftByOneFrameNeverClipsTheNext) {
    ClippingNode* clip = clipOverRed(squareStencil("square.png", 200), 200, 300);
    scene()->addChild(clip);
    RefPtr<Image> first = drawFrame();
    EXPECT_TRUE(colorNear(at(*first, 300, 400), kRed));
    EXPECT_TRUE(colorNear(at(*first, 50, 50), kBlack));

    // The square moves from (200, 300) to the origin and now covers 0 to 200 both ways. The two
    // sample points trade places: the one that was clipped away shows, and the one that showed is
    // hidden.
    clip->setPosition(0, 0);
    // The layer was shifted by (-200, -300) to cancel the old position, so it needs a new position
    // to cover the whole box again.
    clip->getChildren()[0]->setPosition(0, 0);
    RefPtr<Image> second = drawFrame();
    EXPECT_TRUE(colorNear(at(*second, 50, 50), kRed));
    EXPECT_TRUE(colorNear(at(*second, 300, 400), kBlack)) << "last frame's stencil still clipped";
}

} // namespace
} // namespace engine
