#pragma once

#include "engine/2d/Event.h"

namespace engine {

// Key codes the engine gives a meaning to; every other code passes through as it came.
namespace KeyCode {
inline constexpr int Back = 6;
} // namespace KeyCode

// A key going down or up.
class EventKeyboard : public Event {
public:
    EventKeyboard(int keyCode, bool pressed);

    int getKeyCode() const { return keyCode_; }
    bool isPressed() const { return pressed_; }

private:
    int keyCode_;
    bool pressed_;
};

} // namespace engine
