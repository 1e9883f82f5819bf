#pragma once

#include "engine/2d/SpriteFrame.h"
#include "engine/base/RefPtr.h"
#include "engine/base/Singleton.h"

#include <map>
#include <string>

namespace engine {

// Sprite frames by name, each retained while cached.
class SpriteFrameCache : public Singleton<SpriteFrameCache> {
    friend class Singleton<SpriteFrameCache>;

public:
    // Keeps the frame under the name, replacing (and releasing) any frame there before.
    void addSpriteFrame(SpriteFrame* frame, const std::string& name);
    // A frame of the whole picture under the name (the path itself when the name is empty).
    // A failed load is logged, returns null and changes nothing (an older frame under the name
    // stays).
    SpriteFrame* addSpriteFrameFromFile(const std::string& path, const std::string& name = "");
    // Null (quietly) when there is none, or its texture was made in another GL context.
    SpriteFrame* getSpriteFrameByName(const std::string& name) const;
    bool hasSpriteFrame(const std::string& name) const { return frames_.count(name) > 0; }
    void removeSpriteFrameByName(const std::string& name);
    void removeSpriteFrames();
    size_t getSpriteFrameCount() const { return frames_.size(); }

private:
    SpriteFrameCache() = default;

    std::map<std::string, RefPtr<SpriteFrame>> frames_;
};

} // namespace engine
