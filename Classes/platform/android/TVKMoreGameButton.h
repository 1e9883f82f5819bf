#pragma once

#include "Classes/platform/android/TVKMoreGameDelegate.h"
#include "engine/2d/Sprite.h"
#include "engine/base/Create.h"
#include "engine/base/Size.h"
#include "engine/base/Vec2.h"

#include <cstdint>
#include <functional>
#include <string>

namespace engine {
class ClippingNode;
class Event;
class Touch;
} // namespace engine

// The corner button advertising other apps: the Java side's button picture with a masked app
// icon that changes every 7 s (large variant), or the small picture alone.
class TVKMoreGameButton : public engine::Sprite, public TVKMoreGameDelegate {
    friend struct engine::CreateAccess;

public:
    using ClickCallback = std::function<void(TVKMoreGameButton*)>;

    static constexpr const char* kMaskPicture = "moregames/moregame_mask.png";
    static constexpr float kIconInterval = 7.0f;
    static constexpr int kButtonZOrder = 9999;

    static TVKMoreGameButton* create(bool small);

    ~TVKMoreGameButton() override;

    void setClickCall(ClickCallback callback) { clickCallback_ = std::move(callback); }
    // Places the button in the parent's bottom-right corner, adding it when it has no parent yet.
    void showButton(engine::Node* parent, bool extraMargin);
    void downloadImagesFinished() override;

    engine::Sprite* getIcon() const { return icon_; }
    engine::ClippingNode* getClippingNode() const { return clippingNode_; }
    bool isSmall() const { return small_; }
    // The shared index of the next icon to show.
    static uint32_t getIconIndex() { return s_iconIndex; }
    static void setIconIndex(uint32_t index) { s_iconIndex = index; }

protected:
    TVKMoreGameButton() = default;
    bool initWithSmall(bool small);

private:
    void initButton();
    void showButton();
    void changeIcon();
    engine::Size getMarginSize(bool extraMargin) const;
    bool picturesAvailable() const;
    bool containsTouch(engine::Touch* touch) const;
    void tint(const engine::Color3B& color);
    bool onTouchBegan(engine::Touch* touch, engine::Event* event);
    void onTouchEnded(engine::Touch* touch, engine::Event* event);

    static uint32_t s_iconIndex;

    ClickCallback clickCallback_;
    engine::Sprite* icon_ = nullptr;
    engine::ClippingNode* clippingNode_ = nullptr;
    engine::Vec2 position_;
    bool small_ = false;
    bool shown_ = false;
    bool smallShown_ = false;
    engine::Size smallButtonSize_;
    engine::Size buttonSize_;
    engine::Size iconSize_;
};
