/*
 * Builds sprite frames from a path, a texture or another frame. Each route ends in the
 * five-argument createWithTexture, which passes the values through engine::create to init, where
 * they are checked and stored. The path versions fetch the texture from the TextureCache first and
 * return null when there is none, so init's null check is for callers who bring their own texture.
 */
#include "engine/2d/SpriteFrame.h"

#include "engine/base/Create.h"
#include "engine/base/Log.h"
#include "engine/renderer/TextureCache.h"

namespace engine {

SpriteFrame* SpriteFrame::create(const std::string& path) {
    Texture2D* texture = TextureCache::getInstance()->addImage(path);
    if (texture == nullptr) {
        Log::print(LogPriority::Error, "SpriteFrame", "no frame: cannot load '%s'", path.c_str());
        return nullptr;
    }
    return createWithTexture(texture, Rect(Vec2::ZERO, texture->getContentSize()));
}

SpriteFrame* SpriteFrame::create(const std::string& path, const Rect& rect) {
    Texture2D* texture = TextureCache::getInstance()->addImage(path);
    if (texture == nullptr) {
        Log::print(LogPriority::Error, "SpriteFrame", "no frame: cannot load '%s'", path.c_str());
        return nullptr;
    }
    return createWithTexture(texture, rect);
}

SpriteFrame* SpriteFrame::createWithTexture(Texture2D* texture, const Rect& rect) {
    return createWithTexture(texture, rect, false, Vec2::ZERO, rect.size);
}

SpriteFrame* SpriteFrame::createWithTexture(Texture2D* texture, const Rect& rect, bool rotated,
                                            const Vec2& offset, const Size& originalSize) {
    return engine::create<SpriteFrame>(texture, rect, rotated, offset, originalSize);
}

bool SpriteFrame::init(Texture2D* texture, const Rect& rect, bool rotated, const Vec2& offset,
                       const Size& originalSize) {
    if (!Log::check(texture != nullptr, "sprite frame needs a texture")) {
        return false;
    }
    texture_ = texture;
    rect_ = rect;
    rotated_ = rotated;
    offset_ = offset;
    // Only a size with both sides zero counts as not given: for a 30 by 20 rect, (0, 0) becomes
    // (30, 20), but (0, 20) is kept.
    originalSize_ = (originalSize.width == 0.0f && originalSize.height == 0.0f) ? rect.size : originalSize;
    return true;
}

// The new frame shares this frame's texture.
SpriteFrame* SpriteFrame::clone() const {
    return createWithTexture(texture_.get(), rect_, rotated_, offset_, originalSize_);
}

} // namespace engine
