/*
 * Drives the game through a script, one engine frame at a time. openView must succeed before play,
 * since screenshots read from the rendering it makes. play launches the application and turns each
 * command into queued input followed by frames. All frames go through frame(), which takes the
 * window's input, steps the director, counts the frame and looks for a change of scene. The class
 * name noted there is what framesUntil waits for, and quit_, set when the window closes, ends
 * every loop.
 */
#include "player/Player.h"

#include "player/SdlWindowView.h"

#include "Classes/SceneRegistry.h"

#include "engine/2d/Application.h"
#include "engine/2d/Director.h"
#include "engine/2d/DirectorRendering.h"
#include "engine/2d/EventDispatcher.h"
#include "engine/2d/Scene.h"
#include "engine/2d/Touch.h"
#include "engine/base/Clock.h"
#include "engine/base/GLView.h"
#include "engine/base/Log.h"
#include "engine/renderer/Image.h"

#include <SDL.h>

#include <cmath>
#include <cstdio>
#include <cxxabi.h>
#include <typeinfo>

using namespace engine;

namespace {

// Script positions are in the 640 x 960 design box; the game may widen the design resolution
// around it to the screen's aspect, centring the box.
const Size kDesignBox{640.0f, 960.0f};

// __cxa_demangle hands over a buffer from malloc, so it is copied into the string and then freed
// with free, not delete. When demangling fails the raw type name is used, and freeing the null
// pointer does nothing.
std::string demangledTypeName(const std::type_info& type) {
    int status = 0;
    char* name = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string result = status == 0 && name ? name : type.name();
    std::free(name);
    return result;
}

// Moves a point by half of what the design resolution has beyond the box on each axis. With a
// design of 720 x 960, x = 100 becomes 100 + (720 - 640) / 2 = 140 and y stays as it is. Without a
// view the box itself is the design and the shift is zero.
Vec2 boxToWorld(float x, float y) {
    GLView* view = Director::getInstance()->getOpenGLView();
    const Size design = view ? view->getDesignResolutionSize() : kDesignBox;
    return Vec2{x + (design.width - kDesignBox.width) * 0.5f, y + (design.height - kDesignBox.height) * 0.5f};
}

} // namespace

Player::Player(Options options) : options_(std::move(options)) {}

// The rendering was built on the window, so it goes first. Only then is the reference taken in
// openView given back.
Player::~Player() {
    rendering_.reset();
    if (window_) {
        window_->release();
    }
}

bool Player::openView() {
    // The folder has to exist before the log is opened, because an ofstream does not create
    // folders.
    std::filesystem::create_directories(options_.outDir);
    sceneLog_.open(options_.outDir / "scenes.log");
    if (options_.window) {
        window_ = SdlWindowView::create("My Game", options_.frameWidth, options_.frameHeight);
        if (!window_) {
            return false;
        }
        // create returns an autoreleased view, so this reference keeps window_ valid between
        // frames. The destructor releases it.
        window_->retain();
        rendering_ = std::make_unique<DirectorRendering>(window_);
        // A windowed run goes by real time, so that a person can play it.
        Director::getInstance()->setClock(std::make_unique<SystemClock>());
    } else {
        rendering_ = DirectorRendering::createHeadless("My Game", options_.frameWidth, options_.frameHeight);
    }
    if (!rendering_->isReady()) {
        Log::error("player", "no OpenGL ES 2 context could be made");
        return false;
    }
    return true;
}

// Game time is counted in frames, not read from a clock: with an interval of 1/60 s, 90 frames are
// 1.5 s. In a window it may differ from the time on the wall.
double Player::gameSeconds() const {
    return frameCount_ * static_cast<double>(Director::getInstance()->getAnimationInterval());
}

// The window's events are taken before the main loop, so this frame finds them already queued.
// Once quit_ is true it stays true and the window is not polled again. The frame is counted before
// the scene is logged, so a scene seen after the first frame is stamped with one interval, not
// with zero.
void Player::frame() {
    if (window_) {
        quit_ = quit_ || !window_->pumpEvents();
    }
    Director::getInstance()->mainLoop();
    ++frameCount_;
    logSceneChange();
    if (window_) {
        // The cast drops the fraction: an interval of 1/60 s waits 16 ms.
        SDL_Delay(static_cast<Uint32>(Director::getInstance()->getAnimationInterval() * 1000.0f));
    }
}

// Seconds are rounded to the nearest number of frames: at 1/60 s per frame, 0.05 s is 3 frames,
// and anything under half a frame runs none. A closed window stops the loop early.
void Player::frames(double seconds) {
    const long count = std::lround(seconds / Director::getInstance()->getAnimationInterval());
    for (long i = 0; i < count && !quit_; ++i) {
        frame();
    }
}

// The name is compared before each frame, so no frame runs when the scene is already there. The
// answer comes from a last comparison, which also covers a scene that arrived in the very last
// frame or just as the window closed.
bool Player::framesUntil(const std::string& name, double seconds) {
    const long count = std::lround(seconds / Director::getInstance()->getAnimationInterval());
    for (long i = 0; i < count && !quit_ && lastSceneClass_ != name; ++i) {
        frame();
    }
    return lastSceneClass_ == name;
}

// Only queues the touch, so each caller runs a frame after it. The phase is the integer value of a
// TouchPhase, and the position is in the design box.
void Player::touch(int phase, int id, float x, float y) {
    Director::getInstance()->getEventDispatcher()->queueTouch(static_cast<TouchPhase>(phase), id,
                                                              boxToWorld(x, y));
}

// Shots are numbered in the order taken: the third one, named map, becomes 003-map.png. The number
// goes up before the picture is read, so a failed shot leaves a gap. Failure is logged and the
// script goes on.
void Player::screenshot(const std::string& name) {
    char fileName[256];
    std::snprintf(fileName, sizeof fileName, "%03d-%s.png", ++shotNumber_, name.c_str());
    RefPtr<Image> image = rendering_->readFrame();
    const std::filesystem::path path = options_.outDir / fileName;
    if (!image || !image->saveToFile(path.string())) {
        Log::print(LogPriority::Error, "player", "could not write the screenshot %s", path.c_str());
        return;
    }
    Log::print(LogPriority::Info, "player", "screenshot %s", path.c_str());
}

// Runs after each frame and writes a line only when the running scene's pointer differs from the
// last one. The pointer is kept for comparison only and is not followed later, since the old scene
// may be gone by then. With no scene the log says (none) and the class name is emptied.
void Player::logSceneChange() {
    const Scene* scene = Director::getInstance()->getRunningScene();
    if (scene == lastScene_) {
        return;
    }
    lastScene_ = scene;
    std::string name = "(none)";
    lastSceneClass_.clear();
    if (scene) {
        name = demangledTypeName(typeid(*scene));
        lastSceneClass_ = name;
        // A plain scene is named by the layer it holds.
        if (!scene->getChildren().empty()) {
            // With children present, the first child's class replaces the scene's own as the name
            // that until compares. The log line shows both, the scene's class first.
            lastSceneClass_ = demangledTypeName(typeid(*scene->getChildren().front()));
            name += " " + lastSceneClass_;
        }
    }
    char line[512];
    std::snprintf(line, sizeof line, "%8.3f s  %s", gameSeconds(), name.c_str());
    sceneLog_ << line << "\n";
    // Flushed line by line, so the scenes reached so far are in the file even if the game crashes
    // later.
    sceneLog_.flush();
    Log::print(LogPriority::Info, "player", "scene %s", line);
}

// Returns 1 when the game does not launch or the start scene cannot be started, and 0 otherwise.
// An until that runs out of time or a failed screenshot leaves the result at 0.
int Player::play(Application& app, const PlayerScript& script) {
    if (!app.onLaunch()) {
        Log::error("player", "the game did not launch");
        return 1;
    }
    if (!options_.startScene.empty() && !SceneRegistry::getInstance()->start(options_.startScene)) {
        Log::error("player", "the scene " + options_.startScene + " could not be started");
        return 1;
    }
    // One frame runs before the first command, so a shot or until at the head of the script meets
    // a game that has already drawn and logged once.
    frame();
    for (const PlayerCommand& command : script.commands()) {
        if (quit_) {
            break;
        }
        switch (command.kind) {
        case PlayerCommand::Kind::Wait:
            frames(command.seconds);
            break;
        case PlayerCommand::Kind::Until:
            if (!framesUntil(command.text, command.seconds)) {
                Log::print(LogPriority::Warn, "player", "line %d: no %s after %g s", command.line,
                           command.text.c_str(), command.seconds);
            }
            break;
        case PlayerCommand::Kind::Tap:
            // Press and release go into separate frames, so the game can react to the press before
            // the finger lifts. A tap takes two frames.
            touch(int(TouchPhase::Began), 0, command.x, command.y);
            frame();
            touch(int(TouchPhase::Ended), 0, command.x, command.y);
            frame();
            break;
        case PlayerCommand::Kind::Drag: {
            // At 1/60 s per frame a drag of 0.5 s has 30 moves, 32 frames with press and release.
            // Going from x = 100 to 400, each move adds 10 points and the last, with t = 1, lands
            // on the end. At least one step is kept, so t never divides by zero.
            const long steps =
                std::max(1L, std::lround(command.seconds / Director::getInstance()->getAnimationInterval()));
            touch(int(TouchPhase::Began), 0, command.x, command.y);
            frame();
            for (long i = 1; i <= steps; ++i) {
                const float t = static_cast<float>(i) / static_cast<float>(steps);
                touch(int(TouchPhase::Moved), 0, command.x + (command.x2 - command.x) * t,
                      command.y + (command.y2 - command.y) * t);
                frame();
            }
            touch(int(TouchPhase::Ended), 0, command.x2, command.y2);
            frame();
            break;
        }
        case PlayerCommand::Kind::Down:
            // Down, move and up take the touch id from the script and one frame each, so a script
            // can interleave several fingers.
            touch(int(TouchPhase::Began), command.touchId, command.x, command.y);
            frame();
            break;
        case PlayerCommand::Kind::Move:
            touch(int(TouchPhase::Moved), command.touchId, command.x, command.y);
            frame();
            break;
        case PlayerCommand::Kind::Up:
            touch(int(TouchPhase::Ended), command.touchId, command.x, command.y);
            frame();
            break;
        case PlayerCommand::Kind::Key:
            // As with a tap, the key is held for one frame and let go in the next.
            Director::getInstance()->getEventDispatcher()->queueKey(command.keyCode, true);
            frame();
            Director::getInstance()->getEventDispatcher()->queueKey(command.keyCode, false);
            frame();
            break;
        case PlayerCommand::Kind::Shot:
            screenshot(command.text);
            break;
        case PlayerCommand::Kind::Background:
            // The application is told directly and no frame runs, so a wait after this command
            // still steps the game.
            app.onEnterBackground();
            break;
        case PlayerCommand::Kind::Foreground:
            app.onEnterForeground();
            break;
        case PlayerCommand::Kind::Note:
            // Notes land between the scene lines in the order of the run. The '#' sets them apart,
            // and they reach the disk with the next flush or when the log closes.
            sceneLog_ << "# " << command.text << "\n";
            break;
        }
    }
    // An interactive run goes on until the window closes.
    while (window_ && !quit_) {
        frame();
    }
    return 0;
}
