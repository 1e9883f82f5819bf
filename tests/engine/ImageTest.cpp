/*
 * Checks the Image class by sending pixels through encoding, decoding, saving and loading and
 * comparing what comes back. The pictures come from a hand-made PNG, from small literal arrays or
 * from patternPixels, and maxChannelDifference reduces two pictures to one number: zero is
 * demanded of PNG, a tolerance is granted to JPEG. Tests that touch the disk use the ImageFiles
 * fixture, which gives each test a temp folder named after it and deletes it afterwards. The
 * failure tests open a LogCapture before the failing call, so that they can count the lines it
 * logs.
 */
#include "engine/renderer/Image.h"
#include "engine/base/LogCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace engine {
namespace {

namespace fs = std::filesystem;

// A 2 x 2 PNG written by hand (not by our encoder): top row red, green; bottom row blue, white at
// alpha 128. File rows run top-down, so row 0 of the decoded picture must be the red/green one.
const std::vector<uint8_t> kHandMadePng = {
    0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A, 0x00, 0x00, 0x00, 0x0D, 0x49, 0x48, 0x44, 0x52,
    0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00, 0x02, 0x08, 0x06, 0x00, 0x00, 0x00, 0x72, 0xB6, 0x0D,
    0x24, 0x00, 0x00, 0x00, 0x13, 0x49, 0x44, 0x41, 0x54, 0x78, 0x9C, 0x63, 0xF8, 0xCF, 0xC0, 0xF0,
    0x1F, 0x0C, 0x81, 0x34, 0x08, 0x34, 0x00, 0x00, 0x49, 0x49, 0x09, 0x78, 0x28, 0xA0, 0xDB, 0x77,
    0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4E, 0x44, 0xAE, 0x42, 0x60, 0x82};

using Pixel = Color4B;

// Smooth pixels that vary by row and column so a flip, a transpose or a channel swap shows.
std::vector<uint8_t> patternPixels(int width, int height, bool varyAlpha) {
    std::vector<uint8_t> pixels;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Red runs from 0 in the first column to 255 in the last: width 3 gives 0, 127, 255.
            // The max(1, ...) keeps a width of 1 from dividing by zero and yields 0 there; green
            // does the same by row.
            pixels.push_back(static_cast<uint8_t>(x * 255 / std::max(1, width - 1)));
            pixels.push_back(static_cast<uint8_t>(y * 255 / std::max(1, height - 1)));
            // Blue depends on x + y and stays from 64 to below 192, because x + y is less than
            // width + height.
            pixels.push_back(static_cast<uint8_t>(64 + (x + y) * 128 / (width + height)));
            // The factors 37 and 11 differ, so swapping x and y changes alpha. Pixel (0, 0) gets
            // alpha 0 when alpha varies, which puts a fully transparent pixel with blue 64 into
            // those pictures.
            pixels.push_back(varyAlpha ? static_cast<uint8_t>((x * 37 + y * 11) % 256) : 255);
        }
    }
    return pixels;
}

// Returns the largest difference found in one channel of one pixel, so a single bad pixel is
// enough to fail a test. The loops take their bounds from a, so callers assert that both sizes
// match before calling.
int maxChannelDifference(const Image& a, const Image& b, bool withAlpha) {
    int worst = 0;
    for (int y = 0; y < a.getHeight(); ++y) {
        for (int x = 0; x < a.getWidth(); ++x) {
            const Pixel p = a.getPixel(x, y);
            const Pixel q = b.getPixel(x, y);
            worst = std::max({worst, std::abs(p.r - q.r), std::abs(p.g - q.g), std::abs(p.b - q.b)});
            if (withAlpha) {
                worst = std::max(worst, std::abs(p.a - q.a));
            }
        }
    }
    return worst;
}

class ImageFiles : public ::testing::Test {
protected:
    // Clears the folder before creating it, since a run that stopped before TearDown can leave
    // files behind, and a stale file would upset checks such as the one that no shot.bmp exists.
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        folder_ = fs::temp_directory_path() / (std::string("image_test_") + info->name());
        fs::remove_all(folder_);
        fs::create_directories(folder_);
    }
    void TearDown() override { fs::remove_all(folder_); }

    std::string path(const std::string& name) const { return (folder_ / name).string(); }
    // Binary mode keeps bytes such as 0x0A from being translated on Windows. The stream closes on
    // return, so the file is complete before a test reads it; an empty vector still creates a file
    // of zero length.
    void writeBytes(const std::string& name, const std::vector<uint8_t>& bytes) const {
        std::ofstream out(path(name), std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }

    fs::path folder_;
};

TEST(Image, DecodesAHandMadePngTopRowFirstWithStraightAlpha) {
    Image image;
    ASSERT_TRUE(image.initWithImageData(kHandMadePng.data(), kHandMadePng.size()));
    EXPECT_EQ(image.getWidth(), 2);
    EXPECT_EQ(image.getHeight(), 2);
    EXPECT_EQ(image.getFileType(), Image::Format::Png);
    EXPECT_TRUE(image.hasAlpha());
    EXPECT_FALSE(image.hasPremultipliedAlpha());
    EXPECT_EQ(image.getPixel(0, 0), (Pixel{255, 0, 0, 255}));
    EXPECT_EQ(image.getPixel(1, 0), (Pixel{0, 255, 0, 255}));
    EXPECT_EQ(image.getPixel(0, 1), (Pixel{0, 0, 255, 255}));
    // White at alpha 128 tells straight from premultiplied colour: a premultiplied result would
    // read 128, 128, 128, 128 here.
    EXPECT_EQ(image.getPixel(1, 1), (Pixel{255, 255, 255, 128}));
}

TEST(Image, PngRoundTripIsExact) {
    struct Case {
        int width, height;
        bool varyAlpha;
    };
    // The 1 x 1 case reaches the division guards in patternPixels, and the uneven sizes expose
    // swapped width and height.
    const Case cases[] = {{1, 1, false}, {3, 5, true}, {64, 17, true}, {16, 16, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.width << "x" << c.height);
        Image source;
        ASSERT_TRUE(source.initWithRawData(patternPixels(c.width, c.height, c.varyAlpha), c.width, c.height));
        const std::vector<uint8_t> bytes = source.encodePng();
        ASSERT_FALSE(bytes.empty());
        EXPECT_EQ(Image::detectFormat(bytes.data(), bytes.size()), Image::Format::Png);
        Image decoded;
        ASSERT_TRUE(decoded.initWithImageData(bytes.data(), bytes.size()));
        ASSERT_EQ(decoded.getWidth(), c.width);
        ASSERT_EQ(decoded.getHeight(), c.height);
        // Alpha is compared too, with no tolerance. In the varying-alpha cases pixel (0, 0) is (0,
        // 0, 64, 0), so the colour under zero alpha has to survive as well.
        EXPECT_EQ(maxChannelDifference(source, decoded, true), 0);
    }
}

TEST(Image, JpegRoundTripKeepsColoursWithinToleranceAndDropsAlpha) {
    struct Case {
        int width, height, quality, tolerance;
    };
    // JPEG codes blocks of 8 x 8 pixels, and 17 x 9 leaves partly filled blocks at the edges. That
    // small picture also has steep gradients, about 31 levels of green per row, so it gets the
    // widest tolerance.
    const Case cases[] = {{32, 32, 95, 10}, {17, 9, 90, 18}, {64, 48, 75, 14}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.width << "x" << c.height << " q" << c.quality);
        Image source;
        ASSERT_TRUE(source.initWithRawData(patternPixels(c.width, c.height, true), c.width, c.height));
        const std::vector<uint8_t> bytes = source.encodeJpeg(c.quality);
        ASSERT_FALSE(bytes.empty());
        Image decoded;
        ASSERT_TRUE(decoded.initWithImageData(bytes.data(), bytes.size()));
        EXPECT_EQ(decoded.getFileType(), Image::Format::Jpeg);
        EXPECT_FALSE(decoded.hasAlpha());
        ASSERT_EQ(decoded.getWidth(), c.width);
        ASSERT_EQ(decoded.getHeight(), c.height);
        // Alpha is left out because the source varies it while a decoded JPEG is opaque; pixel (0,
        // 0) alone would differ by 255. The loop below checks the opaque alpha instead.
        EXPECT_LE(maxChannelDifference(source, decoded, false), c.tolerance);
        for (int y = 0; y < c.height; ++y) {
            for (int x = 0; x < c.width; ++x) {
                ASSERT_EQ(decoded.getPixel(x, y).a, 255);
            }
        }
    }
}

TEST(Image, JpegKeepsTopRowOnTop) {
    // Top half red, bottom half blue: a flip would swap them, far beyond any JPEG error.
    const int width = 16;
    const int height = 16;
    std::vector<uint8_t> pixels;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const bool top = y < height / 2;
            // The uint8_t casts are needed because a braced list does not accept narrowing from a
            // non-constant int; the literals 0 and 255 fit and need none.
            pixels.insert(pixels.end(), {uint8_t(top ? 255 : 0), 0, uint8_t(top ? 0 : 255), 255});
        }
    }
    Image source;
    ASSERT_TRUE(source.initWithRawData(std::move(pixels), width, height));
    const std::vector<uint8_t> bytes = source.encodeJpeg(90);
    Image decoded;
    ASSERT_TRUE(decoded.initWithImageData(bytes.data(), bytes.size()));
    // Rows 2 and 13 lie well away from the colour edge between rows 7 and 8, where JPEG may blend
    // red and blue.
    EXPECT_GT(decoded.getPixel(8, 2).r, 200);
    EXPECT_LT(decoded.getPixel(8, 2).b, 60);
    EXPECT_GT(decoded.getPixel(8, 13).b, 200);
    EXPECT_LT(decoded.getPixel(8, 13).r, 60);
}

TEST(Image, LowerJpegQualityGivesASmallerFile) {
    Image source;
    ASSERT_TRUE(source.initWithRawData(patternPixels(64, 64, false), 64, 64));
    EXPECT_LT(source.encodeJpeg(10).size(), source.encodeJpeg(95).size());
}

TEST(Image, PremultipliedReadBackIsWrittenWithStraightAlpha) {
    // A read-back holds premultiplied colour: (64, 32, 0) at alpha 128 is (127, 64, 0) straight.
    const std::vector<uint8_t> premultiplied = {64, 32, 0, 128, 10, 20, 30, 255, 0, 0, 0, 0};
    Image readBack;
    // The last argument marks the bytes as already premultiplied, which obliges encodePng to
    // divide the colour by alpha, as PNG stores straight alpha.
    ASSERT_TRUE(readBack.initWithRawData(premultiplied, 3, 1, true));
    const std::vector<uint8_t> bytes = readBack.encodePng();
    Image decoded;
    ASSERT_TRUE(decoded.initWithImageData(bytes.data(), bytes.size()));
    EXPECT_FALSE(decoded.hasPremultipliedAlpha());
    // 64 * 255 / 128 is 127.5 and 32 * 255 / 128 is 63.75, so the expected 128 and 64 require
    // rounding to nearest; truncation would give 127 and 63.
    EXPECT_EQ(decoded.getPixel(0, 0), (Pixel{128, 64, 0, 128}));
    EXPECT_EQ(decoded.getPixel(1, 0), (Pixel{10, 20, 30, 255}));
    // With alpha 0 the straight colour cannot be recovered by division, so just the alpha is
    // checked.
    EXPECT_EQ(decoded.getPixel(2, 0).a, 0);
}

TEST(Image, PremultipliedPixelsConvertOnlyStraightPictures) {
    const std::vector<uint8_t> straight = {255, 128, 0, 128};
    Image a;
    ASSERT_TRUE(a.initWithRawData(straight, 1, 1, false));
    // 255 * 128 / 255 is 128, and 128 * 128 / 255 is about 64.25, stored as 64. Alpha itself is
    // not scaled.
    EXPECT_EQ(a.premultipliedPixels(), (std::vector<uint8_t>{128, 64, 0, 128}));
    Image b;
    ASSERT_TRUE(b.initWithRawData(straight, 1, 1, true));
    // The same bytes, now flagged as premultiplied, must come back untouched. Multiplying them
    // again would darken the picture to 128, 64, 0.
    EXPECT_EQ(b.premultipliedPixels(), straight);
}

TEST_F(ImageFiles, SaveChoosesTheFormatByExtension) {
    Image source;
    ASSERT_TRUE(source.initWithRawData(patternPixels(8, 6, true), 8, 6));
    struct Case {
        std::string name;
        Image::Format format;
        bool keepsAlpha;
    };
    // The last name covers both the longer spelling and upper case, so the extension has to be
    // matched without regard to case.
    const Case cases[] = {{"shot.png", Image::Format::Png, true},
                          {"photo.jpg", Image::Format::Jpeg, false},
                          {"PHOTO.JPEG", Image::Format::Jpeg, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(source.saveToFile(path(c.name)));
        Image loaded;
        ASSERT_TRUE(loaded.initWithImageFile(path(c.name)));
        EXPECT_EQ(loaded.getFileType(), c.format);
        EXPECT_EQ(loaded.hasAlpha(), c.keepsAlpha);
        EXPECT_EQ(loaded.getWidth(), 8);
        EXPECT_EQ(loaded.getHeight(), 6);
    }
}

TEST_F(ImageFiles, SaveRefusesUnknownExtensionsAndMissingFolders) {
    Image source;
    ASSERT_TRUE(source.initWithRawData(patternPixels(2, 2, false), 2, 2));
    // The capture covers both failing saves. Each count below looks for a different file name, so
    // each save must log exactly one line naming its own path.
    LogCapture capture;
    EXPECT_FALSE(source.saveToFile(path("shot.bmp")));
    EXPECT_FALSE(source.saveToFile(path("no_such_folder/shot.png")));
    // A refused format must not leave an empty or partial file behind.
    EXPECT_FALSE(fs::exists(path("shot.bmp")));
    EXPECT_EQ(capture.count("shot.bmp"), 1);
    EXPECT_EQ(capture.count("no_such_folder/shot.png"), 1);
}

TEST_F(ImageFiles, UnreadablePicturesFailWithOneLineNamingTheFile) {
    Image good;
    ASSERT_TRUE(good.initWithRawData(patternPixels(8, 8, true), 8, 8));
    std::vector<uint8_t> png = good.encodePng();
    std::vector<uint8_t> jpeg = good.encodeJpeg(90);
    // Keeping the first half preserves the leading signature, so the format can still be
    // recognised and the failure has to come from the missing data.
    png.resize(png.size() / 2);
    jpeg.resize(jpeg.size() / 2);
    writeBytes("half.png", png);
    writeBytes("half.jpg", jpeg);
    writeBytes("noise.png", {1, 2, 3, 4, 5, 6, 7, 8, 9});
    writeBytes("empty.png", {});

    for (const std::string name : {"half.png", "half.jpg", "noise.png", "empty.png", "missing.png"}) {
        SCOPED_TRACE(name);
        // A new capture for each name makes the count of one line apply to that file alone.
        LogCapture capture;
        Image image;
        EXPECT_FALSE(image.initWithImageFile(path(name)));
        // A failed load must leave an empty image, not the size or rows read before the data ran
        // out.
        EXPECT_TRUE(image.isEmpty());
        EXPECT_EQ(image.getWidth(), 0);
        ASSERT_EQ(capture.lines().size(), 1u);
        EXPECT_TRUE(capture.contains(name));
    }
}

} // namespace
} // namespace engine
