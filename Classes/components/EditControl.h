#pragma once

#include "engine/2d/EventListenerTouchOneByOne.h"
#include "engine/2d/Sprite.h"
#include "engine/base/Create.h"
#include "engine/base/Rect.h"
#include "engine/base/RefPtr.h"

#include <string>

namespace engine {
class Button;
class Event;
class Touch;
} // namespace engine

// A sticker in a tip frame: dragged by its body, scaled and turned by its handle, removed by its
// close button. The frame, handle and close button fade away a second after the last touch.
class EditControl : public engine::Sprite {
    friend struct engine::CreateAccess;

public:
    static constexpr const char* kFramePicture = "editControl/controlTip_bg.png";
    static constexpr const char* kClearFramePicture = "editControl/controlTip_bg_Clear.png";
    static constexpr const char* kClosePicture = "editControl/controlTip_close.png";
    static constexpr const char* kMagnifyPicture = "editControl/controlTip_magnify.png";
    static constexpr const char* kDeleteSound = "delete.mp3";
    // The frame grabs touches this far outside itself.
    static constexpr float kTouchMargin = 27.0f;
    static constexpr int kRaisedZ = 50;
    static constexpr float kMaxScale = 1.5f;
    // Half the diagonal of the 200 x 200 frame: the handle's distance at scale 1.
    static constexpr float kHalfDiagonal = 141.42136f;
    static constexpr float kHideDelay = 1.0f;

    enum TouchMode { kModeNone = 0, kModeMove = 1, kModeScaleDiagonal = 2, kModeScale = 3 };

    // Null when the tip frame cannot be loaded.
    static EditControl* create(const std::string& picture);
    ~EditControl() override;

    void onEnter() override;
    void onExit() override;

    using engine::Sprite::init;
    virtual bool init(const std::string& picture);
    virtual bool onTouchBegan(engine::Touch* touch, engine::Event* event);
    virtual void onTouchMoved(engine::Touch* touch, engine::Event* event);
    virtual void onTouchEnded(engine::Touch* touch, engine::Event* event);
    virtual void onTouchCancelled(engine::Touch* touch, engine::Event* event);
    // Hides the frame, the handle and the close button.
    virtual void updateTipsFrameStatus(float dt);
    virtual engine::Rect getMoveRect() const { return moveRect_; }
    virtual void setMoveRect(const engine::Rect& rect) { moveRect_ = rect; }
    virtual float getMinScale() const { return minScale_; }
    virtual void setMinScale(float scale) { minScale_ = scale; }

    void changeResourceName(const std::string& path);
    // Whether the close button is offered; off hides it and keeps it from taking touches.
    void setClosable(bool closable);

    engine::Button* getCloseButton() const { return closeButton_; }
    engine::Sprite* getMagnifyHandle() const { return magnifyHandle_; }
    engine::Sprite* getContent() const { return content_; }
    int getTouchMode() const { return touchMode_; }
    bool isTipsShown() const { return tipsShown_; }

protected:
    EditControl() = default;

private:
    void showTips();
    void closeControl();

    engine::Button* closeButton_ = nullptr;
    engine::Sprite* magnifyHandle_ = nullptr;
    engine::Sprite* content_ = nullptr;
    engine::RefPtr<engine::EventListenerTouchOneByOne> touchListener_;
    int touchMode_ = kModeNone;
    float startRotation_ = 0.0f;
    bool tipsShown_ = true;
    std::string resourceName_;
    bool touchEnabled_ = true;
    engine::Rect moveRect_;
    float minScale_ = 0.5f;
    bool closable_ = true;
};
