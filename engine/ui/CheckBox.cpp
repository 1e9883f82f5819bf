/*
 * Draws a box from two independent layers, a background and a cross above it, and flips its
 * selected flag when a touch is released inside. Each load method goes through one shared load,
 * which ends in updateLook. That method works out from the enabled, highlighted and selected
 * states which sprite of each layer is visible. Code that changes selected_ has to run updateLook
 * afterwards, as setSelected does.
 */
#include "engine/ui/CheckBox.h"

#include "engine/2d/Sprite.h"
#include "engine/base/Create.h"

namespace engine {

namespace {

// Backgrounds under crosses.
constexpr int kBackgroundZ = 0;
constexpr int kCrossZ = 1;

} // namespace

CheckBox* CheckBox::create() {
    return engine::create<CheckBox>();
}

CheckBox* CheckBox::create(const std::string& background, const std::string& backgroundPressed,
                           const std::string& cross, const std::string& backgroundDisabled,
                           const std::string& crossDisabled) {
    CheckBox* box = create();
    if (box != nullptr) {
        box->loadTextures(background, backgroundPressed, cross, backgroundDisabled, crossDisabled);
    }
    return box;
}

bool CheckBox::init() {
    if (!Widget::init()) {
        return false;
    }
    setSwallowTouches(true);
    return true;
}

void CheckBox::loadTextures(const std::string& background, const std::string& backgroundPressed,
                            const std::string& cross, const std::string& backgroundDisabled,
                            const std::string& crossDisabled) {
    loadBackgroundTexture(background);
    loadBackgroundPressedTexture(backgroundPressed);
    loadCrossTexture(cross);
    loadBackgroundDisabledTexture(backgroundDisabled);
    loadCrossDisabledTexture(crossDisabled);
}

void CheckBox::loadBackgroundTexture(const std::string& path) {
    load(background_, backgroundPath_, path, kBackgroundZ);
}

void CheckBox::loadBackgroundPressedTexture(const std::string& path) {
    load(backgroundPressed_, backgroundPressedPath_, path, kBackgroundZ);
}

void CheckBox::loadCrossTexture(const std::string& path) {
    load(cross_, crossPath_, path, kCrossZ);
}

void CheckBox::loadBackgroundDisabledTexture(const std::string& path) {
    load(backgroundDisabled_, backgroundDisabledPath_, path, kBackgroundZ);
}

void CheckBox::loadCrossDisabledTexture(const std::string& path) {
    load(crossDisabled_, crossDisabledPath_, path, kCrossZ);
}

void CheckBox::load(Sprite*& slot, std::string& pathSlot, const std::string& path, int z) {
    pathSlot = path;
    replacePicture(slot, path, z);
    // Done for each picture, since any of the first three loaded can be the one pictureSize
    // reports.
    adaptSizeToPicture();
    if (slot != nullptr) {
        fitRenderer(slot);
    }
    updateLook();
}

Size CheckBox::pictureSize() const {
    // The two disabled pictures are left out, so a box that has only those reports zero.
    for (Sprite* sprite : {background_, backgroundPressed_, cross_}) {
        if (sprite != nullptr) {
            return sprite->getContentSize();
        }
    }
    return Size::ZERO;
}

void CheckBox::setSelected(bool selected) {
    // An unchanged value needs no new look, so repeated calls cost nothing.
    if (selected_ == selected) {
        return;
    }
    selected_ = selected;
    updateLook();
}

void CheckBox::releaseUpEvent() {
    // A callback may drop the last outside reference to this box, and members are still used after
    // it returns.
    RefPtr<CheckBox> keep(this);
    Widget::releaseUpEvent();
    // Toggles the value as it stands after the touch callback. If that callback selects an
    // unselected box, this line unselects it again and UNSELECTED is sent.
    setSelected(!selected_);
    if (eventCallback_) {
        // Calls a copy, because the callback may install another listener and so replace the
        // function object while it runs.
        const EventCallback callback = eventCallback_;
        callback(this, selected_ ? EventType::SELECTED : EventType::UNSELECTED);
    }
}

void CheckBox::updateLook() {
    const bool disabled = !isEnabled();
    Sprite* backgroundShown = background_;
    // A missing disabled background falls back to the normal one, not to the pressed one, even
    // under a held touch.
    if (disabled && backgroundDisabled_ != nullptr) {
        backgroundShown = backgroundDisabled_;
    } else if (!disabled && isHighlighted() && backgroundPressed_ != nullptr) {
        backgroundShown = backgroundPressed_;
    }
    // Stays null while unselected, which hides both crosses in the loop below. The pressed state
    // has no effect on the cross.
    Sprite* crossShown = nullptr;
    if (selected_) {
        crossShown = disabled && crossDisabled_ != nullptr ? crossDisabled_ : cross_;
    }
    for (Sprite* sprite : {background_, backgroundPressed_, backgroundDisabled_}) {
        if (sprite != nullptr) {
            sprite->setVisible(sprite == backgroundShown);
        }
    }
    for (Sprite* sprite : {cross_, crossDisabled_}) {
        if (sprite != nullptr) {
            sprite->setVisible(sprite == crossShown);
        }
    }
}

void CheckBox::onPressStateChanged() {
    updateLook();
}

void CheckBox::onSizeChanged() {
    for (Sprite* sprite : {background_, backgroundPressed_, cross_, backgroundDisabled_, crossDisabled_}) {
        fitRenderer(sprite);
    }
}

} // namespace engine
