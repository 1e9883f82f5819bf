/*
 * Initialises the base node first, then sizes the layer to fill the window.
 */
#include "engine/2d/Layer.h"

#include "engine/base/Create.h"

namespace engine {

Layer* Layer::create() {
    return engine::create<Layer>();
}

bool Layer::init() {
    if (!Node::init()) {
        return false;
    }
    fillWindow();
    return true;
}

} // namespace engine
