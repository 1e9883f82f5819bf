#pragma once

#include "engine/2d/Node.h"
#include "engine/2d/Sprite.h"
#include "engine/base/Create.h"
#include "engine/base/RefPtr.h"
#include "engine/renderer/GLContext.h"
#include "engine/renderer/Image.h"
#include "engine/renderer/Texture2D.h"

#include <GLES2/gl2.h>

#include <memory>
#include <string>

namespace engine {

class Renderer;

// An offscreen picture to draw node trees into: a w x h RGBA8888 texture (one pixel per point)
// behind a framebuffer, optionally with a packed 24-bit depth and 8-bit stencil buffer (needed for
// clipping nodes drawn into it).
//
// Drawing: begin() (or beginWithClear), then visitNode(tree) for any trees, then end(). A tree is
// drawn with its own transform relative to the texture; its parent is ignored, so detached trees,
// parented nodes and bone displays all work. When end() returns the drawing is in the texture:
// the Director's renderer executes at once. This works anywhere on the main thread: during scene
// build, in scheduler and touch callbacks, and during the frame's own drawing. (Only while a
// clipping node's children are being visited, the drawing waits for the frame's render.)
//
// Orientation: the texture is stored bottom-up as GL does (row 0 is the bottom of the drawing).
// The render texture's own sprite, its child, is flipped in y so the picture appears upright; a
// sprite made from a frame cut from the texture shows upside down unless its user flips it.
// newImage() gives the picture upright (row 0 is the top).
//
// As a node: content size w x h, anchor (0.5, 0.5); the sprite sits in the middle of the content
// box, so the picture covers it. The sprite's anchor, position, blend, colour and opacity may be
// changed; the node's colour and opacity cascade to it.
class RenderTexture : public Node {
    friend struct engine::CreateAccess;

public:
    enum class ImageFormat { PNG, JPEG };

    // Null (logged) when the size is not positive, there is no GL context, the depth-stencil
    // format is not supported or the framebuffer is incomplete.
    static RenderTexture* create(int width, int height, bool withDepthStencil = false);
    ~RenderTexture() override;

    bool initWithSize(int width, int height, bool withDepthStencil);

    int getPixelsWide() const { return width_; }
    int getPixelsHigh() const { return height_; }
    bool hasDepthStencil() const { return depthStencil_ != 0; }

    // Starts drawing into the texture, keeping what it holds.
    void begin();
    // Starts drawing after clearing to the colour (and depth 1, stencil 0 when present).
    void beginWithClear(float r, float g, float b, float a);
    void beginWithClear(float r, float g, float b, float a, float depth, int stencil);
    // Between begin and end: draws the tree with its own transform (parent ignored). Calling
    // node->visit(renderer, Mat4::IDENTITY, 0) with the Director's renderer does the same.
    void visitNode(Node* node);
    // Between begin and end: draws the tree as if its parent's transform relative to the texture
    // were `parentTransform` (a bone display baked in its armature's space, for one).
    void visitNode(Node* node, const Mat4& parentTransform);
    // Ends drawing; what was drawn is in the texture when this returns.
    void end();
    // Between begin and end: executes what was drawn so far, and drawing goes on. Outside: draws
    // whatever the renderer has queued.
    void render();
    bool isDrawing() const { return drawing_; }
    // How many render textures are between begin and end now: what is drawn meanwhile goes into a
    // texture, not into the frame (a capture may have moved and scaled the tree for the moment).
    static int getDrawingCount();

    // Clears the whole texture at once (outside begin/end) to the colour.
    void clear(float r, float g, float b, float a);
    // Clears depth and stencil when present.
    void clearDepthStencil(float depth, int stencil);

    // The picture read back, rows top-down (upright), premultiplied alpha; null on failure.
    RefPtr<Image> newImage() const;
    // PNG keeps alpha; JPEG has none. False (logged) when the picture cannot be read or written.
    bool saveToFile(const std::string& path, ImageFormat format) const;
    // The format from the extension (".png", ".jpg", ".jpeg"), PNG otherwise.
    bool saveToFile(const std::string& path) const;

    Sprite* getSprite() const { return sprite_.get(); }
    // Replaces the sprite showing the texture (the old one leaves the node).
    void setSprite(Sprite* sprite);
    Texture2D* getTexture() const { return texture_.get(); }

protected:
    RenderTexture() = default;

private:
    struct OuterState;

    Renderer* drawingRenderer() const;
    // The texture's command group; drawing state the enclosing target had on (a clipping node's
    // stencil test, its colour mask) is off inside and back after.
    void openGroup(Renderer* renderer);
    void closeGroup(Renderer* renderer);
    void addClearCommand(Renderer* renderer, GLbitfield mask, float r, float g, float b, float a, float depth,
                         int stencil);
    void releaseGL();

    int width_ = 0;
    int height_ = 0;
    GLuint framebuffer_ = 0;
    GLuint depthStencil_ = 0;
    GLContext::Id context_ = 0;
    RefPtr<Texture2D> texture_;
    RefPtr<Sprite> sprite_;
    bool drawing_ = false;
    Renderer* drawingWith_ = nullptr;
    std::shared_ptr<OuterState> outerState_;
};

} // namespace engine
