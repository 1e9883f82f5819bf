/*
 * Keeps sprite frames in a map that holds a reference to each one. Both ways of adding end in
 * addSpriteFrame, which refuses a null frame or an empty name, and lookup by name also checks the
 * GL context of the frame's texture.
 */
#include "engine/2d/SpriteFrameCache.h"

#include "engine/base/Log.h"

namespace engine {

void SpriteFrameCache::addSpriteFrame(SpriteFrame* frame, const std::string& name) {
    if (!Log::check(frame != nullptr, "addSpriteFrame: null frame")) {
        return;
    }
    if (!Log::check(!name.empty(), "addSpriteFrame: empty name")) {
        return;
    }
    frames_[name] = frame;
}

SpriteFrame* SpriteFrameCache::addSpriteFrameFromFile(const std::string& path, const std::string& name) {
    SpriteFrame* frame = SpriteFrame::create(path);
    if (frame == nullptr) {
        return nullptr;
    }
    addSpriteFrame(frame, name.empty() ? path : name);
    return frame;
}

SpriteFrame* SpriteFrameCache::getSpriteFrameByName(const std::string& name) const {
    const auto found = frames_.find(name);
    // A frame whose texture belongs to a GL context gone since is as good as absent.
    if (found == frames_.end() || found->second->getTexture()->getContext() != GLContext::current()) {
        // The entry itself stays in the map, so hasSpriteFrame and getSpriteFrameCount still count
        // it until it is replaced or removed.
        return nullptr;
    }
    return found->second.get();
}

void SpriteFrameCache::removeSpriteFrameByName(const std::string& name) {
    frames_.erase(name);
}

void SpriteFrameCache::removeSpriteFrames() {
    frames_.clear();
}

} // namespace engine
