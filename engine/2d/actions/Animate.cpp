/*
 * Plays an animation on a sprite by turning time into a fraction of one loop. Finite animations
 * leave the timing to ActionInterval and take their progress in update(), while endless ones keep
 * time in step(). Both end in showFrameAt(), which touches the sprite only when the frame index
 * changes.
 */
#include "engine/2d/actions/Animate.h"

#include "engine/2d/Sprite.h"
#include "engine/2d/SpriteFrame.h"
#include "engine/base/Create.h"
#include "engine/base/Log.h"

#include <cmath>
#include <vector>

namespace engine {
namespace {

// Absorbs float error at frame boundaries reached exactly by fixed steps.
constexpr float kBoundarySlack = 1e-5f;

} // namespace

Animate* Animate::create(Animation* animation) {
    return engine::create<Animate>(animation);
}

bool Animate::init(Animation* animation) {
    if (!Log::check(animation != nullptr, "Animate needs an animation")) {
        return false;
    }
    animation_ = animation;
    // Three loops of a 0.5 second animation last 1.5 seconds. A loop count of zero plays once,
    // like one.
    return initWithDuration(animation->getDuration() * static_cast<float>(loopCount()));
}

int Animate::loopCount() const {
    const int loops = animation_->getLoops();
    return loops <= 0 ? 1 : loops;
}

Animate* Animate::clone() const {
    return create(animation_->clone());
}

Animate* Animate::reverse() const {
    Animation* reversed = Animation::create(animation_->getDelayPerUnit(), animation_->getLoops());
    reversed->setRestoreOriginalFrame(animation_->getRestoreOriginalFrame());
    const auto& frames = animation_->getFrames();
    for (auto it = frames.rbegin(); it != frames.rend(); ++it) {
        reversed->addSpriteFrame(it->spriteFrame.get(), it->delayUnits);
    }
    return create(reversed);
}

void Animate::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    sprite_ = dynamic_cast<Sprite*>(target);
    Log::check(sprite_ != nullptr, "Animate plays on sprites only");
    originalFrame_ = nullptr;
    if (sprite_ != nullptr && animation_->getRestoreOriginalFrame()) {
        originalFrame_ = sprite_->getSpriteFrame();
    }
    // No frame has index -1, so the first showFrameAt() sets a frame whatever the sprite shows
    // now.
    currentFrame_ = -1;
}

void Animate::stop() {
    if (sprite_ != nullptr && originalFrame_) {
        sprite_->setSpriteFrame(originalFrame_.get());
    }
    originalFrame_ = nullptr;
    sprite_ = nullptr;
    ActionInterval::stop();
}

bool Animate::isDone() const {
    return !loopsForever() && ActionInterval::isDone();
}

void Animate::step(float dt) {
    if (!loopsForever()) {
        ActionInterval::step(dt);
        return;
    }
    // The first tick drops its dt and shows time zero, so a long first step cannot skip the
    // opening frame.
    if (firstTick_) {
        firstTick_ = false;
        elapsed_ = 0.0;
    } else {
        elapsed_ += dt;
    }
    const double loop = animation_->getDuration();
    // A loop without length would mean dividing by zero below.
    if (loop <= 0.0) {
        showFrameAt(0.0f);
        return;
    }
    // With a loop of 0.8 seconds, 2.0 elapsed seconds leave 0.4, a fraction of 0.5.
    showFrameAt(static_cast<float>(std::fmod(elapsed_ + kBoundarySlack, loop) / loop));
}

void Animate::update(float t) {
    const float loops = static_cast<float>(loopCount());
    const float position = t * loops;
    // Three loops at t = 0.5 give position 1.5, halfway through the second loop. The slack makes
    // 1.999999 count as the start of the third loop; the fraction is then slightly negative and
    // still picks the first frame.
    float loopFraction = position - std::floor(position + kBoundarySlack);
    // The end position is a whole number, whose fraction of 0 would jump back to the first frame;
    // 1 selects the last.
    if (t >= 1.0f) {
        loopFraction = 1.0f;
    }
    showFrameAt(loopFraction);
}

void Animate::showFrameAt(float loopFraction) {
    const auto& frames = animation_->getFrames();
    if (sprite_ == nullptr || frames.empty()) {
        return;
    }
    const float total = animation_->getTotalDelayUnits();
    // The last frame is the fallback when the fraction is 1, the units sum to zero, or rounding
    // leaves the final end too low.
    int index = static_cast<int>(frames.size()) - 1;
    if (total > 0.0f && loopFraction < 1.0f) {
        float start = 0.0f;
        for (size_t i = 0; i < frames.size(); ++i) {
            // Units of 1, 1 and 2 end at 0.25, 0.5 and 1, so a fraction of 0.3 picks index 1.
            const float end = start + frames[i].delayUnits / total;
            if (loopFraction + kBoundarySlack < end) {
                index = static_cast<int>(i);
                break;
            }
            start = end;
        }
    }
    if (index != currentFrame_) {
        currentFrame_ = index;
        sprite_->setSpriteFrame(frames[static_cast<size_t>(index)].spriteFrame.get());
    }
}

} // namespace engine
