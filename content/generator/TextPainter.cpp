/*
 * Lays out and draws a single line of text with FreeType. The text is decoded to code points, each
 * glyph is loaded in turn, and its coverage bitmap is blended into the caller's pixels. Measuring
 * and drawing share the one open face and set its pixel size on each call, so neither relies on a
 * size left by the other. A font must be opened first; until then measuring gives 0 and drawing
 * does nothing.
 */
#include "content/generator/TextPainter.h"

#include <algorithm>
#include <vector>

namespace content {
namespace {

// Code points of UTF-8 text; a broken sequence gives U+FFFD and goes on.
std::vector<char32_t> decodeUtf8(const std::string& text) {
    std::vector<char32_t> points;
    for (size_t i = 0; i < text.size();) {
        // The high bits of the lead byte tell how many continuation bytes follow, and its
        // remaining bits start the code point.
        const auto byte = static_cast<unsigned char>(text[i]);
        int extra = 0;
        char32_t point = 0;
        if (byte < 0x80) {
            point = byte;
        } else if ((byte & 0xE0) == 0xC0) {
            extra = 1;
            point = byte & 0x1F;
        } else if ((byte & 0xF0) == 0xE0) {
            extra = 2;
            point = byte & 0x0F;
        } else if ((byte & 0xF8) == 0xF0) {
            extra = 3;
            point = byte & 0x07;
        } else {
            points.push_back(0xFFFD);
            ++i;
            continue;
        }
        // The sequence would run past the end of the text, so the rest becomes one U+FFFD and
        // decoding stops.
        if (i + static_cast<size_t>(extra) >= text.size()) {
            points.push_back(0xFFFD);
            break;
        }
        bool ok = true;
        for (int k = 1; k <= extra; ++k) {
            const auto next = static_cast<unsigned char>(text[i + static_cast<size_t>(k)]);
            if ((next & 0xC0) != 0x80) {
                ok = false;
                break;
            }
            // Each continuation byte adds six bits: C3 A9 gives 3, then (3 << 6) | 0x29 = 0xE9.
            point = (point << 6) | (next & 0x3F);
        }
        points.push_back(ok ? point : 0xFFFD);
        // After a broken sequence only the lead byte is skipped, so the byte that broke it is read
        // afresh as a possible start.
        i += ok ? static_cast<size_t>(extra) + 1 : 1;
    }
    return points;
}

// Straight-alpha "over".
void blend(uint8_t* pixel, engine::Color4B color, int coverage) {
    const float sourceAlpha = (color.a / 255.0f) * (coverage / 255.0f);
    const float destinationAlpha = pixel[3] / 255.0f;
    const float outAlpha = sourceAlpha + destinationAlpha * (1.0f - sourceAlpha);
    // Nothing to show on either side; returning here also avoids dividing by zero below.
    if (outAlpha <= 0.0f) {
        return;
    }
    const uint8_t source[3] = {color.r, color.g, color.b};
    for (int c = 0; c < 3; ++c) {
        // Dividing by outAlpha turns the weighted sum back into straight alpha. Over a fully
        // transparent pixel the old colour has no weight, so the ink's own colour comes out even
        // at partial coverage.
        const float value =
            (source[c] * sourceAlpha + pixel[c] * destinationAlpha * (1.0f - sourceAlpha)) / outAlpha;
        pixel[c] = static_cast<uint8_t>(std::clamp(value + 0.5f, 0.0f, 255.0f));
    }
    pixel[3] = static_cast<uint8_t>(std::clamp(outAlpha * 255.0f + 0.5f, 0.0f, 255.0f));
}

} // namespace

// The face goes first: FT_Done_FreeType also destroys the faces of its library, so the other order
// would release the face twice.
TextPainter::~TextPainter() {
    if (face_ != nullptr) {
        FT_Done_Face(face_);
    }
    if (library_ != nullptr) {
        FT_Done_FreeType(library_);
    }
}

bool TextPainter::open(const std::string& fontFile) {
    if (library_ == nullptr && FT_Init_FreeType(&library_) != 0) {
        library_ = nullptr;
        error_ = "FreeType cannot start";
        return false;
    }
    // The old face is released before the new one loads, so a failed reopening leaves no font
    // open. The library is kept for the next call.
    if (face_ != nullptr) {
        FT_Done_Face(face_);
        face_ = nullptr;
    }
    if (FT_New_Face(library_, fontFile.c_str(), 0, &face_) != 0) {
        face_ = nullptr;
        error_ = "cannot open the font " + fontFile;
        return false;
    }
    return true;
}

int TextPainter::measureWidth(const std::string& utf8, int pixelSize) {
    if (face_ == nullptr || FT_Set_Pixel_Sizes(face_, 0, static_cast<FT_UInt>(pixelSize)) != 0) {
        return 0;
    }
    long advance = 0;
    for (char32_t point : decodeUtf8(utf8)) {
        if (FT_Load_Char(face_, point, FT_LOAD_DEFAULT) == 0) {
            advance += face_->glyph->advance.x;
        }
    }
    // Advances are in 64ths of a pixel and are rounded up: 130 gives 193 / 64 = 3 pixels.
    return static_cast<int>((advance + 63) / 64);
}

void TextPainter::draw(const std::string& utf8, int pixelSize, engine::Color4B color, uint8_t* rgba,
                       int width, int height, int centreX, int centreY) {
    if (face_ == nullptr || FT_Set_Pixel_Sizes(face_, 0, static_cast<FT_UInt>(pixelSize)) != 0) {
        return;
    }
    const int textWidth = measureWidth(utf8, pixelSize);
    // The line box from ascender to descender, centred vertically.
    const long ascender = face_->size->metrics.ascender / 64;
    const long descender = face_->size->metrics.descender / 64;
    // The descender is negative for ordinary fonts. With ascender 15, descender -4 and centreY 50
    // the baseline is 55, so the line box runs from 40 to 59.
    const long baseline = centreY + (ascender + descender) / 2;
    // The pen stays in 64ths of a pixel, so fractions of an advance add up across the line and are
    // dropped only when a glyph is placed.
    long penX = (centreX - textWidth / 2) * 64L;
    for (char32_t point : decodeUtf8(utf8)) {
        // A glyph that fails to load is passed over without an advance, just as in measureWidth,
        // which keeps the centring in step.
        if (FT_Load_Char(face_, point, FT_LOAD_RENDER) != 0) {
            continue;
        }
        const FT_GlyphSlot glyph = face_->glyph;
        const FT_Bitmap& bitmap = glyph->bitmap;
        const long left = penX / 64 + glyph->bitmap_left;
        // bitmap_top counts upwards from the baseline while picture rows count downwards, hence
        // the subtraction.
        const long top = baseline - glyph->bitmap_top;
        for (unsigned int row = 0; row < bitmap.rows; ++row) {
            const long y = top + static_cast<long>(row);
            if (y < 0 || y >= height) {
                continue;
            }
            for (unsigned int column = 0; column < bitmap.width; ++column) {
                const long x = left + static_cast<long>(column);
                if (x < 0 || x >= width) {
                    continue;
                }
                // Rows are pitch bytes apart, which can be more than the bitmap's width.
                const int coverage = bitmap.buffer[row * static_cast<unsigned int>(bitmap.pitch) + column];
                if (coverage > 0) {
                    blend(rgba +
                              (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) *
                                  4,
                          color, coverage);
                }
            }
        }
        penX += glyph->advance.x;
    }
}

} // namespace content
