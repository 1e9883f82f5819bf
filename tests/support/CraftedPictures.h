#pragma once

#include "engine/renderer/Image.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
#include <vector>

namespace engine::test {

// A picture whose header asks for `width` x `height`: a real small PNG or JPEG with its size
// fields rewritten, so only the size is wrong.
inline std::vector<uint8_t> pngAsking(uint32_t width, uint32_t height) {
    engine::Image small;
    const std::vector<uint8_t> pixels(4 * 4 * 4, 128);
    EXPECT_TRUE(small.initWithRawData(pixels.data(), 4, 4));
    std::vector<uint8_t> bytes = small.encodePng();
    // Signature (8), IHDR length (4), "IHDR" (4), then width and height big-endian; CRC after 13 bytes.
    for (int i = 0; i < 4; ++i) {
        bytes[16 + i] = static_cast<uint8_t>(width >> (24 - 8 * i));
        bytes[20 + i] = static_cast<uint8_t>(height >> (24 - 8 * i));
    }
    const uLong crc = crc32(0L, bytes.data() + 12, 17);
    for (int i = 0; i < 4; ++i) {
        bytes[29 + i] = static_cast<uint8_t>(crc >> (24 - 8 * i));
    }
    return bytes;
}

inline std::vector<uint8_t> jpegAsking(uint16_t width, uint16_t height) {
    engine::Image small;
    const std::vector<uint8_t> pixels(8 * 8 * 4, 128);
    EXPECT_TRUE(small.initWithRawData(pixels.data(), 8, 8));
    std::vector<uint8_t> bytes = small.encodeJpeg(90);
    for (size_t i = 2; i + 9 < bytes.size(); ++i) {
        if (bytes[i] == 0xFF && bytes[i + 1] == 0xC0) {
            // Marker, length (2), precision (1), then height and width big-endian.
            bytes[i + 5] = static_cast<uint8_t>(height >> 8);
            bytes[i + 6] = static_cast<uint8_t>(height);
            bytes[i + 7] = static_cast<uint8_t>(width >> 8);
            bytes[i + 8] = static_cast<uint8_t>(width);
            return bytes;
        }
    }
    ADD_FAILURE() << "no baseline frame header";
    return bytes;
}

} // namespace engine::test
