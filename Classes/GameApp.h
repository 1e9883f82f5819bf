#pragma once

#include "engine/2d/Application.h"

#include <string>
#include <vector>

// The application object: sets the game up at launch and runs the home scene; stops and restarts
// the frame loop and the music around the background, with an interstitial on coming back.
class GameApp : public engine::Application {
public:
    static constexpr const char* kViewName = "My Game";
    static constexpr float kDesignWidth = 640.0f;
    static constexpr float kDesignHeight = 960.0f;
    static constexpr const char* kContentSearchPath = "content/";

    GameApp() = default;
    ~GameApp() override = default;

    // Always true.
    bool onLaunch() override;
    void onEnterBackground() override;
    void onEnterForeground() override;

    // The run-time type names of the screens that must not show a banner, in launch order.
    static std::vector<std::string> classesWithoutBanner();
};
