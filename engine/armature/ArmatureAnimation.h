#pragma once

#include "engine/armature/MovementData.h"
#include "engine/armature/MovementEventType.h"
#include "engine/base/Create.h"
#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace engine {

class Armature;

// Plays an armature's movements. Driven by the armature's per-frame update, so it advances with
// the frame dt and waits while the armature is off stage. Events go to one replaceable callback
// each; a callback may clear or replace itself, play or stop, and remove or release its armature.
class ArmatureAnimation : public Ref {
    friend struct engine::CreateAccess;

public:
    using MovementEventCallback =
        std::function<void(Armature* armature, MovementEventType type, const std::string& movementID)>;
    using FrameEventCallback =
        std::function<void(Armature* armature, const std::string& eventName, int frame)>;

    static ArmatureAnimation* create(Armature* armature);

    // Starts a movement from frame 0 and shows that frame's pose at once. `durationFrames` > 0
    // stretches the movement to that many frames (otherwise the file's length); `loop` -1 keeps
    // the file's flag, 0 plays once, above 0 loops. An unknown name is logged and changes nothing.
    void play(const std::string& movementName, int durationFrames = -1, int loop = -1);
    // The movement at that place in file order.
    void playWithIndex(int index, int durationFrames = -1, int loop = -1);
    // Ends playback where it is; no more events. The pose stays.
    void stop();
    void pause();
    void resume();

    bool isPlaying() const { return movement_ != nullptr && !complete_; }
    bool isPaused() const { return paused_; }
    bool isComplete() const { return complete_; }
    // The movement playing or last completed; empty before the first play and after stop.
    const std::string& getCurrentMovementID() const { return movementID_; }
    // Playback position in the movement's own frames.
    float getCurrentFrame() const { return static_cast<float>(position_); }
    int getMovementCount() const;

    // Multiplies the playback speed (1 by default).
    void setSpeedScale(float scale);
    float getSpeedScale() const { return speedScale_; }

    void setMovementEventCallFunc(MovementEventCallback callback) { movementCallback_ = std::move(callback); }
    void setFrameEventCallFunc(FrameEventCallback callback) { frameCallback_ = std::move(callback); }

    // Advances playback by dt seconds (the armature calls it every frame while running).
    void update(float dt);

private:
    friend class Armature;

    ArmatureAnimation() = default;
    void detachArmature() { armature_ = nullptr; }

    // Poses every bone the movement moves for the current position.
    void applyPose();
    // Frame events with frames in (from, to], or [from, to] when `fromIncluded`. False when a
    // callback changed what plays.
    bool emitFrameEvents(double from, double to, bool fromIncluded, uint64_t generation);
    // False when the callback changed what plays.
    bool emitMovementEvent(MovementEventType type, uint64_t generation);

    Armature* armature_ = nullptr;
    RefPtr<MovementData> movement_;
    std::string movementID_;
    double position_ = 0.0;
    // Movement frames per second of playback, before the speed scale.
    double framesPerSecond_ = 60.0;
    bool loop_ = false;
    bool paused_ = false;
    bool complete_ = false;
    bool startPending_ = false;
    float speedScale_ = 1.0f;
    // Changes on every play and stop, so an update notices that a callback took over.
    uint64_t generation_ = 0;
    // Per bone (in armature order), the key frame last reached; -1 before the first.
    std::vector<int> lastKeyFrame_;

    MovementEventCallback movementCallback_;
    FrameEventCallback frameCallback_;
};

} // namespace engine
