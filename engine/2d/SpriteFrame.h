#pragma once

#include "engine/base/Create.h"
#include "engine/base/Rect.h"
#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"
#include "engine/base/Size.h"
#include "engine/base/Vec2.h"
#include "engine/renderer/Texture2D.h"

#include <string>

namespace engine {

// A part of a texture to show as a sprite's picture: the rectangle in the texture (points), whether
// it is stored turned a quarter clockwise (atlas packing), and for trimmed pictures the size of the
// untrimmed original and the offset of the rectangle's centre from the original's centre.
// The frame keeps its texture alive.
class SpriteFrame : public Ref {
    friend struct engine::CreateAccess;

public:
    // The whole picture (through the TextureCache). Null, with a log line, when it cannot be loaded.
    static SpriteFrame* create(const std::string& path);
    // A part of the picture.
    static SpriteFrame* create(const std::string& path, const Rect& rect);
    static SpriteFrame* createWithTexture(Texture2D* texture, const Rect& rect);
    // originalSize zero means the rectangle's own size.
    static SpriteFrame* createWithTexture(Texture2D* texture, const Rect& rect, bool rotated,
                                          const Vec2& offset, const Size& originalSize);

    Texture2D* getTexture() const { return texture_.get(); }
    void setTexture(Texture2D* texture) { texture_ = texture; }
    // The rectangle in the texture, in points; for a rotated frame its size is the upright picture's.
    const Rect& getRect() const { return rect_; }
    void setRect(const Rect& rect) { rect_ = rect; }
    bool isRotated() const { return rotated_; }
    void setRotated(bool rotated) { rotated_ = rotated; }
    const Vec2& getOffset() const { return offset_; }
    void setOffset(const Vec2& offset) { offset_ = offset; }
    const Size& getOriginalSize() const { return originalSize_; }
    void setOriginalSize(const Size& size) { originalSize_ = size; }

    // A fresh frame with the same values, autoreleased.
    SpriteFrame* clone() const;

protected:
    SpriteFrame() = default;
    bool init(Texture2D* texture, const Rect& rect, bool rotated, const Vec2& offset,
              const Size& originalSize);

private:
    RefPtr<Texture2D> texture_;
    Rect rect_;
    bool rotated_ = false;
    Vec2 offset_;
    Size originalSize_;
};

} // namespace engine
