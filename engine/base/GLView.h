#pragma once

#include "engine/base/Rect.h"
#include "engine/base/Ref.h"
#include "engine/base/Size.h"
#include "engine/base/Vec2.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// How the design box maps onto the frame.
enum class ResolutionPolicy {
    // Uniform scale, the larger of the two ratios: the frame is filled, the design box may be
    // cropped on one axis (the visible part is centred).
    NO_BORDER,
    // Uniform scale, the smaller ratio: the whole design box shows, with borders.
    SHOW_ALL,
    // Each axis scaled on its own.
    EXACT_FIT,
};

// The surface the engine draws on: its frame size in pixels and how design points map onto it.
// This base holds the geometry only; it has no GL (isOpenGLReady() is false). The renderer's
// views derive from it and own a real context.
class GLView : public Ref {
public:
    ~GLView() override;

    virtual const std::string& getViewName() const { return viewName_; }
    void setViewName(const std::string& name) { viewName_ = name; }

    // Frame size in pixels. Changing it re-applies the design resolution.
    Size getFrameSize() const { return frameSize_; }
    virtual void setFrameSize(float width, float height);

    // The design box in points. Until one is set it equals the frame size (scale 1).
    void setDesignResolutionSize(float width, float height, ResolutionPolicy policy);
    Size getDesignResolutionSize() const { return designSize_; }
    ResolutionPolicy getResolutionPolicy() const { return policy_; }

    // Pixels per design point.
    float getScaleX() const { return scaleX_; }
    float getScaleY() const { return scaleY_; }
    // The part of the design box that lands on the frame, in points, and its lower-left corner.
    Size getVisibleSize() const;
    Vec2 getVisibleOrigin() const;
    // Where the design box lies on the frame, in pixels (bottom-left origin); may overhang it.
    Rect getViewPortRect() const { return viewPort_; }

    // A frame pixel position (top-left origin, y down, as touches arrive) to design points
    // (bottom-left origin, y up).
    Vec2 convertFramePointToDesign(const Vec2& framePixel) const;
    // A rectangle in design points to frame pixels (bottom-left origin), e.g. for the scissor box.
    Rect convertDesignRectToFramePixels(const Rect& designRect) const;

    virtual bool isOpenGLReady() const { return false; }
    virtual void makeCurrent() {}
    virtual void swapBuffers() {}
    // Reads RGBA pixels of the current framebuffer, rows top-down; false when there is no GL.
    virtual bool readPixels(int x, int y, int width, int height, std::vector<uint8_t>& rgba) const;

protected:
    GLView() = default;
    void updateDesignResolution();

private:
    std::string viewName_;
    Size frameSize_;
    Size designSize_;
    bool designSizeSet_ = false;
    ResolutionPolicy policy_ = ResolutionPolicy::NO_BORDER;
    float scaleX_ = 1.0f;
    float scaleY_ = 1.0f;
    Rect viewPort_;
};

} // namespace engine
