#pragma once

#include "engine/2d/Node.h"
#include "engine/base/Create.h"

namespace engine {

// A full-window container. Ignores its anchor for positioning by default (position is its
// lower-left corner; the anchor (0.5, 0.5) is only the pivot); setIgnoreAnchorPointForPosition(false)
// makes it honour the anchor. Its content size is the window size.
class Layer : public Node {
    friend struct engine::CreateAccess;

public:
    static Layer* create();
    bool init() override;

protected:
    Layer() = default;
};

} // namespace engine
