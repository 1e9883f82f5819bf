#pragma once

#include "engine/2d/Animation.h"
#include "engine/base/RefPtr.h"
#include "engine/base/Singleton.h"

#include <map>
#include <string>

namespace engine {

// Animations by name, each retained while cached.
class AnimationCache : public Singleton<AnimationCache> {
    friend class Singleton<AnimationCache>;

public:
    // Keeps the animation under the name, replacing any kept there before.
    void addAnimation(Animation* animation, const std::string& name);
    // Null (quietly) when there is none.
    Animation* getAnimation(const std::string& name) const;
    void removeAnimation(const std::string& name);
    void removeAllAnimations();

private:
    AnimationCache() = default;

    std::map<std::string, RefPtr<Animation>> animations_;
};

} // namespace engine
