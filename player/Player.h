#pragma once

#include "player/PlayerScript.h"

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace engine {
class Application;
class DirectorRendering;
class Scene;
} // namespace engine

class SdlWindowView;

// Runs the game's application object and plays a script against it, frame by frame on the
// engine's manual clock, writing numbered screenshots and a log of scene changes.
class Player {
public:
    struct Options {
        int frameWidth = 720;
        int frameHeight = 1280;
        std::filesystem::path outDir = "out";
        bool window = false;
        // A scene class to start in place of the home scene once the game has launched.
        std::string startScene;
    };

    explicit Player(Options options);
    ~Player();

    // Opens the view (a pbuffer, or a window) and attaches it to the director; false when no GL.
    bool openView();
    // Launches the application and plays the script; the exit code of the run.
    int play(engine::Application& app, const PlayerScript& script);

private:
    void frame();
    void frames(double seconds);
    // Runs frames until the running scene's layer (or the scene itself) is of class `name`, at most
    // `seconds` of game time; true when it came.
    bool framesUntil(const std::string& name, double seconds);
    void touch(int phase, int id, float x, float y);
    void screenshot(const std::string& name);
    void logSceneChange();
    double gameSeconds() const;

    Options options_;
    std::unique_ptr<engine::DirectorRendering> rendering_;
    SdlWindowView* window_ = nullptr;
    std::ofstream sceneLog_;
    const engine::Scene* lastScene_ = nullptr;
    std::string lastSceneClass_;
    int shotNumber_ = 0;
    long frameCount_ = 0;
    bool quit_ = false;
};
