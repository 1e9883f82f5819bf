/*
 * Gives renderer tests a GL context, a renderer and helpers to queue quads and read the result
 * back. A test builds geometry with makeQuad, queues it with addQuad under one of the program
 * states, renders, then checks single pixels of readFrame with pixelIs. SetUp and TearDown also
 * empty the process-wide queue, pool and caches, so one test does not leave objects behind for the
 * next.
 */
#pragma once

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Color.h"
#include "engine/base/MainThreadQueue.h"
#include "engine/base/Rect.h"
#include "engine/base/RefPtr.h"
#include "engine/renderer/EglView.h"
#include "engine/renderer/GLProgramCache.h"
#include "engine/renderer/GLProgramState.h"
#include "engine/renderer/Image.h"
#include "engine/renderer/Quad.h"
#include "engine/renderer/QuadCommand.h"
#include "engine/renderer/Renderer.h"
#include "engine/renderer/Texture2D.h"
#include "engine/renderer/TextureCache.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <vector>

namespace engine::rendertest {

// A quad over the rectangle with one colour; v = 0 on the top edge, so a texture shows upright.
inline Quad makeQuad(const Rect& rect, Color4B color = Color4B::WHITE) {
    Quad quad;
    quad.bottomLeft = {rect.getMinX(), rect.getMinY(), 0.0f, color, 0.0f, 1.0f};
    quad.bottomRight = {rect.getMaxX(), rect.getMinY(), 0.0f, color, 1.0f, 1.0f};
    quad.topLeft = {rect.getMinX(), rect.getMaxY(), 0.0f, color, 0.0f, 0.0f};
    quad.topRight = {rect.getMaxX(), rect.getMaxY(), 0.0f, color, 1.0f, 0.0f};
    return quad;
}

inline bool nearColor(const Color4B& a, const Color4B& b, int tolerance) {
    // The channels are promoted to int before the subtraction, so a smaller first value gives a
    // negative difference and does not wrap.
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
           std::abs(a.b - b.b) <= tolerance && std::abs(a.a - b.a) <= tolerance;
}

// Returns a result object and not a bool, so a failed EXPECT_TRUE prints the place and both
// colours.
inline ::testing::AssertionResult pixelIs(const Image& image, int x, int y, Color4B expected,
                                          int tolerance = 1) {
    const Color4B actual = image.getPixel(x, y);
    if (nearColor(actual, expected, tolerance)) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure()
           << "pixel (" << x << ", " << y << ") is (" << int(actual.r) << ", " << int(actual.g) << ", "
           << int(actual.b) << ", " << int(actual.a) << "), expected (" << int(expected.r) << ", "
           << int(expected.g) << ", " << int(expected.b) << ", " << int(expected.a) << ")";
}

// Frames are read back into unique pointers; this overload lets tests pass them, temporaries
// included, without dereferencing. The pointer must not be null.
inline ::testing::AssertionResult pixelIs(const std::unique_ptr<Image>& image, int x, int y, Color4B expected,
                                          int tolerance = 1) {
    return pixelIs(*image, x, y, expected, tolerance);
}

// A real GL context on a pbuffer with a renderer. The frame is 64 x 96 pixels showing a 32 x 48
// design resolution, so one design point is two pixels.
class GLTest : public ::testing::Test {
protected:
    static constexpr int kFrameWidth = 64;
    static constexpr int kFrameHeight = 96;
    static constexpr float kDesignWidth = 32.0f;
    static constexpr float kDesignHeight = 48.0f;

    void SetUp() override {
        MainThreadQueue::instance().clear();
        view_ = EglView::create("test", kFrameWidth, kFrameHeight);
        ASSERT_TRUE(view_->isOpenGLReady()) << "no EGL context on this machine";
        // Both axes give a scale of 2 (64 / 32 and 96 / 48), so NO_BORDER crops nothing until a
        // test sets another design size.
        view_->setDesignResolutionSize(kDesignWidth, kDesignHeight, ResolutionPolicy::NO_BORDER);
        renderer_ = std::make_unique<Renderer>();
        ASSERT_TRUE(renderer_->init(view_.get()));
        // Opaque black, so a pixel nothing was drawn on reads (0, 0, 0, 255).
        renderer_->setClearColor({0.0f, 0.0f, 0.0f, 1.0f});
    }

    void TearDown() override {
        // GL objects go while their context is still current.
        TextureCache::getInstance()->stopAsync();
        // Emptied after asynchronous loading is stopped, and before the pool and caches, so that
        // objects held by waiting tasks can go too.
        MainThreadQueue::instance().clear();
        AutoreleasePool::getInstance()->clear();
        TextureCache::getInstance()->removeAllTextures();
        // A test may have changed the budget of this shared cache, so the default is put back.
        TextureCache::getInstance()->setUnusedTextureBudget(TextureCache::kDefaultUnusedTextureBudget);
        GLProgramCache::getInstance()->clear();
        // The renderer was initialised with a plain pointer to the view, so it goes first.
        renderer_.reset();
        view_.reset();
    }

    // Called once per state wanted: tests compare separate states of one program and set uniforms
    // on one of them.
    GLProgramState* stateFor(const char* programName) {
        GLProgram* program = GLProgramCache::getInstance()->getGLProgram(programName);
        EXPECT_NE(program, nullptr);
        return GLProgramState::create(program);
    }
    GLProgramState* colourState() { return stateFor(GLProgram::SHADER_POSITION_COLOR); }
    GLProgramState* textureState() { return stateFor(GLProgram::SHADER_POSITION_TEXTURE_COLOR_NO_MVP); }

    // The quad goes in by address and callers pass temporaries, so that address is good only until
    // this call returns. Texture 0 suits the colour program, which samples none.
    void addQuad(const Quad& quad, GLProgramState* state, GLuint texture = 0, float globalZ = 0.0f,
                 BlendFunc blend = BlendFunc::ALPHA_PREMULTIPLIED, const Mat4& modelView = Mat4::IDENTITY) {
        renderer_->addCommand(QuadCommand::of(globalZ, texture, state, blend, &quad, 1, modelView));
    }

    // Takes four bytes a pixel, the top row first, so the vector needs width * height * 4 bytes.
    Texture2D* textureOf(const std::vector<uint8_t>& rgba, int width, int height,
                         bool premultiplied = false) {
        Image image;
        EXPECT_TRUE(image.initWithRawData(rgba, width, height, premultiplied));
        return Texture2D::createWithImage(&image);
    }

    // The whole frame, rows top-down.
    std::unique_ptr<Image> readFrame() const {
        auto image = std::make_unique<Image>();
        EXPECT_TRUE(view_->readPixelsToImage(*image));
        return image;
    }

    // Design points to the read-back's pixel (top-down rows) at the centre of that point.
    static int pixelX(float designX) { return static_cast<int>(designX * 2.0f); }
    // Design y grows upwards while rows count downwards: y = 2 gives 95 - 4 = 91 and y = 0 the
    // last row, 95. The factor 2 holds for the 32 x 48 design only, so tests that change the
    // design size give pixels directly.
    static int pixelY(float designY) { return kFrameHeight - 1 - static_cast<int>(designY * 2.0f); }

    RefPtr<EglView> view_;
    std::unique_ptr<Renderer> renderer_;
};

} // namespace engine::rendertest
