#pragma once

#include "engine/base/AffineTransform.h"
#include "engine/base/Color.h"
#include "engine/base/Create.h"
#include "engine/base/Mat4.h"
#include "engine/base/Rect.h"
#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"
#include "engine/base/Size.h"
#include "engine/base/Vec2.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace engine {

class Action;
class ActionManager;
class EventDispatcher;
class Renderer;
class Scheduler;

// A node of the scene tree: a transform relative to its parent, children, display state, and the
// actions and schedules bound to it.
//
// Transform model (node space -> parent space): the point p of the node maps to
//     position + pivotShift + R * S * K * (p - anchorInPoints)
// where R rotates clockwise by the rotation (its x axis by rotationSkewY, its y axis by
// rotationSkewX), S scales by scaleX/scaleY (negative values mirror), K skews by skewX/skewY, and
// pivotShift is anchorInPoints when the anchor is ignored for positioning (then `position` is the
// lower-left corner and the anchor is only the pivot), zero otherwise. The additional transform, if
// any, is applied in node space before that. An explicit node-to-parent transform replaces the
// whole computation until it is cleared. Transforms are valid at once; no frame is needed.
//
// Lifetime: a parent retains its children. Destroying a node clears the parent pointer of every
// child that outlives it. `cleanup()` stops the node's actions and schedules, recursively; its
// event listeners pause while it is off stage and go only when it is destroyed.
class Node : public Ref {
    friend struct engine::CreateAccess;

public:
    // Tags are 32-bit unsigned and compared exactly; this value means "no tag".
    static constexpr uint32_t INVALID_TAG = 0xFFFFFFFFu;
    // Flags passed down through visit().
    static constexpr uint32_t FLAGS_TRANSFORM_DIRTY = 1u << 0;
    static constexpr uint32_t FLAGS_CONTENT_SIZE_DIRTY = 1u << 1;
    static constexpr uint32_t FLAGS_DIRTY_MASK = FLAGS_TRANSFORM_DIRTY | FLAGS_CONTENT_SIZE_DIRTY;

    static Node* create();
    ~Node() override;

    virtual bool init();

    // --- Transform properties -------------------------------------------------------------
    void setPosition(const Vec2& position);
    void setPosition(float x, float y) { setPosition(Vec2{x, y}); }
    const Vec2& getPosition() const { return position_; }
    float getPositionX() const { return position_.x; }
    float getPositionY() const { return position_.y; }
    void setPositionX(float x) { setPosition(Vec2{x, position_.y}); }
    void setPositionY(float y) { setPosition(Vec2{position_.x, y}); }

    // Normalised: (0, 0) lower-left, (1, 1) upper-right of the content.
    void setAnchorPoint(const Vec2& anchor);
    const Vec2& getAnchorPoint() const { return anchorPoint_; }
    const Vec2& getAnchorPointInPoints() const { return anchorPointInPoints_; }

    // True: `position` places the lower-left corner and the anchor is only the pivot for scale and
    // rotation. Scenes, layers and colour layers start true; every other node false.
    void setIgnoreAnchorPointForPosition(bool ignore);
    bool isIgnoreAnchorPointForPosition() const { return ignoreAnchorPointForPosition_; }

    // Unscaled size of the content in node space.
    virtual void setContentSize(const Size& size);
    const Size& getContentSize() const { return contentSize_; }

    void setScale(float scale);
    void setScale(float scaleX, float scaleY);
    void setScaleX(float scaleX);
    void setScaleY(float scaleY);
    // The x scale; logs when x and y differ.
    float getScale() const;
    float getScaleX() const { return scaleX_; }
    float getScaleY() const { return scaleY_; }

    // Degrees, clockwise positive. setRotation sets both rotation skews.
    void setRotation(float degrees);
    float getRotation() const;
    void setRotationSkewX(float degrees);
    void setRotationSkewY(float degrees);
    float getRotationSkewX() const { return rotationSkewX_; }
    float getRotationSkewY() const { return rotationSkewY_; }

    // Degrees.
    void setSkewX(float degrees);
    void setSkewY(float degrees);
    float getSkewX() const { return skewX_; }
    float getSkewY() const { return skewY_; }

    // Applied in node space before the node's own transform (node-to-parent = own * additional).
    void setAdditionalTransform(const Mat4& transform);
    void clearAdditionalTransform();

    // Replaces the computed node-to-parent transform until clearNodeToParentTransform(); the
    // property setters keep storing their values meanwhile but do not affect it.
    void setNodeToParentTransform(const Mat4& transform);
    void clearNodeToParentTransform();
    bool hasExplicitNodeToParentTransform() const { return explicitTransform_; }

    // --- Transforms and conversions -------------------------------------------------------
    virtual const Mat4& getNodeToParentTransform() const;
    AffineTransform getNodeToParentAffineTransform() const;
    Mat4 getParentToNodeTransform() const;
    AffineTransform getParentToNodeAffineTransform() const;
    // Through every ancestor (the root's parent space is world space).
    Mat4 getNodeToWorldTransform() const;
    AffineTransform getNodeToWorldAffineTransform() const;
    Mat4 getWorldToNodeTransform() const;
    AffineTransform getWorldToNodeAffineTransform() const;

    Vec2 convertToNodeSpace(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpace(const Vec2& nodePoint) const;
    // Relative to the anchor point: convertToWorldSpaceAR(Vec2::ZERO) is the anchor in world space.
    Vec2 convertToNodeSpaceAR(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpaceAR(const Vec2& nodePoint) const;

    // The content rectangle in parent space: axis-aligned, covering scale, skew and rotation, with a
    // non-negative size whatever the sign of the scales.
    virtual Rect getBoundingBox() const;
    // The product of the x and y scales of this node and all its ancestors.
    Vec2 getScaleProduct() const;

    // --- Display state ---------------------------------------------------------------------
    void setVisible(bool visible);
    bool isVisible() const { return visible_; }
    // This node and every ancestor are visible (what a touch on a hidden branch should check).
    bool isVisibleWithAncestors() const;

    // The node's own opacity and colour; what is shown (the displayed values) also carries the
    // parent's when the parent cascades. Cascade is on by default for every node kind.
    virtual void setOpacity(uint8_t opacity);
    uint8_t getOpacity() const { return realOpacity_; }
    uint8_t getDisplayedOpacity() const { return displayedOpacity_; }
    virtual void updateDisplayedOpacity(uint8_t parentOpacity);
    virtual void setCascadeOpacityEnabled(bool enabled);
    bool isCascadeOpacityEnabled() const { return cascadeOpacityEnabled_; }

    void setColor(const Color3B& color);
    const Color3B& getColor() const { return realColor_; }
    const Color3B& getDisplayedColor() const { return displayedColor_; }
    virtual void updateDisplayedColor(const Color3B& parentColor);
    virtual void setCascadeColorEnabled(bool enabled);
    bool isCascadeColorEnabled() const { return cascadeColorEnabled_; }

    // Whether the node's drawing multiplies its colour by its opacity (premultiplied pictures).
    virtual void setOpacityModifyRGB(bool value) { opacityModifyRGB_ = value; }
    virtual bool isOpacityModifyRGB() const { return opacityModifyRGB_; }

    // --- Ordering --------------------------------------------------------------------------
    // Draw order among siblings: lower first; equal values keep the order of arrival.
    void setLocalZOrder(int z);
    int getLocalZOrder() const { return localZOrder_; }
    // Global ordering for the renderer and the touch dispatch (higher is on top and first to touch).
    virtual void setGlobalZOrder(float z);
    float getGlobalZOrder() const { return globalZOrder_; }
    // Arrival stamp among siblings; a reorder gives a fresh one (in front of equal-z siblings).
    uint64_t getOrderOfArrival() const { return orderOfArrival_; }
    // Changes whenever any node's draw order may have changed (a child added, removed or reordered,
    // a global z set), so that orders derived from the scene graph are rebuilt only then.
    static uint64_t getDrawOrderStamp();

    // --- Identity and user data ------------------------------------------------------------
    void setTag(uint32_t tag) { tag_ = tag; }
    uint32_t getTag() const { return tag_; }
    void setName(const std::string& name) { name_ = name; }
    const std::string& getName() const { return name_; }
    void setUserData(void* data) { userData_ = data; }
    void* getUserData() const { return userData_; }
    // Retained while set.
    void setUserObject(Ref* object);
    Ref* getUserObject() const { return userObject_.get(); }

    // --- Tree ------------------------------------------------------------------------------
    virtual void addChild(Node* child);
    virtual void addChild(Node* child, int localZOrder);
    virtual void addChild(Node* child, int localZOrder, uint32_t tag);
    virtual void addChild(Node* child, int localZOrder, const std::string& name);

    Node* getChildByTag(uint32_t tag) const;
    // First child in insertion order with that name; an empty name finds nothing.
    Node* getChildByName(const std::string& name) const;
    template <class T> T* getChildByName(const std::string& name) const {
        return dynamic_cast<T*>(getChildByName(name));
    }
    template <class T> T* getChildByTag(uint32_t tag) const { return dynamic_cast<T*>(getChildByTag(tag)); }

    // In insertion order (z does not change it). Copy it before a walk that changes the tree.
    const std::vector<Node*>& getChildren() const { return children_; }
    std::size_t getChildrenCount() const { return children_.size(); }
    // In draw order: by local z, then order of arrival.
    const std::vector<Node*>& getSortedChildren() const;
    void sortAllChildren() const;

    Node* getParent() const { return parent_; }

    // `cleanup` stops the removed node's actions and schedules, recursively.
    virtual void removeFromParent();
    virtual void removeFromParentAndCleanup(bool cleanup);
    virtual void removeChild(Node* child, bool cleanup = true);
    virtual void removeChildByTag(uint32_t tag, bool cleanup = true);
    virtual void removeChildByName(const std::string& name, bool cleanup = true);
    virtual void removeAllChildren();
    virtual void removeAllChildrenWithCleanup(bool cleanup);
    // Changes a child's local z; it comes in front of its siblings of the same z.
    virtual void reorderChild(Node* child, int localZOrder);

    // --- Stage callbacks -------------------------------------------------------------------
    // Each base version passes the call on to the children; an override that does not call the
    // base stops them there. Explicit calls on detached subtrees are allowed; a second onEnter on a
    // running node is harmless.
    virtual void onEnter();
    virtual void onEnterTransitionDidFinish();
    virtual void onExitTransitionDidStart();
    virtual void onExit();
    bool isRunning() const { return running_; }

    // Stops actions and schedules of this node and its whole subtree.
    virtual void cleanup();

    // --- Drawing ---------------------------------------------------------------------------
    // Skipped while invisible. Computes this node's world transform from the parent's, visits the
    // children with negative z, draws itself, then visits the other children.
    virtual void visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags);
    // Draws this node alone with its world transform. Empty in the base.
    virtual void draw(Renderer* renderer, const Mat4& transform, uint32_t flags);
    // visit() from the root of the tree with an identity parent transform.
    void visit(Renderer* renderer);

    // --- Actions ---------------------------------------------------------------------------
    // Actions run only while the node is running; one added before the node enters waits for it.
    Action* runAction(Action* action);
    void stopAllActions();
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    void stopAllActionsByTag(int tag);
    Action* getActionByTag(int tag) const;
    std::size_t getNumberOfRunningActions() const;

    // --- Schedules -------------------------------------------------------------------------
    // Calls update(dt) every frame, lower priority first; waits while the node is not running.
    void scheduleUpdate();
    void scheduleUpdateWithPriority(int priority);
    void unscheduleUpdate();
    virtual void update(float dt);

    // A keyed callback bound to this node (replacing one already under the key): every frame, every
    // `interval` seconds, or with `repeat` extra runs after the first (Scheduler::REPEAT_FOREVER for
    // ever) and a first `delay`. Paused while the node is not running.
    void schedule(const std::function<void(float)>& callback, const std::string& key);
    void schedule(const std::function<void(float)>& callback, float interval, const std::string& key);
    void schedule(const std::function<void(float)>& callback, float interval, unsigned int repeat,
                  float delay, const std::string& key);
    // Runs once, `delay` seconds from now.
    void scheduleOnce(const std::function<void(float)>& callback, float delay, const std::string& key);
    void unschedule(const std::string& key);
    bool isScheduled(const std::string& key) const;
    // Every keyed callback and the update of this node.
    void unscheduleAllCallbacks();

    // Pauses or resumes this node's actions, schedules and event listeners (not its children's).
    void pause();
    void resume();

    // What runs this node's timers, actions and listeners: those of the tree it is attached to,
    // which are the Director's at the root (so also for a node not attached yet).
    Scheduler* getScheduler() const;
    ActionManager* getActionManager() const;
    EventDispatcher* getEventDispatcher() const;

protected:
    Node();

    // Called when the displayed opacity or colour changes, for nodes that bake them into vertices.
    virtual void updateColor() {}
    // Recomputes the transform the next time it is asked for.
    void markTransformDirty();
    // True when the transform or the content size changed since the last visit.
    uint32_t processParentFlags(uint32_t parentFlags);
    // The set-up of the full-window containers (scenes, layers): placed by the lower-left corner,
    // the middle as the pivot, the window's size.
    void fillWindow();

private:
    void insertChild(Node* child, int localZOrder);
    void detachChild(Node* child, std::size_t index, bool cleanup);
    void setParent(Node* parent) { parent_ = parent; }
    void updateCascadeOpacity();
    void updateCascadeColor();
    void markChildrenOrderDirty() { childrenOrderDirty_ = true; }

    Vec2 position_;
    Vec2 anchorPoint_;
    Vec2 anchorPointInPoints_;
    Size contentSize_;
    bool ignoreAnchorPointForPosition_ = false;
    float scaleX_ = 1.0f;
    float scaleY_ = 1.0f;
    float rotationSkewX_ = 0.0f;
    float rotationSkewY_ = 0.0f;
    float skewX_ = 0.0f;
    float skewY_ = 0.0f;
    Mat4 additionalTransform_;
    bool useAdditionalTransform_ = false;
    bool explicitTransform_ = false;

    mutable Mat4 transform_;
    mutable bool transformDirty_ = true;
    bool transformChangedSinceVisit_ = true;
    bool contentSizeChangedSinceVisit_ = true;

    bool visible_ = true;
    uint8_t realOpacity_ = 255;
    uint8_t displayedOpacity_ = 255;
    Color3B realColor_ = Color3B::WHITE;
    Color3B displayedColor_ = Color3B::WHITE;
    bool cascadeOpacityEnabled_ = true;
    bool cascadeColorEnabled_ = true;
    bool opacityModifyRGB_ = false;

    int localZOrder_ = 0;
    float globalZOrder_ = 0.0f;
    uint64_t orderOfArrival_ = 0;

    uint32_t tag_ = INVALID_TAG;
    std::string name_;
    void* userData_ = nullptr;
    RefPtr<Ref> userObject_;

    Node* parent_ = nullptr;
    std::vector<Node*> children_;
    mutable std::vector<Node*> sortedChildren_;
    mutable bool childrenOrderDirty_ = false;
    // Set only while removeAllChildren detaches this node.
    bool removingFromParent_ = false;

    bool running_ = false;
    bool transitionFinished_ = false;
};

} // namespace engine
