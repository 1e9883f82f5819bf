/*
 * Tracks a finger's start, previous and current location, and converts the current one to frame
 * pixels.
 */
#include "engine/2d/Touch.h"

#include "engine/2d/Director.h"
#include "engine/base/Create.h"
#include "engine/base/GLView.h"

namespace engine {

Touch* Touch::create(int id) {
    return engine::createPlain<Touch>(id);
}

Vec2 Touch::getLocationInView() const {
    const GLView* view = Director::getInstance()->getOpenGLView();
    if (view == nullptr) {
        return location_;
    }
    const Rect viewPort = view->getViewPortRect();
    // With scale 2, viewport origin y 10 and frame height 500, a y of 100 gives yUp 210 and a
    // result of 290.
    const float yUp = location_.y * view->getScaleY() + viewPort.origin.y;
    return {location_.x * view->getScaleX() + viewPort.origin.x, view->getFrameSize().height - yUp};
}

void Touch::begin(Vec2 location) {
    active_ = true;
    start_ = location;
    // Equal locations make getDelta() zero until the first moveTo().
    previous_ = location;
    location_ = location;
}

void Touch::moveTo(Vec2 location) {
    previous_ = location_;
    location_ = location;
}

} // namespace engine
