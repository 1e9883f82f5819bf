#pragma once

#include "engine/base/Create.h"
#include "engine/ui/Widget.h"

#include <string>

namespace engine {

class Sprite;

// A widget with up to three pictures: normal, pressed (shown while a touch is held over it) and
// disabled (shown while disabled). Any of them may be left out with an empty path; a state
// without its own picture shows the normal one. The size follows the normal picture (the first
// one there is, without it) unless a size is set by hand, and every picture is stretched over the button's
// rectangle.
class Button : public Widget {
    friend struct engine::CreateAccess;

public:
    enum class State { NORMAL, PRESSED, DISABLED };

    static Button* create();
    static Button* create(const std::string& normal, const std::string& pressed = "",
                          const std::string& disabled = "");
    bool init() override;

    // Replaces all three pictures.
    void loadTextures(const std::string& normal, const std::string& pressed, const std::string& disabled);
    void loadNormalTexture(const std::string& path);
    void loadPressedTexture(const std::string& path);
    void loadDisabledTexture(const std::string& path);
    const std::string& getNormalTexturePath() const { return normalPath_; }
    const std::string& getPressedTexturePath() const { return pressedPath_; }
    const std::string& getDisabledTexturePath() const { return disabledPath_; }

    // Null where there is no picture.
    Sprite* getNormalRenderer() const { return normal_; }
    Sprite* getPressedRenderer() const { return pressed_; }
    Sprite* getDisabledRenderer() const { return disabled_; }

    // The state shown now, and the picture showing it (null when that state has none and neither
    // has the normal one).
    State getState() const;
    Sprite* getShownRenderer() const;

protected:
    Button() = default;

    void onPressStateChanged() override;
    void onSizeChanged() override;
    Size pictureSize() const override;

private:
    void load(Sprite*& slot, std::string& pathSlot, const std::string& path);
    void updateLook();

    Sprite* normal_ = nullptr;
    Sprite* pressed_ = nullptr;
    Sprite* disabled_ = nullptr;
    std::string normalPath_;
    std::string pressedPath_;
    std::string disabledPath_;
};

} // namespace engine
