#pragma once

#include "content/generator/PictureEntry.h"

#include <cstdint>
#include <string>
#include <vector>

namespace content {

class TextPainter;

// Draws placeholder pictures: the shape filled with the colour (anti-aliased edges, transparent
// around it) and the label in the middle, in dark or light text by the colour's brightness, as
// large as fits. Pictures written as JPEG have no alpha, so they are laid over white.
class PicturePainter {
public:
    // Without a font (null or not open) no labels are written.
    explicit PicturePainter(TextPainter* text) : text_(text) {}

    // RGBA8888, straight alpha, rows top-down.
    std::vector<uint8_t> paint(const PictureEntry& drawing) const;
    // Paints and writes the picture with the engine's Image writer (PNG or JPEG by extension).
    bool write(const PictureEntry& drawing, const std::string& file) const;

    // The smallest label worth writing, in pixels; smaller pictures stay plain.
    static constexpr int kMinTextPixels = 7;

private:
    void writeLabel(const PictureEntry& drawing, std::vector<uint8_t>& rgba) const;

    TextPainter* text_ = nullptr;
};

} // namespace content
