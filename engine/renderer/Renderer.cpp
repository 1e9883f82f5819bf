#include "engine/renderer/Renderer.h"

#include "engine/base/GLView.h"
#include "engine/base/Log.h"
#include "engine/renderer/GLCheck.h"
#include "engine/renderer/GLProgram.h"
#include "engine/renderer/GLProgramState.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <variant>

namespace engine {
namespace {

constexpr const char* kTag = "Renderer";
constexpr float kNearPlane = -1024.0f;
constexpr float kFarPlane = 1024.0f;

GLint roundToPixel(float value) {
    return static_cast<GLint>(std::lround(value));
}

} // namespace

struct Renderer::Queue {
    struct Quads {
        float globalZ = 0.0f;
        GLuint texture = 0;
        RefPtr<GLProgramState> state;
        BlendFunc blend;
        size_t first = 0;
        size_t count = 0;
    };
    struct Custom {
        float globalZ = 0.0f;
        std::function<void()> func;
    };
    struct Group {
        float globalZ = 0.0f;
        std::optional<RenderTarget> target;
        std::unique_ptr<Queue> queue;
    };
    using Entry = std::variant<Quads, Custom, Group>;

    std::vector<Entry> entries;
    std::vector<Quad> quads;
};

// The quads gathered for the next draw call and the key they share.
struct Renderer::Batch {
    GLuint texture = 0;
    GLProgramState* state = nullptr;
    BlendFunc blend;
    size_t quadCount = 0;

    bool accepts(const Queue::Quads& quads) const {
        return quadCount > 0 && texture == quads.texture && blend == quads.blend &&
               (state == quads.state.get() || state->isEquivalentTo(*quads.state));
    }
};

Renderer::Renderer() : root_(std::make_unique<Queue>()) {
    openQueues_.push_back(root_.get());
    targets_.emplace_back();
}

Renderer::~Renderer() {
    if (context_ != 0 && context_ == GLContext::current()) {
        glDeleteBuffers(1, &vertexBuffer_);
        glDeleteBuffers(1, &indexBuffer_);
    }
}

bool Renderer::init(GLView* view) {
    if (!Log::check(view != nullptr && view->isOpenGLReady(), "renderer needs a view with GL")) {
        return false;
    }
    if (!Log::check(vertexBuffer_ == 0, "renderer already initialised")) {
        return false;
    }
    view_ = view;
    context_ = GLContext::current();
    glGenBuffers(1, &vertexBuffer_);
    glGenBuffers(1, &indexBuffer_);
    std::vector<uint16_t> indices;
    indices.reserve(kMaxQuadsPerBatch * 6);
    for (size_t i = 0; i < kMaxQuadsPerBatch; ++i) {
        const auto base = static_cast<uint16_t>(i * 4);
        // (bottomLeft, bottomRight, topLeft) and (topLeft, bottomRight, topRight)
        for (int corner : {0, 1, 2, 2, 1, 3}) {
            indices.push_back(static_cast<uint16_t>(base + corner));
        }
    }
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint16_t)),
                 indices.data(), GL_STATIC_DRAW);
    vertexScratch_.reserve(kMaxQuadsPerBatch * 4);
    targets_ = {makeDefaultTarget()};
    return !checkGLError("Renderer::init");
}

RenderTarget Renderer::makeDefaultTarget() const {
    RenderTarget target;
    if (view_ == nullptr) {
        return target;
    }
    const Rect viewport = view_->getViewPortRect();
    const Size design = view_->getDesignResolutionSize();
    target.framebuffer = 0;
    target.viewportX = roundToPixel(viewport.origin.x);
    target.viewportY = roundToPixel(viewport.origin.y);
    target.viewportWidth = roundToPixel(viewport.size.width);
    target.viewportHeight = roundToPixel(viewport.size.height);
    target.projection =
        Mat4::createOrthographic(0.0f, design.width, 0.0f, design.height, kNearPlane, kFarPlane);
    target.pixelOrigin = viewport.origin;
    target.pixelsPerPointX = view_->getScaleX();
    target.pixelsPerPointY = view_->getScaleY();
    return target;
}

void Renderer::bindTarget(const RenderTarget& target) {
    glBindFramebuffer(GL_FRAMEBUFFER, target.framebuffer);
    glViewport(target.viewportX, target.viewportY, target.viewportWidth, target.viewportHeight);
}

const Mat4& Renderer::getProjection() const {
    return targets_.back().projection;
}

const RenderTarget& Renderer::getCurrentTarget() const {
    return targets_.back();
}

void Renderer::resetStatistics() {
    drawnBatches_ = 0;
    drawnVertices_ = 0;
}

void Renderer::beginFrame() {
    resetStatistics();
    if (!isReady()) {
        return;
    }
    targets_ = {makeDefaultTarget()};
    bindTarget(targets_.back());
    // Tests a node switched on and did not switch off must not leak into the next frame.
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_STENCIL_TEST);
    glDisable(GL_DEPTH_TEST);
    clear();
}

void Renderer::clear() {
    if (!isReady()) {
        return;
    }
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthMask(GL_TRUE);
    glStencilMask(0xFF);
    glClearColor(clearColor_.r, clearColor_.g, clearColor_.b, clearColor_.a);
    glClearDepthf(1.0f);
    glClearStencil(0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
}

void Renderer::addCommand(const QuadCommand& command) {
    if (!Log::check(command.programState != nullptr, "quad command without a program state")) {
        return;
    }
    if (command.quadCount == 0) {
        return;
    }
    if (!Log::check(command.quads != nullptr, "quad command without quads")) {
        return;
    }
    Queue& queue = *openQueues_.back();
    const size_t first = queue.quads.size();
    queue.quads.insert(queue.quads.end(), command.quads, command.quads + command.quadCount);
    if (!command.modelView.isIdentity()) {
        for (size_t i = first; i < queue.quads.size(); ++i) {
            Quad& quad = queue.quads[i];
            for (QuadVertex* vertex : {&quad.bottomLeft, &quad.bottomRight, &quad.topLeft, &quad.topRight}) {
                float out[3];
                command.modelView.transformPoint(vertex->x, vertex->y, vertex->z, out);
                vertex->x = out[0];
                vertex->y = out[1];
                vertex->z = out[2];
            }
        }
    }
    queue.entries.emplace_back(Queue::Quads{command.globalZ, command.textureId, command.programState,
                                            command.blendFunc, first, command.quadCount});
}

void Renderer::addCommand(const CustomCommand& command) {
    if (!command.func) {
        return;
    }
    openQueues_.back()->entries.emplace_back(Queue::Custom{command.globalZ, command.func});
}

void Renderer::pushGroup(const GroupCommand& command) {
    auto queue = std::make_unique<Queue>();
    Queue* inner = queue.get();
    openQueues_.back()->entries.emplace_back(Queue::Group{command.globalZ, command.target, std::move(queue)});
    openQueues_.push_back(inner);
}

void Renderer::popGroup() {
    if (Log::check(openQueues_.size() > 1, "popGroup without an open group")) {
        openQueues_.pop_back();
    }
}

void Renderer::render() {
    if (!Log::check(openQueues_.size() == 1, "render() while a group is still open")) {
        return;
    }
    // Taken out first: a custom command may queue and render more while this queue draws.
    std::unique_ptr<Queue> queue = std::exchange(root_, std::make_unique<Queue>());
    openQueues_ = {root_.get()};
    if (!isReady()) {
        return;
    }
    if (!Log::check(context_ == GLContext::current(), "renderer used without its GL context current")) {
        return;
    }
    ++renderDepth_;
    if (renderDepth_ == 1) {
        targets_ = {makeDefaultTarget()};
        bindTarget(targets_.back());
    }
    renderQueue(*queue);
    --renderDepth_;
    checkGLError("Renderer::render");
}

void Renderer::renderQueue(Queue& queue) {
    std::stable_sort(queue.entries.begin(), queue.entries.end(),
                     [](const Queue::Entry& a, const Queue::Entry& b) {
                         const float za = std::visit([](const auto& e) { return e.globalZ; }, a);
                         const float zb = std::visit([](const auto& e) { return e.globalZ; }, b);
                         return za < zb;
                     });
    Batch batch;
    for (Queue::Entry& entry : queue.entries) {
        if (auto* quads = std::get_if<Queue::Quads>(&entry)) {
            if (!batch.accepts(*quads)) {
                flush(batch);
                batch.texture = quads->texture;
                batch.state = quads->state.get();
                batch.blend = quads->blend;
            }
            for (size_t i = 0; i < quads->count; ++i) {
                const Quad& quad = queue.quads[quads->first + i];
                vertexScratch_.insert(vertexScratch_.end(),
                                      {quad.bottomLeft, quad.bottomRight, quad.topLeft, quad.topRight});
                if (++batch.quadCount == kMaxQuadsPerBatch) {
                    flush(batch);
                }
            }
        } else if (auto* custom = std::get_if<Queue::Custom>(&entry)) {
            flush(batch);
            custom->func();
        } else if (auto* group = std::get_if<Queue::Group>(&entry)) {
            flush(batch);
            if (group->target) {
                // A scissor box of the enclosing target means nothing in another framebuffer.
                pushScissor();
                glDisable(GL_SCISSOR_TEST);
                targets_.push_back(*group->target);
                bindTarget(targets_.back());
            }
            renderQueue(*group->queue);
            if (group->target) {
                targets_.pop_back();
                bindTarget(targets_.back());
                popScissor();
            }
        }
    }
    flush(batch);
}

void Renderer::flush(Batch& batch) {
    if (batch.quadCount == 0) {
        vertexScratch_.clear();
        return;
    }
    GLProgram* program = batch.state->getGLProgram();
    if (program != nullptr) {
        program->setUniformsForBuiltins(getProjection(), Mat4::IDENTITY);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, batch.texture);
        batch.state->applyUniforms();
        glEnable(GL_BLEND);
        glBlendFunc(batch.blend.src, batch.blend.dst);
        glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertexScratch_.size() * sizeof(QuadVertex)),
                     vertexScratch_.data(), GL_STREAM_DRAW);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
        const auto stride = static_cast<GLsizei>(sizeof(QuadVertex));
        glEnableVertexAttribArray(GLProgram::VERTEX_ATTRIB_POSITION);
        glEnableVertexAttribArray(GLProgram::VERTEX_ATTRIB_COLOR);
        glEnableVertexAttribArray(GLProgram::VERTEX_ATTRIB_TEX_COORD);
        glVertexAttribPointer(GLProgram::VERTEX_ATTRIB_POSITION, 3, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(offsetof(QuadVertex, x)));
        glVertexAttribPointer(GLProgram::VERTEX_ATTRIB_COLOR, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                              reinterpret_cast<const void*>(offsetof(QuadVertex, color)));
        glVertexAttribPointer(GLProgram::VERTEX_ATTRIB_TEX_COORD, 2, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(offsetof(QuadVertex, u)));
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(batch.quadCount * 6), GL_UNSIGNED_SHORT, nullptr);
        ++drawnBatches_;
        drawnVertices_ += static_cast<int>(batch.quadCount * 4);
    }
    vertexScratch_.clear();
    batch.quadCount = 0;
}

bool Renderer::isScissorEnabled() const {
    return isReady() && glIsEnabled(GL_SCISSOR_TEST) == GL_TRUE;
}

Rect Renderer::getScissorRect() const {
    if (!isReady()) {
        return {};
    }
    GLint box[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_SCISSOR_BOX, box);
    const RenderTarget& target = targets_.back();
    return {(box[0] - target.pixelOrigin.x) / target.pixelsPerPointX,
            (box[1] - target.pixelOrigin.y) / target.pixelsPerPointY, box[2] / target.pixelsPerPointX,
            box[3] / target.pixelsPerPointY};
}

void Renderer::setScissorRect(const Rect& points) {
    if (!isReady()) {
        return;
    }
    const RenderTarget& target = targets_.back();
    const float x0 = target.pixelOrigin.x + points.getMinX() * target.pixelsPerPointX;
    const float x1 = target.pixelOrigin.x + points.getMaxX() * target.pixelsPerPointX;
    const float y0 = target.pixelOrigin.y + points.getMinY() * target.pixelsPerPointY;
    const float y1 = target.pixelOrigin.y + points.getMaxY() * target.pixelsPerPointY;
    const GLint left = roundToPixel(std::min(x0, x1));
    const GLint right = roundToPixel(std::max(x0, x1));
    const GLint bottom = roundToPixel(std::min(y0, y1));
    const GLint top = roundToPixel(std::max(y0, y1));
    glEnable(GL_SCISSOR_TEST);
    glScissor(left, bottom, right - left, top - bottom);
}

void Renderer::disableScissor() {
    if (isReady()) {
        glDisable(GL_SCISSOR_TEST);
    }
}

void Renderer::pushScissor() {
    ScissorState state;
    if (isReady()) {
        state.enabled = glIsEnabled(GL_SCISSOR_TEST) == GL_TRUE;
        glGetIntegerv(GL_SCISSOR_BOX, state.box);
    }
    savedScissors_.push_back(state);
}

void Renderer::popScissor() {
    if (!Log::check(!savedScissors_.empty(), "popScissor without a saved scissor")) {
        return;
    }
    const ScissorState state = savedScissors_.back();
    savedScissors_.pop_back();
    if (!isReady()) {
        return;
    }
    glScissor(state.box[0], state.box[1], state.box[2], state.box[3]);
    if (state.enabled) {
        glEnable(GL_SCISSOR_TEST);
    } else {
        glDisable(GL_SCISSOR_TEST);
    }
}

} // namespace engine
