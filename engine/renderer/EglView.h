#pragma once

#include "engine/base/GLView.h"
#include "engine/renderer/GLContext.h"

#include <EGL/egl.h>

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

class Image;

// A headless view: an OpenGL ES 2 context on an EGL pbuffer of the frame size (RGBA8 colour, 24-bit
// depth, 8-bit stencil), on Mesa's surfaceless platform when the EGL library offers it, else on
// the default display. When EGL or the context is unavailable the view still exists with its
// geometry, logs why, and isOpenGLReady() is false.
class EglView : public GLView {
public:
    // Autoreleased; never null. The context is made current.
    static EglView* create(const std::string& name, int frameWidth, int frameHeight);

    ~EglView() override;

    bool isOpenGLReady() const override { return context_ != EGL_NO_CONTEXT && surface_ != EGL_NO_SURFACE; }
    void makeCurrent() override;
    // Nothing to present on a pbuffer; finishes the GL work so read-backs and timings are complete.
    void swapBuffers() override;
    // Recreates the pbuffer at the new size (the context and its objects stay).
    void setFrameSize(float width, float height) override;
    // RGBA of the bound framebuffer, rows top-down (upright).
    bool readPixels(int x, int y, int width, int height, std::vector<uint8_t>& rgba) const override;
    // The whole frame of the default framebuffer into the image, upright, premultiplied alpha.
    bool readPixelsToImage(Image& image) const;

private:
    EglView() = default;
    bool initContext(int frameWidth, int frameHeight);
    bool createSurface(int frameWidth, int frameHeight);
    void destroy();

    EGLDisplay display_ = EGL_NO_DISPLAY;
    EGLConfig config_ = nullptr;
    EGLSurface surface_ = EGL_NO_SURFACE;
    EGLContext context_ = EGL_NO_CONTEXT;
    GLContext::Id contextId_ = 0;
};

} // namespace engine
