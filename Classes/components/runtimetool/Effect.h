#pragma once

#include "engine/base/Ref.h"

class CreateDynamic;
class Tool;

namespace engine {
struct CreateAccess;
}

// A short visual behaviour run on one tool at one stage of its touch life. Every run is a fresh
// object from the runtime factory, released at the end of the frame; all lasting state is on the
// tool (its sprites' actions, its lock, its origins).
class Effect : public engine::Ref {
public:
    static Effect* createRuntime();
    static CreateDynamic* Effectgd;

    ~Effect() override = default;
    virtual bool init() { return true; }
    virtual void execute(Tool* tool, bool touchActive);

protected:
    Effect() = default;
    friend struct engine::CreateAccess;
};
