/*
 * Computes how a fixed design box sits on a screen of another shape and places nodes accordingly.
 * setupVisibleRect must run before the positioning calls, because it stores the size and margins
 * they read. getPositionAdapted works on design coordinates and those margins, while setPosition
 * with edge flags measures from the visible size.
 */
#include "Classes/codebase_mine/core/utils/KJVisibleRect.h"

#include "engine/2d/Director.h"
#include "engine/2d/Node.h"
#include "engine/base/GLView.h"
#include "engine/base/Log.h"

#include <algorithm>

using namespace engine;

Size KJVisibleRect::s_designSize{640.0f, 960.0f};
Size KJVisibleRect::s_realDesignSize{640.0f, 960.0f};
Vec2 KJVisibleRect::s_designOffset{0.0f, 0.0f};
float KJVisibleRect::s_realDesignScale = 1.0f;

void KJVisibleRect::setupVisibleRect(float width, float height) {
    s_designSize = Size{width, height};
    GLView* view = Director::getInstance()->getOpenGLView();
    // Without a view or with a size that is not positive, the box is used as it is, with no
    // margins and scale 1. This also keeps zero out of the divisions below.
    if (!Log::check(view != nullptr, "setupVisibleRect needs an OpenGL view") || width <= 0.0f ||
        height <= 0.0f) {
        s_realDesignSize = s_designSize;
        s_designOffset = Vec2{0.0f, 0.0f};
        s_realDesignScale = 1.0f;
        return;
    }
    const Size frame = view->getFrameSize();
    // The smaller ratio keeps the whole box on screen. A 640 x 960 box on a 1280 x 2400 frame has
    // ratios 2 and 2.5, so 2 is taken: the real size is 640 x 1200, the offset (0, 120) and the
    // scale 0.5.
    const float fitScale = std::min(frame.width / width, frame.height / height);
    s_realDesignScale = 1.0f / fitScale;
    s_realDesignSize = Size{frame.width / fitScale, frame.height / fitScale};
    s_designOffset = Vec2{(s_realDesignSize.width - width) * 0.5f, (s_realDesignSize.height - height) * 0.5f};
    // The size passed has the frame's own aspect ratio, so NO_BORDER crops nothing.
    view->setDesignResolutionSize(s_realDesignSize.width, s_realDesignSize.height,
                                  ResolutionPolicy::NO_BORDER);
}

Size KJVisibleRect::getDesignSize() {
    return s_designSize;
}

Vec2 KJVisibleRect::getDesignCenter() {
    return Vec2{s_designSize.width * 0.5f, s_designSize.height * 0.5f};
}

Vec2 KJVisibleRect::getDesignOffset() {
    return s_designOffset;
}

float KJVisibleRect::getRealDesignScale() {
    return s_realDesignScale;
}

Size KJVisibleRect::getRealDesignSize() {
    return s_realDesignSize;
}

Vec2 KJVisibleRect::getPositionAdapted(const Vec2& point, BorderType xFlag, BorderType yFlag) {
    float x = point.x + s_designOffset.x;
    float y = point.y + s_designOffset.y;
    // The left flag cancels the margin and the right flag doubles it, which keeps the distance to
    // that edge. With a margin of 120, y = 900 at the top becomes 1140, still 60 below the edge at
    // 1200. Left wins over right, and top over bottom, if both bits are set.
    if (xFlag & kBorderLeft) {
        x -= s_designOffset.x;
    } else if (xFlag & kBorderRight) {
        x += s_designOffset.x;
    }
    if (yFlag & kBorderTop) {
        y += s_designOffset.y;
    } else if (yFlag & kBorderBottom) {
        y -= s_designOffset.y;
    }
    return Vec2{x, y};
}

void KJVisibleRect::setPositionAdapted(Node* node, float x, float y, BorderType xFlag, BorderType yFlag) {
    setPositionAdapted(node, Vec2{x, y}, xFlag, yFlag);
}

void KJVisibleRect::setPositionAdapted(Node* node, const Vec2& point, BorderType xFlag, BorderType yFlag) {
    if (!Log::check(node != nullptr, "setPositionAdapted with a null node")) {
        return;
    }
    node->setPosition(getPositionAdapted(point, xFlag, yFlag));
}

void KJVisibleRect::setPosition(Node* node, float x, float y, BorderType xFlag, BorderType yFlag) {
    if (!Log::check(node != nullptr, "setPosition with a null node")) {
        return;
    }
    const Size visible = Director::getInstance()->getVisibleSize();
    const Size content = node->getContentSize();
    const Vec2 anchor = node->getAnchorPoint();
    // The design flag is tested first and wins over edge flags; with no flag the value is used
    // unchanged.
    if (xFlag & kBorderDesign) {
        x += s_designOffset.x;
    } else if (xFlag & kBorderLeft) {
        x += content.width * anchor.x;
    } else if (xFlag & kBorderRight) {
        // The part of the node beyond its anchor is subtracted, so x is the gap at its right edge.
        // At a visible width of 640, a node 100 wide with anchor 0.5 and x = 10 lands at 580 and
        // ends at 630.
        x = visible.width - x - content.width * (1.0f - anchor.x);
    }
    if (yFlag & kBorderDesign) {
        y += s_designOffset.y;
    } else if (yFlag & kBorderBottom) {
        y += content.height * anchor.y;
    } else if (yFlag & kBorderTop) {
        y = visible.height - y - content.height * (1.0f - anchor.y);
    }
    node->setPosition(Vec2{x, y});
}

void KJVisibleRect::setPosition(Node* node, const Vec2& point, BorderType xFlag, BorderType yFlag) {
    setPosition(node, point.x, point.y, xFlag, yFlag);
}
