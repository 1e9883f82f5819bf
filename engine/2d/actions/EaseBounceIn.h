/*
 * Declares an ease that wraps an interval action and reshapes its progress; the protected
 * constructor leaves create as the public way to make one.
 */
#pragma once

#include "engine/2d/actions/ActionEase.h"
#include "engine/base/Create.h"

namespace engine {

// Bounces at the start, then goes.
class EaseBounceIn : public ActionEase {
    friend struct engine::CreateAccess;

public:
    static EaseBounceIn* create(ActionInterval* action);

    EaseBounceIn* clone() const override;
    ActionEase* reverse() const override;
    float ease(float t) const override;

protected:
    EaseBounceIn() = default;
};

} // namespace engine
