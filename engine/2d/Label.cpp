/*
 * Turns a string into a white picture whose alpha is the glyph coverage, and draws it as one
 * tinted quad. Each setter that changes the text or its layout leads to updateText, which finds a
 * font, wraps and measures the lines in pixels, rasterises them and sets the content size in
 * points. The texture is made from that picture at the first draw, so a new layout only has to
 * drop it. Font faces are shared by all labels of the process, and the pixel size is state of the
 * face, so each layout sets it before measuring.
 */
#include "engine/2d/Label.h"

#include "engine/2d/Sprite.h"
#include "engine/base/Create.h"
#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/renderer/GLProgram.h"
#include "engine/renderer/GLProgramState.h"
#include "engine/renderer/Image.h"
#include "engine/renderer/QuadCommand.h"
#include "engine/renderer/Renderer.h"

#include <freetype/freetype.h>
#include <ft2build.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <sstream>
#include <vector>

namespace engine {
namespace {

constexpr const char* kTag = "Label";
// Where Debian's fonts-dejavu-core puts the font, under each XDG data folder.
constexpr const char* kDejaVuUnderDataDir = "fonts/truetype/dejavu/DejaVuSans.ttf";
// The XDG default when XDG_DATA_DIRS is unset.
constexpr const char* kDefaultDataDirs = "/usr/local/share/:/usr/share/";

std::string& defaultFontSetting() {
    // Allocated once and never deleted, so the setting stays usable even while other static
    // objects are being destroyed.
    static auto* setting = new std::string();
    return *setting;
}

// FreeType and its faces live for the whole process: labels come and go, fonts stay loaded.
class FontLibrary {
public:
    static FontLibrary& instance() {
        static auto* library = new FontLibrary();
        return *library;
    }

    // The face for the file, or null (logged) when it cannot be opened.
    FT_Face face(const std::string& path) {
        // Without a running FreeType every path yields null, and labels then take the same way out
        // as for a missing font.
        if (library_ == nullptr) {
            return nullptr;
        }
        const auto found = faces_.find(path);
        if (found != faces_.end()) {
            return found->second;
        }
        FT_Face face = nullptr;
        // Index 0 picks the first face of a file that holds several.
        const FT_Error error = FT_New_Face(library_, path.c_str(), 0, &face);
        if (error != 0) {
            // Not remembered: the file may appear later.
            Log::print(LogPriority::Error, kTag, "cannot open font '%s' (FreeType error %d)", path.c_str(),
                       error);
            return nullptr;
        }
        faces_[path] = face;
        return face;
    }

private:
    FontLibrary() {
        if (FT_Init_FreeType(&library_) != 0) {
            Log::error(kTag, "FreeType cannot start; labels show nothing");
            library_ = nullptr;
        }
    }

    FT_Library library_ = nullptr;
    // Keyed by the path as given: two spellings of one file load two faces.
    std::map<std::string, FT_Face> faces_;
};

// Decodes by lead byte: its high bits give the length, its low bits the first part of the code,
// and each following byte adds six bits. C3 A9 gives 0x03, then (0x03 << 6) | 0x29 = 0xE9.
// Malformed input becomes U+FFFD instead of failing.
std::u32string decodeUtf8(const std::string& text) {
    std::u32string out;
    size_t i = 0;
    while (i < text.size()) {
        const auto byte = static_cast<unsigned char>(text[i]);
        char32_t code = 0xFFFD;
        size_t length = 1;
        if (byte < 0x80) {
            code = byte;
        } else if ((byte >> 5) == 0x6) {
            length = 2;
            code = byte & 0x1F;
        } else if ((byte >> 4) == 0xE) {
            length = 3;
            code = byte & 0x0F;
        } else if ((byte >> 3) == 0x1E) {
            length = 4;
            code = byte & 0x07;
        } else {
            // A stray continuation byte or an impossible lead byte costs one replacement
            // character, and decoding resumes at the next byte.
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        // When the lead byte promises more than the text still holds, the whole remainder becomes
        // a single replacement character.
        if (i + length > text.size()) {
            out.push_back(0xFFFD);
            break;
        }
        for (size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next >> 6) != 0x2) {
                // Only the k bytes read so far are consumed, so the byte that broke the sequence
                // is decoded again as the start of the next character.
                code = 0xFFFD;
                length = k;
                break;
            }
            code = (code << 6) | (next & 0x3F);
        }
        out.push_back(code);
        i += length;
    }
    return out;
}

// Measures and draws runs of text with one face at one size.
class TextPen {
public:
    // The face must already have its pixel size, and must keep it while the pen is in use, because
    // the measured advances are cached.
    explicit TextPen(FT_Face face) : face_(face) {}

    // Pixels the run advances, kerning included.
    int width(const std::u32string& run) {
        int total = 0;
        FT_UInt previous = 0;
        for (char32_t code : run) {
            const FT_UInt index = FT_Get_Char_Index(face_, code);
            total += kerning(previous, index) + advance(index);
            previous = index;
        }
        return total;
    }

    // Draws the run with its baseline at (x, baseline), rows top-down, into the coverage buffer.
    void draw(const std::u32string& run, int x, int baseline, std::vector<uint8_t>& coverage, int wide,
              int high) {
        FT_UInt previous = 0;
        int pen = x;
        for (char32_t code : run) {
            const FT_UInt index = FT_Get_Char_Index(face_, code);
            pen += kerning(previous, index);
            previous = index;
            // A glyph that cannot be loaded leaves the pen where it is, matching the advance of 0
            // that width counts for it.
            if (FT_Load_Glyph(face_, index, FT_LOAD_RENDER) != 0) {
                continue;
            }
            const FT_GlyphSlot slot = face_->glyph;
            const FT_Bitmap& bitmap = slot->bitmap;
            const int left = pen + slot->bitmap_left;
            // bitmap_top is the distance from the baseline up to the glyph's first row: with a
            // baseline of 23 and a bitmap_top of 17, drawing starts at row 6.
            const int top = baseline - slot->bitmap_top;
            for (unsigned row = 0; row < bitmap.rows; ++row) {
                const int y = top + static_cast<int>(row);
                // Pixels outside the buffer are dropped one by one, so text may start at a
                // negative position or run past the edge.
                if (y < 0 || y >= high) {
                    continue;
                }
                for (unsigned column = 0; column < bitmap.width; ++column) {
                    const int px = left + static_cast<int>(column);
                    if (px < 0 || px >= wide) {
                        continue;
                    }
                    const uint8_t value =
                        bitmap.buffer[row * static_cast<unsigned>(std::abs(bitmap.pitch)) + column];
                    uint8_t& cell = coverage[static_cast<size_t>(y) * static_cast<size_t>(wide) +
                                             static_cast<size_t>(px)];
                    // Neighbouring glyph boxes can overlap. Taking the larger value keeps the
                    // empty part of one glyph from erasing its neighbour and cannot overflow a
                    // byte.
                    cell = std::max(cell, value);
                }
            }
            pen += static_cast<int>(slot->advance.x >> 6);
        }
    }

private:
    // Wrapping measures the same characters again and again, so each glyph is loaded once per pen.
    // Advances come in 1/64 pixel, hence the shift by 6.
    int advance(FT_UInt index) {
        const auto found = advances_.find(index);
        if (found != advances_.end()) {
            return found->second;
        }
        int value = 0;
        if (FT_Load_Glyph(face_, index, FT_LOAD_DEFAULT) == 0) {
            value = static_cast<int>(face_->glyph->advance.x >> 6);
        }
        advances_[index] = value;
        return value;
    }

    int kerning(FT_UInt previous, FT_UInt index) const {
        // Index 0 stands for a character the font lacks, and also for "no previous glyph" at the
        // start of a run; neither is kerned.
        if (previous == 0 || index == 0 || !FT_HAS_KERNING(face_)) {
            return 0;
        }
        FT_Vector delta{0, 0};
        FT_Get_Kerning(face_, previous, index, FT_KERNING_DEFAULT, &delta);
        return static_cast<int>(delta.x >> 6);
    }

    FT_Face face_;
    std::map<FT_UInt, int> advances_;
};

// Greedy wrapping at spaces; a word wider than the limit is cut between characters.
std::vector<std::u32string> wrapParagraph(const std::u32string& paragraph, int limit, TextPen& pen) {
    // Without a positive limit the paragraph stays one line, whatever its width.
    if (limit <= 0) {
        return {paragraph};
    }
    std::vector<std::u32string> lines;
    std::u32string line;
    size_t i = 0;
    while (i < paragraph.size()) {
        // The next word with the spaces before it.
        size_t end = i;
        while (end < paragraph.size() && paragraph[end] == U' ') {
            ++end;
        }
        while (end < paragraph.size() && paragraph[end] != U' ') {
            ++end;
        }
        const std::u32string word = paragraph.substr(i, end - i);
        // An empty line takes the word even if it is too wide, spaces included, so a paragraph's
        // indentation survives; the loop below then cuts it. With "aa bb" the words are "aa" and "
        // bb": if they do not fit together, the lines are "aa" and "bb".
        if (line.empty() || pen.width(line + word) <= limit) {
            line += word;
        } else {
            lines.push_back(line);
            // A wrapped line starts at the word, without the spaces before it.
            const size_t first = word.find_first_not_of(U' ');
            line = first == std::u32string::npos ? std::u32string() : word.substr(first);
        }
        // Cut a line that is still too wide (one long word).
        while (line.size() > 1 && pen.width(line) > limit) {
            // At least one character goes on each line, so the loop ends even when the limit is
            // narrower than a single glyph.
            size_t fit = 1;
            while (fit < line.size() && pen.width(line.substr(0, fit + 1)) <= limit) {
                ++fit;
            }
            lines.push_back(line.substr(0, fit));
            line = line.substr(fit);
        }
        i = end;
    }
    // An empty paragraph also gives one empty line, so blank lines in the text keep their height.
    lines.push_back(line);
    return lines;
}

// Spaces left at a line's end would count in its width and push centred or right-aligned text to
// the left.
std::u32string trimTrailingSpaces(std::u32string line) {
    while (!line.empty() && line.back() == U' ') {
        line.pop_back();
    }
    return line;
}

// Multiplies two values on a 0 to 255 scale and rounds to nearest: 200 at opacity 128 gives (25600
// + 127) / 255 = 100.
uint8_t scaleChannel(uint8_t channel, uint8_t opacity) {
    return static_cast<uint8_t>((channel * opacity + 127) / 255);
}

} // namespace

// A zero size means no wrapping and a box that fits the text.
Label* Label::create(const std::string& text, float fontSize, const std::string& fontFile) {
    return create(text, fontSize, Size::ZERO, HAlign::LEFT, VAlign::TOP, fontFile);
}

Label* Label::create(const std::string& text, float fontSize, const Size& dimensions, HAlign hAlign,
                     VAlign vAlign, const std::string& fontFile) {
    return engine::create<Label>(text, fontSize, dimensions, hAlign, vAlign, fontFile);
}

bool Label::init(const std::string& text, float fontSize, const Size& dimensions, HAlign hAlign,
                 VAlign vAlign, const std::string& fontFile) {
    if (!Node::init()) {
        return false;
    }
    setAnchorPoint({0.5f, 0.5f});
    setOpacityModifyRGB(true);
    text_ = text;
    // A refused size falls back to 24 here, whereas setFontSize keeps the size it had.
    fontSize_ = acceptsFontSize(fontSize) ? fontSize : 24.0f;
    dimensions_ = dimensions;
    hAlign_ = hAlign;
    vAlign_ = vAlign;
    fontFile_ = fontFile;
    // Must come before updateText, which returns at once while this is false.
    initialised_ = true;
    updateText();
    return true;
}

// An unchanged string costs nothing; a changed one is laid out and rasterised anew.
void Label::setString(const std::string& text) {
    if (text == text_) {
        return;
    }
    text_ = text;
    updateText();
}

void Label::setFontSize(float size) {
    if (!acceptsFontSize(size)) {
        return;
    }
    fontSize_ = size;
    updateText();
}

bool Label::acceptsFontSize(float size) {
    // Written as a negated "in range" test so that NaN, for which every comparison is false, is
    // refused too.
    if (!(size > 0.0f && size <= MAX_FONT_SIZE)) {
        Log::print(LogPriority::Error, kTag,
                   "refusing font size %g: expected more than 0 and at most %g points",
                   static_cast<double>(size), static_cast<double>(MAX_FONT_SIZE));
        return false;
    }
    return true;
}

// Checks the sides and the byte count at four bytes per pixel: 1000 x 500 needs 2,000,000 bytes.
// It computes in double so that huge sides cannot overflow. Sides below 1, negative ones included,
// count as 1, as in the picture updateText makes.
bool Label::acceptsPictureSize(double width, double height) {
    const bool fits = std::isfinite(width) && std::isfinite(height) && width <= Image::MAX_SIDE &&
                      height <= Image::MAX_SIDE &&
                      std::max(width, 1.0) * std::max(height, 1.0) * 4 <= double(Image::MAX_DECODED_BYTES);
    if (!fits) {
        Log::print(
            LogPriority::Error, kTag,
            "refusing text box %g x %g pixels: beyond the limit of %d per side and %zu MiB; nothing drawn",
            width, height, Image::MAX_SIDE, Image::MAX_DECODED_BYTES >> 20);
    }
    return fits;
}

// Setting the same path again repeats the layout, which gives a file that could not be opened
// before another try.
void Label::setFontFile(const std::string& fontFile) {
    fontFile_ = fontFile;
    updateText();
}

void Label::setDimensions(const Size& dimensions) {
    dimensions_ = dimensions;
    updateText();
}

void Label::setHorizontalAlignment(HAlign align) {
    hAlign_ = align;
    updateText();
}

void Label::setVerticalAlignment(VAlign align) {
    vAlign_ = align;
    updateText();
}

void Label::setDefaultFontFile(const std::string& path) {
    defaultFontSetting() = path;
}

// The first source that is set wins: the path set in code, then the environment variable, then the
// data folders. The first two are returned without checking that the file exists; an empty value
// counts as unset.
std::string Label::findDefaultFontFile() {
    if (!defaultFontSetting().empty()) {
        return defaultFontSetting();
    }
    if (const char* fromEnvironment = std::getenv(FONT_ENVIRONMENT_VARIABLE);
        fromEnvironment != nullptr && fromEnvironment[0] != '\0') {
        return fromEnvironment;
    }
    const char* dataDirs = std::getenv("XDG_DATA_DIRS");
    std::stringstream folders((dataDirs != nullptr && dataDirs[0] != '\0') ? dataDirs : kDefaultDataDirs);
    std::string folder;
    std::string tried;
    while (std::getline(folders, folder, ':')) {
        if (folder.empty()) {
            continue;
        }
        const std::filesystem::path candidate = std::filesystem::path(folder) / kDejaVuUnderDataDir;
        std::error_code error;
        // With the error_code overload, a folder that cannot be read counts as not found instead
        // of throwing.
        if (std::filesystem::is_regular_file(candidate, error)) {
            return candidate.string();
        }
        tried += " " + candidate.string();
    }
    Log::print(LogPriority::Error, kTag,
               "no font: install fonts-dejavu-core, set %s or call Label::setDefaultFontFile (tried:%s)",
               FONT_ENVIRONMENT_VARIABLE, tried.c_str());
    return {};
}

// Rebuilds the picture from the current fields. Each early return after the reset below leaves no
// picture and a line count of 0, so draw shows nothing, but still sets a content size.
void Label::updateText() {
    if (!initialised_) {
        return;
    }
    // Dropped before anything can fail, so that old text never stays on screen after a failed
    // layout.
    image_ = nullptr;
    texture_ = nullptr;
    lineCount_ = 0;
    const float scale = Texture2D::getContentScaleFactor();
    const bool finiteBox = std::isfinite(dimensions_.width) && std::isfinite(dimensions_.height);
    if (text_.empty()) {
        setContentSize(finiteBox ? dimensions_ : Size::ZERO);
        return;
    }
    // Comes before the conversions to int below, since converting a float that is not finite or
    // out of range is undefined. Sides that the text decides are checked once they are known.
    if (!acceptsPictureSize(std::floor(double{dimensions_.width} * scale),
                            std::floor(double{dimensions_.height} * scale))) {
        setContentSize(finiteBox ? dimensions_ : Size::ZERO);
        return;
    }
    // Wrapping works in whole pixels: a width of 100.5 at scale 2 gives a limit of 201. Zero or
    // less leaves that side to the text.
    const int limit = static_cast<int>(std::floor(dimensions_.width * scale));
    const int fixedHeight = static_cast<int>(std::floor(dimensions_.height * scale));
    std::string file = fontFile_;
    // Absolute paths go to FreeType as they are; relative ones are resolved through FileUtils
    // first.
    if (!file.empty() && !std::filesystem::path(file).is_absolute()) {
        file = FileUtils::getInstance()->fullPathForFilename(file);
    } else if (file.empty()) {
        file = findDefaultFontFile();
    }
    FT_Face face = file.empty() ? nullptr : FontLibrary::instance().face(file);
    if (face == nullptr) {
        setContentSize(dimensions_);
        return;
    }
    // Rasterises at the screen's resolution: 24 points at scale 2 become 48 pixels. The minimum of
    // 1 covers tiny sizes that round to 0.
    const auto pixelSize = static_cast<FT_UInt>(std::max(1L, std::lround(fontSize_ * scale)));
    FT_Set_Pixel_Sizes(face, 0, pixelSize);
    // Metrics are in 1/64 pixel and rounded up so that lines do not crowd: 1793 gives (1793 + 63)
    // >> 6 = 29.
    const int lineHeight = static_cast<int>((face->size->metrics.height + 63) >> 6);
    const int ascender = static_cast<int>((face->size->metrics.ascender + 63) >> 6);
    TextPen pen(face);

    std::vector<std::u32string> lines;
    const std::u32string text = decodeUtf8(text_);
    size_t start = 0;
    // Splits at newlines and wraps each part on its own. "a\n\nb" gives three paragraphs, the
    // middle one empty, and a newline at the end adds an empty last line.
    while (true) {
        const size_t newline = text.find(U'\n', start);
        const std::u32string paragraph =
            text.substr(start, newline == std::u32string::npos ? newline : newline - start);
        for (std::u32string& line : wrapParagraph(paragraph, limit, pen)) {
            lines.push_back(trimTrailingSpaces(std::move(line)));
        }
        if (newline == std::u32string::npos) {
            break;
        }
        start = newline + 1;
    }
    lineCount_ = static_cast<int>(lines.size());

    std::vector<int> widths;
    int widest = 0;
    for (const std::u32string& line : lines) {
        widths.push_back(pen.width(line));
        widest = std::max(widest, widths.back());
    }
    // Kept in 64 bits until the size check has passed, as very many lines could overflow an int.
    const int64_t fullHeight = int64_t{lineHeight} * lineCount_;
    if (!acceptsPictureSize(limit > 0 ? limit : widest, fixedHeight > 0 ? fixedHeight : fullHeight)) {
        image_ = nullptr;
        lineCount_ = 0;
        setContentSize(dimensions_);
        return;
    }
    const int textHeight = static_cast<int>(fullHeight);
    // A side is at least one pixel, for instance when the text is only spaces and the widest line
    // measures 0.
    const int wide = std::max(1, limit > 0 ? limit : widest);
    const int high = std::max(1, fixedHeight > 0 ? fixedHeight : textHeight);
    int top = 0;
    if (vAlign_ == VAlign::CENTER) {
        // Negative when the text is taller than the box: 60 pixels of text in 40 give -10, so the
        // overflow is clipped equally at both ends. BOTTOM gives -20 and keeps the last lines,
        // while TOP keeps the first.
        top = (high - textHeight) / 2;
    } else if (vAlign_ == VAlign::BOTTOM) {
        top = high - textHeight;
    }
    std::vector<uint8_t> coverage(static_cast<size_t>(wide) * static_cast<size_t>(high), 0);
    for (size_t i = 0; i < lines.size(); ++i) {
        int x = 0;
        if (hAlign_ == HAlign::CENTER) {
            x = (wide - widths[i]) / 2;
        } else if (hAlign_ == HAlign::RIGHT) {
            x = wide - widths[i];
        }
        // The baseline lies one ascender below the line's top: with a line height of 29, an
        // ascender of 23 and top 0, the second line's baseline is 0 + 29 + 23 = 52.
        pen.draw(lines[i], x, top + static_cast<int>(i) * lineHeight + ascender, coverage, wide, high);
    }

    std::vector<uint8_t> rgba(coverage.size() * 4);
    for (size_t i = 0; i < coverage.size(); ++i) {
        // Colour is left out of the picture and enters through the vertices in draw, so tinting or
        // fading needs no new layout.
        rgba[i * 4 + 0] = 255;
        rgba[i * 4 + 1] = 255;
        rgba[i * 4 + 2] = 255;
        rgba[i * 4 + 3] = coverage[i];
    }
    image_ = new Image();
    // Gives up the reference from new; image_ holds its own and now owns the picture alone.
    image_->release();
    image_->initWithRawData(std::move(rgba), wide, high, false);
    // Back from pixels to points. Because of the rounding down, the result can be slightly smaller
    // than the requested box: 100.3 at scale 2 becomes 200 pixels, or 100 points.
    setContentSize({wide / scale, high / scale});
}

void Label::draw(Renderer* renderer, const Mat4& transform, uint32_t) {
    if (renderer == nullptr || !image_) {
        return;
    }
    // A texture belongs to the GL context it was made in. When the context has changed, it is made
    // again from image_, which is kept for that; after a failure the next draw tries again.
    if (!texture_ || texture_->getContext() != GLContext::current()) {
        texture_ = Texture2D::createWithImage(image_.get());
        if (!texture_) {
            return;
        }
    }
    GLProgramState* state = Sprite::getSharedProgramState(GLProgram::SHADER_POSITION_TEXTURE_COLOR);
    if (state == nullptr) {
        return;
    }
    const Size& size = getContentSize();
    const Color3B& color = getDisplayedColor();
    const uint8_t opacity = getDisplayedOpacity();
    // The colour channels are multiplied by the opacity here, so a faded label darkens its colour
    // along with its alpha.
    const Color4B vertexColor{scaleChannel(color.r, opacity), scaleChannel(color.g, opacity),
                              scaleChannel(color.b, opacity), opacity};
    Quad quad;
    // The picture's rows run top-down while y grows upwards, so the bottom corners take v = 1 and
    // the top corners v = 0.
    quad.bottomLeft = {0.0f, 0.0f, 0.0f, vertexColor, 0.0f, 1.0f};
    quad.bottomRight = {size.width, 0.0f, 0.0f, vertexColor, 1.0f, 1.0f};
    quad.topLeft = {0.0f, size.height, 0.0f, vertexColor, 0.0f, 0.0f};
    quad.topRight = {size.width, size.height, 0.0f, vertexColor, 1.0f, 0.0f};
    renderer->addCommand(
        QuadCommand::of(getGlobalZOrder(), texture_->getName(), state, blendFunc_, &quad, 1, transform));
}

} // namespace engine
