/*
 * Tracks the most recently constructed Application until that object is destroyed.
 */
#include "engine/2d/Application.h"

#include "engine/base/Log.h"

namespace engine {

Application* Application::s_instance = nullptr;

Application::Application() {
    Log::check(s_instance == nullptr, "a second application object replaces the first");
    s_instance = this;
}

Application::~Application() {
    // An object already replaced must not clear the pointer to its successor.
    if (s_instance == this) {
        s_instance = nullptr;
    }
}

Application* Application::getInstance() {
    return s_instance;
}

} // namespace engine
