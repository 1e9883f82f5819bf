#pragma once

namespace engine {

// The game's application object: the engine calls it at launch and whenever the app leaves or
// returns to the screen. One instance per process; the host (player or test) creates it and
// drives the three calls.
class Application {
public:
    Application();
    virtual ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // Once, after the engine has started and before the first frame. False aborts the run.
    virtual bool onLaunch() = 0;
    // Each time the app leaves the screen.
    virtual void onEnterBackground() = 0;
    // Each time the app comes back.
    virtual void onEnterForeground() = 0;

    // The live application object, or null.
    static Application* getInstance();

private:
    static Application* s_instance;
};

} // namespace engine
