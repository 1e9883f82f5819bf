/*
 * Draws nodes into render textures and checks the outcome either by reading the texture back with
 * newImage or by showing it in the fixture's frame. Drawing goes between begin or beginWithClear
 * and end, with visitNode queuing each node. The tests cover transforms, clearing, saving, drawing
 * in the middle of a frame, the texture's own sprite, lifetime, refused calls and mipmaps. Images
 * read back count rows from the top while node positions count from the bottom, so most checks
 * convert between the two.
 */
#include "engine/2d/RenderTexture.h"
#include "engine/2d/LayerColor.h"
#include "engine/2d/Sprite.h"
#include "engine/2d/SpriteFrame.h"
#include "engine/armature/Armature.h"
#include "engine/armature/ArmatureDataManager.h"
#include "engine/armature/Bone.h"
#include "engine/base/FileUtils.h"
#include "engine/base/LogCapture.h"
#include "tests/engine/RenderingFixture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace engine {
namespace {

using testing_support::colorNear;
using testing_support::writePicture;

constexpr Color4B kRed{255, 0, 0, 255};
constexpr Color4B kBlue{0, 0, 255, 255};
constexpr Color4B kClear{0, 0, 0, 0};

class RenderTextureTest : public testing_support::RenderingTest {
protected:
    // 32 x 32 points: top half red, bottom half blue.
    Sprite* redOverBlue() {
        const std::string file = (folder_ / "red_over_blue.png").string();
        // Written on first use, since a test may ask for several sprites, as for a parent and its
        // child.
        if (!std::filesystem::exists(file)) {
            writePicture(file, 32, 32, [](int, int y) { return y < 16 ? kRed : kBlue; });
        }
        return Sprite::create(file);
    }
};

TEST_F(RenderTextureTest, DetachedTreeReadsBackUpright) {
    RenderTexture* texture = RenderTexture::create(64, 32);
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->getContentSize(), Size(64, 32));
    Sprite* sprite = redOverBlue();
    ASSERT_NE(sprite, nullptr);
    sprite->setPosition(16, 16);
    Sprite* child = redOverBlue();
    // The parent is centred at (16, 16), so its lower-left corner is the texture's origin; the
    // child's 48 then covers x 32 to 64, the right half.
    child->setPosition(16 + 32, 16); // one picture right of its parent
    sprite->addChild(child);

    texture->begin();
    // The sprite is in no scene; the visit alone has to work out its transforms and take its child
    // along.
    texture->visitNode(sprite);
    texture->end();

    RefPtr<Image> image = texture->newImage();
    ASSERT_TRUE(image);
    ASSERT_EQ(image->getWidth(), 64);
    ASSERT_EQ(image->getHeight(), 32);
    EXPECT_TRUE(image->hasPremultipliedAlpha());
    // Row 4 lies in the upper half and row 28 in the lower, so red above blue proves that the
    // read-back is upright.
    EXPECT_TRUE(colorNear(image->getPixel(16, 4), kRed, 1));
    EXPECT_TRUE(colorNear(image->getPixel(16, 28), kBlue, 1));
    EXPECT_TRUE(colorNear(image->getPixel(48, 4), kRed, 1));
    EXPECT_TRUE(colorNear(image->getPixel(48, 28), kBlue, 1));
}

TEST_F(RenderTextureTest, ParentedNodeIsDrawnWithItsOwnTransformOnly) {
    Node* parent = Node::create();
    // Any part of this transform that leaked in would move the sprite out of the 32 x 32 texture
    // or turn and enlarge it.
    parent->setPosition(300, 500);
    parent->setScale(3.0f);
    parent->setRotation(45.0f);
    scene()->addChild(parent);
    Sprite* sprite = redOverBlue();
    sprite->setPosition(16, 16);
    parent->addChild(sprite);

    RenderTexture* texture = RenderTexture::create(32, 32);
    ASSERT_NE(texture, nullptr);
    texture->beginWithClear(0, 0, 0, 0);
    texture->visitNode(sprite);
    texture->end();
    RefPtr<Image> image = texture->newImage();
    ASSERT_TRUE(image);
    // Samples near two opposite corners: a sprite turned by 45 degrees would leave both
    // transparent.
    EXPECT_TRUE(colorNear(image->getPixel(1, 1), kRed, 1));
    EXPECT_TRUE(colorNear(image->getPixel(30, 30), kBlue, 1));
    // Visiting must not take the sprite away from its parent.
    EXPECT_EQ(sprite->getParent(), parent);
}

TEST_F(RenderTextureTest, ClearsKeepOrReplaceWhatIsThere) {
    RenderTexture* texture = RenderTexture::create(8, 8);
    ASSERT_NE(texture, nullptr);
    EXPECT_TRUE(colorNear(texture->newImage()->getPixel(4, 4), kClear, 0)) << "a new texture is transparent";

    texture->clear(0.0f, 1.0f, 0.0f, 1.0f);
    EXPECT_TRUE(colorNear(texture->newImage()->getPixel(4, 4), Color4B{0, 255, 0, 255}, 0));

    // Four points square at the origin, the lower-left corner: columns 0 to 3 and, counted from
    // the top, rows 4 to 7. So (1, 6) is covered and (6, 1) is not.
    LayerColor* corner = LayerColor::create(kRed, 4, 4);
    texture->begin();
    texture->visitNode(corner);
    texture->end();
    RefPtr<Image> kept = texture->newImage();
    EXPECT_TRUE(colorNear(kept->getPixel(1, 6), kRed, 0));
    EXPECT_TRUE(colorNear(kept->getPixel(6, 1), Color4B{0, 255, 0, 255}, 0)) << "begin keeps the picture";

    texture->beginWithClear(0.0f, 0.0f, 1.0f, 0.5f);
    texture->end();
    // Blue stays 255 beside alpha 0.5, so the clear colour is stored as given and not multiplied
    // by its alpha. The tolerance of 1 allows 127.5 to round either way.
    EXPECT_TRUE(colorNear(texture->newImage()->getPixel(1, 6), Color4B{0, 0, 255, 128}, 1));
}

TEST_F(RenderTextureTest, ExplicitRenderTakesEffectBeforeEnd) {
    RenderTexture* texture = RenderTexture::create(8, 8);
    ASSERT_NE(texture, nullptr);
    texture->beginWithClear(0, 0, 0, 0);
    texture->visitNode(LayerColor::create(kRed, 8, 8));
    EXPECT_TRUE(colorNear(texture->newImage()->getPixel(4, 4), kClear, 0)) << "queued, not drawn yet";
    // Draws what is queued but leaves the texture open, so the blue layer below can still be added
    // before end.
    texture->render();
    EXPECT_TRUE(colorNear(texture->newImage()->getPixel(4, 4), kRed, 0));
    texture->visitNode(LayerColor::create(kBlue, 4, 8));
    texture->end();
    RefPtr<Image> image = texture->newImage();
    // The blue layer is 4 wide and covers columns 0 to 3; column 6 keeps the red drawn by the
    // explicit render.
    EXPECT_TRUE(colorNear(image->getPixel(1, 4), kBlue, 0));
    EXPECT_TRUE(colorNear(image->getPixel(6, 4), kRed, 0));
}

TEST_F(RenderTextureTest, SavesPngWithAlphaAndJpegWithout) {
    RenderTexture* texture = RenderTexture::create(16, 8);
    ASSERT_NE(texture, nullptr);
    texture->beginWithClear(0, 0, 0, 0);
    // Red fills the left half, so the right half stays transparent except where the next layer
    // covers it.
    texture->visitNode(LayerColor::create(kRed, 8, 8));
    texture->visitNode(LayerColor::create(Color4B{0, 0, 255, 128}, 16, 4)); // bottom half, over both
    texture->end();

    struct Case {
        std::string name;
        RenderTexture::ImageFormat format;
        bool alpha;
    };
    const Case cases[] = {{"shot.png", RenderTexture::ImageFormat::PNG, true},
                          {"shot.jpg", RenderTexture::ImageFormat::JPEG, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(texture->saveToFile(path(c.name), c.format));
        Image decoded;
        ASSERT_TRUE(decoded.initWithImageFile(path(c.name)));
        EXPECT_EQ(decoded.getWidth(), 16);
        EXPECT_EQ(decoded.getHeight(), 8);
        EXPECT_EQ(decoded.hasAlpha(), c.alpha);
        // JPEG is lossy and needs a wide tolerance; the PNG needs a little for the rounding when
        // colour is divided by alpha.
        const int tolerance = c.alpha ? 2 : 12;
        // Top-left: red only. Bottom-right: half-transparent blue over nothing (straight alpha in
        // a PNG; a JPEG keeps only the premultiplied colour).
        EXPECT_TRUE(colorNear(decoded.getPixel(2, 1), kRed, tolerance));
        // Column 13 is right of the red and row 6 is in the lower half, so only the blue layer was
        // drawn here.
        const Color4B bottomRight = decoded.getPixel(13, 6);
        EXPECT_TRUE(
            colorNear(bottomRight, c.alpha ? Color4B{0, 0, 255, 128} : Color4B{0, 0, 128, 255}, tolerance));
    }
    // By extension as well.
    ASSERT_TRUE(texture->saveToFile(path("by_extension.JPG")));
    Image jpeg;
    ASSERT_TRUE(jpeg.initWithImageFile(path("by_extension.JPG")));
    // No format was passed and the extension is in capitals, so the format was taken from the name
    // without regard to case.
    EXPECT_EQ(jpeg.getFileType(), Image::Format::Jpeg);

    LogCapture log;
    // The folder does not exist, and saving must report that with false and not create it.
    EXPECT_FALSE(texture->saveToFile(path("no_such_folder/shot.png")));
}

TEST_F(RenderTextureTest, DrawsDuringASchedulerCallback) {
    // Held by a reference because the texture is in no scene and the main loop empties the
    // autorelease pool.
    RefPtr<RenderTexture> texture(RenderTexture::create(32, 32));
    ASSERT_TRUE(texture);
    int calls = 0;
    // The lambda captures locals by reference, which is fine as the loops that run it are inside
    // this test.
    scene()->scheduleOnce(
        [&](float) {
            ++calls;
            Sprite* sprite = redOverBlue();
            sprite->setPosition(16, 16);
            texture->beginWithClear(0, 0, 0, 0);
            texture->visitNode(sprite);
            texture->end();
            // At once, inside the callback.
            EXPECT_TRUE(colorNear(texture->newImage()->getPixel(16, 2), kRed, 1));
        },
        0.0f, "bake");
    // Two loops: enough for the callback to come due, and a callback that repeated would raise the
    // count to 2.
    Director::getInstance()->mainLoop();
    Director::getInstance()->mainLoop();
    ASSERT_EQ(calls, 1);
    RefPtr<Image> image = texture->newImage();
    // Checked again after the loops, as the frames drawn since must not have disturbed the baked
    // picture.
    EXPECT_TRUE(colorNear(image->getPixel(16, 2), kRed, 1));
    EXPECT_TRUE(colorNear(image->getPixel(16, 30), kBlue, 1));
}

// Bakes a red layer into a render texture from inside the frame's own visit.
class BakingNode : public Node {
public:
    static BakingNode* create(RenderTexture* texture) {
        auto* node = new BakingNode();
        node->texture_ = texture;
        node->autorelease();
        return node;
    }
    void visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) override {
        // The bake opens and closes its own target while the frame's commands are still being
        // collected, before this node's children are visited.
        texture_->beginWithClear(0, 0, 0, 0);
        texture_->visitNode(LayerColor::create(kRed, 16, 16));
        texture_->end();
        Node::visit(renderer, parentTransform, parentFlags);
    }

private:
    // Keeps nothing alive; the test adds the same texture to the scene, which is what holds it
    // during the frame.
    RenderTexture* texture_ = nullptr;
};

TEST_F(RenderTextureTest, DrawsDuringTheFramesOwnDrawing) {
    RenderTexture* texture = RenderTexture::create(64, 64);
    ASSERT_NE(texture, nullptr);
    LayerColor* before = LayerColor::create(kBlue, 100, 100); // queued before the bake
    scene()->addChild(before);
    scene()->addChild(BakingNode::create(texture));
    texture->setPosition(320, 480); // shown after the bake in the same frame
    scene()->addChild(texture);
    RefPtr<Image> frame = drawFrame();
    // The blue layer was queued before the bake, so finding it here shows that the bake neither
    // dropped it nor drew it into the texture.
    EXPECT_TRUE(colorNear(at(*frame, 50, 50), kBlue));
    // The layer sits at the texture's origin, its lower-left corner.
    EXPECT_TRUE(colorNear(at(*frame, 320 - 24, 480 - 24), kRed));
    // The texture covers x 288 to 352 and y 448 to 512, and the red layer its first 16 points.
    // (296, 456) is red, while (344, 504) is transparent and lets the black background through.
    EXPECT_TRUE(colorNear(at(*frame, 320 + 24, 480 + 24), Color4B::BLACK));
}

TEST_F(RenderTextureTest, OwnSpriteShowsUprightAndAFrameOfTheTextureUpsideDown) {
    RenderTexture* texture = RenderTexture::create(128, 128);
    ASSERT_NE(texture, nullptr);
    Sprite* picture = redOverBlue();
    // 32 points times 4 fill the 128-point texture exactly.
    picture->setScale(4.0f);
    picture->setPosition(64, 64);
    texture->beginWithClear(0, 0, 0, 0);
    texture->visitNode(picture);
    texture->end();

    // The node anchored in its middle at (w/2, h/2) covers (0, 0)-(w, h).
    texture->setPosition(64, 64);
    scene()->addChild(texture);
    // GL keeps the rendered rows bottom first, while a sprite frame takes the first row as the
    // top, so a sprite cut from the texture comes out upside down.
    Sprite* cut = Sprite::createWithSpriteFrame(
        SpriteFrame::createWithTexture(texture->getTexture(), Rect(0, 0, 128, 128)));
    cut->setPosition(320, 480);
    scene()->addChild(cut);
    Sprite* cutFlipped = Sprite::createWithSpriteFrame(texture->getSprite()->getSpriteFrame());
    // The render texture's own sprite hands out the same kind of frame; whoever uses it in another
    // sprite must flip it.
    cutFlipped->setFlippedY(true);
    cutFlipped->setPosition(500, 800);
    scene()->addChild(cutFlipped);

    RefPtr<Image> frame = drawFrame();
    // Above the middle at y = 64 the node shows red and below it blue; x = 150 lies past its right
    // edge at 128.
    EXPECT_TRUE(colorNear(at(*frame, 64, 100), kRed));
    EXPECT_TRUE(colorNear(at(*frame, 64, 28), kBlue));
    EXPECT_TRUE(colorNear(at(*frame, 150, 64), Color4B::BLACK));
    EXPECT_TRUE(colorNear(at(*frame, 320, 480 + 36), kBlue)) << "a frame of the texture shows upside down";
    EXPECT_TRUE(colorNear(at(*frame, 320, 480 - 36), kRed));
    EXPECT_TRUE(colorNear(at(*frame, 500, 800 + 36), kRed)) << "flipped by its user it is upright";
}

TEST_F(RenderTextureTest, ItsSpriteTakesBlendOpacityColourAndAnchor) {
    RenderTexture* texture = RenderTexture::create(128, 128);
    ASSERT_NE(texture, nullptr);
    texture->clear(1, 1, 1, 1);
    texture->setPosition(320, 480);
    scene()->addChild(texture);
    texture->setOpacity(128);
    // Opacity set on the node reaches its sprite: white at 128 / 255 over black gives grey 128,
    // and the frame's alpha stays opaque.
    EXPECT_TRUE(colorNear(at(*drawFrame(), 320, 480), Color4B{128, 128, 128, 255}));

    texture->setOpacity(255);
    texture->getSprite()->setColor(Color3B{255, 0, 0});
    // The sprite's lower-left corner moves to the node's position, so the picture covers x 320 to
    // 448 and y 480 to 608. (290, 450) was covered before and is background now.
    texture->getSprite()->setAnchorPoint({0.0f, 0.0f});
    RefPtr<Image> frame = drawFrame();
    EXPECT_TRUE(colorNear(at(*frame, 320 + 100, 480 + 100), kRed)) << "the picture starts at the middle now";
    EXPECT_TRUE(colorNear(at(*frame, 320 - 30, 480 - 30), Color4B::BLACK));

    // A blue backdrop behind everything at z -1: adding the red picture to it gives magenta, where
    // ordinary blending of an opaque picture would give plain red.
    scene()->addChild(LayerColor::create(Color4B{0, 0, 255, 255}, 640, 960), -1);
    texture->getSprite()->setBlendFunc({BlendFactor::ONE, BlendFactor::ONE});
    EXPECT_TRUE(colorNear(at(*drawFrame(), 320 + 100, 480 + 100), Color4B{255, 0, 255, 255}));
}

TEST_F(RenderTextureTest, SpriteOfItsFrameKeepsTheTextureAfterTheRenderTextureGoes) {
    // The sprite is not in the scene while the pool is emptied, so this reference is what keeps
    // it.
    RefPtr<Sprite> keeper;
    {
        RefPtr<RenderTexture> texture(RenderTexture::create(32, 32));
        ASSERT_TRUE(texture);
        texture->clear(0, 1, 0, 1);
        // The frame refers to the texture, and that chain from sprite to frame to texture has to
        // outlast the render texture.
        keeper = Sprite::createWithSpriteFrame(texture->getSprite()->getSpriteFrame());
    }
    Director::getInstance()->mainLoop(); // the autorelease pool lets the render texture go
    keeper->setPosition(320, 480);
    scene()->addChild(keeper.get());
    EXPECT_TRUE(colorNear(at(*drawFrame(), 320, 480), Color4B{0, 255, 0, 255}));
}

TEST_F(RenderTextureTest, CreationFailsSafely) {
    LogCapture log;
    // An empty side, a negative side and a side too large for a texture each give null and leave
    // at least one line in the log.
    EXPECT_EQ(RenderTexture::create(0, 10), nullptr);
    EXPECT_EQ(RenderTexture::create(10, -1), nullptr);
    EXPECT_EQ(RenderTexture::create(100000, 10), nullptr);
    EXPECT_GE(log.lines().size(), 3u);
    RenderTexture* withStencil = RenderTexture::create(10, 10, true);
    ASSERT_NE(withStencil, nullptr);
    EXPECT_TRUE(withStencil->hasDepthStencil());

    // Drawing calls out of order are refused without harm.
    withStencil->end();
    // Outside begin and end there is no target to draw into, so the visit must be ignored.
    withStencil->visitNode(Node::create());
    withStencil->begin();
    // A second begin does not nest: the single end that follows closes the drawing.
    withStencil->begin();
    withStencil->end();
    EXPECT_FALSE(withStencil->isDrawing());
    EXPECT_TRUE(log.contains("end without begin"));
}

TEST_F(RenderTextureTest, BoneDisplaysBakedUnderTheirBoneTransformsKeepTheirPlaces) {
    // The armature file names its pictures by bare file name, so the asset root has to point to
    // the test's folder. Both singletons are reset at the end so that later tests do not see this
    // setup.
    FileUtils::getInstance()->setAssetRoot(folder_.string());
    ArmatureDataManager::getInstance()->reset();
    testing_support::writePicture(folder_ / "red.png", 16, 16, [](int, int) { return kRed; });
    testing_support::writePicture(folder_ / "blue.png", 16, 16, [](int, int) { return kBlue; });
    // The stream is a temporary, destroyed at the end of this statement, so the file is flushed
    // and closed before it is loaded.
    std::ofstream(folder_ / "pair.ExportJson") << R"({"armatures":[{"name":"pair","bones":[
      {"name":"left","x":-20,"y":10,"displays":[{"type":"image","path":"red.png"}]},
      {"name":"pin","x":10,"y":20},
      {"name":"right","parent":"pin","x":20,"y":30,"displays":[{"type":"image","path":"blue.png"}]}]}]})";
    ASSERT_TRUE(ArmatureDataManager::getInstance()->addArmatureFileInfo("pair.ExportJson"));
    Armature* pair = Armature::create("pair");
    ASSERT_NE(pair, nullptr);
    // Where the armature stands on screen must not matter to the bake.
    pair->setPosition(400, 700);
    pair->setScale(2.0f);
    scene()->addChild(pair);
    // One frame is drawn first, so the armature has been updated and drawn at its doubled, shifted
    // place on screen before the bake.
    drawFrame();

    RenderTexture* texture = RenderTexture::create(128, 128);
    ASSERT_NE(texture, nullptr);
    // Moves the armature's origin to (64, 16), which brings the left bone at x = -20 inside the
    // texture, to x = 44.
    const Mat4 shift = Mat4::createTranslation(64, 16);
    texture->beginWithClear(0, 0, 0, 0);
    for (const char* name : {"left", "right"}) {
        Bone* bone = pair->getBone(name);
        ASSERT_NE(bone, nullptr);
        // The product applies from the right: the display goes into armature space first and is
        // shifted afterwards. The armature's own position and scale take no part.
        texture->visitNode(bone->getDisplayRenderNode(), shift * bone->getNodeToArmatureTransform());
    }
    texture->end();

    RefPtr<Image> image = texture->newImage();
    ASSERT_TRUE(image);
    // Armature point (x, y) lands at (64 + x, 16 + y); rows are read top-down.
    const auto pixel = [&](int x, int y) { return image->getPixel(64 + x, 127 - (16 + y)); };
    EXPECT_TRUE(colorNear(pixel(-20, 10), kRed, 1));
    // The right bone stands at the pin's (10, 20) plus its own (20, 30), so (30, 50), which is
    // column 94 and row 61 in the image.
    EXPECT_TRUE(colorNear(pixel(30, 50), kBlue, 1)) << "the child bone keeps its parent's offset";
    EXPECT_TRUE(colorNear(pixel(5, 30), kClear, 1));
    EXPECT_TRUE(colorNear(pixel(30, 30), kClear, 1));
    ArmatureDataManager::getInstance()->reset();
    FileUtils::getInstance()->reset();
}

TEST_F(RenderTextureTest, ItsTextureTakesMipmapsThatAverageWhenMinified) {
    // One-point black and white columns; drawn 3 pixels wide the mipmapped picture reads grey.
    RenderTexture* texture = RenderTexture::create(16, 16);
    ASSERT_NE(texture, nullptr);
    texture->beginWithClear(0, 0, 0, 1);
    // Odd columns turn white on the black clear, so each pair of columns holds one black and one
    // white texel.
    for (int x = 1; x < 16; x += 2) {
        LayerColor* column = LayerColor::create(Color4B::WHITE, 1, 16);
        column->setPosition(static_cast<float>(x), 0);
        texture->visitNode(column);
    }
    texture->end();
    Texture2D* picture = texture->getTexture();
    // 16 points shown 12 design points wide: 3 frame pixels, about 5 texels each.
    Sprite* shown = Sprite::createWithTexture(picture);
    shown->setAnchorPoint(Vec2::ZERO);
    shown->setPosition(0, 0);
    shown->setScale(0.75f);
    scene()->addChild(shown);
    // The first frame pixel is centred 2 design points in, at texel 2.67. Linear filtering mixes
    // black texel 2 and white texel 3 at about 5 to 1, giving roughly 43, far from grey.
    const int linear = at(*drawFrame(), 2, 2).r;
    EXPECT_GT(std::abs(linear - 128), 50) << "without mipmaps the first pixel sees mostly one column";

    ASSERT_TRUE(picture->generateMipmap());
    EXPECT_TRUE(picture->hasMipmaps());
    GLint minFilter = 0;
    GLint wrap = 0;
    // GL answers parameter queries for the bound texture, so the picture is bound first.
    glBindTexture(GL_TEXTURE_2D, picture->getName());
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &minFilter);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, &wrap);
    EXPECT_EQ(minFilter, GL_LINEAR_MIPMAP_LINEAR);
    EXPECT_EQ(wrap, GL_CLAMP_TO_EDGE);
    // The first mipmap level already merges each black and white pair to about 128, and the
    // smaller levels keep that grey, so it no longer matters where the sample falls.
    EXPECT_NEAR(at(*drawFrame(), 2, 2).r, 128, 24) << "the mipmapped picture averages the columns";

    // A width of 24 is not a power of two, so mipmaps must be refused with a message and the
    // texture left without them.
    RenderTexture* odd = RenderTexture::create(24, 16);
    ASSERT_NE(odd, nullptr);
    LogCapture log;
    EXPECT_FALSE(odd->getTexture()->generateMipmap());
    EXPECT_TRUE(log.contains("Mipmap texture only works in POT textures"));
    EXPECT_FALSE(odd->getTexture()->hasMipmaps());
}

} // namespace
} // namespace engine
