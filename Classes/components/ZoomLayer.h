#pragma once

#include "engine/2d/EventListenerTouchAllAtOnce.h"
#include "engine/2d/LayerColor.h"
#include "engine/base/Create.h"
#include "engine/base/RefPtr.h"

#include <vector>

namespace engine {
class Event;
class Touch;
} // namespace engine

// Lets the player pinch-zoom (scale 1 to 4) and pan one content node, which always keeps covering
// the layer. Sees touches after the scene-graph listeners and swallows none.
class ZoomLayer : public engine::LayerColor {
    friend struct engine::CreateAccess;

public:
    static constexpr float kMinScale = 1.0f;
    static constexpr float kMaxScale = 4.0f;
    static constexpr int kListenerPriority = 1;

    static ZoomLayer* create(engine::Node* content);
    ~ZoomLayer() override;

    virtual bool initWithContent(engine::Node* content);

    engine::Node* getContent() const { return content_; }
    // The content's lower-left corner in the layer's space.
    const engine::Vec2& getOffset() const { return offset_; }

protected:
    ZoomLayer() = default;

private:
    void onTouchesBegan(const std::vector<engine::Touch*>& touches, engine::Event* event);
    void onTouchesMoved(const std::vector<engine::Touch*>& touches, engine::Event* event);
    void keepCovering(engine::Vec2 position);
    void pan(engine::Touch* touch);
    void pinch(engine::Touch* first, engine::Touch* second);

    engine::Node* content_ = nullptr;
    engine::Vec2 offset_;
    engine::RefPtr<engine::EventListenerTouchAllAtOnce> touchListener_;
};
