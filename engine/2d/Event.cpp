#include "engine/2d/Event.h"

namespace engine {

Event::~Event() = default;

} // namespace engine
