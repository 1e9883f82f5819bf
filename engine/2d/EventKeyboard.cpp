/*
 * Builds a key event whose code and direction are both fixed at construction.
 */
#include "engine/2d/EventKeyboard.h"

namespace engine {

EventKeyboard::EventKeyboard(int keyCode, bool pressed)
    : Event(Type::Keyboard), keyCode_(keyCode), pressed_(pressed) {}

} // namespace engine
