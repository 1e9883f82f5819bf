#pragma once

#include "engine/base/Color.h"
#include "engine/base/Ref.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// A picture in memory: RGBA8888, rows top-down (row 0 is the top of the picture).
//
// Alpha rule, kept in this one place: pictures decoded from files hold straight (not
// premultiplied) alpha. A read-back of the framebuffer or of a render texture holds what the GPU
// holds, premultiplied alpha, and says so through hasPremultipliedAlpha(). Texture2D premultiplies
// on upload exactly when the picture is not premultiplied yet, and the encoders always write
// straight alpha (PNG un-premultiplies a read-back; JPEG drops alpha).
class Image : public Ref {
public:
    enum class Format { Unknown, Png, Jpeg, Raw };

    // The largest picture a decoder accepts, checked from the header before any pixel is allocated:
    // a phone's texture size limit per side, and decoded bytes well under a phone's memory.
    static constexpr int MAX_SIDE = 8192;
    static constexpr size_t MAX_DECODED_BYTES = size_t{128} << 20;

    // True when a picture of that size may be decoded; otherwise logs one line naming the source.
    static bool acceptsSize(long long width, long long height, std::string_view nameForLog);

    Image() = default;

    // Resolves the name through FileUtils, reads and decodes it. On failure logs one line naming the
    // file and returns false, leaving the picture empty.
    bool initWithImageFile(const std::string& path);
    // Decodes PNG or JPEG bytes (detected by signature). nameForLog names the source in the failure
    // line.
    bool initWithImageData(const uint8_t* data, size_t size, std::string_view nameForLog = "<memory>");
    // Copies width * height RGBA8888 pixels, rows top-down.
    bool initWithRawData(const uint8_t* rgba, int width, int height, bool premultipliedAlpha = false);
    bool initWithRawData(std::vector<uint8_t> rgba, int width, int height, bool premultipliedAlpha = false);

    bool isEmpty() const { return pixels_.empty(); }
    int getWidth() const { return width_; }
    int getHeight() const { return height_; }
    const uint8_t* getData() const { return pixels_.data(); }
    size_t getDataLen() const { return pixels_.size(); }
    Format getFileType() const { return format_; }
    bool hasPremultipliedAlpha() const { return premultiplied_; }
    // True when the source carried an alpha channel (a JPEG never does).
    bool hasAlpha() const { return hasAlpha_; }

    // The four channels of the pixel at column x, row y counted from the top; zeros when outside.
    Color4B getPixel(int x, int y) const;

    // The pixels with premultiplied alpha, converting only when they are straight.
    std::vector<uint8_t> premultipliedPixels() const;

    // Encoded bytes; empty on failure. PNG keeps alpha; JPEG drops it. quality is 1..100.
    std::vector<uint8_t> encodePng() const;
    std::vector<uint8_t> encodeJpeg(int quality) const;

    // Writes PNG for ".png", JPEG (no alpha, quality 90) for ".jpg" / ".jpeg", case-insensitive.
    bool saveToFile(const std::string& path) const;
    bool saveToPng(const std::string& path) const;
    bool saveToJpeg(const std::string& path, int quality) const;

    static Format detectFormat(const uint8_t* data, size_t size);
    static void premultiplyAlpha(uint8_t* rgba, size_t pixelCount);
    static void unpremultiplyAlpha(uint8_t* rgba, size_t pixelCount);

private:
    bool writeFile(const std::string& path, const std::vector<uint8_t>& bytes) const;
    void reset();

    std::vector<uint8_t> pixels_;
    int width_ = 0;
    int height_ = 0;
    Format format_ = Format::Unknown;
    bool premultiplied_ = false;
    bool hasAlpha_ = false;
};

} // namespace engine
