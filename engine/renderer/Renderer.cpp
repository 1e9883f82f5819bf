/*
 * Collects draw commands in queues and turns them into GL calls when render() runs. Commands go to
 * the innermost open queue, with their quads already moved into world space. render() detaches the
 * root queue, sorts each queue by globalZ, merges compatible quads into batches and flushes the
 * current batch before a custom command or a group. The back of targets_ is the target being drawn
 * into, and both the projection and the scissor conversions read it. init() has to succeed before
 * anything can be drawn, and render() needs the same GL context current; otherwise it discards the
 * queued commands.
 */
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

namespace engine {
namespace {

constexpr const char* kTag = "Renderer";
constexpr float kNearPlane = -1024.0f;
constexpr float kFarPlane = 1024.0f;

// Rounds to the nearest pixel, halves away from zero: 10.5 becomes 11 and -10.5 becomes -11.
GLint roundToPixel(float value) {
    return static_cast<GLint>(std::lround(value));
}

// Appends the quads in world space. Node transforms are affine, where w is 1 and the divide can
// go; the result is the same either way.
void appendTransformed(const Mat4& transform, const Quad* from, size_t count, std::vector<Quad>& to) {
    // The matrix is column-major, so elements 3, 7, 11 and 15 form the bottom row that produces w.
    // The comparison is exact; a matrix that is only nearly affine takes the general path.
    const float* m = transform.m;
    const bool affine = m[3] == 0.0f && m[7] == 0.0f && m[11] == 0.0f && m[15] == 1.0f;
    static_assert(sizeof(Quad) == 4 * sizeof(QuadVertex), "a quad is its four vertices");
    for (size_t i = 0; i < count; ++i) {
        // Steps through the four corners as an array in declaration order, which the assertion
        // above backs by ruling out padding.
        const QuadVertex* in = &from[i].bottomLeft;
        Quad quad;
        QuadVertex* out = &quad.bottomLeft;
        for (int corner = 0; corner < 4; ++corner) {
            const QuadVertex& v = in[corner];
            QuadVertex& w = out[corner];
            w.color = v.color;
            w.u = v.u;
            w.v = v.v;
            if (affine) {
                w.x = m[0] * v.x + m[4] * v.y + m[8] * v.z + m[12];
                w.y = m[1] * v.x + m[5] * v.y + m[9] * v.z + m[13];
                w.z = m[2] * v.x + m[6] * v.y + m[10] * v.z + m[14];
            } else {
                float p[3];
                transform.transformPoint(v.x, v.y, v.z, p);
                w.x = p[0];
                w.y = p[1];
                w.z = p[2];
            }
        }
        // This may reallocate the destination, so the source quads must not lie inside it.
        to.push_back(quad);
    }
}

} // namespace

// A queued command. Quads: the first quad and the count in the queue's quads; custom and group:
// the index among the queue's functions or groups.
struct Renderer::QueueEntry {
    enum class Kind : uint8_t { Quads, Custom, Group };
    float globalZ = 0.0f;
    Kind kind = Kind::Quads;
    GLuint texture = 0;
    // Not owned here: the queue's states list keeps it alive until the queue is recycled.
    GLProgramState* state = nullptr;
    BlendFunc blend;
    // An index and not a pointer, because the queue's vectors can reallocate while commands are
    // still being added.
    uint32_t first = 0;
    uint32_t count = 0;
};

// One frame's commands, kept between frames with their storage so that a frame allocates nothing
// once the queues have grown to the scene's size. Entries are small; what only some kinds need
// (custom functions, nested groups) lives beside them, and a state is held once per run of equal
// states, not per entry.
struct Renderer::Queue {
    using Entry = QueueEntry;
    using Kind = QueueEntry::Kind;
    struct Group {
        // Empty when the group draws into the enclosing target.
        std::optional<RenderTarget> target;
        // Held by pointer so that its address stays the same when the groups vector grows;
        // openQueues_ points at it while the group is open.
        std::unique_ptr<Queue> queue;
    };

    std::vector<Entry> entries;
    std::vector<Quad> quads;
    std::vector<std::function<void()>> customs;
    std::vector<Group> groups;
    std::vector<RefPtr<GLProgramState>> states;

    // Compares with the last held state only. Adding A, A, B, A holds three references, which is
    // harmless because they are all released together.
    void holdState(GLProgramState* state) {
        if (states.empty() || states.back().get() != state) {
            states.emplace_back(state);
        }
    }
};

// The quads gathered for the next draw call and the key they share. While the quads come from
// consecutive entries they are drawn straight from the queue; otherwise they are gathered first.
struct Renderer::Batch {
    GLuint texture = 0;
    GLProgramState* state = nullptr;
    BlendFunc blend;
    // Points into the queue's quads. It stays valid while drawing because render() has detached
    // that queue, so new commands go elsewhere.
    const Quad* first = nullptr;
    size_t quadCount = 0;
    // When set, the batch's quads are in vertexScratch_ and first is no longer used for drawing.
    bool gathered = false;

    // An empty batch accepts nothing, even with an equal key, so the first entry after a flush has
    // to store its own key. Comparing the states by value comes last, after the cheap tests.
    bool accepts(const QueueEntry& entry) const {
        return quadCount > 0 && texture == entry.texture && blend == entry.blend &&
               (state == entry.state || state->isEquivalentTo(*entry.state));
    }
};

// One open queue and one target exist from the start, so commands can be queued and back() is
// valid even before init().
Renderer::Renderer() : root_(std::make_unique<Queue>()) {
    openQueues_.push_back(root_.get());
    targets_.emplace_back();
}

Renderer::~Renderer() {
    // Buffer names mean something only in the context that created them. In another context the
    // same numbers could belong to other buffers.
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
    // The index pattern is the same for each batch, so it is uploaded once. Quad 1 uses vertices 4
    // to 7 and gets 4, 5, 6, 6, 5, 7. With 16-bit indices kMaxQuadsPerBatch may be at most 16384,
    // whose last vertex is 65535.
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
    // A batch is flushed at this limit, so gathering quads needs no further allocation.
    vertexScratch_.reserve(kMaxQuadsPerBatch);
    targets_ = {makeDefaultTarget()};
    return !checkGLError("Renderer::init");
}

// Built afresh for each frame and each outermost render(), so changes to the view's viewport or
// design size are picked up. The projection covers the design size in points, while the viewport
// is in pixels.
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

// GL keeps the viewport apart from the framebuffer binding, so both must change together or
// drawing would be scaled for the previous target.
void Renderer::bindTarget(const RenderTarget& target) {
    glBindFramebuffer(GL_FRAMEBUFFER, target.framebuffer);
    glViewport(target.viewportX, target.viewportY, target.viewportWidth, target.viewportHeight);
}

const Mat4& Renderer::getProjection() const {
    return targets_.back().projection;
}

// The reference points into a vector that grows when a group with a target is drawn, so it should
// not be kept across that.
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
    // Bound before the clear, so that the colour goes to the screen and not to a framebuffer left
    // bound.
    targets_ = {makeDefaultTarget()};
    bindTarget(targets_.back());
    // Tests a node switched on and did not switch off must not leak into the next frame.
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_STENCIL_TEST);
    glDisable(GL_DEPTH_TEST);
    // Only colour: nothing tests depth, and a clipping node clears its own stencil bit before it
    // draws its stencil, so clearing those buffers would only cost fill time.
    clearBuffers(GL_COLOR_BUFFER_BIT);
}

// Acts at once on the bound framebuffer, not in queue order. GL limits a clear to the scissor box
// while that test is on.
void Renderer::clear() {
    clearBuffers(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
}

void Renderer::clearBuffers(GLbitfield buffers) {
    if (!isReady()) {
        return;
    }
    // glClear obeys the write masks, so a mask left closed by earlier drawing would make the clear
    // skip those bits. The depth and stencil masks below are opened for the same reason.
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glClearColor(clearColor_.r, clearColor_.g, clearColor_.b, clearColor_.a);
    if ((buffers & GL_DEPTH_BUFFER_BIT) != 0) {
        glDepthMask(GL_TRUE);
        glClearDepthf(1.0f);
    }
    if ((buffers & GL_STENCIL_BUFFER_BIT) != 0) {
        glStencilMask(0xFF);
        glClearStencil(0);
    }
    glClear(buffers);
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
    // Taken before the quads are appended, so it is the index of this command's first one.
    const size_t first = queue.quads.size();
    if (command.modelView != nullptr) {
        appendTransformed(*command.modelView, command.quads, command.quadCount, queue.quads);
    } else {
        queue.quads.insert(queue.quads.end(), command.quads, command.quads + command.quadCount);
    }
    // A command drawn as the one before it (a run of sprites of one texture) extends its entry:
    // equal keys stay together through the sort, so the draw calls are the same.
    if (!queue.entries.empty()) {
        // Here the states must be the same object; equal but separate states are matched later, in
        // Batch::accepts. Two single-quad commands with one key become one entry with first 0 and
        // count 2.
        QueueEntry& last = queue.entries.back();
        if (last.kind == Queue::Kind::Quads && last.globalZ == command.globalZ &&
            last.texture == command.textureId && last.state == command.programState &&
            last.blend == command.blendFunc && last.first + last.count == first) {
            last.count += static_cast<uint32_t>(command.quadCount);
            return;
        }
    }
    // The state is retained but its values are not copied. They are read when the batch is
    // flushed, so a uniform changed before then affects all quads still queued with this state.
    queue.holdState(command.programState);
    queue.entries.push_back({command.globalZ, Queue::Kind::Quads, command.textureId, command.programState,
                             command.blendFunc, static_cast<uint32_t>(first),
                             static_cast<uint32_t>(command.quadCount)});
}

void Renderer::addCommand(const CustomCommand& command) {
    // Calling an empty std::function would throw during render(), so it is dropped here.
    if (!command.func) {
        return;
    }
    Queue& queue = *openQueues_.back();
    queue.entries.push_back({command.globalZ,
                             Queue::Kind::Custom,
                             0,
                             nullptr,
                             {},
                             static_cast<uint32_t>(queue.customs.size()),
                             0});
    queue.customs.push_back(command.func);
}

// Records the group in the enclosing queue, where its globalZ decides its turn, then makes the
// nested queue the one that receives commands. Each call needs a matching popGroup() before
// render().
void Renderer::pushGroup(const GroupCommand& command) {
    Queue& outer = *openQueues_.back();
    outer.entries.push_back(
        {command.globalZ, Queue::Kind::Group, 0, nullptr, {}, static_cast<uint32_t>(outer.groups.size()), 0});
    outer.groups.push_back({command.target, takeQueue()});
    openQueues_.push_back(outer.groups.back().queue.get());
}

void Renderer::popGroup() {
    // The root queue must stay open, since addCommand uses the back of the list without checking
    // it.
    if (Log::check(openQueues_.size() > 1, "popGroup without an open group")) {
        openQueues_.pop_back();
    }
}

// A spare queue was emptied by recycle() but keeps its capacity.
std::unique_ptr<Renderer::Queue> Renderer::takeQueue() {
    if (spareQueues_.empty()) {
        return std::make_unique<Queue>();
    }
    std::unique_ptr<Queue> queue = std::move(spareQueues_.back());
    spareQueues_.pop_back();
    return queue;
}

void Renderer::recycle(std::unique_ptr<Queue> queue) {
    // Nested queues are moved out first, because clearing the groups would destroy them along with
    // their storage. Clearing the states afterwards releases the references held for this frame.
    for (Queue::Group& group : queue->groups) {
        recycle(std::move(group.queue));
    }
    queue->entries.clear();
    queue->quads.clear();
    queue->customs.clear();
    queue->groups.clear();
    queue->states.clear();
    spareQueues_.push_back(std::move(queue));
}

void Renderer::render() {
    if (!Log::check(openQueues_.size() == 1, "render() while a group is still open")) {
        return;
    }
    // Taken out first: a custom command may queue and render more while this queue draws.
    std::unique_ptr<Queue> queue = std::exchange(root_, takeQueue());
    // The list still pointed at the detached root, so it must be reset before anything can queue a
    // command.
    openQueues_ = {root_.get()};
    if (isReady() &&
        Log::check(context_ == GLContext::current(), "renderer used without its GL context current")) {
        ++renderDepth_;
        // Only the outermost call resets the target. A render() made from a custom command inside
        // a group keeps drawing into that group's target.
        if (renderDepth_ == 1) {
            targets_ = {makeDefaultTarget()};
            bindTarget(targets_.back());
        }
        renderQueue(*queue);
        --renderDepth_;
        checkGLError("Renderer::render");
    }
    // Reached also when nothing could be drawn, so stale commands do not pile up. It must follow
    // the drawing, which still uses the states and quads held by the queue.
    recycle(std::move(queue));
}

void Renderer::renderQueue(Queue& queue) {
    const auto byGlobalZ = [](const Queue::Entry& a, const Queue::Entry& b) { return a.globalZ < b.globalZ; };
    // Most frames are submitted in order already; sorting them would only cost time.
    if (!std::is_sorted(queue.entries.begin(), queue.entries.end(), byGlobalZ)) {
        // A stable sort keeps commands of equal globalZ in the order they were added.
        std::stable_sort(queue.entries.begin(), queue.entries.end(), byGlobalZ);
    }
    Batch batch;
    for (const QueueEntry& entry : queue.entries) {
        switch (entry.kind) {
        case Queue::Kind::Quads:
            addToBatch(batch, entry, queue.quads.data() + entry.first);
            break;
        case Queue::Kind::Custom:
            // Quads queued earlier must reach GL before the function draws or changes state. It
            // also empties vertexScratch_, which a nested render() would share.
            flush(batch);
            queue.customs[entry.first]();
            break;
        case Queue::Kind::Group: {
            // The pending quads belong before the group and in the enclosing target, so they are
            // drawn before any switch.
            flush(batch);
            Queue::Group& group = queue.groups[entry.first];
            if (group.target) {
                // A scissor box of the enclosing target means nothing in another framebuffer.
                pushScissor();
                glDisable(GL_SCISSOR_TEST);
                targets_.push_back(*group.target);
                bindTarget(targets_.back());
            }
            // The nested call has its own batch and flushes it before returning, so the group's
            // quads are all drawn while its target is still bound.
            renderQueue(*group.queue);
            if (group.target) {
                targets_.pop_back();
                bindTarget(targets_.back());
                // The scissor state belongs to the GL context, not to the framebuffer, so the
                // enclosing box and its on/off state must be put back by hand.
                popScissor();
            }
            break;
        }
        }
    }
    // The last batch has no later entry to trigger its flush.
    flush(batch);
}

// Splits an entry that does not fit. With a limit of 100, 90 quads batched and 25 arriving, the
// first pass takes 10 and flushes; the empty batch then refuses the entry, so the key is stored
// again and the second pass takes the remaining 15.
void Renderer::addToBatch(Batch& batch, const QueueEntry& entry, const Quad* quads) {
    size_t done = 0;
    while (done < entry.count) {
        if (!batch.accepts(entry)) {
            flush(batch);
            batch.texture = entry.texture;
            batch.state = entry.state;
            batch.blend = entry.blend;
        }
        // This is at least 1, because a full batch is flushed at the end of the pass that fills
        // it. Otherwise the loop would not advance.
        const size_t take = std::min<size_t>(entry.count - done, kMaxQuadsPerBatch - batch.quadCount);
        const Quad* from = quads + done;
        // Quads that follow each other in the queue need no copy. If a batch covers quads 0 to 2
        // and the next entry starts at 5, the first three are copied to vertexScratch_ and the
        // batch stays gathered until its flush.
        if (batch.quadCount == 0) {
            batch.first = from;
        } else if (!batch.gathered && batch.first + batch.quadCount != from) {
            // Not next to the quads before it (the sort moved entries): gather the batch.
            vertexScratch_.assign(batch.first, batch.first + batch.quadCount);
            batch.gathered = true;
        }
        if (batch.gathered) {
            vertexScratch_.insert(vertexScratch_.end(), from, from + take);
        }
        batch.quadCount += take;
        done += take;
        if (batch.quadCount == kMaxQuadsPerBatch) {
            flush(batch);
        }
    }
}

void Renderer::flush(Batch& batch) {
    if (batch.quadCount == 0) {
        return;
    }
    GLProgram* program = batch.state->getGLProgram();
    // Without a program nothing is drawn, but the batch is still emptied below so that its quads
    // do not join the next one.
    if (program != nullptr) {
        // The quads were transformed when they were added, so the model-view matrix is the
        // identity.
        program->setUniformsForBuiltins(getProjection(), Mat4::IDENTITY);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, batch.texture);
        batch.state->applyUniforms();
        // Blend state, buffers and attributes are set again for each batch, because a custom
        // command in between may have changed them.
        glEnable(GL_BLEND);
        glBlendFunc(batch.blend.src, batch.blend.dst);
        glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
        const Quad* data = batch.gathered ? vertexScratch_.data() : batch.first;
        // Replaces the whole buffer, which lets the driver supply new storage instead of waiting
        // for an earlier draw. GL copies the data during the call, so vertexScratch_ can be
        // cleared right after.
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(batch.quadCount * sizeof(Quad)), data,
                     GL_STREAM_DRAW);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
        const auto stride = static_cast<GLsizei>(sizeof(QuadVertex));
        glEnableVertexAttribArray(GLProgram::VERTEX_ATTRIB_POSITION);
        glEnableVertexAttribArray(GLProgram::VERTEX_ATTRIB_COLOR);
        glEnableVertexAttribArray(GLProgram::VERTEX_ATTRIB_TEX_COORD);
        // The last argument is an offset into the buffer bound to GL_ARRAY_BUFFER at this moment,
        // so that binding has to come first.
        glVertexAttribPointer(GLProgram::VERTEX_ATTRIB_POSITION, 3, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(offsetof(QuadVertex, x)));
        // GL_TRUE scales the colour bytes to the range 0 to 1, so 255 reaches the shader as 1.0.
        glVertexAttribPointer(GLProgram::VERTEX_ATTRIB_COLOR, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                              reinterpret_cast<const void*>(offsetof(QuadVertex, color)));
        glVertexAttribPointer(GLProgram::VERTEX_ATTRIB_TEX_COORD, 2, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(offsetof(QuadVertex, u)));
        // Three quads draw 18 indices but count as 12 vertices. The null pointer means offset 0 in
        // the bound index buffer.
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(batch.quadCount * 6), GL_UNSIGNED_SHORT, nullptr);
        ++drawnBatches_;
        drawnVertices_ += static_cast<int>(batch.quadCount * 4);
    }
    // The key is left as it was: with quadCount at 0 accepts() refuses any entry, so the old key
    // cannot be matched.
    vertexScratch_.clear();
    batch.quadCount = 0;
    batch.gathered = false;
}

bool Renderer::isScissorEnabled() const {
    return isReady() && glIsEnabled(GL_SCISSOR_TEST) == GL_TRUE;
}

// Reverses setScissorRect for the current target. With origin (10, 0) and 2 pixels per point, the
// box 110, 40, 200, 80 is the rectangle 50, 20, 100, 40 in points. Values that were rounded to
// pixels come back slightly different.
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

// Takes effect at once, while quads are drawn later, so to clip queued quads it has to run from a
// custom command placed before them.
void Renderer::setScissorRect(const Rect& points) {
    if (!isReady()) {
        return;
    }
    const RenderTarget& target = targets_.back();
    const float x0 = target.pixelOrigin.x + points.getMinX() * target.pixelsPerPointX;
    const float x1 = target.pixelOrigin.x + points.getMaxX() * target.pixelsPerPointX;
    const float y0 = target.pixelOrigin.y + points.getMinY() * target.pixelsPerPointY;
    const float y1 = target.pixelOrigin.y + points.getMaxY() * target.pixelsPerPointY;
    // Edges are rounded, not sizes, so neighbours share an edge: at 1.5 pixels per point, 0 to 1
    // covers pixels 0 to 2 and 1 to 2 covers 2 to 3. Ordering the edges keeps the size from going
    // negative under a negative scale, which glScissor would reject.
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
    // Saved even when GL is not ready, so that each push still has its matching pop.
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
    // The box is restored even if the test was off, because getScissorRect and a later glEnable
    // would otherwise see the inner box.
    glScissor(state.box[0], state.box[1], state.box[2], state.box[3]);
    if (state.enabled) {
        glEnable(GL_SCISSOR_TEST);
    } else {
        glDisable(GL_SCISSOR_TEST);
    }
}

} // namespace engine
