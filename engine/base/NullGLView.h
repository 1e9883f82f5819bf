#pragma once

#include "engine/base/GLView.h"

#include <string>

namespace engine {

// A view with geometry and no GL at all, for headless tests of everything but drawing.
class NullGLView : public GLView {
public:
    // Frame size in pixels; the design resolution starts equal to it.
    static NullGLView* create(const std::string& name, float frameWidth, float frameHeight);
};

} // namespace engine
