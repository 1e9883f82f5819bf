#pragma once

#include "engine/2d/Node.h"
#include "engine/base/BlendFunc.h"
#include "engine/base/Create.h"
#include "engine/base/RefPtr.h"
#include "engine/base/Size.h"
#include "engine/renderer/Image.h"
#include "engine/renderer/Texture2D.h"

#include <string>

namespace engine {

// A line or block of text drawn with FreeType into a texture and shown as one quad.
//
// The text is UTF-8; "\n" breaks lines. Without dimensions the content size fits the text (its
// width grows with it). With a width, lines wrap at spaces (a word longer than the width is cut)
// and the horizontal alignment places each line; with a height too, the vertical alignment places
// the block. The text is drawn in the node's displayed colour and opacity (white by default).
//
// Font: the label's own font file when one is given (a path resolved through FileUtils), else the
// default font: setDefaultFontFile(), else the ENGINE_FONT_FILE environment variable, else
// DejaVuSans.ttf of the DejaVu fonts package, looked for under the data folders of
// XDG_DATA_DIRS. Without a font the label logs why and shows nothing.
class Label : public Node {
    friend struct engine::CreateAccess;

public:
    enum class HAlign { LEFT, CENTER, RIGHT };
    enum class VAlign { TOP, CENTER, BOTTOM };

    static constexpr const char* FONT_ENVIRONMENT_VARIABLE = "ENGINE_FONT_FILE";
    // Font sizes above this (in points) are refused, as is a text picture beyond what Image
    // decodes (Image::MAX_SIDE per side, Image::MAX_DECODED_BYTES): the label then draws nothing.
    static constexpr float MAX_FONT_SIZE = 1024.0f;

    static Label* create(const std::string& text = "", float fontSize = 24.0f,
                         const std::string& fontFile = "");
    static Label* create(const std::string& text, float fontSize, const Size& dimensions, HAlign hAlign,
                         VAlign vAlign = VAlign::TOP, const std::string& fontFile = "");

    bool init(const std::string& text, float fontSize, const Size& dimensions, HAlign hAlign, VAlign vAlign,
              const std::string& fontFile);

    void setString(const std::string& text);
    const std::string& getString() const { return text_; }

    // Pixel height of the em square, in points; must be positive.
    void setFontSize(float size);
    float getFontSize() const { return fontSize_; }

    // Empty: the default font.
    void setFontFile(const std::string& fontFile);
    const std::string& getFontFile() const { return fontFile_; }

    // Zero width: no wrapping; zero height: the text's own height.
    void setDimensions(const Size& dimensions);
    const Size& getDimensions() const { return dimensions_; }
    void setHorizontalAlignment(HAlign align);
    HAlign getHorizontalAlignment() const { return hAlign_; }
    void setVerticalAlignment(VAlign align);
    VAlign getVerticalAlignment() const { return vAlign_; }

    // Lines after wrapping.
    int getLineCount() const { return lineCount_; }
    // The text as drawn (white, coverage in alpha, straight alpha); null for empty text.
    const Image* getTextImage() const { return image_.get(); }

    void setBlendFunc(const BlendFunc& blendFunc) { blendFunc_ = blendFunc; }
    const BlendFunc& getBlendFunc() const { return blendFunc_; }

    void draw(Renderer* renderer, const Mat4& transform, uint32_t flags) override;

    // The process-wide default font file (empty: the environment variable, then the DejaVu search).
    static void setDefaultFontFile(const std::string& path);
    // The default font file found now, or "" (logged) when there is none.
    static std::string findDefaultFontFile();

protected:
    Label() = default;

private:
    // Each logs the refusal.
    static bool acceptsFontSize(float size);
    static bool acceptsPictureSize(double width, double height);
    // Lays the text out and draws it into the image; sets the content size.
    void updateText();

    std::string text_;
    float fontSize_ = 24.0f;
    std::string fontFile_;
    Size dimensions_;
    HAlign hAlign_ = HAlign::LEFT;
    VAlign vAlign_ = VAlign::TOP;
    BlendFunc blendFunc_ = BlendFunc::ALPHA_PREMULTIPLIED;
    int lineCount_ = 0;
    RefPtr<Image> image_;
    RefPtr<Texture2D> texture_;
    bool initialised_ = false;
};

} // namespace engine
