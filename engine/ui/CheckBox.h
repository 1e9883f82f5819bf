#pragma once

#include "engine/base/Create.h"
#include "engine/ui/Widget.h"

#include <functional>
#include <string>

namespace engine {

class Sprite;

// A box that a release inside toggles between selected and not. Pictures: the background, the
// background shown while a touch is held over it, the cross shown while selected, and optional
// disabled versions of the background and the cross. On a release inside, the touch callback gets
// ENDED first; then the box toggles and sends SELECTED or UNSELECTED. setSelected from code sends
// nothing. The size follows the background picture unless a size is set by hand.
class CheckBox : public Widget {
    friend struct engine::CreateAccess;

public:
    enum class EventType { SELECTED = 0, UNSELECTED = 1 };
    using EventCallback = std::function<void(Ref* sender, EventType type)>;

    static CheckBox* create();
    static CheckBox* create(const std::string& background, const std::string& backgroundPressed,
                            const std::string& cross, const std::string& backgroundDisabled = "",
                            const std::string& crossDisabled = "");
    bool init() override;

    void loadTextures(const std::string& background, const std::string& backgroundPressed,
                      const std::string& cross, const std::string& backgroundDisabled,
                      const std::string& crossDisabled);
    void loadBackgroundTexture(const std::string& path);
    void loadBackgroundPressedTexture(const std::string& path);
    void loadCrossTexture(const std::string& path);
    void loadBackgroundDisabledTexture(const std::string& path);
    void loadCrossDisabledTexture(const std::string& path);
    const std::string& getBackgroundTexturePath() const { return backgroundPath_; }
    const std::string& getBackgroundPressedTexturePath() const { return backgroundPressedPath_; }

    // Null where there is no picture.
    Sprite* getBackgroundRenderer() const { return background_; }
    Sprite* getBackgroundPressedRenderer() const { return backgroundPressed_; }
    Sprite* getCrossRenderer() const { return cross_; }
    Sprite* getBackgroundDisabledRenderer() const { return backgroundDisabled_; }
    Sprite* getCrossDisabledRenderer() const { return crossDisabled_; }

    // Silent: no event.
    void setSelected(bool selected);
    bool isSelected() const { return selected_; }

    // Replaces the callback.
    void addEventListener(EventCallback callback) { eventCallback_ = std::move(callback); }

protected:
    CheckBox() = default;

    void releaseUpEvent() override;
    void onPressStateChanged() override;
    void onSizeChanged() override;
    Size pictureSize() const override;

private:
    void load(Sprite*& slot, std::string& pathSlot, const std::string& path, int z);
    void updateLook();

    Sprite* background_ = nullptr;
    Sprite* backgroundPressed_ = nullptr;
    Sprite* cross_ = nullptr;
    Sprite* backgroundDisabled_ = nullptr;
    Sprite* crossDisabled_ = nullptr;
    std::string backgroundPath_;
    std::string backgroundPressedPath_;
    std::string crossPath_;
    std::string backgroundDisabledPath_;
    std::string crossDisabledPath_;
    bool selected_ = false;
    EventCallback eventCallback_;
};

} // namespace engine
