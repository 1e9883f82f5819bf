/*
 * Declares an instant action that acts in update and whose reverse has the general ActionInstant
 * type because it is another class.
 */
#pragma once

#include "engine/2d/Action.h"
#include "engine/base/Create.h"

namespace engine {

// Makes a node invisible.
class Hide : public ActionInstant {
    friend struct engine::CreateAccess;

public:
    static Hide* create();

    Hide* clone() const override;
    ActionInstant* reverse() const override;
    void update(float t) override;

protected:
    Hide() = default;
};

} // namespace engine
