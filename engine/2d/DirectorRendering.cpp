/*
 * Sets up GL drawing for the Director and takes it down again. The constructor hands the Director
 * the view, a renderer and a draw hook, and that hook leads back into drawFrame at each draw step.
 * Without working GL the object still exists, but isReady is false and both drawFrame and
 * readFrame return early.
 */
#include "engine/2d/DirectorRendering.h"

#include "engine/2d/Director.h"
#include "engine/2d/Scene.h"
#include "engine/base/GLView.h"
#include "engine/base/Log.h"
#include "engine/renderer/EglView.h"
#include "engine/renderer/Image.h"
#include "engine/renderer/Renderer.h"

#include <GLES2/gl2.h>

#include <cmath>
#include <vector>

namespace engine {

std::unique_ptr<DirectorRendering> DirectorRendering::createHeadless(const std::string& name, int frameWidth,
                                                                     int frameHeight, float designWidth,
                                                                     float designHeight) {
    EglView* view = EglView::create(name, frameWidth, frameHeight);
    // Both sizes must be positive; with the default zeros the view keeps the design resolution it
    // was created with.
    if (designWidth > 0.0f && designHeight > 0.0f) {
        view->setDesignResolutionSize(designWidth, designHeight, ResolutionPolicy::NO_BORDER);
    }
    return std::make_unique<DirectorRendering>(view);
}

DirectorRendering::DirectorRendering(GLView* view) : view_(view) {
    Director* director = Director::getInstance();
    // Nothing is attached for a null view, so isReady stays false.
    if (!Log::check(view != nullptr, "DirectorRendering needs a view")) {
        return;
    }
    director->setOpenGLView(view);
    if (view->isOpenGLReady()) {
        // Renderer::init makes GL objects, which needs this view's context current on the calling
        // thread.
        view->makeCurrent();
        renderer_ = std::make_unique<Renderer>();
        if (!renderer_->init(view)) {
            renderer_.reset();
        }
    } else {
        Log::warn("DirectorRendering", "the view has no GL; frames are not drawn");
    }
    director->setRenderer(renderer_.get());
    // The hook captures this, so the destructor has to clear it before the object goes.
    director->setDrawHook([this] { drawFrame(); });
}

DirectorRendering::~DirectorRendering() {
    Director* director = Director::getInstance();
    // A renderer set on the Director by someone else since then stays there, along with its hook.
    if (director->getRenderer() == renderer_.get()) {
        director->setRenderer(nullptr);
        director->setDrawHook(nullptr);
    }
    if (view_ && director->getOpenGLView() == view_.get()) {
        director->setOpenGLView(nullptr);
    }
    // The renderer frees its buffers only while its context is current, so it goes before the view.
    if (view_) {
        view_->makeCurrent();
    }
    renderer_.reset();
}

bool DirectorRendering::isReady() const {
    return renderer_ != nullptr && renderer_->isReady();
}

void DirectorRendering::drawFrame() {
    if (!isReady()) {
        return;
    }
    view_->makeCurrent();
    renderer_->beginFrame();
    if (Scene* scene = Director::getInstance()->getRunningScene()) {
        scene->visit(renderer_.get(), Mat4::IDENTITY, 0);
    }
    renderer_->render();
    view_->swapBuffers();
}

RefPtr<Image> DirectorRendering::readFrame() const {
    if (!isReady()) {
        return nullptr;
    }
    view_->makeCurrent();
    // The framebuffer binding is global GL state, so it is saved here and put back after the read,
    // also when the read fails.
    GLint bound = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    const Size frame = view_->getFrameSize();
    const int width = static_cast<int>(std::lround(frame.width));
    const int height = static_cast<int>(std::lround(frame.height));
    std::vector<uint8_t> rgba;
    const bool read = view_->readPixels(0, 0, width, height, rgba);
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(bound));
    if (!read) {
        return nullptr;
    }
    RefPtr<Image> image(new Image());
    // Drops the reference that came with new, leaving the RefPtr as the owner.
    image->release();
    image->initWithRawData(std::move(rgba), width, height, true);
    return image;
}

} // namespace engine
