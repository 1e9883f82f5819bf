#pragma once

#include "engine/2d/EventListenerTouchOneByOne.h"
#include "engine/2d/Node.h"
#include "engine/base/Create.h"
#include "engine/base/RefPtr.h"
#include "engine/ui/LayoutParameter.h"

#include <functional>
#include <string>
#include <vector>

namespace engine {

class Event;
class Sprite;
class Touch;

// A node that takes touches by itself and reports them through one callback.
//
// Touch rules: a press that hits the widget gives BEGAN; moves of that touch give MOVED; the
// release gives ENDED when it is inside the widget and CANCELED when it is outside (or the touch
// is cancelled). A hit needs the widget enabled, and the widget and all its ancestors visible and
// touch-enabled (plain nodes count as touch-enabled); the test goes through the full world
// transform, so a widget scaled to 0 is never hit, and a clipping ancestor hides what lies outside
// it. A claimed touch is swallowed when the widget swallows touches: buttons, check boxes and
// scroll views do by default; plain widgets, panels, pictures and texts do not, so they let
// touches through to what lies beneath them.
//
// The pictures and texts a widget shows are its renderers: nodes drawn under its transform before
// its children, reached by its opacity and colour, but not among getChildren().
class Widget : public Node {
    friend struct engine::CreateAccess;

public:
    enum class TouchEventType { BEGAN = 0, MOVED = 1, ENDED = 2, CANCELED = 3 };
    using TouchCallback = std::function<void(Ref* sender, TouchEventType type)>;

    static Widget* create();
    ~Widget() override;
    bool init() override;

    // Replaces the callback; an empty one removes it.
    void addTouchEventListener(TouchCallback callback);

    // A disabled widget takes no touches (and shows its disabled pictures, where it has them).
    virtual void setEnabled(bool enabled);
    bool isEnabled() const { return enabled_; }
    // Whether the widget listens for touches at all; also gates the widgets below it.
    virtual void setTouchEnabled(bool enabled);
    bool isTouchEnabled() const { return touchEnabled_; }
    // Whether a touch this widget claimed is kept from the listeners after it.
    void setSwallowTouches(bool swallow);
    bool isSwallowTouches() const { return swallowTouches_; }
    // True while a touch that began on the widget is held over it.
    bool isHighlighted() const { return highlighted_; }
    void setHighlighted(bool highlighted);

    // Whether the world point lies on the widget's content rectangle (full transform; a degenerate
    // transform never hits).
    virtual bool hitTest(const Vec2& worldPoint) const;
    // hitTest plus every condition a touch needs: enabled, touch-enabled, and every ancestor visible,
    // touch-enabled and not clipping the point away.
    bool isTouchableAt(const Vec2& worldPoint) const;
    // Whether this widget clips its children to its content rectangle (for drawing and touches).
    virtual bool isClippingChildren() const { return false; }

    // Retained. A parameter already used by another widget is copied.
    void setLayoutParameter(LayoutParameter* parameter);
    // Null when none was set.
    LayoutParameter* getLayoutParameter() const { return layoutParameter_.get(); }
    // Places the children that have a layout parameter; only layouts place anything.
    virtual void doLayout() {}

    // Setting a size by hand stops the size from following the widget's picture or text; this
    // turns following on again (or off).
    void setContentSize(const Size& size) override;
    void setSizeFromPicture(bool follow);
    bool isSizeFromPicture() const { return sizeFromPicture_; }
    // The renderers draw at the widget's global z.
    void setGlobalZOrder(float z) override;
    void updateDisplayedOpacity(uint8_t parentOpacity) override;
    void updateDisplayedColor(const Color3B& parentColor) override;
    void visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) override;
    void onEnter() override;
    void onExit() override;
    void cleanup() override;

    // The renderers, in draw order.
    const std::vector<RefPtr<Node>>& getRenderers() const { return renderers_; }

protected:
    Widget() = default;

    // Touch handlers; overrides call the base to keep the callback rules.
    virtual bool onTouchBegan(Touch* touch, Event* event);
    virtual void onTouchMoved(Touch* touch, Event* event);
    virtual void onTouchEnded(Touch* touch, Event* event);
    virtual void onTouchCancelled(Touch* touch, Event* event);
    // Called on a release inside; the base sends ENDED.
    virtual void releaseUpEvent();
    // Called on a release outside or a cancel; the base sends CANCELED.
    virtual void cancelUpEvent();
    // The pressed look follows isHighlighted(); the enabled look follows isEnabled().
    virtual void onPressStateChanged() {}
    virtual void onSizeChanged() {}
    void sendTouchEvent(TouchEventType type);

    // Renderers are drawn in the order of their z, then of adding, before the children.
    void addRenderer(Node* renderer, int z = 0);
    void removeRenderer(Node* renderer);
    // Swaps the picture renderer in the slot for one of the file at path, at z. The slot is left
    // null for an empty path or a picture that does not load.
    void replacePicture(Sprite*& slot, const std::string& path, int z = 0);
    // Asks the parent layout to place its children again.
    void requestParentLayout();
    // The size the picture or text would give; zero in the base.
    virtual Size pictureSize() const { return Size::ZERO; }
    // Takes pictureSize() as the content size while the size follows the picture.
    void adaptSizeToPicture();
    // Centres a renderer in the content rectangle, stretched over it.
    void fitRenderer(Node* renderer) const;

private:
    friend class LayoutParameter;

    void updateListenerRegistration();

    TouchCallback touchCallback_;
    RefPtr<EventListenerTouchOneByOne> touchListener_;
    Touch* activeTouch_ = nullptr;
    bool enabled_ = true;
    bool touchEnabled_ = true;
    bool swallowTouches_ = false;
    bool highlighted_ = false;
    bool sizeFromPicture_ = true;
    bool adaptingSize_ = false;
    RefPtr<LayoutParameter> layoutParameter_;
    std::vector<RefPtr<Node>> renderers_;
};

} // namespace engine
