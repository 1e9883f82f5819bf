#pragma once

#include "engine/2d/LayerColor.h"
#include "engine/base/Create.h"
#include "engine/base/RefPtr.h"
#include "engine/base/Vec2.h"
#include "engine/ui/Widget.h"

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace engine {
class ClippingNode;
class FiniteTimeAction;
class Sprite;
} // namespace engine

// The common button bar: a fold toggle opening a column (home, music, rate), a more-games button
// below it, and a right-hand panel the scene fills with its own buttons.
class UILayer : public engine::LayerColor {
    friend struct engine::CreateAccess;

public:
    enum UIType : int32_t {
        uiFold = 0,
        uiHome = 1,
        uiMusic = 3,
        uiRate = 4,
        uiMore = 5,
        uiMap = 6,
        uiCustom = 7,
    };

    // Sees every button event first; false stops the bar's own handling of that event.
    using Delegate = std::function<bool(engine::Ref* sender, engine::Widget::TouchEventType type)>;

    static constexpr const char* kFoldPicture = "ui/public/btn_Fold.png";
    static constexpr const char* kUnfoldPicture = "ui/public/btn_Unfold.png";
    static constexpr const char* kColumnPicture = "ui/public/btn_bg_android.png";
    static constexpr const char* kHomePicture = "ui/public/btn_home.png";
    static constexpr const char* kMusicOnPicture = "ui/public/btn_music_on.png";
    static constexpr const char* kMusicOffPicture = "ui/public/btn_music_off.png";
    static constexpr const char* kRatePicture = "ui/public/btn_rate.png";
    static constexpr const char* kMorePicture = "ui/public/btn_more.png";
    static constexpr const char* kMapPicture = "ui/public/btn_map.png";
    static constexpr const char* kHomeDialogText =
        "Are your sure to leave the game? Your current progress will be lost.";
    static constexpr float kEdgeGap = 16.0f;
    static constexpr float kBannerDrop = 100.0f;

    // The button name of a type ("" for uiCustom and unused values).
    static std::string nameOfType(UIType type);

    static UILayer* create(bool bannerAware);

    ~UILayer() override;
    void onEnter() override;
    void onExit() override;

    void addRightPanelItem(engine::Widget* button, UIType type);
    void enterButton();
    void exitButton(std::function<void()> done);
    void setDelegate(Delegate delegate) { delegate_ = std::move(delegate); }
    void foldButton();
    void unFoldButton();
    void addChildToDynamic(engine::Node* node, int zOrder);
    void layoutView(bool bannerShown);
    void hideRightPanel();
    void showRightPanel();

    engine::LayerColor* getButtonLayer() const { return buttonLayer_; }
    // Null for a name the bar does not own.
    engine::Widget* getButton(const std::string& name) const;
    const std::vector<engine::RefPtr<engine::Widget>>& getRightPanel() const { return rightPanel_; }
    engine::Sprite* getColumnBackground() const { return columnBackground_; }
    const engine::Vec2& getFoldPosition() const { return foldPosition_; }
    const engine::Vec2& getFoldedMorePosition() const { return foldedMorePosition_; }
    // The column position of home, music, rate or more; (0, 0) for another name.
    engine::Vec2 getUnfoldedPosition(const std::string& name) const;

protected:
    UILayer() = default;
    bool initWithBannerAware(bool bannerAware);

private:
    void buildColumn();
    void onButtonTouch(engine::Ref* sender, engine::Widget::TouchEventType type);
    void onFoldChanged(bool selected);
    void onMusicChanged();
    void onHomeClicked();

    static engine::FiniteTimeAction* slide(engine::Node* node, float direction);
    static engine::FiniteTimeAction* flyTo(const engine::Vec2& target, bool clockwise);

    bool bannerAware_ = false;
    engine::LayerColor* buttonLayer_ = nullptr;
    engine::Vec2 foldPosition_;
    engine::Vec2 foldedMorePosition_;
    std::map<std::string, engine::Vec2> unfoldedPositions_;
    std::map<std::string, engine::Widget*> buttons_;
    engine::Sprite* columnBackground_ = nullptr;
    engine::ClippingNode* columnClip_ = nullptr;
    std::vector<engine::RefPtr<engine::Widget>> rightPanel_;
    Delegate delegate_;
    // Keys of the toggle's re-enable calls, unscheduled with the bar.
    std::vector<std::string> delayKeys_;
};
