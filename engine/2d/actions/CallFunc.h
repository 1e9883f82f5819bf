#pragma once

#include "engine/2d/Action.h"
#include "engine/base/Create.h"

#include <functional>

namespace engine {

// Calls a function once. The function may remove the node or stop the node's actions, this one
// included.
class CallFunc : public ActionInstant {
    friend struct engine::CreateAccess;

public:
    static CallFunc* create(std::function<void()> function);

    CallFunc* clone() const override;
    // The same call: a reversed sequence still makes it.
    CallFunc* reverse() const override;
    void update(float t) override;

protected:
    CallFunc() = default;
    bool init(std::function<void()> function);

private:
    std::function<void()> function_;
};

} // namespace engine
