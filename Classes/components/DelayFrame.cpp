#include "Classes/components/DelayFrame.h"

#include "engine/2d/Director.h"
#include "engine/base/Create.h"
#include "engine/base/Log.h"

#include <algorithm>

using namespace engine;

namespace {
constexpr const char* kTag = "DelayFrame";
// Counts every update of every frame delay, for the trace line.
long s_updateCounter = 0;

float secondsFor(int frames) {
    return static_cast<float>(std::max(frames, 0)) * Director::getInstance()->getAnimationInterval();
}
} // namespace

DelayFrame* DelayFrame::create(int frames) {
    return engine::createWith<DelayFrame>(&DelayFrame::initWithFrames, frames);
}

DelayFrame::~DelayFrame() = default;

bool DelayFrame::initWithFrames(int frames) {
    Log::check(frames >= 0, "DelayFrame: a negative frame count lasts no frames");
    if (!initWithDuration(secondsFor(frames))) {
        return false;
    }
    currentTimes_ = 0;
    totalTimes_ = std::max(frames, 0);
    return true;
}

DelayFrame* DelayFrame::clone() const {
    return create(totalTimes_);
}

DelayFrame* DelayFrame::reverse() const {
    // Waiting backwards is the same wait.
    return create(totalTimes_);
}

void DelayFrame::startWithTarget(Node* target) {
    // A run that ended dropped the duration to 0; every start counts its frames afresh.
    setDuration(secondsFor(totalTimes_));
    currentTimes_ = 0;
    ActionInterval::startWithTarget(target);
}

void DelayFrame::update(float) {
    if (totalTimes_ <= 0) {
        return;
    }
    ++currentTimes_;
    if (currentTimes_ >= totalTimes_ - 1) {
        currentTimes_ = 0;
        setDuration(0.0f);
    }
    Log::print(LogPriority::Debug, kTag, "============================>%d",
               static_cast<int>(s_updateCounter++ % totalTimes_));
}
