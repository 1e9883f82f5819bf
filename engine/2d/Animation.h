#pragma once

#include "engine/2d/SpriteFrame.h"
#include "engine/base/Create.h"
#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"

#include <string>
#include <vector>

namespace engine {

// A flip-book: sprite frames, each shown for a number of delay units, with the seconds per unit,
// the number of loops (-1 for ever) and whether the sprite gets its original frame back when the
// animation stops. Played by the Animate action.
class Animation : public Ref {
    friend struct engine::CreateAccess;

public:
    static constexpr int LOOP_FOREVER = -1;

    struct Frame {
        RefPtr<SpriteFrame> spriteFrame;
        float delayUnits = 1.0f;
    };

    // Empty: frames are added later.
    static Animation* create(float delayPerUnit = 0.0f, int loops = 1);
    // One unit per frame.
    static Animation* createWithSpriteFrames(const std::vector<SpriteFrame*>& frames, float delayPerUnit,
                                             int loops = 1);

    void addSpriteFrame(SpriteFrame* frame, float delayUnits = 1.0f);
    // A frame of the whole picture; a picture that cannot be loaded is logged and nothing is added.
    bool addSpriteFrameWithFile(const std::string& path, float delayUnits = 1.0f);

    const std::vector<Frame>& getFrames() const { return frames_; }
    float getDelayPerUnit() const { return delayPerUnit_; }
    void setDelayPerUnit(float seconds) { delayPerUnit_ = seconds; }
    float getTotalDelayUnits() const;
    // Seconds of one loop.
    float getDuration() const { return getTotalDelayUnits() * delayPerUnit_; }
    // 0 is treated as 1; negative values mean for ever.
    int getLoops() const { return loops_; }
    void setLoops(int loops) { loops_ = loops; }
    bool getRestoreOriginalFrame() const { return restoreOriginalFrame_; }
    void setRestoreOriginalFrame(bool restore) { restoreOriginalFrame_ = restore; }

    // A copy sharing the sprite frames, autoreleased.
    Animation* clone() const;

protected:
    Animation() = default;

private:
    std::vector<Frame> frames_;
    float delayPerUnit_ = 0.0f;
    int loops_ = 1;
    bool restoreOriginalFrame_ = false;
};

} // namespace engine
