#pragma once

#include "engine/2d/Node.h"
#include "engine/base/Create.h"

namespace engine {

// The root of a tree on the scene stack. Ignores its anchor for positioning; its content size is
// the window size (the design resolution).
class Scene : public Node {
    friend struct engine::CreateAccess;

public:
    static Scene* create();
    bool init() override;

protected:
    Scene() = default;
};

} // namespace engine
