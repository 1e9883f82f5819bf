/*
 * Turns PNG and JPEG bytes into RGBA8888 pixels and back, with libpng's simplified API and
 * libjpeg. A load first empties the picture, picks the decoder from the leading bytes, checks the
 * size in the header and decodes into a local buffer. That buffer moves into the members only
 * after the whole decode succeeded, so a failed load leaves the picture empty. Saving picks an
 * encoder by file extension, and an empty byte vector carries a failure from the encoder to the
 * file writer. The premultiplied flag is stored with the pixels and decides whether a conversion
 * copies and changes the alpha.
 */
#include "engine/renderer/Image.h"

#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <fstream>

#include <jpeglib.h>
#include <png.h>

namespace engine {
namespace {

constexpr const char* kTag = "Image";
constexpr int kDefaultJpegQuality = 90;

// libjpeg reports fatal errors through error_exit, which must not return; we jump back to the
// decode or encode function. Those functions keep every C++ object outside the jumped-over frames.
struct JpegErrorManager {
    // Must stay the first member: libjpeg hands the handlers a pointer to this part, and they cast
    // it back to the whole struct.
    jpeg_error_mgr pub;
    std::jmp_buf jump;
    // Sized as format_message requires. It outlives the jump, so the caller can log it.
    char message[JMSG_LENGTH_MAX];
};

void jpegErrorExit(j_common_ptr info) {
    auto* error = reinterpret_cast<JpegErrorManager*>(info->err);
    (*info->err->format_message)(info, error->message);
    // The text was formatted before the jump because the landing code destroys info. The value 1
    // makes setjmp return non-zero there.
    std::longjmp(error->jump, 1);
}

// Warnings (corrupt or truncated data) are counted, not printed; the caller rejects the picture.
void jpegEmitMessage(j_common_ptr info, int level) {
    // Negative levels are warnings; trace messages, from 0 up, are dropped. Only the first warning
    // keeps its text, later ones just raise the count.
    if (level < 0) {
        auto* error = reinterpret_cast<JpegErrorManager*>(info->err);
        if (info->err->num_warnings == 0) {
            (*info->err->format_message)(info, error->message);
        }
        info->err->num_warnings++;
    }
}

// jpeg_std_error fills in the whole handler table and zeroes the warning count, so the two
// replacements have to come after it.
void installJpegErrors(JpegErrorManager& error) {
    jpeg_std_error(&error.pub);
    error.pub.error_exit = jpegErrorExit;
    error.pub.emit_message = jpegEmitMessage;
    error.message[0] = '\0';
}

// Lives in the caller's frame, so the info and the message are still valid after a longjmp. The
// zeroed info also lets jpeg_destroy_decompress run if jpeg_create_decompress itself fails.
struct JpegDecodeContext {
    jpeg_decompress_struct info{};
    JpegErrorManager error{};
};

// Returns false for a fatal error, a refused size or any warning. refused marks the case that
// acceptsSize has already logged, so that the caller does not log a second line. On false, out may
// hold a partial picture and must be discarded.
bool decodeJpegBytes(JpegDecodeContext& context, const uint8_t* data, size_t size, std::string_view name,
                     std::vector<uint8_t>& out, int& width, int& height, bool& refused) {
    context.info.err = &context.error.pub;
    installJpegErrors(context.error);
    // Has to be set before the first libjpeg call that can fail, since error_exit jumps here from
    // any of them.
    if (setjmp(context.error.jump)) {
        jpeg_destroy_decompress(&context.info);
        return false;
    }
    jpeg_create_decompress(&context.info);
    jpeg_mem_src(&context.info, data, static_cast<unsigned long>(size));
    jpeg_read_header(&context.info, TRUE);
    if (!Image::acceptsSize(context.info.image_width, context.info.image_height, name)) {
        refused = true;
        jpeg_destroy_decompress(&context.info);
        return false;
    }
    // Set between reading the header, which picks a default, and starting the decompressor, which
    // fixes the conversion. This libjpeg-turbo format writes 255 as the fourth byte, so the pixels
    // come out opaque.
    context.info.out_color_space = JCS_EXT_RGBA;
    jpeg_start_decompress(&context.info);
    // The output size is settled only by jpeg_start_decompress.
    width = static_cast<int>(context.info.output_width);
    height = static_cast<int>(context.info.output_height);
    out.assign(static_cast<size_t>(width) * height * 4, 0);
    // jpeg_read_scanlines advances output_scanline, which ends the loop. For a picture 100 wide,
    // row 3 starts at byte 3 * 100 * 4 = 1200.
    while (context.info.output_scanline < context.info.output_height) {
        JSAMPROW row = out.data() + static_cast<size_t>(context.info.output_scanline) * width * 4;
        jpeg_read_scanlines(&context.info, &row, 1);
    }
    jpeg_finish_decompress(&context.info);
    jpeg_destroy_decompress(&context.info);
    // libjpeg fills in damaged or missing parts and finishes normally, so the warning count is the
    // only sign that the data was bad.
    if (context.error.pub.num_warnings > 0) {
        return false;
    }
    return true;
}

struct JpegEncodeContext {
    jpeg_compress_struct info{};
    JpegErrorManager error{};
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
};

// rgba must hold width * height * 4 bytes without row padding. A fatal error is the only way to
// get false.
bool encodeJpegBytes(JpegEncodeContext& context, const uint8_t* rgba, int width, int height, int quality,
                     std::vector<uint8_t>& out) {
    context.info.err = &context.error.pub;
    installJpegErrors(context.error);
    if (setjmp(context.error.jump)) {
        jpeg_destroy_compress(&context.info);
        std::free(context.buffer);
        context.buffer = nullptr;
        return false;
    }
    jpeg_create_compress(&context.info);
    jpeg_mem_dest(&context.info, &context.buffer, &context.size);
    context.info.image_width = static_cast<JDIMENSION>(width);
    context.info.image_height = static_cast<JDIMENSION>(height);
    // The fourth byte of each pixel is skipped: a JPEG has no alpha.
    context.info.input_components = 4;
    // jpeg_set_defaults derives the file's colour space from this, so it must be set first. The
    // quality comes after the defaults, which would overwrite it.
    context.info.in_color_space = JCS_EXT_RGBX;
    jpeg_set_defaults(&context.info);
    jpeg_set_quality(&context.info, quality, TRUE);
    jpeg_start_compress(&context.info, TRUE);
    while (context.info.next_scanline < context.info.image_height) {
        // libjpeg's row type is not const, but the compressor only reads the rows.
        JSAMPROW row =
            const_cast<uint8_t*>(rgba) + static_cast<size_t>(context.info.next_scanline) * width * 4;
        jpeg_write_scanlines(&context.info, &row, 1);
    }
    jpeg_finish_compress(&context.info);
    // The size is final only after jpeg_finish_compress. libjpeg allocated the buffer with malloc,
    // so the bytes are copied out before it is released with free.
    out.assign(context.buffer, context.buffer + context.size);
    jpeg_destroy_compress(&context.info);
    std::free(context.buffer);
    context.buffer = nullptr;
    return true;
}

} // namespace

// Restores the state of a new picture. Together with the assignments after a successful load it
// keeps the rule that pixels_ holds exactly width_ * height_ * 4 bytes.
void Image::reset() {
    pixels_.clear();
    width_ = 0;
    height_ = 0;
    format_ = Format::Unknown;
    premultiplied_ = false;
    hasAlpha_ = false;
}

bool Image::initWithImageFile(const std::string& path) {
    // Needed although initWithImageData resets too: the early return for an unreadable or empty
    // file does not get that far.
    reset();
    // FileUtils logs a missing or unreadable file itself; only an empty one is left to report.
    FileUtils* files = FileUtils::getInstance();
    const std::vector<uint8_t> bytes = files->getDataFromFile(path);
    if (bytes.empty()) {
        if (files->isFileExist(path)) {
            Log::print(LogPriority::Error, kTag, "cannot decode picture '%s': the file is empty",
                       path.c_str());
        }
        return false;
    }
    return initWithImageData(bytes.data(), bytes.size(), path);
}

bool Image::initWithImageData(const uint8_t* data, size_t size, std::string_view nameForLog) {
    reset();
    // A string_view need not end in a zero, which the %s in the log lines relies on.
    const std::string name(nameForLog);
    const Format format = detectFormat(data, size);
    if (format == Format::Png) {
        png_image png{};
        png.version = PNG_IMAGE_VERSION;
        // libpng frees its own state when the begin or finish call fails, and after a successful
        // finish. Only the refusal between the two has to call png_image_free.
        if (!png_image_begin_read_from_memory(&png, data, size)) {
            Log::print(LogPriority::Error, kTag, "cannot decode PNG '%s': %s", name.c_str(), png.message);
            return false;
        }
        if (!acceptsSize(png.width, png.height, name)) {
            png_image_free(&png);
            return false;
        }
        // Read before the next line replaces the file's own format with the wanted one.
        const bool alpha = (png.format & PNG_FORMAT_FLAG_ALPHA) != 0;
        // PNG_IMAGE_SIZE depends on this format, so it must be set before the buffer is sized: 16
        // x 16 pixels give 1024 bytes. libpng converts grey, palette and 16-bit pictures to it.
        png.format = PNG_FORMAT_RGBA;
        std::vector<uint8_t> pixels(PNG_IMAGE_SIZE(png));
        // A row stride of 0 means tightly packed rows, top row first.
        if (!png_image_finish_read(&png, nullptr, pixels.data(), 0, nullptr)) {
            Log::print(LogPriority::Error, kTag, "cannot decode PNG '%s': %s", name.c_str(), png.message);
            return false;
        }
        pixels_ = std::move(pixels);
        width_ = static_cast<int>(png.width);
        height_ = static_cast<int>(png.height);
        hasAlpha_ = alpha;
    } else if (format == Format::Jpeg) {
        JpegDecodeContext context;
        std::vector<uint8_t> pixels;
        int width = 0;
        int height = 0;
        bool refused = false;
        if (!decodeJpegBytes(context, data, size, name, pixels, width, height, refused)) {
            if (refused) {
                return false;
            }
            Log::print(LogPriority::Error, kTag, "cannot decode JPEG '%s': %s", name.c_str(),
                       context.error.message);
            return false;
        }
        pixels_ = std::move(pixels);
        width_ = width;
        height_ = height;
        hasAlpha_ = false;
    } else {
        Log::print(LogPriority::Error, kTag, "cannot decode picture '%s': neither PNG nor JPEG",
                   name.c_str());
        return false;
    }
    format_ = format;
    premultiplied_ = false;
    return true;
}

// The side limits are tested first, which keeps the product small enough for a 32-bit size_t. 8192
// x 4096 x 4 is exactly 128 MiB and passes; 8192 x 8192 would need 256 MiB and is refused although
// each side fits.
bool Image::acceptsSize(long long width, long long height, std::string_view nameForLog) {
    const bool fits = width > 0 && height > 0 && width <= MAX_SIDE && height <= MAX_SIDE &&
                      static_cast<size_t>(width) * static_cast<size_t>(height) * 4 <= MAX_DECODED_BYTES;
    if (!fits) {
        Log::print(
            LogPriority::Error, kTag,
            "refusing picture '%.*s': %lld x %lld is beyond the limit of %d per side and %zu MiB decoded",
            static_cast<int>(nameForLog.size()), nameForLog.data(), width, height, MAX_SIDE,
            MAX_DECODED_BYTES >> 20);
    }
    return fits;
}

bool Image::initWithRawData(const uint8_t* rgba, int width, int height, bool premultipliedAlpha) {
    // The size is checked before the multiplication below, where a negative side would turn into a
    // huge size_t.
    if (!Log::check(rgba != nullptr && width > 0 && height > 0, "raw picture needs pixels and a size")) {
        reset();
        return false;
    }
    return initWithRawData(std::vector<uint8_t>(rgba, rgba + static_cast<size_t>(width) * height * 4), width,
                           height, premultipliedAlpha);
}

// Takes the vector by value, so a caller that moves it in avoids a copy. The length must match
// exactly: 2 x 2 pixels need 16 bytes. The picture counts as having alpha whatever the fourth
// bytes contain.
bool Image::initWithRawData(std::vector<uint8_t> rgba, int width, int height, bool premultipliedAlpha) {
    reset();
    if (!Log::check(width > 0 && height > 0 && rgba.size() == static_cast<size_t>(width) * height * 4,
                    "raw picture size does not match its pixels")) {
        return false;
    }
    pixels_ = std::move(rgba);
    width_ = width;
    height_ = height;
    format_ = Format::Raw;
    premultiplied_ = premultipliedAlpha;
    hasAlpha_ = true;
    return true;
}

Color4B Image::getPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) {
        return {};
    }
    // In a picture 10 wide, the pixel (3, 2) starts at (2 * 10 + 3) * 4 = 92. An empty picture has
    // sides of 0, so the check above has already turned it away.
    const uint8_t* p = pixels_.data() + (static_cast<size_t>(y) * width_ + x) * 4;
    return {p[0], p[1], p[2], p[3]};
}

std::vector<uint8_t> Image::premultipliedPixels() const {
    std::vector<uint8_t> out = pixels_;
    if (!premultiplied_) {
        premultiplyAlpha(out.data(), out.size() / 4);
    }
    return out;
}

std::vector<uint8_t> Image::encodePng() const {
    if (!Log::check(!isEmpty(), "cannot encode an empty picture")) {
        return {};
    }
    // Holds the converted copy while source points into it, so it must live until the last write
    // call. A straight picture is encoded from pixels_ without a copy.
    std::vector<uint8_t> straight;
    const uint8_t* source = pixels_.data();
    if (premultiplied_) {
        straight = pixels_;
        unpremultiplyAlpha(straight.data(), straight.size() / 4);
        source = straight.data();
    }
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    png.width = static_cast<png_uint_32>(width_);
    png.height = static_cast<png_uint_32>(height_);
    png.format = PNG_FORMAT_RGBA;
    png_alloc_size_t size = 0;
    // With no buffer this call only measures the encoded size; the second one writes. That one
    // also updates size to the bytes written, hence the final resize.
    if (!png_image_write_to_memory(&png, nullptr, &size, 0, source, 0, nullptr)) {
        Log::print(LogPriority::Error, kTag, "cannot encode PNG: %s", png.message);
        return {};
    }
    std::vector<uint8_t> bytes(size);
    if (!png_image_write_to_memory(&png, bytes.data(), &size, 0, source, 0, nullptr)) {
        Log::print(LogPriority::Error, kTag, "cannot encode PNG: %s", png.message);
        return {};
    }
    bytes.resize(size);
    return bytes;
}

std::vector<uint8_t> Image::encodeJpeg(int quality) const {
    if (!Log::check(!isEmpty(), "cannot encode an empty picture")) {
        return {};
    }
    JpegEncodeContext context;
    std::vector<uint8_t> bytes;
    // An out-of-range quality is pulled to the nearest limit: 0 becomes 1 and 250 becomes 100.
    if (!encodeJpegBytes(context, pixels_.data(), width_, height_, std::clamp(quality, 1, 100), bytes)) {
        Log::print(LogPriority::Error, kTag, "cannot encode JPEG: %s", context.error.message);
        return {};
    }
    return bytes;
}

bool Image::saveToFile(const std::string& path) const {
    const std::string extension = FileUtils::getFileExtension(path);
    if (extension == ".png") {
        return saveToPng(path);
    }
    if (extension == ".jpg" || extension == ".jpeg") {
        return saveToJpeg(path, kDefaultJpegQuality);
    }
    Log::print(LogPriority::Error, kTag, "cannot save '%s': only .png, .jpg and .jpeg are written",
               path.c_str());
    return false;
}

bool Image::saveToPng(const std::string& path) const {
    return writeFile(path, encodePng());
}

bool Image::saveToJpeg(const std::string& path, int quality) const {
    return writeFile(path, encodeJpeg(quality));
}

bool Image::writeFile(const std::string& path, const std::vector<uint8_t>& bytes) const {
    // A failed encoder delivers no bytes. Returning before the stream is opened keeps an existing
    // file from being truncated.
    if (bytes.empty()) {
        return false;
    }
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (out) {
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    // A failed open leaves the stream in its failed state, so this check reports that case as well
    // as an error from write.
    if (!out) {
        Log::print(LogPriority::Error, kTag, "cannot write picture file '%s'", path.c_str());
        return false;
    }
    return true;
}

// Decides by content alone, so a wrong file extension does not matter. Each length is tested
// before the bytes are read, and input too short for a signature is Unknown.
Image::Format Image::detectFormat(const uint8_t* data, size_t size) {
    static constexpr uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (data == nullptr) {
        return Format::Unknown;
    }
    if (size >= sizeof(kPngSignature) && std::equal(kPngSignature, kPngSignature + 8, data)) {
        return Format::Png;
    }
    if (size >= 3 && data[0] == 0xFF && data[1] == 0xD8 && data[2] == 0xFF) {
        return Format::Jpeg;
    }
    return Format::Unknown;
}

void Image::premultiplyAlpha(uint8_t* rgba, size_t pixelCount) {
    for (size_t i = 0; i < pixelCount; ++i) {
        uint8_t* p = rgba + i * 4;
        const unsigned alpha = p[3];
        // Most pixels of a picture are opaque or clear, where the product is known.
        if (alpha == 255) {
            continue;
        }
        if (alpha == 0) {
            p[0] = p[1] = p[2] = 0;
            continue;
        }
        for (int c = 0; c < 3; ++c) {
            // Adding 127 rounds to the nearest value: 101 at alpha 128 gives (12928 + 127) / 255 =
            // 51, where plain division would give 50.
            p[c] = static_cast<uint8_t>((p[c] * alpha + 127) / 255);
        }
    }
}

// Reverses premultiplyAlpha up to rounding: 51 at alpha 128 gives (13005 + 64) / 128 = 102,
// although it may have been 101. Clear pixels are skipped, which avoids dividing by zero; their
// colour is lost for good.
void Image::unpremultiplyAlpha(uint8_t* rgba, size_t pixelCount) {
    for (size_t i = 0; i < pixelCount; ++i) {
        uint8_t* p = rgba + i * 4;
        const unsigned alpha = p[3];
        if (alpha == 0 || alpha == 255) {
            continue;
        }
        for (int c = 0; c < 3; ++c) {
            // The limit matters when a colour exceeds its alpha: 200 at alpha 100 works out to
            // 510, which would wrap in a byte.
            p[c] = static_cast<uint8_t>(std::min(255u, (p[c] * 255u + alpha / 2) / alpha));
        }
    }
}

} // namespace engine
