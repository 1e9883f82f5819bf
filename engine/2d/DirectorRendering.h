#pragma once

#include "engine/base/RefPtr.h"

#include <memory>
#include <string>

namespace engine {

class GLView;
class Image;
class Renderer;

// Connects a GL view and a Renderer to the Director, so that each frame's draw step clears the
// frame, visits the running scene (a transition draws what it chooses) and renders it.
// Attached while the object lives: the destructor takes the hook, the renderer and the view off
// the Director again. One at a time.
class DirectorRendering {
public:
    // A headless EGL view of the frame size, with the design resolution (no-border policy) when
    // one is given, attached at once. Never null; isReady() tells whether GL is there.
    static std::unique_ptr<DirectorRendering> createHeadless(const std::string& name, int frameWidth,
                                                             int frameHeight, float designWidth = 0.0f,
                                                             float designHeight = 0.0f);

    // Attaches the view (retained) and a renderer made on it.
    explicit DirectorRendering(GLView* view);
    ~DirectorRendering();
    DirectorRendering(const DirectorRendering&) = delete;
    DirectorRendering& operator=(const DirectorRendering&) = delete;

    // True when the view has GL and the renderer was made.
    bool isReady() const;
    GLView* getView() const { return view_.get(); }
    Renderer* getRenderer() const { return renderer_.get(); }

    // The frame's draw step (the Director's hook): clear, visit the running scene, render, swap.
    void drawFrame();
    // The default framebuffer as the frame left it, rows top-down (upright); null without GL.
    RefPtr<Image> readFrame() const;

private:
    RefPtr<GLView> view_;
    std::unique_ptr<Renderer> renderer_;
};

} // namespace engine
