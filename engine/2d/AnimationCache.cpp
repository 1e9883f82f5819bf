/*
 * Stores and looks up retained animations by name, refusing null animations and empty names.
 */
#include "engine/2d/AnimationCache.h"

#include "engine/base/Log.h"

namespace engine {

void AnimationCache::addAnimation(Animation* animation, const std::string& name) {
    if (!Log::check(animation != nullptr, "addAnimation: null animation")) {
        return;
    }
    if (!Log::check(!name.empty(), "addAnimation: empty name")) {
        return;
    }
    animations_[name] = animation;
}

Animation* AnimationCache::getAnimation(const std::string& name) const {
    // find() rather than operator[], so that a miss adds no empty entry. The caller gets a pointer
    // it does not own.
    const auto found = animations_.find(name);
    return found == animations_.end() ? nullptr : found->second.get();
}

void AnimationCache::removeAnimation(const std::string& name) {
    animations_.erase(name);
}

void AnimationCache::removeAllAnimations() {
    animations_.clear();
}

} // namespace engine
