#pragma once

#include "Classes/components/Adapter.h"
#include "engine/2d/EventListenerTouchOneByOne.h"
#include "engine/2d/Layer.h"
#include "engine/base/Create.h"
#include "engine/base/RefPtr.h"

#include <functional>
#include <vector>

namespace engine {
class Event;
class Touch;
} // namespace engine

// A grid of item cells clipped to its own rectangle, scrolled along one axis by drag with inertia
// and bounce-back. A tap reports the item's position from 1; presses go to the adapter.
class GridView : public engine::Layer {
    friend struct engine::CreateAccess;

public:
    enum Direction { kHorizontal = 0, kVertical = 1 };
    using ItemClickCallback = std::function<void(GridView* grid, long position)>;

    // Total movement after which a press turns into a drag.
    static constexpr float kPressSlop = 10.0f;
    static constexpr float kBounceSeconds = 0.3f;
    static constexpr float kDeceleration = 0.9f;

    static GridView* create(const engine::Size& size);
    ~GridView() override;

    void visit(engine::Renderer* renderer, const engine::Mat4& parentTransform,
               uint32_t parentFlags) override;
    void update(float dt) override;

    virtual bool initWithSize(const engine::Size& size);
    virtual bool touchBegin(engine::Touch* touch, engine::Event* event);
    virtual void touchMove(engine::Touch* touch, engine::Event* event);
    virtual void touchEnd(engine::Touch* touch, engine::Event* event);
    virtual void touchCancel(engine::Touch* touch, engine::Event* event);
    virtual void handleMoveLogic(engine::Touch* touch);
    virtual void handleReleaseLogic(engine::Touch* touch);

    // Horizontal with `count` rows, or vertical with `count` columns.
    void setDirection(int direction, int count);
    int getDirection() const { return direction_; }
    void setMarginTop(float margin);
    void setHSpace(float space);
    void setVSpace(float space);
    void setInertia(bool inertia) { inertia_ = inertia; }
    void setOnItemClick(ItemClickCallback callback) { itemClick_ = std::move(callback); }

    // Retained; the old adapter is released.
    void setAdapter(Adapter* adapter);
    Adapter* getAdapter() const { return adapter_.get(); }

    void addGridChild(engine::Node* node);
    void addGridChildren(const std::vector<engine::Node*>& nodes);
    void removeItem(engine::Node* node);
    // From 1; null out of range.
    engine::Node* getItemNode(long position) const;
    long getItemCount() const { return static_cast<long>(items_.size()); }
    void refresh();

    void setTouchEnabled(bool enabled);
    bool isTouchEnabled() const { return touchListener_ != nullptr; }

    // Along the axis: horizontal the container's x, vertical its y below the top (0 at the top).
    float getContentOffset() const;
    void setContentOffset(float offset);
    // The offset that shows the far end.
    float getMaxOffset() const;
    // Carried out by the per-frame update a few frames later.
    void scrollToLeftAndTop(float seconds, bool jumpFirst);
    void scrollToRightAndBottom(float seconds, bool jumpFirst);
    bool isOutOfOffset() const;
    bool isAutoScrolling() const { return autoScrollRunning_; }

    engine::Layer* getContainer() const { return container_; }
    const engine::Size& getViewSize() const { return viewSize_; }
    // The visible rectangle in world space.
    engine::Rect getViewRect() const;

protected:
    GridView() = default;

private:
    void layoutItems();
    void updateBounds();
    void moveContainerAlongAxis(float delta);
    float axisPosition() const;
    void startAutoScroll(float distance, float seconds);
    void runPendingScroll();
    void decelerate(float dt);
    void stopMotion();
    bool isShownOnStage() const;

    float pressTravel_ = 0.0f;
    engine::Node* pressedItem_ = nullptr;
    ItemClickCallback itemClick_;
    bool autoScrollRunning_ = false;
    float autoScrollDistance_ = 0.0f;
    float autoScrollSpeed_ = 0.0f;
    float autoScrollTarget_ = 0.0f;
    engine::Vec2 velocity_;
    engine::Vec2 dragStartPosition_;
    bool inertia_ = true;
    bool pendingScroll_ = false;
    int frameCounter_ = 0;
    float scrollTime_ = 0.0f;
    bool jumpFirst_ = false;
    int scrollTarget_ = 0;
    bool layoutPending_ = false;
    int rows_ = 1;
    int columns_ = 1;
    float upperBound_ = 0.0f;
    float lowerBound_ = 0.0f;
    float marginTop_ = 0.0f;
    float marginLeft_ = 0.0f;
    float marginRight_ = 0.0f;
    float marginBottom_ = 0.0f;
    float columnGap_ = 0.0f;
    float rowGap_ = 0.0f;
    engine::RefPtr<Adapter> adapter_;
    engine::Size viewSize_;
    engine::Layer* container_ = nullptr;
    // Retained, so an item taken out of the container by its owner never dangles here.
    std::vector<engine::RefPtr<engine::Node>> items_;
    engine::RefPtr<engine::EventListenerTouchOneByOne> touchListener_;
    int direction_ = kVertical;
};
