/*
 * Draws a button from up to three sprites, of which at most one is visible at a time. The public
 * load methods store a path, swap the sprite, let the size follow the pictures and then choose the
 * visible sprite again. Press and size changes arrive through the Widget hooks and reuse the same
 * choosing and fitting steps.
 */
#include "engine/ui/Button.h"

#include "engine/2d/Sprite.h"
#include "engine/base/Create.h"

namespace engine {

Button* Button::create() {
    return engine::create<Button>();
}

Button* Button::create(const std::string& normal, const std::string& pressed, const std::string& disabled) {
    Button* button = create();
    if (button != nullptr) {
        button->loadTextures(normal, pressed, disabled);
    }
    return button;
}

bool Button::init() {
    if (!Widget::init()) {
        return false;
    }
    setSwallowTouches(true);
    return true;
}

void Button::loadTextures(const std::string& normal, const std::string& pressed,
                          const std::string& disabled) {
    loadNormalTexture(normal);
    loadPressedTexture(pressed);
    loadDisabledTexture(disabled);
}

void Button::loadNormalTexture(const std::string& path) {
    load(normal_, normalPath_, path);
    adaptSizeToPicture();
    // Needed even while the button is pressed or disabled, because the normal picture stands in
    // for a missing one.
    updateLook();
}

void Button::loadPressedTexture(const std::string& path) {
    load(pressed_, pressedPath_, path);
    adaptSizeToPicture();
    updateLook();
}

void Button::loadDisabledTexture(const std::string& path) {
    load(disabled_, disabledPath_, path);
    adaptSizeToPicture();
    updateLook();
}

void Button::load(Sprite*& slot, std::string& pathSlot, const std::string& path) {
    pathSlot = path;
    replacePicture(slot, path);
    // The slot can be null after the swap, for example when the path was empty.
    if (slot != nullptr) {
        fitRenderer(slot);
    }
}

Size Button::pictureSize() const {
    // Order decides here: with no normal picture, a pressed one of 80x30 wins over a disabled one
    // of 90x40.
    for (Sprite* sprite : {normal_, pressed_, disabled_}) {
        if (sprite != nullptr) {
            return sprite->getContentSize();
        }
    }
    return Size::ZERO;
}

Button::State Button::getState() const {
    // Disabled is tested first, so it wins over a held touch.
    if (!isEnabled()) {
        return State::DISABLED;
    }
    return isHighlighted() ? State::PRESSED : State::NORMAL;
}

Sprite* Button::getShownRenderer() const {
    switch (getState()) {
    case State::DISABLED:
        return disabled_ != nullptr ? disabled_ : normal_;
    case State::PRESSED:
        return pressed_ != nullptr ? pressed_ : normal_;
    case State::NORMAL:
        break;
    }
    return normal_;
}

void Button::updateLook() {
    Sprite* shown = getShownRenderer();
    for (Sprite* sprite : {normal_, pressed_, disabled_}) {
        if (sprite != nullptr) {
            // If shown is null, no existing sprite equals it and all of them are hidden, as with a
            // lone pressed picture in the normal state.
            sprite->setVisible(sprite == shown);
        }
    }
}

void Button::onPressStateChanged() {
    updateLook();
}

void Button::onSizeChanged() {
    for (Sprite* sprite : {normal_, pressed_, disabled_}) {
        fitRenderer(sprite);
    }
}

} // namespace engine
