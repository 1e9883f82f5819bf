#pragma once

#include "engine/base/Color.h"

#include <string>

#include <ft2build.h>
#include FT_FREETYPE_H

namespace content {

// Writes one line of text into a straight-alpha RGBA picture with a FreeType font.
class TextPainter {
public:
    TextPainter() = default;
    ~TextPainter();
    TextPainter(const TextPainter&) = delete;
    TextPainter& operator=(const TextPainter&) = delete;

    // False (with the reason in error()) when FreeType or the font cannot be opened.
    bool open(const std::string& fontFile);
    bool isOpen() const { return face_ != nullptr; }
    const std::string& error() const { return error_; }

    // Width in pixels of the text at the pixel size.
    int measureWidth(const std::string& utf8, int pixelSize);
    // Draws the text centred on (centreX, centreY), blended over what is there. Rows top-down,
    // four bytes a pixel.
    void draw(const std::string& utf8, int pixelSize, engine::Color4B color, uint8_t* rgba, int width,
              int height, int centreX, int centreY);

private:
    FT_Library library_ = nullptr;
    FT_Face face_ = nullptr;
    std::string error_;
};

} // namespace content
