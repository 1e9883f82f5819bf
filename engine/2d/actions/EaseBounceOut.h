/*
 * Declares an ease around an interval action that supplies its own progress curve; reverse returns
 * the base type because the result is another class.
 */
#pragma once

#include "engine/2d/actions/ActionEase.h"
#include "engine/base/Create.h"

namespace engine {

// Bounces to rest at the end.
class EaseBounceOut : public ActionEase {
    friend struct engine::CreateAccess;

public:
    static EaseBounceOut* create(ActionInterval* action);

    EaseBounceOut* clone() const override;
    ActionEase* reverse() const override;
    float ease(float t) const override;

protected:
    EaseBounceOut() = default;
};

} // namespace engine
