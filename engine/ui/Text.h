#pragma once

#include "engine/2d/Label.h"
#include "engine/base/Color.h"
#include "engine/base/Create.h"
#include "engine/ui/Widget.h"

#include <string>

namespace engine {

// A widget showing a string through a Label. The size fits the text unless a size is set by
// hand; then the text wraps within it and the alignments place it. The text colour multiplies with
// the widget's own colour and opacity.
class Text : public Widget {
    friend struct engine::CreateAccess;

public:
    // An empty font name is the default font.
    static Text* create(const std::string& text = "", const std::string& fontName = "",
                        float fontSize = 24.0f);
    bool init() override;

    void setString(const std::string& text);
    const std::string& getString() const;
    void setFontSize(float size);
    float getFontSize() const;
    void setFontName(const std::string& fontName);
    const std::string& getFontName() const;
    void setTextColor(const Color3B& color);
    const Color3B& getTextColor() const;
    void setTextHorizontalAlignment(Label::HAlign align);
    void setTextVerticalAlignment(Label::VAlign align);

    Label* getLabel() const { return label_; }

protected:
    Text() = default;

    void onSizeChanged() override;
    Size pictureSize() const override;

private:
    void textChanged();

    Label* label_ = nullptr;
};

} // namespace engine
