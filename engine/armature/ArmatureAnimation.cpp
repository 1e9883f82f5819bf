/*
 * Drives an armature's bones from the key frames of a movement. play() selects the movement and
 * shows its first pose; update() turns dt into frames, fires the events passed on the way and has
 * applyPose() blend each bone's key frames at the new position. Callbacks may call play() or
 * stop() in the middle of an update, so both raise generation_. update() hands its saved value to
 * the emit methods, and when they return false it must return at once, as its locals belong to a
 * movement no longer playing.
 */
#include "engine/armature/ArmatureAnimation.h"

#include "engine/armature/Armature.h"
#include "engine/armature/Bone.h"
#include "engine/base/Create.h"
#include "engine/base/Log.h"

#include <cmath>

namespace engine {

namespace {

constexpr const char* kTag = "Armature";
// Playback positions this close to a whole frame count as that frame, so that float frame times
// add up to exact key frames.
constexpr double kFrameEpsilon = 1e-4;

double snapToFrame(double position) {
    // 29.99995 becomes 30, while 29.99 stays as it is. Without this, rounding could delay a key
    // frame or the end by one update.
    const double nearest = std::round(position);
    return std::abs(position - nearest) < kFrameEpsilon ? nearest : position;
}

float lerp(float from, float to, float t) {
    return from + (to - from) * t;
}

uint8_t lerp(uint8_t from, uint8_t to, float t) {
    // Rounds to the nearest value instead of cutting off: halfway from 0 to 255 is 127.5, which
    // gives 128.
    return static_cast<uint8_t>(std::lround(lerp(static_cast<float>(from), static_cast<float>(to), t)));
}

FrameData tween(const FrameData& from, const FrameData& to, float t) {
    // Starting from a copy leaves the fields not blended below, such as the display index and
    // easing, at the earlier key frame's values.
    FrameData pose = from;
    pose.x = lerp(from.x, to.x, t);
    pose.y = lerp(from.y, to.y, t);
    pose.scaleX = lerp(from.scaleX, to.scaleX, t);
    pose.scaleY = lerp(from.scaleY, to.scaleY, t);
    pose.skewX = lerp(from.skewX, to.skewX, t);
    pose.skewY = lerp(from.skewY, to.skewY, t);
    pose.opacity = lerp(from.opacity, to.opacity, t);
    pose.color = {lerp(from.color.r, to.color.r, t), lerp(from.color.g, to.color.g, t),
                  lerp(from.color.b, to.color.b, t)};
    return pose;
}

} // namespace

ArmatureAnimation* ArmatureAnimation::create(Armature* armature) {
    return engine::createWith<ArmatureAnimation>([&](ArmatureAnimation* animation) {
        animation->armature_ = armature;
        return true;
    });
}

int ArmatureAnimation::getMovementCount() const {
    if (armature_ == nullptr || armature_->getArmatureData() == nullptr) {
        return 0;
    }
    return static_cast<int>(armature_->getArmatureData()->movementNames.size());
}

void ArmatureAnimation::play(const std::string& movementName, int durationFrames, int loop) {
    if (!Log::check(armature_ != nullptr, "play: the armature is gone")) {
        return;
    }
    MovementData* movement = armature_->getArmatureData()->getMovementData(movementName);
    if (movement == nullptr) {
        Log::warn(kTag, "armature \"" + armature_->getName() + "\" has no movement \"" + movementName + "\"");
        return;
    }
    // Tells an update() further up the stack that its movement has been replaced.
    ++generation_;
    movement_ = movement;
    movementID_ = movementName;
    position_ = 0.0;
    // A negative loop takes the movement's own setting, 0 plays once and a positive value repeats.
    loop_ = loop < 0 ? movement->loop : loop > 0;
    framesPerSecond_ = static_cast<double>(armature_->getArmatureData()->frameRate) * movement->scale;
    if (durationFrames > 0 && movement->duration > 0) {
        // Stretches the movement to durationFrames: 30 frames at 60 per second with durationFrames
        // 60 play at 60 * 30 / 60 = 30 per second, so they take 1 second instead of 0.5.
        framesPerSecond_ *= static_cast<double>(movement->duration) / durationFrames;
    }
    paused_ = false;
    complete_ = false;
    // The Start event waits for the first update that is not paused, so a callback set right after
    // play() still receives it.
    startPending_ = true;

    // Bones the movement does not move go back to their rest pose.
    const auto& bones = armature_->getBoneList();
    // -1 means that the bone has reached no key frame yet, so applyPose() acts on the display
    // index of the first one it reaches.
    lastKeyFrame_.assign(bones.size(), -1);
    for (const RefPtr<Bone>& bone : bones) {
        if (movement->getMovementBoneData(bone->getName()) == nullptr) {
            bone->assignPose(Bone::restPose(*bone->getBoneData()));
        }
    }
    applyPose();
}

void ArmatureAnimation::playWithIndex(int index, int durationFrames, int loop) {
    if (!Log::check(index >= 0 && index < getMovementCount(),
                    "playWithIndex: no movement " + std::to_string(index))) {
        return;
    }
    play(armature_->getArmatureData()->movementNames[static_cast<std::size_t>(index)], durationFrames, loop);
}

void ArmatureAnimation::stop() {
    // The bones keep their current pose and no event is sent; an update() in progress ends at its
    // next generation check.
    ++generation_;
    movement_ = nullptr;
    movementID_.clear();
    complete_ = false;
    paused_ = false;
    startPending_ = false;
}

void ArmatureAnimation::pause() {
    paused_ = true;
}

void ArmatureAnimation::resume() {
    paused_ = false;
}

void ArmatureAnimation::setSpeedScale(float scale) {
    // update() walks frames forwards only, so negative scales are refused; 0 holds the position.
    if (!Log::check(scale >= 0.0f, "setSpeedScale: negative scale")) {
        return;
    }
    speedScale_ = scale;
}

void ArmatureAnimation::update(float dt) {
    if (armature_ == nullptr || movement_ == nullptr || paused_ || complete_) {
        return;
    }
    // Whatever the callbacks do to the armature, both stay alive until this update returns.
    const RefPtr<Armature> keepArmature(armature_);
    const RefPtr<ArmatureAnimation> keepSelf(this);
    const uint64_t generation = generation_;

    bool fromIncluded = false;
    if (startPending_) {
        startPending_ = false;
        fromIncluded = true;
        if (!emitMovementEvent(MovementEventType::Start, generation)) {
            return;
        }
    }

    const double duration = movement_->duration;
    double from = position_;
    double to = snapToFrame(position_ + static_cast<double>(dt) * framesPerSecond_ * speedScale_);

    if (duration <= 0.0) {
        // A single-frame movement: its events once, then it is over (or it simply holds).
        if (fromIncluded && !emitFrameEvents(0.0, 0.0, true, generation)) {
            return;
        }
        if (!loop_) {
            complete_ = true;
            emitMovementEvent(MovementEventType::Complete, generation);
        }
        return;
    }

    // A long dt may finish several passes. From frame 25 of 30, an advance of 70 gives to = 95:
    // the loop covers 25 to 30 and then 0 to 30 twice, with three LoopComplete events, and leaves
    // 0 to 5 for the code below.
    while (to >= duration) {
        if (!emitFrameEvents(from, duration, fromIncluded, generation)) {
            return;
        }
        if (!loop_) {
            position_ = duration;
            applyPose();
            // Set before the event, because a callback that calls play() clears it again; setting
            // it afterwards would end the new movement at once.
            complete_ = true;
            emitMovementEvent(MovementEventType::Complete, generation);
            return;
        }
        to = snapToFrame(to - duration);
        from = 0.0;
        fromIncluded = true;
        position_ = to;
        // Each pass reaches its key frames afresh, display changes included.
        lastKeyFrame_.assign(lastKeyFrame_.size(), -1);
        applyPose();
        if (!emitMovementEvent(MovementEventType::LoopComplete, generation)) {
            return;
        }
    }
    if (!emitFrameEvents(from, to, fromIncluded, generation)) {
        return;
    }
    position_ = to;
    applyPose();
}

void ArmatureAnimation::applyPose() {
    if (armature_ == nullptr || movement_ == nullptr) {
        return;
    }
    const auto& bones = armature_->getBoneList();
    lastKeyFrame_.resize(bones.size(), -1);
    for (std::size_t i = 0; i < bones.size(); ++i) {
        Bone* bone = bones[i].get();
        const MovementBoneData* track = movement_->getMovementBoneData(bone->getName());
        if (track == nullptr || track->frames.empty()) {
            continue;
        }
        const std::vector<FrameData>& frames = track->frames;
        // The last key frame reached, or -1 before the first.
        int reached = -1;
        // Counting from the first key frame relies on the frames being in ascending order.
        while (reached + 1 < static_cast<int>(frames.size()) &&
               frames[static_cast<std::size_t>(reached + 1)].frame <= position_) {
            ++reached;
        }
        if (reached < 0) {
            // Before its first key frame a bone already takes that frame's pose, but its display
            // is not changed until the frame is reached.
            bone->assignPose(frames.front());
        } else if (reached + 1 >= static_cast<int>(frames.size())) {
            bone->assignPose(frames.back());
        } else {
            const FrameData& from = frames[static_cast<std::size_t>(reached)];
            const FrameData& to = frames[static_cast<std::size_t>(reached + 1)];
            // Here from.frame <= position_ < to.frame, so the divisor is above zero: position 12
            // between frames 10 and 20 gives 0.2.
            const float t = static_cast<float>((position_ - from.frame) / (to.frame - from.frame));
            bone->assignPose(tween(from, to, applyTweenEasing(from.easing, t)));
        }
        // Acting only on a newly reached key frame leaves a display chosen by other code alone
        // until the next one. Key frames without an index change nothing.
        if (reached >= 0 && reached != lastKeyFrame_[i]) {
            lastKeyFrame_[i] = reached;
            if (const auto& index = frames[static_cast<std::size_t>(reached)].displayIndex; index) {
                bone->getDisplayManager()->changeDisplayFromKeyFrame(*index);
            }
        }
    }
    // Comes after the loop, since a child's transform depends on its parent's new pose.
    armature_->updateBoneTransforms();
}

bool ArmatureAnimation::emitFrameEvents(double from, double to, bool fromIncluded, uint64_t generation) {
    if (movement_ == nullptr) {
        return false;
    }
    // The movement may change inside a callback; walk a copy.
    const RefPtr<MovementData> movement = movement_;
    for (const FrameEventData& event : movement->events) {
        const double frame = event.frame;
        // Leaving out the start avoids repeats: an update from 5 to 8 sends events after 5 up to
        // and including 8, and the next begins after 8. The start is included for frame 0 of each
        // pass, which no earlier range covered.
        const bool after = fromIncluded ? frame >= from : frame > from;
        if (!after || frame > to) {
            continue;
        }
        // The local copy stays valid if the callback installs another one.
        if (FrameEventCallback callback = frameCallback_; callback && armature_ != nullptr) {
            callback(armature_, event.name, event.frame);
        }
        // Checked after each event, so a play() or stop() in a callback drops the remaining events
        // of the old movement.
        if (generation != generation_) {
            return false;
        }
    }
    return true;
}

bool ArmatureAnimation::emitMovementEvent(MovementEventType type, uint64_t generation) {
    // Copies: the callback may replace itself or play another movement.
    const std::string movementID = movementID_;
    if (MovementEventCallback callback = movementCallback_; callback && armature_ != nullptr) {
        callback(armature_, type, movementID);
    }
    return generation == generation_;
}

} // namespace engine
