#include "engine/2d/actions/CallFunc.h"

#include "engine/base/Log.h"

namespace engine {

CallFunc* CallFunc::create(std::function<void()> function) {
    auto* action = new CallFunc;
    if (!action->init(std::move(function))) {
        delete action;
        return nullptr;
    }
    action->autorelease();
    return action;
}

bool CallFunc::init(std::function<void()> function) {
    if (!Log::check(static_cast<bool>(function), "CallFunc: empty function")) {
        return false;
    }
    function_ = std::move(function);
    return true;
}

CallFunc* CallFunc::clone() const {
    return create(function_);
}

CallFunc* CallFunc::reverse() const {
    return create(function_);
}

void CallFunc::update(float) {
    function_();
}

} // namespace engine
