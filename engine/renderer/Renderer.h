#pragma once

#include "engine/base/Color.h"
#include "engine/base/Mat4.h"
#include "engine/base/Rect.h"
#include "engine/base/RefPtr.h"
#include "engine/renderer/CustomCommand.h"
#include "engine/renderer/GLContext.h"
#include "engine/renderer/GroupCommand.h"
#include "engine/renderer/QuadCommand.h"
#include "engine/renderer/RenderTarget.h"

#include <GLES2/gl2.h>

#include <memory>
#include <vector>

namespace engine {

class GLView;

// Collects draw commands while the scene is visited and draws them on render().
//
// Order: each queue is sorted by global z, ties kept in submission order (local z order is
// already the visit order). Consecutive quad commands that share texture, blend function and an
// equivalent program state are drawn with one draw call.
//
// World space is the design resolution in points, origin bottom-left; the default target maps it
// onto the view's viewport (its scale and visible origin). Everything a command refers to must
// live until the next render(); the Director's frame drains the autorelease pool after drawing.
//
// A frame: beginFrame() (clears, resets the counters), visit the scene (commands are added),
// render(), then the view's swapBuffers(). render() may also be called outside a frame to draw
// what is queued at once, for render textures drawn in a callback ("immediate render pass").
class Renderer {
public:
    Renderer();
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Creates the GL buffers in the current context and takes the view's geometry. False (logged)
    // without a ready view.
    bool init(GLView* view);
    bool isReady() const { return vertexBuffer_ != 0; }
    GLView* getGLView() const { return view_; }

    void setClearColor(const Color4F& color) { clearColor_ = color; }
    const Color4F& getClearColor() const { return clearColor_; }

    // Resets the counters, binds the default framebuffer with the view's viewport and projection,
    // and clears the colour buffer (the only one a frame needs cleared: nothing tests depth, and
    // clipping clears its own stencil bits).
    void beginFrame();
    // Clears the current target with the clear colour (colour, depth and stencil).
    void clear();
    // Draws everything queued, in order, and empties the queue. Refused (logged) while a group
    // is open.
    void render();

    void addCommand(const QuadCommand& command);
    void addCommand(const CustomCommand& command);
    // Commands added until the matching popGroup() go into the group's own queue.
    void pushGroup(const GroupCommand& command);
    void popGroup();
    int getOpenGroupCount() const { return static_cast<int>(openQueues_.size()) - 1; }
    bool isRendering() const { return renderDepth_ > 0; }

    // Draw calls and vertices (4 per quad) since the last beginFrame() or resetStatistics().
    int getDrawnBatches() const { return drawnBatches_; }
    int getDrawnVertices() const { return drawnVertices_; }
    void resetStatistics();

    // The projection of the target being drawn (the design-resolution one outside groups).
    const Mat4& getProjection() const;
    // The target being drawn into; the view's default framebuffer outside groups.
    const RenderTarget& getCurrentTarget() const;
    // The default framebuffer's target for the view as it is now.
    RenderTarget makeDefaultTarget() const;

    // Scissor helpers for custom commands, in world points of the current target, converted to
    // pixels by its scale. They act on GL state at once, so use them while rendering.
    bool isScissorEnabled() const;
    Rect getScissorRect() const;
    // Switches the scissor test on with the rectangle (a negative size is normalised).
    void setScissorRect(const Rect& points);
    void disableScissor();
    // Saves the scissor test's state and box; popScissor() restores the last saved one.
    void pushScissor();
    void popScissor();

    // The most quads one draw call takes; longer batches are split.
    static constexpr size_t kMaxQuadsPerBatch = 4096;

private:
    struct Queue;
    struct QueueEntry;
    struct Batch;
    struct ScissorState {
        bool enabled = false;
        GLint box[4] = {0, 0, 0, 0};
    };

    // An empty queue, from the spares when there is one.
    std::unique_ptr<Queue> takeQueue();
    // Empties the queue (and its groups' queues), keeping their storage, and keeps it as a spare.
    void recycle(std::unique_ptr<Queue> queue);
    void renderQueue(Queue& queue);
    void clearBuffers(GLbitfield buffers);
    void addToBatch(Batch& batch, const QueueEntry& entry, const Quad* quads);
    void flush(Batch& batch);
    void bindTarget(const RenderTarget& target);

    GLView* view_ = nullptr;
    GLuint vertexBuffer_ = 0;
    GLuint indexBuffer_ = 0;
    GLContext::Id context_ = 0;
    Color4F clearColor_{0.0f, 0.0f, 0.0f, 1.0f};
    std::unique_ptr<Queue> root_;
    std::vector<std::unique_ptr<Queue>> spareQueues_;
    std::vector<Queue*> openQueues_;
    std::vector<RenderTarget> targets_;
    std::vector<ScissorState> savedScissors_;
    std::vector<Quad> vertexScratch_;
    int renderDepth_ = 0;
    int drawnBatches_ = 0;
    int drawnVertices_ = 0;
};

} // namespace engine
