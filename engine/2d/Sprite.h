#pragma once

#include "engine/2d/Node.h"
#include "engine/base/BlendFunc.h"
#include "engine/base/Create.h"
#include "engine/base/Rect.h"
#include "engine/base/RefPtr.h"
#include "engine/renderer/GLProgram.h"
#include "engine/renderer/GLProgramState.h"
#include "engine/renderer/Quad.h"
#include "engine/renderer/Texture2D.h"

#include <string>

namespace engine {

class SpriteFrame;

// A picture: a rectangle of a texture drawn as one quad with the node's world transform.
//
// The content size is the picture's size (the untrimmed size for trimmed frames); the picture's
// top is drawn up. A sprite without a texture draws nothing and keeps whatever content size is
// set on it. Colour and opacity are the displayed ones (they cascade from the parent); textures
// hold premultiplied alpha, so the vertex colour is premultiplied too and the default blend is
// ALPHA_PREMULTIPLIED.
class Sprite : public Node {
    friend struct engine::CreateAccess;

public:
    // No texture: draws nothing.
    static Sprite* create();
    // The whole picture, through the TextureCache; null (logged) when it cannot be loaded.
    static Sprite* create(const std::string& path);
    static Sprite* create(const std::string& path, const Rect& rect);
    static Sprite* createWithTexture(Texture2D* texture);
    static Sprite* createWithTexture(Texture2D* texture, const Rect& rect, bool rotated = false);
    static Sprite* createWithSpriteFrame(SpriteFrame* frame);
    // A frame kept in the SpriteFrameCache under the name; null (logged) when there is none.
    static Sprite* createWithSpriteFrameName(const std::string& name);
    // Stops its actions while the sprite is still whole: an animation's stop() may restore a frame.
    ~Sprite() override;

    bool init() override;
    bool initWithFile(const std::string& path);
    bool initWithFile(const std::string& path, const Rect& rect);
    bool initWithTexture(Texture2D* texture);
    bool initWithTexture(Texture2D* texture, const Rect& rect, bool rotated);
    bool initWithSpriteFrame(SpriteFrame* frame);

    // --- Picture -------------------------------------------------------------------------------
    // The new picture's rect and content size replace the old ones. On a failed load nothing
    // changes and false is returned (logged).
    bool setTexture(const std::string& path);
    // Same for a texture: its whole rect and size. Null removes the picture (nothing is drawn) and
    // keeps the rect and content size.
    void setTexture(Texture2D* texture);
    Texture2D* getTexture() const { return texture_.get(); }

    // The rectangle of the texture shown, in points; the content size becomes its size.
    void setTextureRect(const Rect& rect);
    // A rect stored turned a quarter clockwise, and the content size to centre it in.
    void setTextureRect(const Rect& rect, bool rotated, const Size& untrimmedSize);
    const Rect& getTextureRect() const { return rect_; }
    bool isTextureRectRotated() const { return rectRotated_; }
    // The offset of a trimmed frame's centre from the untrimmed centre (not flipped).
    const Vec2& getUnflippedOffset() const { return unflippedOffset_; }

    // Takes the frame's texture, rect, rotation, offset and original size (as content size).
    void setSpriteFrame(SpriteFrame* frame);
    // A frame of the SpriteFrameCache by name, else a picture file. False (logged, nothing changed)
    // when neither exists.
    bool setSpriteFrame(const std::string& nameOrPath);
    // A new frame describing what is shown now (texture, rect, rotation, offset, content size);
    // autoreleased; null without a texture.
    SpriteFrame* getSpriteFrame() const;
    // True when the frame shows the same texture and rect as the sprite does.
    bool isFrameDisplayed(const SpriteFrame* frame) const;

    // Mirror the picture inside the content box (transform and children are untouched).
    void setFlippedX(bool flipped);
    void setFlippedY(bool flipped);
    bool isFlippedX() const { return flippedX_; }
    bool isFlippedY() const { return flippedY_; }

    void setBlendFunc(const BlendFunc& blendFunc) { blendFunc_ = blendFunc; }
    const BlendFunc& getBlendFunc() const { return blendFunc_; }

    // --- Program -------------------------------------------------------------------------------
    // Draws with a new program state for the program (null: back to the standard program).
    void setGLProgram(GLProgram* program);
    // Draws with this state (retained; null: back to the standard program). Sprites may share one.
    void setGLProgramState(GLProgramState* state);
    // The sprite's own state; one with the standard program is made the first time it is asked
    // for, so its uniforms may be changed without touching other sprites. Null without GL.
    GLProgramState* getGLProgramState();
    // True when a state was set on (or made for) this sprite.
    bool hasOwnGLProgramState() const { return static_cast<bool>(programState_); }
    // Sets the state on the node when it is a sprite and on every sprite below it.
    static void setGLProgramStateRecursively(Node* node, GLProgramState* state);
    // One state per standard program name, shared by drawings that set no state of their own.
    // Never change its uniforms. Null when the program cannot be made (no GL context).
    static GLProgramState* getSharedProgramState(const std::string& programName);
    // The same for a name the caller keeps (the GLProgram constants), as drawing code asks for it
    // at every draw: the answer is kept until the program cache or the GL context changes.
    static GLProgramState* getSharedProgramState(const char* programName);

    // --- Drawing -------------------------------------------------------------------------------
    // The quad as it is drawn, in node space: positions, texture coordinates, premultiplied
    // displayed colour.
    Quad getQuad() const { return cachedQuad(); }
    void draw(Renderer* renderer, const Mat4& transform, uint32_t flags) override;
    void setOpacityModifyRGB(bool value) override;

protected:
    Sprite();

    // The state draw() uses: the sprite's own or the shared standard one.
    GLProgramState* drawingProgramState() const;
    void updateOffsetPosition();
    // The displayed colour changed: the quad's vertex colour follows.
    void updateColor() override { quadDirty_ = true; }

private:
    RefPtr<Texture2D> texture_;
    RefPtr<GLProgramState> programState_;
    Rect rect_;
    bool rectRotated_ = false;
    Vec2 unflippedOffset_;
    Vec2 offsetPosition_;
    bool flippedX_ = false;
    bool flippedY_ = false;
    BlendFunc blendFunc_ = BlendFunc::ALPHA_PREMULTIPLIED;

    // The quad is built again only when what it is made of changed, not at every draw.
    const Quad& cachedQuad() const;
    Quad buildQuad() const;
    mutable Quad quad_;
    mutable bool quadDirty_ = true;
    // The texture sizes the quad's texture coordinates were made for.
    mutable int quadPixelsWide_ = 0;
    mutable int quadPixelsHigh_ = 0;
    mutable float quadContentScale_ = 0.0f;
};

} // namespace engine
