#pragma once

#include "Classes/GameZOrders.h"
#include "engine/2d/Action.h"
#include "engine/base/Color.h"
#include "engine/base/Rect.h"
#include "engine/base/Singleton.h"
#include "engine/base/Size.h"
#include "engine/base/Vec2.h"
#include "engine/ui/Widget.h"

#include <cstdint>
#include <functional>
#include <list>
#include <string>
#include <vector>

namespace engine {
class Armature;
class Bone;
class Event;
class LayerColor;
class Node;
class Ref;
class RenderTexture;
class Sprite;
class Touch;
} // namespace engine

// Process-wide node and touch utilities: touchable nodes, bones and widgets, the screen lock, bone
// skins, capture, delayed calls, random numbers, dates and string splitting.
class NodeHelper : public engine::Singleton<NodeHelper> {
    friend class engine::Singleton<NodeHelper>;

public:
    // What a node-touch callback receives, by value.
    struct _EventParams {
        engine::Ref* ref = nullptr;
        // 0 began, 1 moved, 2 ended, 3 canceled.
        int32_t phase = 0;
        engine::Touch* touch = nullptr;
        engine::Event* event = nullptr;

        bool isTouchBegan() const { return phase == 0; }
        bool isTouchMoved() const { return phase == 1; }
        bool isTouchEnded() const { return phase == 2; }
        bool isTouchCanceled() const { return phase == 3; }
        // The touch's current location, in the ref node's parent space, lies in its bounding box.
        bool isTouchInSide() const;
        bool isTouchEndedInSide() const { return isTouchEnded() && isTouchInSide(); }
        template <class T> T* getRef() const { return dynamic_cast<T*>(ref); }
    };

    struct kDate {
        int32_t year = 0;
        int32_t month = 0;
        int32_t day = 0;
        int32_t hour = 0;
        int32_t minute = 0;
        int32_t second = 0;
        int64_t millis = 0;
    };

    using NodeEventCallback = std::function<void(_EventParams)>;
    using WidgetTouchCallback = engine::Widget::TouchCallback;

    static constexpr uint32_t kScreenLockTag = 0x8801;
    static constexpr int kScreenLockZOrder = zorder::kTop;
    // A margin value that leaves the margin as it is.
    static constexpr float kMarginKeep = -32768.0f;
    // Ends the name list of sequenceAniamtions.
    static constexpr const char* kSequenceEnd = "SequenceEnd";

    NodeHelper(const NodeHelper&) = delete;
    NodeHelper& operator=(const NodeHelper&) = delete;

    // --- Node touch events -------------------------------------------------------------------
    // A swallowing one-by-one listener living with the node; with followFinger the node is dragged.
    void setNodeEvent(engine::Node* node, bool followFinger, NodeEventCallback callback);
    void addNodeEvent(engine::Node* node, NodeEventCallback callback);
    void addNodeMoveEvent(engine::Node* node, NodeEventCallback callback);
    // Makes a bone touchable through a proxy node (named after the bone) added to the parent.
    void addBoneEvent(engine::Node* parent, engine::Armature* armature, const std::string& boneName,
                      NodeEventCallback callback);
    // True exactly when the node and every ancestor are visible; true for null.
    bool isAncestorsVisible(engine::Node* node);

    // --- Widget touch hooks ------------------------------------------------------------------
    // The first widget of that name under the root (root included, depth first); an empty callback
    // installs nothing.
    engine::Widget* findViewByName(engine::Node* root, const std::string& name,
                                   WidgetTouchCallback callback = nullptr);
    // The same, then cast to T (button, check box, scroll view); null for another kind.
    template <class T>
    T* findViewByName(engine::Node* root, const std::string& name, WidgetTouchCallback callback = nullptr) {
        return dynamic_cast<T*>(findViewByName(root, name, std::move(callback)));
    }
    void addWidgetEvent(engine::Node* root, const std::string& name, WidgetTouchCallback callback);
    // Every button under the node (buttons' own children are not searched).
    void setButtonsEvent(engine::Node* node, WidgetTouchCallback callback);
    // Every widget under the node (widgets' own children are not searched).
    void setWidgetsEvent(engine::Node* node, WidgetTouchCallback callback);

    // --- Screen lock -------------------------------------------------------------------------
    void lockScreen();
    void unlockScreen();
    // True while the running scene carries the lock layer.
    bool isScreenLocked() const;
    // Anchor (0.5, 0.5) honoured for positioning, position = rect origin, size = rect size.
    engine::LayerColor* createLayerColor(const engine::Rect& rect, const engine::Color4B& color);
    // Stops a node passing its colour and opacity down, for clear colour layers that only hold
    // other nodes (the engine cascades both by default, so their alpha 0 would hide the children).
    static void keepOwnColourAndOpacity(engine::Node* node);

    // --- Bones and armatures -----------------------------------------------------------------
    void changeBoneSkin(engine::Armature* armature, const std::string& boneName,
                        const std::string& picturePath);
    void changeBoneSkin(engine::Armature* armature, const std::string& boneName, engine::Sprite* sprite);
    void hideBone(engine::Armature* armature, const std::string& boneName);
    void showBone(engine::Armature* armature, const std::string& boneName);
    void changeSkinWithScale(engine::Armature* armature, const std::string& boneName, engine::Node* node,
                             float scale);
    void setBonesBlendFuncAlpha(engine::Armature* armature);
    bool isTouchInBone(engine::Bone* bone, const engine::Vec2& point);
    // Plays movements one after another; the list ends with kSequenceEnd.
    template <class... Names>
    void sequenceAniamtions(engine::Armature* armature, const std::string& first, const Names&... rest) {
        sequenceAnimationList(armature, std::vector<std::string>{first, std::string(rest)...});
    }
    void sequenceAnimationList(engine::Armature* armature, const std::vector<std::string>& names);

    // --- Nodes, layers and widgets -----------------------------------------------------------
    void setPositionBy(engine::Node* node, float dx, float dy);
    void setLayerColorCenterOfScreen(engine::LayerColor* layer);
    engine::Widget* loadWidgetFromJson(const std::string& path);
    void widgetMarginTo(engine::Widget* widget, float left, float top, float right, float bottom);
    void widgetMarginBy(engine::Widget* widget, float left, float top, float right, float bottom);
    // Not run: a move by the offset, then the shifted margins fixed on the widget.
    engine::FiniteTimeAction* widgetMoveBy(engine::Widget* widget, float seconds, const engine::Vec2& offset);

    // --- Capture -----------------------------------------------------------------------------
    // The nodes drawn centred into a new render texture of that size, scaled as the screen fits into
    // it; one node at its own content size is drawn at scale 1. Null without GL.
    engine::RenderTexture* captureScreen(const std::vector<engine::Node*>& nodes, const engine::Size& size);
    engine::Sprite* getScaleSprite(engine::Sprite* sprite, float scale);

    // --- Time, random, strings, platform -----------------------------------------------------
    // Runs fn once after the delay: on the node's actions when a node is given, else as a keyed
    // one-shot on the scheduler with this helper as target. Returns the key.
    std::string delayInvoked(float seconds, std::function<void()> fn, engine::Node* node = nullptr);
    // Unschedules a scheduler-kept delayed call by its key.
    void cancelDelayInvoked(const std::string& key);
    bool percentToDo(float p);
    int randomI(int min, int max);
    float randomF(float min, float max, int precision);
    std::string randomUUID(bool lowercase);
    int64_t currentTimeMillis();
    std::string currentTimeMillisString();
    kDate convertToDate(int64_t millis, int hours);
    kDate currentTimeDate();
    std::string convertToDateFormat(const kDate& date, const std::string& format);
    std::string getCurrentTimeFormat(const std::string& format);
    int absDay(const kDate& date);
    std::vector<std::string> split(const std::string& text, const std::string& separator);
    std::string splitEdges(const std::string& text, const std::string& left, const std::string& right);
    bool isiPhoneSystem() const { return false; }
    bool isAndroidSystem() const { return true; }

    // --- Debug mode --------------------------------------------------------------------------
    void setDebugModel(bool on) { debug_ = on; }
    bool isDebugModel() const { return debug_; }
    void debugPosition(engine::Node* node, const engine::Vec2& offset);
    void debugRect(const engine::Rect& rect, engine::Node* node = nullptr);
    void debugEnter(const engine::Vec2& point, engine::Node* node, std::function<void()> fn);
    void debugScale(engine::Node* node, float step);

private:
    NodeHelper() = default;
    ~NodeHelper() = default;

    void playNextQueued(engine::Armature* armature);

    bool debug_ = false;
    std::list<std::string> animationQueue_;
    std::string currentAnimation_;
};
