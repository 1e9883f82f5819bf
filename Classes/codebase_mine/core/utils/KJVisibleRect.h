#pragma once

#include "engine/base/Size.h"
#include "engine/base/Vec2.h"

namespace engine {
class Node;
}

// One value per axis; the bits combine into a set.
enum BorderType : unsigned int {
    kBorderNone = 0,
    kBorderDesign = 1,
    kBorderLeft = 2,
    kBorderRight = 4,
    kBorderTop = 8,
    kBorderBottom = 16,
};

// Fits the 640 x 960 design box into any screen: the design resolution is widened to the screen's
// aspect ratio around the centred box, and design positions are shifted by the margin unless they
// are anchored to a screen edge.
class KJVisibleRect {
public:
    static void setupVisibleRect(float width, float height);

    static engine::Size getDesignSize();
    static engine::Vec2 getDesignCenter();
    static engine::Vec2 getDesignOffset();
    static float getRealDesignScale();
    static engine::Size getRealDesignSize();

    static engine::Vec2 getPositionAdapted(const engine::Vec2& point, BorderType xFlag = kBorderDesign,
                                           BorderType yFlag = kBorderDesign);
    static void setPositionAdapted(engine::Node* node, float x, float y, BorderType xFlag = kBorderDesign,
                                   BorderType yFlag = kBorderDesign);
    static void setPositionAdapted(engine::Node* node, const engine::Vec2& point,
                                   BorderType xFlag = kBorderDesign, BorderType yFlag = kBorderDesign);

    // Places a node by its distances from the visible screen's edges, minding its size and anchor.
    static void setPosition(engine::Node* node, float x, float y, BorderType xFlag, BorderType yFlag);
    static void setPosition(engine::Node* node, const engine::Vec2& point, BorderType xFlag,
                            BorderType yFlag);

private:
    static engine::Size s_designSize;
    static engine::Size s_realDesignSize;
    static engine::Vec2 s_designOffset;
    static float s_realDesignScale;
};
