/*
 * Puts an SDL window with an OpenGL ES 2 context behind the engine's view interface. create builds
 * the view and gives it back only when window and context both exist. From then on pumpEvents,
 * called once a frame, turns mouse and Escape events into queued touches and keys, which the
 * dispatcher holds until the engine takes them.
 */
#include "player/SdlWindowView.h"

#include "engine/2d/Director.h"
#include "engine/2d/EventDispatcher.h"
#include "engine/2d/Touch.h"
#include "engine/base/Log.h"
#include "engine/renderer/FramebufferReadback.h"

#include <SDL.h>

using namespace engine;

namespace {
// The same value the script parser stores for key back, so Escape and a scripted back key look
// alike to the game.
constexpr int kBackKeyCode = 6;
// Scripted taps and drags use id 0 too, so a mouse press during a script acts as the same finger.
constexpr int kMouseTouchId = 0;
} // namespace

// A failed init can leave the view half made; deleting it is enough, as the destructor checks each
// part. The view returned is autoreleased, so a caller that keeps it must retain it.
SdlWindowView* SdlWindowView::create(const std::string& name, int width, int height) {
    auto* view = new SdlWindowView();
    if (!view->init(name, width, height)) {
        delete view;
        return nullptr;
    }
    view->autorelease();
    return view;
}

bool SdlWindowView::init(const std::string& name, int width, int height) {
    setViewName(name);
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        Log::print(LogPriority::Error, "player", "SDL could not start: %s", SDL_GetError());
        return false;
    }
    // SDL applies these attributes when it creates the window and the context, so they have to be
    // set before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    window_ = SDL_CreateWindow(name.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                               SDL_WINDOW_OPENGL);
    if (!window_) {
        Log::print(LogPriority::Error, "player", "SDL could not open a window: %s", SDL_GetError());
        return false;
    }
    context_ = SDL_GL_CreateContext(window_);
    if (!context_) {
        Log::print(LogPriority::Error, "player", "SDL could not make a GLES2 context: %s", SDL_GetError());
        return false;
    }
    // Acts on the current context, which SDL_GL_CreateContext has just made current. The value 1
    // ties each swap to the display's refresh.
    SDL_GL_SetSwapInterval(1);
    setFrameSize(static_cast<float>(width), static_cast<float>(height));
    return true;
}

// Undoes init in reverse: the context, then the window it belongs to, then SDL itself. It also
// runs after a failed init, when either pointer may still be null.
SdlWindowView::~SdlWindowView() {
    if (context_) {
        SDL_GL_DeleteContext(context_);
    }
    if (window_) {
        SDL_DestroyWindow(window_);
    }
    SDL_Quit();
}

void SdlWindowView::makeCurrent() {
    if (window_ && context_) {
        SDL_GL_MakeCurrent(window_, context_);
    }
}

void SdlWindowView::swapBuffers() {
    if (window_) {
        SDL_GL_SwapWindow(window_);
    }
}

bool SdlWindowView::readPixels(int x, int y, int width, int height, std::vector<uint8_t>& rgba) const {
    return context_ != nullptr && readCurrentFramebuffer(x, y, width, height, rgba);
}

// Empties SDL's event queue in one go. A quit event returns at once and leaves whatever is behind
// it unread, which does no harm because the player stops polling then.
bool SdlWindowView::pumpEvents() {
    EventDispatcher* dispatcher = Director::getInstance()->getEventDispatcher();
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        switch (event.type) {
        case SDL_QUIT:
            return false;
        case SDL_MOUSEBUTTONDOWN:
            mouseDown_ = true;
            dispatcher->queueTouch(
                TouchPhase::Began, kMouseTouchId,
                convertFramePointToDesign(Vec2{float(event.button.x), float(event.button.y)}));
            break;
        case SDL_MOUSEMOTION:
            // Motion without a held button is no touch: a finger that is not down cannot move.
            if (mouseDown_) {
                dispatcher->queueTouch(
                    TouchPhase::Moved, kMouseTouchId,
                    convertFramePointToDesign(Vec2{float(event.motion.x), float(event.motion.y)}));
            }
            break;
        case SDL_MOUSEBUTTONUP:
            mouseDown_ = false;
            dispatcher->queueTouch(
                TouchPhase::Ended, kMouseTouchId,
                convertFramePointToDesign(Vec2{float(event.button.x), float(event.button.y)}));
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            // A held key sends repeated key-down events; dropping them leaves one press and one
            // release.
            if (event.key.keysym.sym == SDLK_ESCAPE && event.key.repeat == 0) {
                dispatcher->queueKey(kBackKeyCode, event.type == SDL_KEYDOWN);
            }
            break;
        default:
            break;
        }
    }
    return true;
}
