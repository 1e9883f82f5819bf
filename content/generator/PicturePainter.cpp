/*
 * Computes the pixels of a placeholder picture and hands them to the engine's Image for saving.
 * Painting runs in passes over one buffer: first the shape, its coverage scaling the colour's
 * alpha, then the label blended on top, and for JPEG paths a last mix with white. The label pass
 * works through a TextPainter, which measures the text before drawing it, and is skipped when
 * there is no open font.
 */
#include "content/generator/PicturePainter.h"

#include "content/generator/TextPainter.h"
#include "engine/renderer/Image.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace content {
namespace {

bool isJpegPath(const std::string& path) {
    std::string lower = path;
    // The lambda takes an unsigned char because std::tolower is undefined for negative values,
    // which a plain char can hold in non-ASCII paths.
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower.ends_with(".jpg") || lower.ends_with(".jpeg");
}

// How much of the pixel centred at (x, y), measured from the picture's centre, lies in the shape.
float coverage(PictureEntry::Shape shape, float x, float y, float halfWidth, float halfHeight) {
    switch (shape) {
    case PictureEntry::Shape::Rect:
        return 1.0f;
    case PictureEntry::Shape::Ellipse: {
        // Distance to the edge in pixels, approximated through the normalised radius.
        const float nx = x / halfWidth;
        const float ny = y / halfHeight;
        const float normalised = std::sqrt(nx * nx + ny * ny);
        // The half pixel added below puts coverage 0.5 exactly on the edge. With half sizes 50 and
        // 25, a point at x = 49, y = 0 has normalised 0.98 and distance 0.5, so it counts as fully
        // covered.
        const float distance = (1.0f - normalised) * std::min(halfWidth, halfHeight);
        return std::clamp(distance + 0.5f, 0.0f, 1.0f);
    }
    case PictureEntry::Shape::Rounded: {
        const float radius = std::min(halfWidth, halfHeight) * 0.35f;
        // Signed distance to a rounded box, negative inside; qx and qy are measured from the
        // centre of the corner arc. With half sizes of 50 the radius is 17.5, so at (49.5, 0.5) qx
        // is 17 and qy is -32. That gives distance 17 - 17.5 = -0.5 and full coverage.
        const float qx = std::abs(x) - (halfWidth - radius);
        const float qy = std::abs(y) - (halfHeight - radius);
        const float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f));
        const float inside = std::min(std::max(qx, qy), 0.0f);
        const float distance = outside + inside - radius;
        return std::clamp(0.5f - distance, 0.0f, 1.0f);
    }
    }
    return 1.0f;
}

} // namespace

std::vector<uint8_t> PicturePainter::paint(const PictureEntry& drawing) const {
    const int width = drawing.width;
    const int height = drawing.height;
    std::vector<uint8_t> rgba(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    const float halfWidth = width / 2.0f;
    const float halfHeight = height / 2.0f;
    // The shape fills the picture less its margin.
    const float shapeHalfWidth = halfWidth - static_cast<float>(drawing.inset);
    const float shapeHalfHeight = halfHeight - static_cast<float>(drawing.inset);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Sampled at pixel centres, hence the 0.5. In a picture 4 wide, px runs -1.5, -0.5,
            // 0.5, 1.5, symmetric about the middle.
            const float px = x + 0.5f - halfWidth;
            const float py = halfHeight - (y + 0.5f);
            // The margin test comes before coverage, which divides by the half sizes. An inset
            // that uses up the picture, such as 5 in a width of 10, makes the half width 0; each
            // px is then at least 0.5 away and gets no cover.
            float cover = std::abs(px) > shapeHalfWidth || std::abs(py) > shapeHalfHeight
                              ? 0.0f
                              : coverage(drawing.shape, px, py, shapeHalfWidth, shapeHalfHeight);
            if (drawing.radialFalloff) {
                const float radius = std::hypot(px / shapeHalfWidth, py / shapeHalfHeight);
                cover *= std::clamp(1.0f - radius, 0.0f, 1.0f);
            }
            uint8_t* pixel =
                &rgba[(static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4];
            // Straight alpha: the colour goes in unscaled even where cover is 0, and alpha alone
            // carries the shape.
            pixel[0] = drawing.color.r;
            pixel[1] = drawing.color.g;
            pixel[2] = drawing.color.b;
            pixel[3] = static_cast<uint8_t>(std::lround(drawing.color.a * cover));
        }
    }
    // The label has to come before the JPEG pass, because its blending reads the shape's alpha,
    // which that pass replaces with 255.
    writeLabel(drawing, rgba);
    if (isJpegPath(drawing.path)) {
        for (size_t i = 0; i < rgba.size(); i += 4) {
            const float alpha = rgba[i + 3] / 255.0f;
            for (size_t c = 0; c < 3; ++c) {
                // Black at alpha 128 becomes 255 * (1 - 128/255) = 127, and a fully transparent
                // pixel becomes pure white.
                rgba[i + c] =
                    static_cast<uint8_t>(std::lround(rgba[i + c] * alpha + 255.0f * (1.0f - alpha)));
            }
            rgba[i + 3] = 255;
        }
    }
    return rgba;
}

void PicturePainter::writeLabel(const PictureEntry& drawing, std::vector<uint8_t>& rgba) const {
    if (text_ == nullptr || !text_->isOpen() || drawing.label.empty()) {
        return;
    }
    // About a quarter of the height, shrunk until the line fits nine tenths of the width.
    int pixels = std::min(64, drawing.height * 28 / 100);
    const int room = drawing.width * 9 / 10;
    while (pixels >= kMinTextPixels) {
        const int textWidth = text_->measureWidth(drawing.label, pixels);
        if (textWidth <= room) {
            break;
        }
        // Jumps straight to the size the measured width suggests, but drops by at least one so the
        // loop must end. At 56 pixels with room 180 and a width of 240, the next try is min(55,
        // 42) = 42, which is measured again since glyph widths don't scale exactly.
        pixels = std::min(pixels - 1, pixels * room / std::max(textWidth, 1));
    }
    if (pixels < kMinTextPixels) {
        return;
    }
    const engine::Color4B& fill = drawing.color;
    // Green weighs most and blue least. Yellow (255, 255, 0) comes to about 226 and gets dark ink;
    // pure red comes to about 76 and gets white.
    const float brightness = 0.299f * fill.r + 0.587f * fill.g + 0.114f * fill.b;
    // As opaque as the shape, so a see-through picture stays see-through.
    const engine::Color4B ink =
        brightness > 150.0f ? engine::Color4B{30, 30, 30, fill.a} : engine::Color4B{255, 255, 255, fill.a};
    text_->draw(drawing.label, pixels, ink, rgba.data(), drawing.width, drawing.height, drawing.width / 2,
                drawing.height / 2);
}

bool PicturePainter::write(const PictureEntry& drawing, const std::string& file) const {
    engine::Image image;
    if (!image.initWithRawData(paint(drawing), drawing.width, drawing.height, false)) {
        return false;
    }
    return image.saveToFile(file);
}

} // namespace content
