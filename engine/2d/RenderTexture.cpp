/*
 * Draws node trees into a texture through a framebuffer, mostly by queueing commands instead of
 * calling GL directly. begin() opens a command group aimed at the framebuffer, visitNode() fills
 * it, and end() closes it and runs the renderer unless another group is still open. drawing_,
 * drawingWith_ and drawingCount change together in begin() and end(), and the methods that draw
 * test drawing_ to see which side of the pair they are on. initWithSize() and newImage() do call
 * GL at once, so they need the right context current and put back the framebuffer binding they
 * found.
 */
#include "engine/2d/RenderTexture.h"

#include "engine/2d/Director.h"
#include "engine/base/Create.h"
#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/renderer/CustomCommand.h"
#include "engine/renderer/GLCheck.h"
#include "engine/renderer/GroupCommand.h"
#include "engine/renderer/Renderer.h"

#include <GLES2/gl2ext.h>

#include <cstring>
#include <limits>
#include <memory>
#include <vector>

namespace engine {
namespace {

constexpr const char* kTag = "RenderTexture";
// Render textures between begin and end, on the main thread.
int drawingCount = 0;
// Same depth range as the renderer's own projection.
constexpr float kNearPlane = -1024.0f;
constexpr float kFarPlane = 1024.0f;
// First in its queue: clears and the texture's own drawing come before whatever shares the queue.
constexpr float kFirst = std::numeric_limits<float>::lowest();
// Last in its queue: putting the outer GL state back has to follow everything drawn into the
// texture.
constexpr float kLast = std::numeric_limits<float>::max();

} // namespace

// GL state of the enclosing target that must not reach the texture's drawing.
struct RenderTexture::OuterState {
    // Filled when the group's first command executes, not when openGroup() is called. The defaults
    // are GL's own initial values.
    GLboolean stencilTest = GL_FALSE;
    GLboolean colorMask[4] = {GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE};
};

RenderTexture* RenderTexture::create(int width, int height, bool withDepthStencil) {
    return engine::createWith<RenderTexture>(&RenderTexture::initWithSize, width, height, withDepthStencil);
}

RenderTexture::~RenderTexture() {
    if (drawing_) {
        // Finish now: queued drawing must not reach a framebuffer that is about to go.
        end();
    }
    releaseGL();
}

// Deletes the GL names only while the context that made them is current, because in another
// context the same numbers could belong to unrelated objects. The members are zeroed either way,
// so a second call does nothing and begin() refuses to draw afterwards. The texture is not
// touched; texture_ owns it.
void RenderTexture::releaseGL() {
    if (context_ != 0 && context_ == GLContext::current()) {
        if (framebuffer_ != 0) {
            glDeleteFramebuffers(1, &framebuffer_);
        }
        if (depthStencil_ != 0) {
            glDeleteRenderbuffers(1, &depthStencil_);
        }
    }
    framebuffer_ = 0;
    depthStencil_ = 0;
}

bool RenderTexture::initWithSize(int width, int height, bool withDepthStencil) {
    if (!Node::init()) {
        return false;
    }
    if (width <= 0 || height <= 0) {
        Log::print(LogPriority::Error, kTag, "size %d x %d is not drawable", width, height);
        return false;
    }
    if (GLContext::current() == 0) {
        Log::error(kTag, "a render texture needs a current GL context");
        return false;
    }
    // Core OpenGL ES 2.0 has no packed depth-stencil storage format; the one used below comes from
    // this extension.
    if (withDepthStencil && !hasExtensionInList(reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS)),
                                                "GL_OES_packed_depth_stencil")) {
        Log::error(kTag, "packed depth-stencil (GL_OES_packed_depth_stencil) is not supported");
        return false;
    }
    texture_ = new Texture2D();
    // texture_ holds its own reference, so the one that came with new is given back at once.
    texture_->release();
    if (!texture_->initWithData(nullptr, width, height)) {
        Log::print(LogPriority::Error, kTag, "cannot make a %d x %d texture", width, height);
        return false;
    }
    width_ = width;
    height_ = height;
    // Set before any framebuffer is generated: releaseGL() deletes nothing while context_ is 0, so
    // a later failure would leak the names.
    context_ = GLContext::current();

    // The bindings are saved because this may run while another target is bound. They are put back
    // below whether or not the framebuffer turns out complete.
    GLint previousFramebuffer = 0;
    GLint previousRenderbuffer = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previousFramebuffer);
    glGetIntegerv(GL_RENDERBUFFER_BINDING, &previousRenderbuffer);
    glGenFramebuffers(1, &framebuffer_);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture_->getName(), 0);
    if (withDepthStencil) {
        glGenRenderbuffers(1, &depthStencil_);
        glBindRenderbuffer(GL_RENDERBUFFER, depthStencil_);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8_OES, width, height);
        // The same renderbuffer goes on both attachment points, since OpenGL ES 2.0 has no
        // combined depth-stencil one.
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depthStencil_);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depthStencil_);
    }
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    bool ok = status == GL_FRAMEBUFFER_COMPLETE;
    if (ok) {
        // A new texture starts transparent, not with whatever the memory held.
        GLboolean colorMask[4];
        // glClear obeys the colour mask and the scissor box. Left as found, either could keep part
        // of the new texture from being cleared, so both are opened for the clear and then put
        // back.
        glGetBooleanv(GL_COLOR_WRITEMASK, colorMask);
        GLboolean scissor = glIsEnabled(GL_SCISSOR_TEST);
        glDisable(GL_SCISSOR_TEST);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
        GLbitfield mask = GL_COLOR_BUFFER_BIT;
        if (withDepthStencil) {
            glDepthMask(GL_TRUE);
            glStencilMask(0xFF);
            glClearDepthf(1.0f);
            glClearStencil(0);
            mask |= GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT;
        }
        glClear(mask);
        glColorMask(colorMask[0], colorMask[1], colorMask[2], colorMask[3]);
        if (scissor == GL_TRUE) {
            glEnable(GL_SCISSOR_TEST);
        }
    } else {
        Log::print(LogPriority::Error, kTag, "framebuffer of %d x %d is incomplete (0x%04X)", width, height,
                   static_cast<unsigned>(status));
    }
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previousFramebuffer));
    glBindRenderbuffer(GL_RENDERBUFFER, static_cast<GLuint>(previousRenderbuffer));
    // A GL error fails the whole init even when the framebuffer reported itself complete.
    if (checkGLError("RenderTexture::initWithSize")) {
        ok = false;
    }
    if (!ok) {
        releaseGL();
        return false;
    }

    setContentSize({static_cast<float>(width), static_cast<float>(height)});
    setAnchorPoint({0.5f, 0.5f});
    Sprite* sprite = Sprite::createWithTexture(texture_.get());
    if (sprite == nullptr) {
        releaseGL();
        return false;
    }
    sprite->setFlippedY(true);
    // setSprite() centres the sprite from width_ and height_, so those must be set by now.
    setSprite(sprite);
    return true;
}

// Passing the current sprite changes nothing, and null just takes the old one away. A new sprite
// is moved to the middle of the content box, (100, 50) for a 200 x 100 texture, but its flip is
// left as the caller set it.
void RenderTexture::setSprite(Sprite* sprite) {
    if (sprite_.get() == sprite) {
        return;
    }
    // The old sprite may have been moved to another parent meanwhile; then it is left there.
    if (sprite_ && sprite_->getParent() == this) {
        removeChild(sprite_.get(), true);
    }
    sprite_ = sprite;
    if (sprite != nullptr) {
        sprite->setPosition({width_ * 0.5f, height_ * 0.5f});
        addChild(sprite);
    }
}

Renderer* RenderTexture::drawingRenderer() const {
    Renderer* renderer = Director::getInstance()->getRenderer();
    if (renderer == nullptr || !renderer->isReady()) {
        Log::error(kTag, "drawing into a render texture needs the Director's renderer");
        return nullptr;
    }
    return renderer;
}

// Opens the group and queues the command that neutralises outer state. One point is one pixel with
// the origin at the bottom left: a 256 x 128 texture gets a 256 x 128 viewport and a projection
// spanning 0..256 by 0..128.
void RenderTexture::openGroup(Renderer* renderer) {
    RenderTarget target;
    target.framebuffer = framebuffer_;
    target.viewportX = 0;
    target.viewportY = 0;
    target.viewportWidth = width_;
    target.viewportHeight = height_;
    target.projection = Mat4::createOrthographic(0.0f, static_cast<float>(width_), 0.0f,
                                                 static_cast<float>(height_), kNearPlane, kFarPlane);
    target.pixelOrigin = Vec2::ZERO;
    target.pixelsPerPointX = 1.0f;
    target.pixelsPerPointY = 1.0f;
    // Pushed before the command below is added, so that the command lands in this group and not in
    // the enclosing one.
    renderer->pushGroup(GroupCommand{kFirst, target});
    outerState_ = std::make_shared<OuterState>();
    // The state is read inside the command because only at execution does GL hold what the
    // enclosing target has set. The lambda shares ownership of the state, so it outlives
    // outerState_ and even this object until the commands are gone.
    renderer->addCommand(CustomCommand{kFirst, [state = outerState_] {
                                           state->stencilTest = glIsEnabled(GL_STENCIL_TEST);
                                           glGetBooleanv(GL_COLOR_WRITEMASK, state->colorMask);
                                           glDisable(GL_STENCIL_TEST);
                                           glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
                                       }});
}

// Queues the restoring command and then pops the group. In the reverse order the restore would
// land in the enclosing group's queue.
void RenderTexture::closeGroup(Renderer* renderer) {
    renderer->addCommand(CustomCommand{kLast, [state = outerState_] {
                                           if (state->stencilTest == GL_TRUE) {
                                               glEnable(GL_STENCIL_TEST);
                                           } else {
                                               glDisable(GL_STENCIL_TEST);
                                           }
                                           glColorMask(state->colorMask[0], state->colorMask[1],
                                                       state->colorMask[2], state->colorMask[3]);
                                       }});
    outerState_ = nullptr;
    renderer->popGroup();
}

int RenderTexture::getDrawingCount() {
    return drawingCount;
}

// When a check fails this only logs and returns, leaving drawing_ as it was, so callers test
// drawing_ afterwards. The renderer is remembered so that everything up to end() goes to the same
// one.
void RenderTexture::begin() {
    if (!Log::check(!drawing_, "RenderTexture::begin: already drawing")) {
        return;
    }
    if (!Log::check(framebuffer_ != 0 && context_ == GLContext::current(),
                    "RenderTexture::begin: no framebuffer in the current GL context")) {
        return;
    }
    Renderer* renderer = drawingRenderer();
    if (renderer == nullptr) {
        return;
    }
    openGroup(renderer);
    drawing_ = true;
    drawingWith_ = renderer;
    ++drawingCount;
}

void RenderTexture::beginWithClear(float r, float g, float b, float a) {
    beginWithClear(r, g, b, a, 1.0f, 0);
}

void RenderTexture::beginWithClear(float r, float g, float b, float a, float depth, int stencil) {
    begin();
    if (drawing_) {
        GLbitfield mask = GL_COLOR_BUFFER_BIT;
        // The depth and stencil values are ignored when the texture has no such buffer.
        if (depthStencil_ != 0) {
            mask |= GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT;
        }
        addClearCommand(drawingWith_, mask, r, g, b, a, depth, stencil);
    }
}

// Queues a clear with its values captured by copy, as it runs later. It shares kFirst with the
// saving command from openGroup() and must run after it: the clear opens the colour mask, and a
// save made later would record that mask instead of the outer one.
void RenderTexture::addClearCommand(Renderer* renderer, GLbitfield mask, float r, float g, float b, float a,
                                    float depth, int stencil) {
    renderer->addCommand(CustomCommand{kFirst, [=] {
                                           // glClear obeys the write masks, so a mask left closed
                                           // by earlier drawing would make the clear partial or
                                           // void.
                                           glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
                                           glDepthMask(GL_TRUE);
                                           glStencilMask(0xFF);
                                           glClearColor(r, g, b, a);
                                           glClearDepthf(depth);
                                           glClearStencil(stencil);
                                           glClear(mask);
                                       }});
}

void RenderTexture::visitNode(Node* node) {
    visitNode(node, Mat4::IDENTITY);
}

void RenderTexture::visitNode(Node* node, const Mat4& parentTransform) {
    if (!Log::check(drawing_, "RenderTexture::visitNode outside begin/end")) {
        return;
    }
    if (!Log::check(node != nullptr, "RenderTexture::visitNode: null node")) {
        return;
    }
    // This only queues the tree's commands; they execute at end() or render().
    node->visit(drawingWith_, parentTransform, 0);
}

void RenderTexture::end() {
    if (!Log::check(drawing_, "RenderTexture::end without begin")) {
        return;
    }
    Renderer* renderer = drawingWith_;
    closeGroup(renderer);
    // The drawing state is reset before the renderer runs, so commands executing in render()
    // already see this texture as not drawing.
    drawing_ = false;
    drawingWith_ = nullptr;
    --drawingCount;
    // With a group still open, rendering now would run a queue that is only partly filled, so the
    // commands wait there.
    if (renderer->getOpenGroupCount() == 0) {
        renderer->render();
    } else {
        Log::debug(kTag, "end() inside an open render group: the drawing lands with that group's render");
    }
}

// While drawing, the group is closed, executed and opened anew, with drawing_ staying true
// throughout. Closing first puts the restoring command into the batch, and reopening makes a fresh
// OuterState. Inside an enclosing group nothing executes here, but the drawing is still split into
// two groups.
void RenderTexture::render() {
    Renderer* renderer = drawing_ ? drawingWith_ : Director::getInstance()->getRenderer();
    if (renderer == nullptr) {
        return;
    }
    if (drawing_) {
        closeGroup(renderer);
    }
    if (renderer->getOpenGroupCount() == 0) {
        renderer->render();
    }
    if (drawing_) {
        openGroup(renderer);
    }
}

void RenderTexture::clear(float r, float g, float b, float a) {
    if (drawing_) {
        // A clear is queued at kFirst, so in the same group it would run before the trees already
        // drawn and wipe nothing of them. Starting a new group keeps it after them.
        render();
        GLbitfield mask = GL_COLOR_BUFFER_BIT;
        if (depthStencil_ != 0) {
            mask |= GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT;
        }
        addClearCommand(drawingWith_, mask, r, g, b, a, 1.0f, 0);
        return;
    }
    beginWithClear(r, g, b, a);
    // False when begin() was refused, and then there is nothing to end.
    if (drawing_) {
        end();
    }
}

void RenderTexture::clearDepthStencil(float depth, int stencil) {
    if (depthStencil_ == 0) {
        return;
    }
    // Remembered because begin() below sets drawing_; only a group opened here may be ended here.
    const bool wasDrawing = drawing_;
    if (wasDrawing) {
        render();
    } else {
        begin();
    }
    if (drawing_) {
        // The colour is a filler: without the colour bit in the mask it is not written.
        addClearCommand(drawingWith_, GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT, 0.0f, 0.0f, 0.0f, 0.0f,
                        depth, stencil);
        if (!wasDrawing) {
            end();
        }
    }
}

// Reads what the framebuffer holds now. Commands still queued are not in it, so end() or render()
// has to come first.
RefPtr<Image> RenderTexture::newImage() const {
    if (framebuffer_ == 0 || context_ != GLContext::current()) {
        Log::error(kTag, "newImage: no framebuffer in the current GL context");
        return nullptr;
    }
    GLint previous = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    const size_t rowBytes = static_cast<size_t>(width_) * 4;
    std::vector<uint8_t> bottomUp(rowBytes * static_cast<size_t>(height_));
    // The buffer has no room for padding between rows. With an alignment of 8 set elsewhere, a row
    // of 5 pixels would take 24 bytes instead of 20 and overrun it.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    // Bound back before the error check, so that the failing return leaves the caller's
    // framebuffer in place too.
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
    if (checkGLError("RenderTexture::newImage")) {
        return nullptr;
    }
    // GL's first row is the bottom one; the image's is the top.
    std::vector<uint8_t> topDown(bottomUp.size());
    // For a height of 3, rows 0, 1 and 2 are copied from rows 2, 1 and 0.
    for (int row = 0; row < height_; ++row) {
        std::memcpy(topDown.data() + static_cast<size_t>(row) * rowBytes,
                    bottomUp.data() + static_cast<size_t>(height_ - 1 - row) * rowBytes, rowBytes);
    }
    RefPtr<Image> image(new Image());
    image->release();
    if (!image->initWithRawData(std::move(topDown), width_, height_, true)) {
        return nullptr;
    }
    return image;
}

bool RenderTexture::saveToFile(const std::string& path, ImageFormat format) const {
    RefPtr<Image> image = newImage();
    if (!image) {
        Log::print(LogPriority::Error, kTag, "cannot save '%s': no picture read back", path.c_str());
        return false;
    }
    const bool saved = format == ImageFormat::JPEG ? image->saveToJpeg(path, 90) : image->saveToPng(path);
    if (!saved) {
        Log::print(LogPriority::Error, kTag, "cannot save '%s'", path.c_str());
    }
    return saved;
}

bool RenderTexture::saveToFile(const std::string& path) const {
    const std::string extension = FileUtils::getFileExtension(path);
    const bool jpeg = extension == ".jpg" || extension == ".jpeg";
    // The path is used as given: "shot.bmp" gets PNG data under that name.
    return saveToFile(path, jpeg ? ImageFormat::JPEG : ImageFormat::PNG);
}

} // namespace engine
