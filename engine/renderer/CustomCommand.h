#pragma once

#include <functional>

namespace engine {

// A function run at its place in draw order, after everything before it has been drawn (e.g.
// switching a scissor test on before a node's children and off after them). It may change GL
// state; the renderer sets its own state again before the next batch.
struct CustomCommand {
    float globalZ = 0.0f;
    std::function<void()> func;
};

} // namespace engine
