#pragma once

#include "engine/base/GLView.h"

#include <functional>

struct SDL_Window;

// A real window for interactive runs: an SDL2 window with an OpenGL ES 2 context. The mouse is a
// finger (touch id 0) and Escape is the back key.
class SdlWindowView : public engine::GLView {
public:
    static SdlWindowView* create(const std::string& name, int width, int height);
    ~SdlWindowView() override;

    bool isOpenGLReady() const override { return context_ != nullptr; }
    void makeCurrent() override;
    void swapBuffers() override;
    bool readPixels(int x, int y, int width, int height, std::vector<uint8_t>& rgba) const override;

    // Hands the window's input to the engine's input queue; false once the window was closed.
    bool pumpEvents();

private:
    SdlWindowView() = default;
    bool init(const std::string& name, int width, int height);

    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    bool mouseDown_ = false;
};
