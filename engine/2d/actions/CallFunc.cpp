/*
 * Wraps a std::function in an instant action and refuses an empty one in init, which lets update
 * call it untested. Both clone and reverse go back through create with a copy of the function.
 */
#include "engine/2d/actions/CallFunc.h"

#include "engine/base/Create.h"

#include "engine/base/Log.h"

namespace engine {

CallFunc* CallFunc::create(std::function<void()> function) {
    return engine::create<CallFunc>(std::move(function));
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
