/*
 * Turns a frame size in pixels and a design box in points into one scale per axis and a viewport
 * rectangle. Both setters end in updateDesignResolution, which recomputes these cached values, and
 * the conversions and visible-area queries only read them.
 */
#include "engine/base/GLView.h"

#include "engine/base/Log.h"

#include <algorithm>

namespace engine {

GLView::~GLView() = default;

void GLView::setFrameSize(float width, float height) {
    frameSize_ = {width, height};
    updateDesignResolution();
}

void GLView::setDesignResolutionSize(float width, float height, ResolutionPolicy policy) {
    if (!Log::check(width > 0.0f && height > 0.0f, "design resolution must be positive")) {
        return;
    }
    designSize_ = {width, height};
    designSizeSet_ = true;
    policy_ = policy;
    updateDesignResolution();
}

void GLView::updateDesignResolution() {
    if (!designSizeSet_) {
        designSize_ = frameSize_;
    }
    // Reached when, say, neither size has been set yet. Scale 1 keeps the divisions elsewhere in
    // the class defined.
    if (designSize_.width <= 0.0f || designSize_.height <= 0.0f) {
        scaleX_ = scaleY_ = 1.0f;
        viewPort_ = Rect(Vec2::ZERO, frameSize_);
        return;
    }
    const float ratioX = frameSize_.width / designSize_.width;
    const float ratioY = frameSize_.height / designSize_.height;
    switch (policy_) {
    case ResolutionPolicy::NO_BORDER:
        scaleX_ = scaleY_ = std::max(ratioX, ratioY);
        break;
    case ResolutionPolicy::SHOW_ALL:
        scaleX_ = scaleY_ = std::min(ratioX, ratioY);
        break;
    case ResolutionPolicy::EXACT_FIT:
        scaleX_ = ratioX;
        scaleY_ = ratioY;
        break;
    }
    // A frame with a zero side gives a ratio of 0, and the point conversions divide by the scale.
    if (scaleX_ <= 0.0f || scaleY_ <= 0.0f) {
        scaleX_ = scaleY_ = 1.0f;
    }
    const float w = designSize_.width * scaleX_;
    const float h = designSize_.height * scaleY_;
    // Centres the scaled box. An 800x600 frame with a 400x400 design has ratios 2 and 1.5:
    // NO_BORDER gives 800x800 at (0, -100), SHOW_ALL 600x600 at (100, 0).
    viewPort_ = Rect((frameSize_.width - w) * 0.5f, (frameSize_.height - h) * 0.5f, w, h);
}

Size GLView::getVisibleSize() const {
    if (policy_ == ResolutionPolicy::NO_BORDER) {
        return {frameSize_.width / scaleX_, frameSize_.height / scaleY_};
    }
    return designSize_;
}

Vec2 GLView::getVisibleOrigin() const {
    if (policy_ == ResolutionPolicy::NO_BORDER) {
        const Size visible = getVisibleSize();
        // With that 400x400 design under NO_BORDER, the visible part is 400x300 and starts at (0,
        // 50).
        return {(designSize_.width - visible.width) * 0.5f, (designSize_.height - visible.height) * 0.5f};
    }
    return Vec2::ZERO;
}

Vec2 GLView::convertFramePointToDesign(const Vec2& p) const {
    // Flip y first, because the viewport's origin is measured from the bottom.
    const float yUp = frameSize_.height - p.y;
    return {(p.x - viewPort_.origin.x) / scaleX_, (yUp - viewPort_.origin.y) / scaleY_};
}

Rect GLView::convertDesignRectToFramePixels(const Rect& r) const {
    return {r.origin.x * scaleX_ + viewPort_.origin.x, r.origin.y * scaleY_ + viewPort_.origin.y,
            r.size.width * scaleX_, r.size.height * scaleY_};
}

bool GLView::readPixels(int, int, int, int, std::vector<uint8_t>&) const {
    return false;
}

} // namespace engine
