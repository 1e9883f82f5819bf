#pragma once

#include "engine/2d/Sprite.h"
#include "engine/base/Create.h"
#include "engine/base/Rect.h"

#include <functional>
#include <string>
#include <vector>

namespace engine {
class Event;
class EventListenerTouchOneByOne;
class Touch;
} // namespace engine

// A free decoration: one finger drags it, two fingers scale and rotate it, and its owner deletes
// it when it is let go outside its active area. A translucent copy shows on top while it is held.
// Only one decoration in the whole game can be held at a time.
class NailDecoSprite : public engine::Sprite {
    friend struct engine::CreateAccess;

public:
    static constexpr uint8_t kHighlightOpacity = 60;
    static constexpr float kHighlightGlobalZ = 1.0f;
    static constexpr float kDegreesPerRadian = 57.29578f;

    // True while some decoration holds a finger.
    static inline bool isHasDecoSelect = false;

    // Null when the picture cannot be loaded. Touch is off until setTouchEnable(true).
    static NailDecoSprite* create(const std::string& path);
    ~NailDecoSprite() override;

    using engine::Sprite::init;
    virtual bool init(const std::string& path);
    virtual float getMinScale() const { return minScale; }
    virtual void setMinScale(float scale) { minScale = scale; }
    virtual float getMaxScale() const { return maxScale; }
    virtual void setMaxScale(float scale) { maxScale = scale; }
    virtual bool touchBegan(engine::Touch* touch, engine::Event* event);
    virtual void touchMoved(engine::Touch* touch, engine::Event* event);
    virtual void touchEnded(engine::Touch* touch, engine::Event* event);
    virtual void touchcancel(engine::Touch* touch, engine::Event* event);
    virtual void setTouchEnable(bool enable);

    void onEnter() override;
    void onExit() override;

    void initData(const std::string& path);
    // World coordinates.
    void setactiveRect(const engine::Rect& rect) { activeRect = rect; }
    const engine::Rect& getActiveRect() const { return activeRect; }
    // The decoration's rectangle in world space, logged.
    engine::Rect getViewRect();

    engine::Sprite* getHighlight() const { return highlight; }
    const std::vector<engine::Touch*>& getHeldTouches() const { return touches; }
    bool isTouchEnabled() const { return touchListener != nullptr; }

    // Called with the decoration after it is let go outside the active area.
    std::function<void(NailDecoSprite*)> dropOutsideCallback;
    // The picture it was made from; owners build copies from it.
    std::string imagePath;

protected:
    NailDecoSprite() = default;

private:
    engine::Rect hitBox() const;
    void achorMagic(const engine::Vec2& worldPoint);
    void startPinch();
    bool removeTouch(engine::Touch* touch);
    // Lets go of every finger without a drop, so another decoration can be picked up.
    void releaseHold();

    float minScale = 0.3f;
    float maxScale = 1.2f;
    engine::EventListenerTouchOneByOne* touchListener = nullptr;
    std::vector<engine::Touch*> touches;
    float startDistance = 0.0f;
    float startScale = 1.0f;
    float startAngle = 0.0f;
    float startRotation = 0.0f;
    engine::Sprite* highlight = nullptr;
    engine::Rect activeRect;
};
