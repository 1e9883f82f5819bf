#include "engine/base/AudioBackend.h"

namespace engine {

AudioBackend::~AudioBackend() = default;

} // namespace engine
