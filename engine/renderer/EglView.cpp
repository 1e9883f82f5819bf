/*
 * Provides an OpenGL ES 2 view that draws into an off-screen EGL pbuffer instead of a window.
 * Creation goes from display to config, context and surface and ends with the context made
 * current; destroy() undoes this in reverse order. The display is shared between views and
 * counted, while each view has its own context and surface. EGL's current context and the engine's
 * GLContext record are changed together, since other engine code asks the latter whether GL is
 * there. A resize replaces only the surface, so the context and its GL objects live on.
 */
#include "engine/renderer/EglView.h"

#include "engine/base/Log.h"
#include "engine/renderer/FramebufferReadback.h"
#include "engine/renderer/GLCheck.h"
#include "engine/renderer/Image.h"

#include <EGL/eglext.h>
#include <GLES2/gl2.h>

#include <cmath>
#include <cstring>

namespace engine {
namespace {

constexpr const char* kTag = "EglView";

// Every view shares the process's one display; it is terminated when the last view goes.
EGLDisplay sharedDisplay = EGL_NO_DISPLAY;
// Number of successful acquireDisplay() calls not yet released. It is 0 exactly while
// sharedDisplay is EGL_NO_DISPLAY, and it has no lock, so views must not be created and destroyed
// on several threads at once.
int sharedDisplayUsers = 0;

// Each successful call must be matched by one releaseDisplay(). A failed call stores and counts
// nothing, so the next view starts the search afresh.
EGLDisplay acquireDisplay() {
    if (sharedDisplay != EGL_NO_DISPLAY) {
        ++sharedDisplayUsers;
        return sharedDisplay;
    }
    EGLDisplay display = EGL_NO_DISPLAY;
    // Asking with EGL_NO_DISPLAY returns the client extensions, which are available before any
    // display has been opened.
    const char* clientExtensions = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
    if (hasExtensionInList(clientExtensions, "EGL_MESA_platform_surfaceless")) {
        display = eglGetPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    }
    EGLint major = 0;
    EGLint minor = 0;
    if (display != EGL_NO_DISPLAY && eglInitialize(display, &major, &minor) != EGL_TRUE) {
        Log::print(LogPriority::Warn, kTag, "surfaceless EGL display failed (0x%04X); trying the default one",
                   static_cast<unsigned>(eglGetError()));
        display = EGL_NO_DISPLAY;
    }
    // Reached both when the surfaceless platform is not offered and when it failed to initialise.
    if (display == EGL_NO_DISPLAY) {
        display = eglGetDisplay(EGL_DEFAULT_DISPLAY);
        if (display == EGL_NO_DISPLAY || eglInitialize(display, &major, &minor) != EGL_TRUE) {
            Log::print(LogPriority::Error, kTag, "no EGL display (0x%04X)",
                       static_cast<unsigned>(eglGetError()));
            return EGL_NO_DISPLAY;
        }
    }
    sharedDisplay = display;
    sharedDisplayUsers = 1;
    return display;
}

void releaseDisplay(EGLDisplay display) {
    if (display == EGL_NO_DISPLAY || display != sharedDisplay) {
        return;
    }
    // With two views the first release only lowers the count from 2 to 1; the second reaches 0 and
    // terminates the display.
    if (--sharedDisplayUsers == 0) {
        eglTerminate(sharedDisplay);
        eglReleaseThread();
        sharedDisplay = EGL_NO_DISPLAY;
    }
}

// The first config with exactly 8 bits per colour channel and at least 24/8 depth and stencil.
EGLConfig chooseConfig(EGLDisplay display) {
    const EGLint attributes[] = {EGL_SURFACE_TYPE,
                                 EGL_PBUFFER_BIT,
                                 EGL_RENDERABLE_TYPE,
                                 EGL_OPENGL_ES2_BIT,
                                 EGL_RED_SIZE,
                                 8,
                                 EGL_GREEN_SIZE,
                                 8,
                                 EGL_BLUE_SIZE,
                                 8,
                                 EGL_ALPHA_SIZE,
                                 8,
                                 EGL_DEPTH_SIZE,
                                 24,
                                 EGL_STENCIL_SIZE,
                                 8,
                                 EGL_NONE};
    EGLint count = 0;
    // The first call only asks how many configs match, so that the second can fill a list of that
    // size.
    if (eglChooseConfig(display, attributes, nullptr, 0, &count) != EGL_TRUE || count <= 0) {
        return nullptr;
    }
    std::vector<EGLConfig> configs(static_cast<size_t>(count));
    eglChooseConfig(display, attributes, configs.data(), count, &count);
    // EGL treats the requested colour sizes as minimums and ranks deeper formats first, so a
    // 10-bit config may lead the list. The loop therefore looks for exactly 8 bits per channel.
    for (EGLConfig config : configs) {
        EGLint red = 0, green = 0, blue = 0, alpha = 0;
        eglGetConfigAttrib(display, config, EGL_RED_SIZE, &red);
        eglGetConfigAttrib(display, config, EGL_GREEN_SIZE, &green);
        eglGetConfigAttrib(display, config, EGL_BLUE_SIZE, &blue);
        eglGetConfigAttrib(display, config, EGL_ALPHA_SIZE, &alpha);
        if (red == 8 && green == 8 && blue == 8 && alpha == 8) {
            return config;
        }
    }
    // With no exact match, EGL's best-ranked config is taken, though its channels may be deeper
    // than 8 bits.
    return configs.front();
}

} // namespace

EglView* EglView::create(const std::string& name, int frameWidth, int frameHeight) {
    auto* view = new EglView();
    view->setViewName(name);
    // Calls the base version directly: it only has to record the size here, as initContext()
    // creates the surface.
    view->GLView::setFrameSize(static_cast<float>(frameWidth), static_cast<float>(frameHeight));
    if (!view->initContext(frameWidth, frameHeight)) {
        // Releases whatever initContext() had acquired before it failed. The view is still
        // returned, not null, so a caller has to check whether GL is ready.
        view->destroy();
    }
    // The caller gets no reference of its own and must retain the view to keep it.
    view->autorelease();
    return view;
}

EglView::~EglView() {
    destroy();
}

// A failure returns at once and leaves earlier steps in place; create() cleans up through
// destroy().
bool EglView::initContext(int frameWidth, int frameHeight) {
    if (frameWidth <= 0 || frameHeight <= 0) {
        Log::print(LogPriority::Error, kTag, "frame size %d x %d is not drawable", frameWidth, frameHeight);
        return false;
    }
    display_ = acquireDisplay();
    if (display_ == EGL_NO_DISPLAY) {
        return false;
    }
    config_ = chooseConfig(display_);
    if (config_ == nullptr) {
        Log::error(kTag, "no EGL config with RGBA8, depth 24, stencil 8 and OpenGL ES 2 on a pbuffer");
        return false;
    }
    // The bound API decides what kind of context eglCreateContext makes, so this has to come
    // first.
    if (eglBindAPI(EGL_OPENGL_ES_API) != EGL_TRUE) {
        Log::print(LogPriority::Error, kTag, "OpenGL ES is not available (0x%04X)",
                   static_cast<unsigned>(eglGetError()));
        return false;
    }
    // The version must be given, because EGL's default is an OpenGL ES 1 context.
    const EGLint contextAttributes[] = {EGL_CONTEXT_CLIENT_VERSION, 2, EGL_NONE};
    context_ = eglCreateContext(display_, config_, EGL_NO_CONTEXT, contextAttributes);
    if (context_ == EGL_NO_CONTEXT) {
        Log::print(LogPriority::Error, kTag, "cannot create an OpenGL ES 2 context (0x%04X)",
                   static_cast<unsigned>(eglGetError()));
        return false;
    }
    contextId_ = GLContext::newId();
    if (!createSurface(frameWidth, frameHeight)) {
        return false;
    }
    makeCurrent();
    return true;
}

// Used at creation and again on each resize, with the same config so that the surface keeps
// matching the context. On failure surface_ is EGL_NO_SURFACE.
bool EglView::createSurface(int frameWidth, int frameHeight) {
    const EGLint attributes[] = {EGL_WIDTH, frameWidth, EGL_HEIGHT, frameHeight, EGL_NONE};
    surface_ = eglCreatePbufferSurface(display_, config_, attributes);
    if (surface_ == EGL_NO_SURFACE) {
        Log::print(LogPriority::Error, kTag, "cannot create a %d x %d pbuffer (0x%04X)", frameWidth,
                   frameHeight, static_cast<unsigned>(eglGetError()));
        return false;
    }
    return true;
}

void EglView::destroy() {
    // display_ doubles as the mark of a live view, so a second call, such as the destructor's
    // after a failed creation, does nothing.
    if (display_ == EGL_NO_DISPLAY) {
        return;
    }
    // A current context is let go first, since EGL puts off destroying one that is still in use.
    // The second test matters because EGL reports EGL_NO_CONTEXT when nothing is current, which
    // would equal the field of a view without a context.
    if (eglGetCurrentContext() == context_ && context_ != EGL_NO_CONTEXT) {
        eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    }
    if (GLContext::current() == contextId_) {
        GLContext::setCurrent(0);
    }
    if (surface_ != EGL_NO_SURFACE) {
        eglDestroySurface(display_, surface_);
        surface_ = EGL_NO_SURFACE;
    }
    if (context_ != EGL_NO_CONTEXT) {
        eglDestroyContext(display_, context_);
        context_ = EGL_NO_CONTEXT;
    }
    // Comes last: this may terminate the display, which the calls above still need.
    releaseDisplay(display_);
    display_ = EGL_NO_DISPLAY;
}

void EglView::makeCurrent() {
    if (!isOpenGLReady()) {
        return;
    }
    if (eglMakeCurrent(display_, surface_, surface_, context_) != EGL_TRUE) {
        Log::print(LogPriority::Error, kTag, "eglMakeCurrent failed (0x%04X)",
                   static_cast<unsigned>(eglGetError()));
        return;
    }
    // Set only after EGL has agreed, so the record does not name a context that is not current.
    GLContext::setCurrent(contextId_);
}

void EglView::swapBuffers() {
    if (isOpenGLReady()) {
        eglSwapBuffers(display_, surface_);
        // A pbuffer swap presents nothing, so without this the driver queues frames and
        // rasterises dozens of them inside some later call.
        glFinish();
    }
}

void EglView::setFrameSize(float width, float height) {
    // The new size is recorded even if the checks below leave the surface unchanged.
    GLView::setFrameSize(width, height);
    if (!isOpenGLReady()) {
        return;
    }
    const int pixelsWide = static_cast<int>(std::lround(width));
    const int pixelsHigh = static_cast<int>(std::lround(height));
    if (pixelsWide <= 0 || pixelsHigh <= 0) {
        Log::print(LogPriority::Error, kTag, "frame size %d x %d is not drawable", pixelsWide, pixelsHigh);
        return;
    }
    // Remembered so that resizing a view in the background does not take the current context away
    // from another one.
    const bool wasCurrent = eglGetCurrentContext() == context_;
    if (wasCurrent) {
        eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    }
    // A pbuffer's size is fixed when it is made, so a resize needs a new one, and the old picture
    // is lost.
    eglDestroySurface(display_, surface_);
    surface_ = EGL_NO_SURFACE;
    if (createSurface(pixelsWide, pixelsHigh) && wasCurrent) {
        makeCurrent();
    }
}

bool EglView::readPixels(int x, int y, int width, int height, std::vector<uint8_t>& rgba) const {
    // GL reads from whichever context is current, so without this test the pixels could come from
    // another view.
    if (!isOpenGLReady() || eglGetCurrentContext() != context_) {
        Log::error(kTag, "readPixels needs this view's context current");
        return false;
    }
    return readCurrentFramebuffer(x, y, width, height, rgba);
}

bool EglView::readPixelsToImage(Image& image) const {
    if (!isOpenGLReady()) {
        return false;
    }
    GLint bound = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
    // Framebuffer 0 is the view's own surface; a render texture bound at this moment would
    // otherwise be read instead.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    const Size frame = getFrameSize();
    const int width = static_cast<int>(std::lround(frame.width));
    const int height = static_cast<int>(std::lround(frame.height));
    std::vector<uint8_t> rgba;
    const bool read = readPixels(0, 0, width, height, rgba);
    // Restored whether or not the read worked, so the caller's drawing continues into the same
    // target.
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(bound));
    return read && image.initWithRawData(std::move(rgba), width, height, true);
}

} // namespace engine
