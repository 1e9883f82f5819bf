/*
 * Builds animations from sprite frames and adds up their delay units. Both ways of adding a frame
 * end in addSpriteFrame, which checks the frame and its delay.
 */
#include "engine/2d/Animation.h"

#include "engine/base/Create.h"
#include "engine/base/Log.h"

namespace engine {

Animation* Animation::create(float delayPerUnit, int loops) {
    return engine::createWith<Animation>([&](Animation* animation) {
        animation->delayPerUnit_ = delayPerUnit;
        animation->loops_ = loops;
        return true;
    });
}

Animation* Animation::createWithSpriteFrames(const std::vector<SpriteFrame*>& frames, float delayPerUnit,
                                             int loops) {
    // Null frames are logged and left out, so the animation can hold fewer frames than the list.
    Animation* animation = create(delayPerUnit, loops);
    for (SpriteFrame* frame : frames) {
        animation->addSpriteFrame(frame);
    }
    return animation;
}

void Animation::addSpriteFrame(SpriteFrame* frame, float delayUnits) {
    if (!Log::check(frame != nullptr, "Animation::addSpriteFrame: null frame")) {
        return;
    }
    // Negative and NaN delays fail the comparison and become 0.
    frames_.push_back({frame, delayUnits > 0.0f ? delayUnits : 0.0f});
}

bool Animation::addSpriteFrameWithFile(const std::string& path, float delayUnits) {
    SpriteFrame* frame = SpriteFrame::create(path);
    if (frame == nullptr) {
        return false;
    }
    addSpriteFrame(frame, delayUnits);
    return true;
}

// Frames of 1, 1 and 0.5 units give 2.5; at 0.2 seconds per unit getDuration() then returns 0.5.
float Animation::getTotalDelayUnits() const {
    float total = 0.0f;
    for (const Frame& frame : frames_) {
        total += frame.delayUnits;
    }
    return total;
}

Animation* Animation::clone() const {
    Animation* copy = create(delayPerUnit_, loops_);
    copy->frames_ = frames_;
    // Set separately because create() takes only the delay and the loops.
    copy->restoreOriginalFrame_ = restoreOriginalFrame_;
    return copy;
}

} // namespace engine
