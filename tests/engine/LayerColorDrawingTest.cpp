/*
 * Draws LayerColor nodes and compares single pixels with colours worked out from the blending
 * formula. The first two tests render the fixture's scene and probe it in design units, and the
 * last visits a layer straight into a RenderTexture to see the stored alpha. Within a test the
 * scene keeps its nodes from one drawFrame to the next, so each later check depends on the changes
 * made before it.
 */
#include "engine/2d/LayerColor.h"
#include "engine/2d/RenderTexture.h"
#include "tests/engine/RenderingFixture.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

using testing_support::colorNear;

using LayerColorDrawingTest = testing_support::RenderingTest;

TEST_F(LayerColorDrawingTest, FillsItsRectangleWithItsColourAndOpacity) {
    struct Case {
        Color4B color;
        Color4B expected; // over opaque black
    };
    // Over black each channel becomes colour * alpha / 255, so white at 128 gives 128. The
    // zero-alpha cases must leave no trace of their colour.
    const Case cases[] = {
        {{251, 187, 184, 255}, {251, 187, 184, 255}},
        {{255, 255, 255, 128}, {128, 128, 128, 255}},
        {{255, 0, 0, 0}, {0, 0, 0, 255}},
        {{155, 170, 170, 0}, {0, 0, 0, 255}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing_support::describe(c.color));
        LayerColor* layer = LayerColor::create(c.color, 200, 100);
        ASSERT_NE(layer, nullptr);
        layer->setPosition(100, 300);
        scene()->addChild(layer);
        RefPtr<Image> frame = drawFrame();
        // The layer covers x 100 to 300 and y 300 to 400. Two probes sit 10 units inside opposite
        // corners, and two sit 10 units beyond the right and top edges.
        EXPECT_TRUE(colorNear(at(*frame, 110, 310), c.expected));
        EXPECT_TRUE(colorNear(at(*frame, 290, 390), c.expected));
        EXPECT_TRUE(colorNear(at(*frame, 310, 350), Color4B::BLACK));
        EXPECT_TRUE(colorNear(at(*frame, 200, 410), Color4B::BLACK));
        // Without this the next case would blend over this layer instead of over black.
        layer->removeFromParent();
    }
}

TEST_F(LayerColorDrawingTest, OpacityAndColourCascadeAndFade) {
    Node* parent = Node::create();
    scene()->addChild(parent);
    LayerColor* layer = LayerColor::create(Color4B{0, 0, 0, 255}, 300, 300);
    layer->setPosition(100, 100);
    parent->addChild(layer);

    // A black layer at opacity 0 faded to 160 over white.
    scene()->addChild(LayerColor::create(Color4B::WHITE, 640, 960), -1);
    layer->setOpacity(0);
    EXPECT_TRUE(colorNear(at(*drawFrame(), 200, 200), Color4B::WHITE));
    layer->setOpacity(160);
    // Black at 160 leaves 255 * (255 - 160) / 255 = 95 of the white beneath.
    EXPECT_TRUE(colorNear(at(*drawFrame(), 200, 200), Color4B{95, 95, 95, 255}));

    // The parent's opacity and colour reach the child.
    layer->setColor(Color3B::WHITE);
    layer->setOpacity(255);
    parent->setColor(Color3B{0, 0, 255});
    parent->setOpacity(255);
    // White multiplied by the parent's blue gives blue. The white backdrop hangs from the scene
    // and not from this parent, so the tint does not reach it.
    EXPECT_TRUE(colorNear(at(*drawFrame(), 200, 200), Color4B{0, 0, 255, 255}));
    parent->setOpacity(0);
    EXPECT_TRUE(colorNear(at(*drawFrame(), 200, 200), Color4B::WHITE));
}

TEST_F(LayerColorDrawingTest, HalfTransparentLayerKeepsARenderTexturesAlphaRight) {
    RenderTexture* texture = RenderTexture::create(16, 16);
    ASSERT_NE(texture, nullptr);
    LayerColor* layer = LayerColor::create(Color4B{255, 0, 0, 128}, 16, 16);
    texture->beginWithClear(0, 0, 0, 0);
    // The layer has no parent and is drawn by this direct visit, which has to fall between
    // beginWithClear and end.
    texture->visitNode(layer);
    texture->end();
    RefPtr<Image> image = texture->newImage();
    ASSERT_TRUE(image);
    // Premultiplied storage: half red at half alpha.
    EXPECT_TRUE(colorNear(image->getPixel(8, 8), Color4B{128, 0, 0, 128}, 2));
}

} // namespace
} // namespace engine
