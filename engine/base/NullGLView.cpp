/*
 * Builds a named, sized view and autoreleases it, so a caller keeping it must retain it.
 */
#include "engine/base/NullGLView.h"

namespace engine {

NullGLView* NullGLView::create(const std::string& name, float frameWidth, float frameHeight) {
    auto* view = new NullGLView;
    view->setViewName(name);
    view->setFrameSize(frameWidth, frameHeight);
    view->autorelease();
    return view;
}

} // namespace engine
