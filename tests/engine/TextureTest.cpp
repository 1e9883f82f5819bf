/*
 * Checks textures and the texture cache on a live GL context by drawing quads and reading back the
 * frame's pixels. A drawing test uploads bytes through textureOf, runs beginFrame, addQuad and
 * render in that order, and then inspects the frame. The cache tests write small pictures to a
 * temporary folder, load them by path, and compare pointers, counts and byte totals. A texture's
 * lifetime hangs on three kinds of holder: the cache, the autorelease pool and a RefPtr. Tests
 * that want a texture to count as unused must therefore clear the pool first.
 */
#include "engine/base/LogCapture.h"
#include "engine/base/MainThreadQueue.h"
#include "tests/engine/RenderTestSupport.h"

#include <GLES2/gl2.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace engine::rendertest {
namespace {

namespace fs = std::filesystem;

using TextureTest = GLTest;

// Gives tightly packed RGBA bytes, four per pixel with no row padding, so a 6 x 4 picture takes 96
// bytes. A zero width or height gives an empty vector.
std::vector<uint8_t> solid(int width, int height, Color4B color) {
    std::vector<uint8_t> pixels;
    for (int i = 0; i < width * height; ++i) {
        pixels.insert(pixels.end(), {color.r, color.g, color.b, color.a});
    }
    return pixels;
}

TEST_F(TextureTest, KnowsItsSizeInPixelsAndInPoints) {
    Texture2D* texture = textureOf(solid(6, 4, Color4B::WHITE), 6, 4);
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->getPixelsWide(), 6);
    EXPECT_EQ(texture->getPixelsHigh(), 4);
    EXPECT_EQ(texture->getContentSizeInPixels(), Size(6, 4));
    EXPECT_EQ(texture->getContentSize(), Size(6, 4));
    // The scale factor is static and so shared by all textures. At 2, the 6 x 4 pixels become 3 x
    // 2 points while the pixel size stays. It is set back to 1 below, as later tests would
    // otherwise measure in the wrong points; the checks in between are EXPECTs, which do not
    // return early and skip that reset.
    Texture2D::setContentScaleFactor(2.0f);
    EXPECT_EQ(texture->getContentSize(), Size(3, 2));
    EXPECT_EQ(texture->getContentSizeInPixels(), Size(6, 4));
    Texture2D::setContentScaleFactor(1.0f);
}

TEST_F(TextureTest, UploadPremultipliesStraightAlphaExactlyOnce) {
    // `premultiplied` tells textureOf whether the texel's colour is already multiplied by its
    // alpha; `drawn` is what the frame must then hold.
    struct Case {
        const char* name;
        Color4B texel;
        bool premultiplied;
        Color4B drawn;
    };
    // Straight red 255 at alpha 128 becomes 255 * 128 / 255 = 128. The read-back case holds that
    // result already: multiplying it again would give about 64, which is how a double
    // multiplication would show. At alpha 1 the colour must round to 1 and not vanish.
    const Case cases[] = {
        {"straight picture", {255, 0, 0, 128}, false, {128, 0, 0, 128}},
        {"read-back, already premultiplied", {128, 0, 0, 128}, true, {128, 0, 0, 128}},
        {"opaque", {10, 20, 30, 255}, false, {10, 20, 30, 255}},
        {"clear", {200, 100, 50, 0}, false, {0, 0, 0, 0}},
        {"almost clear", {255, 255, 255, 1}, false, {1, 1, 1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Texture2D* texture = textureOf(solid(1, 1, c.texel), 1, 1, c.premultiplied);
        ASSERT_NE(texture, nullptr);
        // True for both kinds of input, since the flag describes the stored texels and not the
        // bytes handed in.
        EXPECT_TRUE(texture->hasPremultipliedAlpha());
        renderer_->beginFrame();
        // With blending disabled the texel replaces the frame's pixel, alpha included, so the
        // read-back shows the stored value and not a mix with the background.
        addQuad(makeQuad({0, 0, 4, 4}), textureState(), texture->getName(), 0.0f, BlendFunc::DISABLE);
        renderer_->render();
        EXPECT_TRUE(pixelIs(readFrame(), pixelX(2), pixelY(2), c.drawn));
    }
}

TEST_F(TextureTest, NearestAndLinearSamplingDifferBetweenTexels) {
    // A black texel and a white one, stretched over 64 pixels: the middle pixels lie between the
    // texel centres.
    Texture2D* texture = textureOf({0, 0, 0, 255, 255, 255, 255, 255}, 2, 1);
    ASSERT_NE(texture, nullptr);
    struct Case {
        const char* name;
        bool linear;
    };
    for (const Case& c : {Case{"nearest", false}, Case{"linear", true}}) {
        SCOPED_TRACE(c.name);
        // The same texture serves both passes: the filter is switched on it after the upload, with
        // no new upload.
        if (c.linear) {
            texture->setAntiAliasTexParameters();
        } else {
            texture->setAliasTexParameters();
        }
        renderer_->beginFrame();
        addQuad(makeQuad({0, 0, kDesignWidth, 4}), textureState(), texture->getName());
        renderer_->render();
        const auto frame = readFrame();
        // Each texel covers 32 pixels, so the centres lie at 16 and 48 and the border at 32.
        // Linear sampling at pixel 28 gives (28.5 - 16) / 32 = 0.39 of white, about 100; pixel 35
        // gives 0.61, about 155. The limits 60 and 195 leave room for rounding. Nearest sampling
        // gives the pure texel on each side of the border.
        const int middleLeft = frame->getPixel(28, pixelY(2)).r;
        const int middleRight = frame->getPixel(35, pixelY(2)).r;
        if (c.linear) {
            EXPECT_GT(middleLeft, 60);
            EXPECT_LT(middleRight, 195);
        } else {
            EXPECT_EQ(middleLeft, 0);
            EXPECT_EQ(middleRight, 255);
        }
        // Far ends are the texels themselves either way (clamped at the edge).
        EXPECT_EQ(frame->getPixel(0, pixelY(2)).r, 0);
        // Pixel 63 lies beyond the white texel's centre at 48. With wrapping instead of clamping,
        // linear sampling would blend in black from the other end.
        EXPECT_EQ(frame->getPixel(kFrameWidth - 1, pixelY(2)).r, 255);
    }
}

TEST_F(TextureTest, NonPowerOfTwoTexturesDrawAndRefuseMipmaps) {
    Texture2D* npot = textureOf(solid(3, 5, {0, 200, 0, 255}), 3, 5);
    ASSERT_NE(npot, nullptr);
    EXPECT_FALSE(npot->isPowerOfTwo());
    {
        // The inner block limits the capture to the generateMipmap call, so the single line
        // counted is the refusal's own.
        LogCapture capture;
        EXPECT_FALSE(npot->generateMipmap());
        ASSERT_EQ(capture.lines().size(), 1u);
        EXPECT_EQ(capture.lines()[0].message, "Mipmap texture only works in POT textures");
    }
    // A refused call must leave the texture without mipmaps; a filter that expects missing levels
    // would make it incomplete in GLES2.
    EXPECT_FALSE(npot->hasMipmaps());
    // Clamped to the edge, a non-power-of-two texture is complete in GLES2 and shows its colour.
    renderer_->beginFrame();
    addQuad(makeQuad({0, 0, 4, 4}), textureState(), npot->getName());
    renderer_->render();
    EXPECT_TRUE(pixelIs(readFrame(), pixelX(2), pixelY(2), {0, 200, 0, 255}));
}

TEST_F(TextureTest, MipmapsAverageDetailWhenMinified) {
    // One-texel black and white columns, 8 x 8, drawn 3 pixels wide: without mipmaps the first pixel
    // samples mostly the white column; with them it sees the coarser, grey levels.
    std::vector<uint8_t> stripes;
    // Even columns are black and odd ones white, so each neighbouring pair averages to 127.5, the
    // grey that coarser levels hold.
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) {
            const uint8_t v = x % 2 == 0 ? 0 : 255;
            stripes.insert(stripes.end(), {v, v, v, 255});
        }
    }
    for (bool mipmapped : {false, true}) {
        SCOPED_TRACE(mipmapped ? "mipmapped" : "linear");
        // Each pass uploads a texture of its own, so the linear pass cannot see levels made by the
        // other.
        Texture2D* texture = textureOf(stripes, 8, 8);
        ASSERT_NE(texture, nullptr);
        if (mipmapped) {
            ASSERT_TRUE(texture->generateMipmap());
            EXPECT_TRUE(texture->hasMipmaps());
        }
        renderer_->beginFrame();
        addQuad(makeQuad({0, 0, 1.5f, 1.5f}), textureState(), texture->getName());
        renderer_->render();
        // Eight texels over three pixels put the first pixel's centre at 0.5 / 3 * 8 = 1.33
        // texels. Between the black centre at 0.5 and the white one at 1.5, that is 0.83 of white,
        // about 212 and so 84 away from 128. Level 1 and those above it are uniformly grey, so
        // with mipmaps the value stays near 128.
        const int value = readFrame()->getPixel(0, kFrameHeight - 1).r;
        if (mipmapped) {
            EXPECT_NEAR(value, 128, 24);
        } else {
            EXPECT_GT(std::abs(value - 128), 50);
        }
    }
}

// Adds a picture folder to the GL fixture, named after the running test so that tests do not read
// each other's files.
class TextureCacheTest : public GLTest {
protected:
    void SetUp() override {
        GLTest::SetUp();
        folder_ =
            fs::temp_directory_path() /
            (std::string("texture_cache_") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what an interrupted run may have left behind; remove_all does not treat a missing
        // folder as an error.
        fs::remove_all(folder_);
        fs::create_directories(folder_);
    }
    void TearDown() override {
        GLTest::TearDown();
        fs::remove_all(folder_);
    }

    // Returns the full path, which the tests also use as the cache key. The checks are EXPECTs
    // because gtest's ASSERT macros need a function returning void; after a failure the path is
    // still returned and the test goes on.
    std::string writePicture(const std::string& name, int width, int height, Color4B color) {
        Image image;
        EXPECT_TRUE(image.initWithRawData(solid(width, height, color), width, height));
        const std::string path = (folder_ / name).string();
        EXPECT_TRUE(image.saveToFile(path));
        return path;
    }

    // One instance serves the whole process, so the exact texture counts below rely on the cache
    // being empty when a test starts.
    TextureCache* cache() { return TextureCache::getInstance(); }

    fs::path folder_;
};

TEST_F(TextureCacheTest, LoadsAPictureOnceAndFindsItByKey) {
    const std::string path = writePicture("cake.png", 5, 3, {255, 0, 0, 255});
    Texture2D* texture = cache()->addImage(path);
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->getPixelsWide(), 5);
    EXPECT_EQ(texture->getPixelsHigh(), 3);
    // The second request must give the same object, found by its path, and leave the count at one.
    EXPECT_EQ(cache()->addImage(path), texture);
    EXPECT_EQ(cache()->getTextureForKey(path), texture);
    EXPECT_EQ(cache()->getTextureCount(), 1u);
    // The picture really is in the texture.
    renderer_->beginFrame();
    addQuad(makeQuad({0, 0, 4, 4}), textureState(), texture->getName());
    renderer_->render();
    EXPECT_TRUE(pixelIs(readFrame(), pixelX(2), pixelY(2), {255, 0, 0, 255}));
}

TEST_F(TextureCacheTest, AMissingOrBrokenPictureGivesNullAndOneLineNamingIt) {
    const std::string broken = (folder_ / "broken.png").string();
    {
        // The block closes the stream, so the text is on disk before the cache reads the file.
        std::ofstream out(broken, std::ios::binary);
        out << "not a picture";
    }
    for (const std::string& path : {(folder_ / "missing.png").string(), broken}) {
        SCOPED_TRACE(path);
        LogCapture capture;
        EXPECT_EQ(cache()->addImage(path), nullptr);
        ASSERT_EQ(capture.lines().size(), 1u);
        EXPECT_TRUE(capture.contains(fs::path(path).filename().string()));
        // A failed load leaves no entry under its key, not even a null one that would raise the
        // count.
        EXPECT_EQ(cache()->getTextureForKey(path), nullptr);
    }
    EXPECT_EQ(cache()->getTextureCount(), 0u);
}

TEST_F(TextureCacheTest, RemovingUnusedTexturesKeepsThoseReferencedElsewhere) {
    // No budget for unused textures: every one goes.
    cache()->setUnusedTextureBudget(0);
    // The RefPtr adds a reference besides the cache's own, which is what marks this texture as in
    // use.
    RefPtr<Texture2D> kept = cache()->addImage(writePicture("kept.png", 2, 2, Color4B::WHITE));
    const std::string droppedPath = writePicture("dropped.png", 2, 2, Color4B::WHITE);
    ASSERT_NE(cache()->addImage(droppedPath), nullptr);
    // Textures made this frame are still held by the autorelease pool until the frame ends.
    cache()->removeUnusedTextures();
    EXPECT_EQ(cache()->getTextureCount(), 2u);
    // Does by hand what the end of a frame does. Afterwards the dropped picture is held by the
    // cache alone, so the same removal call that kept it before now lets it go.
    AutoreleasePool::getInstance()->clear();
    cache()->removeUnusedTextures();
    EXPECT_EQ(cache()->getTextureCount(), 1u);
    EXPECT_EQ(cache()->getTextureForKey(droppedPath), nullptr);
    EXPECT_EQ(cache()->getTextureForKey((folder_ / "kept.png").string()), kept.get());

    // Explicit removal takes the entry out although the texture is in use. The cache gives up its
    // own reference, and the one left is the RefPtr's.
    cache()->removeTexture(kept.get());
    EXPECT_EQ(cache()->getTextureCount(), 0u);
    EXPECT_EQ(kept->getReferenceCount(), 1u);

    cache()->addImage(droppedPath);
    // Removal by key does not wait for the texture to be unused either: the pool was not cleared
    // after the load.
    cache()->removeTextureForKey(droppedPath);
    EXPECT_EQ(cache()->getTextureCount(), 0u);
}

TEST_F(TextureCacheTest, DuringASceneHandOverUnusedTexturesStayUntilItEnds) {
    cache()->setUnusedTextureBudget(0);
    const std::string shared = writePicture("shared.png", 2, 2, Color4B::WHITE);
    const std::string oldOnly = writePicture("old.png", 2, 2, Color4B::WHITE);
    // The later check uses the difference from this value, so it does not matter how many loads
    // were counted before the test.
    const std::size_t loadsBefore = cache()->getPictureLoadCount();
    {
        // The outgoing scene's pictures, held only by the cache once the frame ends.
        cache()->addImage(shared);
        cache()->addImage(oldOnly);
        AutoreleasePool::getInstance()->clear();
    }
    // Hand-overs nest: two begins need two ends, and removals wait for the outer one.
    cache()->beginSceneHandOver();
    cache()->beginSceneHandOver();
    // The outgoing scene's destructor and the loading screen ask for removals.
    cache()->removeUnusedTextures();
    EXPECT_EQ(cache()->getTextureCount(), 2u);
    // The incoming scene is built and uses one of them.
    RefPtr<Texture2D> incoming = cache()->addImage(shared);
    cache()->endSceneHandOver();
    EXPECT_EQ(cache()->getTextureCount(), 2u) << "an inner hand-over ended the wait";
    // The outermost end carries out the removal asked for during the hand-over. The shared picture
    // survives because the incoming scene holds it by now; the old one has no holder but the
    // cache.
    cache()->endSceneHandOver();
    EXPECT_FALSE(cache()->isInSceneHandOver());
    EXPECT_EQ(cache()->getTextureForKey(shared), incoming.get());
    EXPECT_EQ(cache()->getTextureForKey(oldOnly), nullptr);
    EXPECT_EQ(cache()->getPictureLoadCount() - loadsBefore, 2u) << "the shared picture was decoded again";

    // With nothing waiting, the end drops nothing; an unmatched end is refused.
    cache()->beginSceneHandOver();
    cache()->endSceneHandOver();
    EXPECT_EQ(cache()->getTextureCount(), 1u);
    LogCapture capture;
    cache()->endSceneHandOver();
    EXPECT_TRUE(capture.contains("endSceneHandOver without a hand-over"));
}

// Unused textures are kept while they fit the budget; past it the least recently used go first.
// Textures still referenced elsewhere neither count nor go.
TEST_F(TextureCacheTest, UnusedTexturesStayWithinTheBudgetTheLeastRecentlyUsedGoingFirst) {
    // Four bytes for each of 4 x 4 pixels, 64 in all. The budget is two pictures, 128 bytes.
    constexpr std::size_t kPictureBytes = 4 * 4 * 4;
    cache()->setUnusedTextureBudget(2 * kPictureBytes);
    const std::string oldest = writePicture("oldest.png", 4, 4, Color4B::WHITE);
    const std::string middle = writePicture("middle.png", 4, 4, Color4B::WHITE);
    const std::string newest = writePicture("newest.png", 4, 4, Color4B::WHITE);
    for (const std::string& path : {newest, oldest, middle}) {
        ASSERT_NE(cache()->addImage(path), nullptr);
    }
    // Asked for again, so the first one loaded is the most recently used.
    cache()->addImage(newest);
    AutoreleasePool::getInstance()->clear();
    // After the extra request the order of use is oldest, middle, newest. All three are unused,
    // 192 bytes against 128, so one removal, that of the oldest, is enough.
    EXPECT_EQ(cache()->getUnusedTextureBytes(), 3 * kPictureBytes);

    cache()->removeUnusedTextures();
    EXPECT_EQ(cache()->getTextureForKey(oldest), nullptr);
    EXPECT_NE(cache()->getTextureForKey(middle), nullptr);
    EXPECT_NE(cache()->getTextureForKey(newest), nullptr);
    EXPECT_EQ(cache()->getUnusedTextureBytes(), 2 * kPictureBytes);
    // An unchanged load count shows that the two were served from the cache; a non-null pointer
    // alone would not tell a hit from a new decode.
    const std::size_t loads = cache()->getPictureLoadCount();
    cache()->addImage(middle);
    cache()->addImage(newest);
    EXPECT_EQ(cache()->getPictureLoadCount(), loads) << "a kept picture was decoded again";

    // One in use and two unused that fit: all stay. The one in use was used last, so once it is
    // let go it outlasts the two.
    RefPtr<Texture2D> held = cache()->addImage(oldest);
    AutoreleasePool::getInstance()->clear();
    cache()->removeUnusedTextures();
    EXPECT_EQ(cache()->getTextureCount(), 3u);
    EXPECT_EQ(cache()->getUnusedTextureBytes(), 2 * kPictureBytes);
    // Now all three are unused, 192 bytes against a new budget of 64. The order of use is middle,
    // newest, oldest, so the first two go.
    held = nullptr;
    cache()->setUnusedTextureBudget(kPictureBytes);
    cache()->removeUnusedTextures();
    EXPECT_EQ(cache()->getTextureCount(), 1u);
    EXPECT_NE(cache()->getTextureForKey(oldest), nullptr);

    // At a scene hand-over the budget applies at its end, once the new scene holds its pictures.
    cache()->beginSceneHandOver();
    cache()->removeUnusedTextures();
    RefPtr<Texture2D> incoming = cache()->addImage(middle);
    RefPtr<Texture2D> other = cache()->addImage(newest);
    EXPECT_EQ(cache()->getTextureCount(), 3u);
    // Leaves the newest picture to the cache once the pool is cleared. At the end the oldest and
    // the newest are unused, 128 bytes against 64, and the oldest was used longer ago. The middle
    // one is held and does not count.
    other = nullptr;
    AutoreleasePool::getInstance()->clear();
    cache()->endSceneHandOver();
    EXPECT_EQ(cache()->getTextureForKey(oldest), nullptr);
    EXPECT_EQ(cache()->getTextureForKey(middle), incoming.get());
    EXPECT_NE(cache()->getTextureForKey(newest), nullptr);
}

TEST_F(TextureCacheTest, AsyncLoadCallsBackOnlyWhenTheMainThreadQueueDrains) {
    const std::string path = writePicture("async.png", 7, 2, {0, 0, 255, 255});
    struct Result {
        bool called = false;
        Texture2D* texture = nullptr;
    };
    // The callbacks write to these locals by reference, so the queue has to be drained before the
    // test returns.
    Result fresh, missing, cached;
    LogCapture capture;
    cache()->addImageAsync(path, [&](Texture2D* t) { fresh = {true, t}; });
    cache()->addImageAsync((folder_ / "nope.png").string(), [&](Texture2D* t) { missing = {true, t}; });
    // Waits until decoding is done, so the checks that follow do not depend on timing: what still
    // holds the callbacks back is the undrained queue. The texture count of zero shows that the
    // cache entry, too, is made in the drain.
    cache()->waitForAsyncDecodes();
    EXPECT_FALSE(fresh.called);
    EXPECT_FALSE(missing.called);
    EXPECT_EQ(cache()->getTextureCount(), 0u);

    MainThreadQueue::instance().drain();
    ASSERT_TRUE(fresh.called);
    ASSERT_NE(fresh.texture, nullptr);
    EXPECT_EQ(fresh.texture->getPixelsWide(), 7);
    EXPECT_EQ(cache()->getTextureForKey(path), fresh.texture);
    EXPECT_TRUE(missing.called);
    // A failed load still calls back, with null, so a caller counting finished loads is not left
    // waiting.
    EXPECT_EQ(missing.texture, nullptr);
    EXPECT_EQ(capture.count("nope.png"), 1);

    // Already cached: still not called back before the drain.
    cache()->addImageAsync(path, [&](Texture2D* t) { cached = {true, t}; });
    // A hit follows the same path as a fresh load, so a caller need not handle a callback that
    // runs inside addImageAsync itself.
    EXPECT_FALSE(cached.called);
    MainThreadQueue::instance().drain();
    EXPECT_TRUE(cached.called);
    EXPECT_EQ(cached.texture, fresh.texture);
}

TEST_F(TextureCacheTest, ATextureOutlivingItsContextNeverDeletesANamesake) {
    Texture2D* old = textureOf(solid(1, 1, {255, 0, 0, 255}), 1, 1);
    ASSERT_NE(old, nullptr);
    // This reference carries the texture past the clearing of the pool and the end of its context.
    old->retain();
    const GLuint oldName = old->getName();
    // A new context replaces the old one, as each test's view does.
    AutoreleasePool::getInstance()->clear();
    // The renderer was initialised with the view, so it goes first.
    renderer_.reset();
    view_.reset();
    view_ = EglView::create("second", kFrameWidth, kFrameHeight);
    ASSERT_TRUE(view_->isOpenGLReady());
    // The same frame size and design resolution as before keep the pixel helpers valid for the new
    // view.
    view_->setDesignResolutionSize(kDesignWidth, kDesignHeight, ResolutionPolicy::NO_BORDER);
    renderer_ = std::make_unique<Renderer>();
    ASSERT_TRUE(renderer_->init(view_.get()));

    Texture2D* fresh = textureOf(solid(1, 1, {0, 255, 0, 255}), 1, 1);
    ASSERT_NE(fresh, nullptr);
    // The test has meaning only if the two names are equal, hence an ASSERT.
    ASSERT_EQ(fresh->getName(), oldName) << "the new context reuses the GL name";
    // Destroys the old texture while the new context is current. A glDeleteTextures call with its
    // name would now hit the fresh texture; glIsTexture and the green pixel show that it is still
    // there.
    old->release();
    EXPECT_EQ(glIsTexture(fresh->getName()), GL_TRUE);
    renderer_->beginFrame();
    addQuad(makeQuad({0, 0, 4, 4}), textureState(), fresh->getName());
    renderer_->render();
    EXPECT_TRUE(pixelIs(readFrame(), pixelX(2), pixelY(2), {0, 255, 0, 255}));
}

} // namespace
} // namespace engine::rendertest
