#pragma once

#include "engine/base/Color.h"

#include <string>

namespace content {

// One picture to draw: a flat shape filling the picture, with its label written in the middle.
struct PictureEntry {
    enum class Shape { Rect, Ellipse, Rounded };

    // Relative to the asset root.
    std::string path;
    int width = 0;
    int height = 0;
    engine::Color4B color{255, 255, 255, 255};
    Shape shape = Shape::Rect;
    // The shape drawn inside a transparent margin of this many pixels on every side.
    int inset = 0;
    // Soft alpha: full at the centre, falling off linearly to nothing at the shape's edge (brushes).
    bool radialFalloff = false;
    // Written on the picture; empty writes nothing.
    std::string label;
    // Where the manifest declares it, for messages.
    std::string origin;

    bool sameDrawingAs(const PictureEntry& other) const {
        return width == other.width && height == other.height && color == other.color &&
               shape == other.shape && label == other.label && inset == other.inset &&
               radialFalloff == other.radialFalloff;
    }
};

} // namespace content
