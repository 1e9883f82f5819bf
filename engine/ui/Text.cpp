/*
 * Shows a string by keeping a Label as a renderer of the widget. Changes to the string or font go
 * to the label and then through textChanged, which measures again and places the label. The label
 * exists only after init, so the setters and getters must not be called earlier.
 */
#include "engine/ui/Text.h"
#include "engine/base/Create.h"

namespace engine {

Text* Text::create(const std::string& text, const std::string& fontName, float fontSize) {
    return engine::createWith<Text>([&](Text* widget) {
        // init has to come first, since the setters below use the label it creates.
        if (!widget->init()) {
            return false;
        }
        widget->setFontName(fontName);
        widget->setFontSize(fontSize);
        widget->setString(text);
        return true;
    });
}

bool Text::init() {
    if (!Widget::init()) {
        return false;
    }
    label_ = Label::create();
    if (label_ == nullptr) {
        return false;
    }
    label_->setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    addRenderer(label_);
    return true;
}

void Text::setString(const std::string& text) {
    label_->setString(text);
    textChanged();
}

const std::string& Text::getString() const {
    return label_->getString();
}

void Text::setFontSize(float size) {
    label_->setFontSize(size);
    textChanged();
}

float Text::getFontSize() const {
    return label_->getFontSize();
}

void Text::setFontName(const std::string& fontName) {
    label_->setFontFile(fontName);
    textChanged();
}

const std::string& Text::getFontName() const {
    return label_->getFontFile();
}

void Text::setTextColor(const Color3B& color) {
    label_->setColor(color);
}

const Color3B& Text::getTextColor() const {
    return label_->getColor();
}

void Text::setTextHorizontalAlignment(Label::HAlign align) {
    // Unlike the string and font setters, this doesn't measure the text again.
    label_->setHorizontalAlignment(align);
}

void Text::setTextVerticalAlignment(Label::VAlign align) {
    label_->setVerticalAlignment(align);
}

Size Text::pictureSize() const {
    return label_->getContentSize();
}

void Text::textChanged() {
    adaptSizeToPicture();
    // Called explicitly because adaptSizeToPicture does nothing for a size set by hand and may
    // find the measured size unchanged.
    onSizeChanged();
}

void Text::onSizeChanged() {
    if (label_ == nullptr) {
        return;
    }
    // A size set by hand is the box the text wraps in; otherwise the text sets the size.
    label_->setDimensions(isSizeFromPicture() ? Size::ZERO : getContentSize());
    const Size& size = getContentSize();
    // The label's anchor is its middle, so in a 200 by 40 widget it sits at (100, 20).
    label_->setPosition(size.width * 0.5f, size.height * 0.5f);
}

} // namespace engine
