#pragma once

#include "engine/2d/Action.h"
#include "engine/base/Create.h"

// An action that lasts a number of frames rather than seconds. Zero frames is a no-op that ends
// at its first step.
class DelayFrame : public engine::ActionInterval {
    friend struct engine::CreateAccess;

public:
    static DelayFrame* create(int frames);
    ~DelayFrame() override;

    DelayFrame* clone() const override;
    DelayFrame* reverse() const override;
    void startWithTarget(engine::Node* target) override;
    void update(float t) override;

    virtual long getCurrentTimes() const { return currentTimes_; }
    virtual void setCurrentTimes(long times) { currentTimes_ = times; }
    virtual int getTotalTimes() const { return totalTimes_; }
    virtual void setTotalTimes(int times) { totalTimes_ = times; }

protected:
    DelayFrame() = default;
    bool initWithFrames(int frames);

private:
    long currentTimes_ = 0;
    int totalTimes_ = 0;
};
