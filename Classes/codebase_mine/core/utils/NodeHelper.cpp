/*
 * Gathers helpers for touches, widgets, armatures, screen capture, delays, random values, dates
 * and debug overlays. Touch handling on plain nodes runs through setNodeEvent: bone proxies, the
 * screen lock and the debug layers all build on it. Animation sequences share animationQueue_ and
 * currentAnimation_, so one helper runs a single sequence at a time. The date functions form a
 * chain from clock milliseconds through convertToDate to formatted text. Most node helpers log and
 * return when they are given null.
 */
#include "Classes/codebase_mine/core/utils/NodeHelper.h"

#include "Classes/GameZOrders.h"
#include "engine/2d/Director.h"
#include "engine/2d/EventDispatcher.h"
#include "engine/2d/EventListenerTouchOneByOne.h"
#include "engine/2d/LayerColor.h"
#include "engine/2d/RenderTexture.h"
#include "engine/2d/Scene.h"
#include "engine/2d/Scheduler.h"
#include "engine/2d/Sprite.h"
#include "engine/2d/SpriteFrame.h"
#include "engine/2d/Touch.h"
#include "engine/2d/actions/CallFunc.h"
#include "engine/2d/actions/DelayTime.h"
#include "engine/2d/actions/MoveBy.h"
#include "engine/2d/actions/Sequence.h"
#include "engine/armature/Armature.h"
#include "engine/armature/ArmatureData.h"
#include "engine/armature/Bone.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/renderer/Texture2D.h"
#include "engine/ui/Button.h"
#include "engine/ui/Helper.h"
#include "engine/ui/LayoutParameter.h"
#include "engine/ui/LayoutReader.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

using namespace engine;

namespace {

const char* const kTag = "NodeHelper";
// Logged when a random range has a minimum greater than its maximum.
const char* const kMinAboveMax = "最小值大于最大值错误";
const Color4B kDebugColor{255, 255, 0, 160};
constexpr int kDebugZOrder = zorder::kTop;

// A node's bounding box is given in its parent's coordinates, so a world point has to be brought
// there before the two are compared. For a node without a parent, the two spaces are the same.
Vec2 locationInParent(const Node* node, const Vec2& worldPoint) {
    const Node* parent = node->getParent();
    return parent != nullptr ? parent->convertToNodeSpace(worldPoint) : worldPoint;
}

bool containsTouch(const Node* node, const Touch* touch) {
    return node->getBoundingBox().containsPoint(locationInParent(node, touch->getLocation()));
}

// The exact float comparison works because kMarginKeep is a marker passed on unchanged, not a
// computed value.
float keepOr(float value, float old) {
    return value == NodeHelper::kMarginKeep ? old : value;
}

float addUnlessKeep(float value, float old) {
    return value == NodeHelper::kMarginKeep ? old : old + value;
}

// 2024 and 2000 are leap years, 1900 is not.
bool isLeapYear(int64_t year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

// Integer division in C++ rounds towards zero, which would put moments before 1970 on the wrong
// day. This one rounds down: -1 by 1000 gives -1, while -2000 by 1000 stays -2.
int64_t floorDiv(int64_t a, int64_t b) {
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)) ? 1 : 0);
}

} // namespace

// --- _EventParams ------------------------------------------------------------------------------

bool NodeHelper::_EventParams::isTouchInSide() const {
    // The reference may be something other than a node. In that case, or without a touch, the
    // event counts as outside.
    auto* node = dynamic_cast<Node*>(ref);
    if (node == nullptr || touch == nullptr) {
        return false;
    }
    return containsTouch(node, touch);
}

// --- Node touch events -------------------------------------------------------------------------

void NodeHelper::setNodeEvent(Node* node, bool followFinger, NodeEventCallback callback) {
    if (!Log::check(node != nullptr, "setNodeEvent with a null node")) {
        return;
    }
    auto* listener = EventListenerTouchOneByOne::create();
    // Once onTouchBegan returns true, the touch is kept from the listeners behind this one.
    listener->setSwallowTouches(true);
    // The listener goes with the node, so the raw node pointer never outlives it.
    listener->onTouchBegan = [this, node, callback](Touch* touch, Event* event) {
        // Returning false leaves the touch to other listeners, and this one then hears nothing
        // more of it. The ancestors are checked too, since a node inside a hidden parent still has
        // a bounding box that can be hit.
        if (!isAncestorsVisible(node) || !containsTouch(node, touch)) {
            return false;
        }
        if (callback) {
            // The second value is the phase of the touch: 0 began, 1 moved, 2 ended, 3 cancelled.
            callback(_EventParams{node, 0, touch, event});
        }
        return true;
    };
    listener->onTouchMoved = [node, followFinger, callback](Touch* touch, Event* event) {
        // The node moves before the callback runs, so the callback sees the new position.
        if (followFinger) {
            node->setPosition(node->getPosition() + touch->getDelta());
        }
        if (callback) {
            callback(_EventParams{node, 1, touch, event});
        }
    };
    listener->onTouchEnded = [node, callback](Touch* touch, Event* event) {
        // A release outside the node is dropped without a callback. Code that changes a node's
        // look on phase 0 cannot count on phase 2 to change it back.
        if (callback && containsTouch(node, touch)) {
            callback(_EventParams{node, 2, touch, event});
        }
    };
    listener->onTouchCancelled = [node, callback](Touch* touch, Event* event) {
        if (callback) {
            callback(_EventParams{node, 3, touch, event});
        }
    };
    // Scene graph priority offers a touch to nodes drawn in front first.
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, node);
}

void NodeHelper::addNodeEvent(Node* node, NodeEventCallback callback) {
    setNodeEvent(node, false, std::move(callback));
}

void NodeHelper::addNodeMoveEvent(Node* node, NodeEventCallback callback) {
    setNodeEvent(node, true, std::move(callback));
}

// Makes a bone touchable through a separate empty node laid over its display. The node is placed
// once and does not follow the bone when an animation moves it later. Each call adds another node,
// named after the bone.
void NodeHelper::addBoneEvent(Node* parent, Armature* armature, const std::string& boneName,
                              NodeEventCallback callback) {
    if (!Log::check(parent != nullptr && armature != nullptr,
                    "addBoneEvent needs a parent and an armature")) {
        return;
    }
    Bone* bone = armature->getBone(boneName);
    if (!Log::check(bone != nullptr, "The Bone is nullptr")) {
        return;
    }
    Node* display = bone->getDisplayRenderNode();
    if (!Log::check(display != nullptr, "addBoneEvent: the bone shows no display")) {
        return;
    }
    const Size size = display->getContentSize();
    Node* proxy = Node::create();
    proxy->setName(boneName);
    proxy->setAnchorPoint(Vec2(0.5f, 0.5f));
    proxy->setContentSize(size);
    // The scale comes from the bone's data, not from the pose it has at this moment.
    proxy->setScale(bone->getBoneData()->scaleX, bone->getBoneData()->scaleY);
    // The centre of the display is taken in world space and used as a position in the parent, so
    // the parent's coordinates must match the world's.
    proxy->setPosition(display->convertToWorldSpace(Vec2(size.width / 2, size.height / 2)));
    parent->addChild(proxy);
    setNodeEvent(proxy, false, std::move(callback));
}

// A null node counts as visible.
bool NodeHelper::isAncestorsVisible(Node* node) {
    return node == nullptr || node->isVisibleWithAncestors();
}

// --- Widget touch hooks ------------------------------------------------------------------------

Widget* NodeHelper::findViewByName(Node* root, const std::string& name, WidgetTouchCallback callback) {
    Widget* widget = Helper::seekWidgetByName(root, name);
    // A missing widget is returned as null without a log entry, so the caller has to test for it;
    // addWidgetEvent logs that case. The callback is optional here.
    if (widget != nullptr && callback) {
        widget->addTouchEventListener(std::move(callback));
    }
    return widget;
}

void NodeHelper::addWidgetEvent(Node* root, const std::string& name, WidgetTouchCallback callback) {
    Widget* widget = Helper::seekWidgetByName(root, name);
    if (!Log::check(widget != nullptr, "addWidgetEvent: no widget named \"" + name + "\"")) {
        return;
    }
    widget->addTouchEventListener(std::move(callback));
}

void NodeHelper::setButtonsEvent(Node* node, WidgetTouchCallback callback) {
    if (node == nullptr) {
        return;
    }
    // The walk uses a copy of the child list, so changes to the node's children cannot disturb the
    // loop.
    for (Node* child : std::vector<Node*>(node->getChildren())) {
        if (auto* button = dynamic_cast<Button*>(child)) {
            button->addTouchEventListener(callback);
        } else {
            // Only children that are not buttons are searched further, so a button nested in
            // another button gets no callback.
            setButtonsEvent(child, callback);
        }
    }
}

void NodeHelper::setWidgetsEvent(Node* node, WidgetTouchCallback callback) {
    if (node == nullptr) {
        return;
    }
    for (Node* child : std::vector<Node*>(node->getChildren())) {
        if (auto* widget = dynamic_cast<Widget*>(child)) {
            widget->addTouchEventListener(callback);
        } else {
            // The search stops at the first widget on each branch: a panel widget gets the
            // callback, but the widgets inside it do not.
            setWidgetsEvent(child, callback);
        }
    }
}

// --- Screen lock -------------------------------------------------------------------------------

void NodeHelper::lockScreen() {
    Scene* scene = Director::getInstance()->getRunningScene();
    // A second lock adds nothing, and locks are not counted: after two calls, a single
    // unlockScreen frees the screen.
    if (scene == nullptr || scene->getChildByTag(kScreenLockTag) != nullptr) {
        return;
    }
    const Size visible = Director::getInstance()->getVisibleSize();
    // Alpha 0 makes the red layer invisible; it is there only to catch touches.
    LayerColor* lock = createLayerColor(Rect(Vec2::ZERO, visible), Color4B(255, 0, 0, 0));
    // createLayerColor centres the layer on its position, so the anchor is set back to the corner
    // to cover the screen from the origin.
    lock->setAnchorPoint(Vec2::ZERO);
    lock->setPosition(Vec2::ZERO);
    lock->setGlobalZOrder(static_cast<float>(kScreenLockZOrder));
    scene->addChild(lock, kScreenLockZOrder, kScreenLockTag);
    // Even without a callback the listener claims and swallows the touches inside the layer, and
    // this is what locks the screen.
    addNodeEvent(lock, nullptr);
}

void NodeHelper::unlockScreen() {
    // The lock belongs to the scene it was added to. After a scene change it is not found here,
    // and the new scene starts unlocked.
    Scene* scene = Director::getInstance()->getRunningScene();
    if (scene == nullptr) {
        return;
    }
    if (Node* lock = scene->getChildByTag(kScreenLockTag)) {
        scene->removeChild(lock, true);
    }
}

bool NodeHelper::isScreenLocked() const {
    Scene* scene = Director::getInstance()->getRunningScene();
    return scene != nullptr && scene->getChildByTag(kScreenLockTag) != nullptr;
}

void NodeHelper::keepOwnColourAndOpacity(Node* node) {
    if (!Log::check(node != nullptr, "keepOwnColourAndOpacity with a null node")) {
        return;
    }
    // These flags act downwards: with both off, the node's opacity and colour are no longer passed
    // on to its children.
    node->setCascadeOpacityEnabled(false);
    node->setCascadeColorEnabled(false);
}

// The origin of the rectangle becomes the centre of the layer, not its corner. An origin of (100,
// 100) with a size of 40 x 20 covers 80 to 120 across and 90 to 110 up.
LayerColor* NodeHelper::createLayerColor(const Rect& rect, const Color4B& color) {
    LayerColor* layer = LayerColor::create(color, rect.size.width, rect.size.height);
    if (layer == nullptr) {
        return nullptr;
    }
    // A colour layer ignores its anchor by default, so without this the anchor set next would not
    // affect the position.
    layer->setIgnoreAnchorPointForPosition(false);
    layer->setAnchorPoint(Vec2(0.5f, 0.5f));
    layer->setPosition(rect.origin);
    return layer;
}

// --- Bones and armatures -----------------------------------------------------------------------

void NodeHelper::changeBoneSkin(Armature* armature, const std::string& boneName,
                                const std::string& picturePath) {
    // A picture that fails to load arrives as a null sprite, which the other overload refuses.
    changeBoneSkin(armature, boneName, Sprite::create(picturePath));
}

void NodeHelper::changeBoneSkin(Armature* armature, const std::string& boneName, Sprite* sprite) {
    if (!Log::check(armature != nullptr, "The Armature is nullptr")) {
        return;
    }
    Bone* bone = armature->getBone(boneName);
    if (bone == nullptr) {
        return;
    }
    // A picture that did not load must not blank or replace the current skin.
    if (!Log::check(sprite != nullptr, "changeBoneSkin: no sprite for bone \"" + boneName + "\"")) {
        return;
    }
    DisplayManager* displays = bone->getDisplayManager();
    // Display 0 is made current so that the change below is seen. A bone without displays has no
    // index 0 to switch to.
    if (displays->getDisplayCount() > 0) {
        bone->changeDisplayWithIndex(0, true);
    }
    // An existing skin keeps its node and only gets a new frame. Otherwise the sprite is added as
    // display 0 and has to be selected, because adding it does not by itself bring it into view.
    if (displays->isSkin(0)) {
        displays->setSkinSpriteFrame(0, sprite->getSpriteFrame());
    } else if (bone->addDisplay(sprite, 0)) {
        bone->changeDisplayWithIndex(0, true);
    }
}

void NodeHelper::hideBone(Armature* armature, const std::string& boneName) {
    if (armature == nullptr) {
        Log::error(kTag, "Armature can not be nullptr!");
        return;
    }
    Bone* bone = armature->getBone(boneName);
    if (bone == nullptr) {
        return;
    }
    // Index -1 selects no display. The opacity is set as well when a render node is still present
    // afterwards.
    bone->changeDisplayWithIndex(-1, true);
    if (Node* display = bone->getDisplayRenderNode()) {
        display->setOpacity(0);
    }
}

void NodeHelper::showBone(Armature* armature, const std::string& boneName) {
    if (armature == nullptr) {
        Log::error(kTag, "Armature can not be nullptr!");
        return;
    }
    Bone* bone = armature->getBone(boneName);
    // A bone without displays is left alone, since index 0 would not exist.
    if (bone == nullptr || bone->getDisplayManager()->getDisplayCount() == 0) {
        return;
    }
    // The display is switched first because a bone hidden by hideBone may have no render node
    // until then. Index 0 is chosen whatever the bone showed before it was hidden.
    bone->changeDisplayWithIndex(0, true);
    if (Node* display = bone->getDisplayRenderNode()) {
        display->setOpacity(255);
    }
}

void NodeHelper::changeSkinWithScale(Armature* armature, const std::string& boneName, Node* node,
                                     float scale) {
    if (!Log::check(armature != nullptr && node != nullptr,
                    "changeSkinWithScale needs an armature and a node")) {
        return;
    }
    Bone* bone = armature->getBone(boneName);
    BoneData* data = armature->getArmatureData()->getBoneData(boneName);
    if (bone == nullptr || data == nullptr) {
        return;
    }
    // Offsets the node by the part of the bone's position that scaling takes away: for x = 100 and
    // scale 0.8 that is 20, and 100 * 0.8 + 20 is 100 again. The scale is used only for this
    // offset and is not set on the node.
    node->setPosition(data->x * (1.0f - scale), data->y * (1.0f - scale));
    if (bone->addDisplay(node, 0)) {
        bone->changeDisplayWithIndex(0, true);
    }
}

void NodeHelper::setBonesBlendFuncAlpha(Armature* armature) {
    if (!Log::check(armature != nullptr, "setBonesBlendFuncAlpha with a null armature")) {
        return;
    }
    // This blend mode suits textures whose colours are already multiplied by their alpha.
    armature->setBonesBlendFunc(BlendFunc::ALPHA_PREMULTIPLIED);
}

bool NodeHelper::isTouchInBone(Bone* /*bone*/, const Vec2& /*point*/) {
    return false;
}

void NodeHelper::sequenceAnimationList(Armature* armature, const std::vector<std::string>& names) {
    if (!Log::check(armature != nullptr, "sequenceAniamtions with a null armature")) {
        return;
    }
    // A new list drops the names still waiting from an earlier one.
    animationQueue_.clear();
    for (const std::string& name : names) {
        // The end marker cuts the list, and names after it are ignored.
        if (name == kSequenceEnd) {
            break;
        }
        animationQueue_.push_back(name);
    }
    if (animationQueue_.empty()) {
        return;
    }
    armature->getAnimation()->setMovementEventCallFunc(
        [this](Armature* target, MovementEventType type, const std::string& movementID) {
            Log::print(LogPriority::Debug, kTag, "%s = %s, t = %d, size = %d", movementID.c_str(),
                       currentAnimation_.c_str(), static_cast<int>(type),
                       static_cast<int>(animationQueue_.size()));
            // Only the completion of the animation this helper started moves the queue on. Start
            // events, loop events and other animations are ignored.
            if (type != MovementEventType::Complete || movementID != currentAnimation_) {
                return;
            }
            // For the list a, b: a plays while b waits; when a completes, b is taken and the queue
            // is empty; when b completes, the handler is removed and the state cleared.
            if (!animationQueue_.empty()) {
                playNextQueued(target);
                return;
            }
            target->getAnimation()->setMovementEventCallFunc(nullptr);
            animationQueue_.clear();
            currentAnimation_.clear();
        });
    playNextQueued(armature);
}

void NodeHelper::playNextQueued(Armature* armature) {
    // The queue must not be empty, which both callers check. The name is stored before play so
    // that events from the new animation already match it.
    currentAnimation_ = animationQueue_.front();
    animationQueue_.pop_front();
    armature->getAnimation()->play(currentAnimation_);
}

// --- Nodes, layers and widgets -----------------------------------------------------------------

void NodeHelper::setPositionBy(Node* node, float dx, float dy) {
    if (!Log::check(node != nullptr, "setPositionBy with a null node")) {
        return;
    }
    node->setPosition(node->getPosition() + Vec2(dx, dy));
}

void NodeHelper::setLayerColorCenterOfScreen(LayerColor* layer) {
    if (!Log::check(layer != nullptr, "setLayerColorCenterOfScreen with a null layer")) {
        return;
    }
    const Size visible = Director::getInstance()->getVisibleSize();
    // Makes the anchor count, so that the middle of the layer lands on the middle of the visible
    // area.
    layer->setIgnoreAnchorPointForPosition(false);
    layer->setAnchorPoint(Vec2(0.5f, 0.5f));
    layer->setContentSize(visible);
    layer->setPosition(Vec2(visible.width / 2, visible.height / 2));
}

Widget* NodeHelper::loadWidgetFromJson(const std::string& path) {
    return LayoutReader::widgetFromFile(path);
}

// Replaces the margins of a widget side by side; a side given as kMarginKeep stays as it was. A
// widget without a layout parameter has no margins to change and is refused.
void NodeHelper::widgetMarginTo(Widget* widget, float left, float top, float right, float bottom) {
    if (!Log::check(widget != nullptr && widget->getLayoutParameter() != nullptr,
                    "widgetMarginTo needs a widget with a layout parameter")) {
        return;
    }
    LayoutParameter* parameter = widget->getLayoutParameter();
    const Margin old = parameter->getMargin();
    parameter->setMargin(Margin(keepOr(left, old.left), keepOr(top, old.top), keepOr(right, old.right),
                                keepOr(bottom, old.bottom)));
}

void NodeHelper::widgetMarginBy(Widget* widget, float left, float top, float right, float bottom) {
    if (!Log::check(widget != nullptr && widget->getLayoutParameter() != nullptr,
                    "widgetMarginBy needs a widget with a layout parameter")) {
        return;
    }
    LayoutParameter* parameter = widget->getLayoutParameter();
    const Margin old = parameter->getMargin();
    // Adds to the old values: a left margin of 10 with 5 becomes 15, and with kMarginKeep stays
    // 10.
    parameter->setMargin(Margin(addUnlessKeep(left, old.left), addUnlessKeep(top, old.top),
                                addUnlessKeep(right, old.right), addUnlessKeep(bottom, old.bottom)));
}

// Returns an action that moves the widget and then stores matching margins, so that a later layout
// pass puts it in the same place. The caller has to run the action. The final margins are worked
// out now, so margin changes made before it ends are overwritten.
FiniteTimeAction* NodeHelper::widgetMoveBy(Widget* widget, float seconds, const Vec2& offset) {
    if (!Log::check(widget != nullptr, "widgetMoveBy with a null widget")) {
        return nullptr;
    }
    Margin shifted;
    if (LayoutParameter* parameter = widget->getLayoutParameter()) {
        shifted = parameter->getMargin();
    }
    // Moving up brings the widget nearer to the top edge: an offset of (10, 20) turns margins of
    // 50 into top 30, bottom 70, left 60 and right 40.
    shifted.top -= offset.y;
    shifted.bottom += offset.y;
    shifted.left += offset.x;
    shifted.right -= offset.x;
    // The action runs on the widget, so it goes with it and the raw pointer stays valid.
    auto fixMargins = [widget, shifted]() {
        if (LayoutParameter* parameter = widget->getLayoutParameter()) {
            parameter->setMargin(shifted);
        }
    };
    Vec2 move = offset;
    // With no duration the move happens at once, even if the action is never run. The returned
    // action then moves by zero, so running it does not shift the widget twice.
    if (seconds == 0.0f) {
        fixMargins();
        widget->setPosition(widget->getPosition() + offset);
        move = Vec2::ZERO;
    }
    return Sequence::create({MoveBy::create(seconds, move), CallFunc::create(fixMargins)});
}

// --- Capture -----------------------------------------------------------------------------------

RenderTexture* NodeHelper::captureScreen(const std::vector<Node*>& nodes, const Size& size) {
    const Size visible = Director::getInstance()->getVisibleSize();
    if (!Log::check(visible.width > 0 && visible.height > 0, "captureScreen needs a visible size")) {
        return nullptr;
    }
    // One node captured at its own content size is a picture of that node (a framed photo): it is
    // drawn at scale 1, not shrunk as a screen would be into black margins.
    const bool ownSize =
        nodes.size() == 1 && nodes.front() != nullptr && nodes.front()->getContentSize() == size;
    // The larger ratio makes a node of screen size fill the texture, and the excess is cut off.
    // With a 640 x 960 screen and a 320 x 320 picture the ratios are 0.5 and 0.33, so the node is
    // drawn as 320 x 480.
    const float scale = ownSize ? 1.0f : std::max(size.width / visible.width, size.height / visible.height);
    struct Saved {
        float scaleX;
        float scaleY;
        bool ignoreAnchor;
        Vec2 position;
        Vec2 anchor;
    };
    // All states are saved before the first node is changed, so a node listed twice still gets its
    // original state back.
    std::vector<Saved> saved;
    saved.reserve(nodes.size());
    for (Node* node : nodes) {
        if (node == nullptr) {
            // An empty entry for a null node keeps both lists at the same index.
            saved.push_back({});
            continue;
        }
        saved.push_back({node->getScaleX(), node->getScaleY(), node->isIgnoreAnchorPointForPosition(),
                         node->getPosition(), node->getAnchorPoint()});
    }
    RenderTexture* texture =
        RenderTexture::create(static_cast<int>(size.width), static_cast<int>(size.height), true);
    if (texture != nullptr) {
        for (Node* node : nodes) {
            if (node != nullptr) {
                // Each node is drawn centred in the texture, which needs its anchor to count.
                node->setIgnoreAnchorPointForPosition(false);
                node->setScale(scale);
                node->setAnchorPoint(Vec2(0.5f, 0.5f));
                node->setPosition(Vec2(size.width / 2, size.height / 2));
            }
        }
        // Clears to full transparency, so areas no node covers stay see-through.
        texture->beginWithClear(0, 0, 0, 0);
        for (Node* node : nodes) {
            if (node != nullptr) {
                texture->visitNode(node);
            }
        }
        texture->end();
    }
    // Runs even if the texture could not be created; the failure is reported only after the nodes
    // are restored.
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        if (Node* node = nodes[i]) {
            node->setScale(saved[i].scaleX, saved[i].scaleY);
            node->setIgnoreAnchorPointForPosition(saved[i].ignoreAnchor);
            node->setPosition(saved[i].position);
            node->setAnchorPoint(saved[i].anchor);
        }
    }
    if (!Log::check(texture != nullptr, "captureScreen: no render texture")) {
        return nullptr;
    }
    texture->getSprite()->getTexture()->setAntiAliasTexParameters();
    return texture;
}

Sprite* NodeHelper::getScaleSprite(Sprite* sprite, float scale) {
    if (!Log::check(sprite != nullptr, "getScaleSprite with a null sprite")) {
        return nullptr;
    }
    const Vec2 anchor = sprite->getAnchorPoint();
    const Vec2 position = sprite->getPosition();
    // With anchor and position at zero the scaled picture starts at the texture's corner and fills
    // it. Both are put back after drawing.
    sprite->setAnchorPoint(Vec2::ZERO);
    sprite->setPosition(Vec2::ZERO);
    sprite->setScale(scale);
    const Size content = sprite->getContentSize();
    // The texture size is cut to whole pixels: a width of 33 at scale 0.5 gives 16.
    RenderTexture* texture = RenderTexture::create(static_cast<int>(content.width * scale),
                                                   static_cast<int>(content.height * scale));
    if (texture != nullptr) {
        texture->beginWithClear(0, 0, 0, 0);
        texture->visitNode(sprite);
        texture->end();
    }
    sprite->setPosition(position);
    sprite->setAnchorPoint(anchor);
    if (!Log::check(texture != nullptr, "getScaleSprite: no render texture")) {
        return nullptr;
    }
    texture->getSprite()->setFlippedY(true);
    texture->getSprite()->getTexture()->setAntiAliasTexParameters();
    return Sprite::createWithSpriteFrame(texture->getSprite()->getSpriteFrame());
}

// --- Time, random, strings ---------------------------------------------------------------------

std::string NodeHelper::delayInvoked(float seconds, std::function<void()> fn, Node* node) {
    const std::string key = randomUUID(false);
    // With a node, the delay is an action that ends together with the node. The key is known to
    // the scheduler only on the path without a node, so those are the calls cancelDelayInvoked can
    // stop.
    if (node != nullptr) {
        node->runAction(Sequence::create({DelayTime::create(seconds), CallFunc::create(std::move(fn))}));
        return key;
    }
    // The Director's pause already freezes the scheduler; pausing this target as well would keep
    // every later delayed call paused after the game resumes.
    Director::getInstance()->getScheduler()->schedule(
        [fn = std::move(fn)](float) {
            // The zero interval and zero repeats below mean one call after the delay. An empty
            // function is accepted and does nothing.
            if (fn) {
                fn();
            }
        },
        this, 0.0f, 0, seconds, false, key);
    return key;
}

void NodeHelper::cancelDelayInvoked(const std::string& key) {
    // The scheduler finds an entry by key and target together, so the call must come from the
    // helper that scheduled it.
    Director::getInstance()->getScheduler()->unschedule(key, this);
}

bool NodeHelper::percentToDo(float p) {
    // p is a fraction from 0 to 1. The draw lies between 1 and 100, so 0.25 succeeds for 1 to 25,
    // 0 never does and 1 always does. Steps finer than one percent are lost.
    return static_cast<float>(lrand48() % 100 + 1) <= p * 100.0f;
}

int NodeHelper::randomI(int min, int max) {
    if (!Log::check(min <= max, kMinAboveMax)) {
        return min;
    }
    // The added 1 makes max itself possible: 3 to 5 gives a span of 3 and offsets 0 to 2.
    const long span = static_cast<long>(max) - static_cast<long>(min) + 1;
    return static_cast<int>(min + lrand48() % span);
}

float NodeHelper::randomF(float min, float max, int precision) {
    if (!Log::check(min <= max, kMinAboveMax)) {
        return min;
    }
    const float p = std::pow(10.0f, static_cast<float>(precision));
    // Counts the values on a decimal grid, both ends included. From 0.5 to 1.5 with precision 1
    // there are 11 steps, and a draw of 3 gives (3 + 5) / 10 = 0.8. The lower limit of 1 keeps the
    // remainder from dividing by zero.
    const long steps = std::max(1L, static_cast<long>(max * p - min * p + 1));
    const float value = (static_cast<float>(lrand48() % steps) + min * p) / p;
    // Float rounding must not carry a draw past the bounds.
    return std::clamp(value, min, max);
}

std::string NodeHelper::randomUUID(bool lowercase) {
    // Has the 8-4-4-4-12 layout of a UUID but is filled with random letters instead of hexadecimal
    // digits. Uniqueness rests on chance alone.
    std::string key(36, '-');
    const char first = lowercase ? 'a' : 'A';
    for (std::size_t i = 0; i < key.size(); ++i) {
        if (i != 8 && i != 13 && i != 18 && i != 23) {
            key[i] = static_cast<char>(first + lrand48() % 26);
        }
    }
    return key;
}

int64_t NodeHelper::currentTimeMillis() {
    return Director::getInstance()->getClock().nowMilliseconds();
}

std::string NodeHelper::currentTimeMillisString() {
    return std::to_string(currentTimeMillis());
}

NodeHelper::kDate NodeHelper::convertToDate(int64_t millis, int hours) {
    // Rounding down keeps times before 1970 right: -1 ms belongs to second -1. The hour offset is
    // added before the day is cut off, so it can change the date.
    const int64_t seconds = floorDiv(millis, 1000) + static_cast<int64_t>(hours) * 3600;
    int64_t days = floorDiv(seconds, 86400);
    // Lies between 0 and 86399 for negative times too, because the day was rounded down.
    const int64_t secondOfDay = seconds - days * 86400;
    // Civil date from days since 1970-01-01 (proleptic Gregorian).
    days += 719468;
    // Days now count from 1 March of year 0 and are grouped into 400-year cycles of 146097 days.
    // 1970-01-01 is day 719468, which gives era 4 and day 135080 within it.
    const int64_t era = floorDiv(days, 146097);
    const int64_t dayOfEra = days - era * 146097;
    // The corrections take out leap days so that dividing by 365 gives whole years. For day 135080
    // this is (135080 - 92 + 3) / 365 = 369, and the day of the year becomes 306.
    const int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    // Months are numbered from March, which puts the leap day at the end of the year. Five months
    // from March take 153 days, hence the fraction; day 306 gives month 10 and day 1.
    const int64_t mp = (5 * dayOfYear + 2) / 153;
    const int64_t day = dayOfYear - (153 * mp + 2) / 5 + 1;
    // Turns the March-based number back into a calendar month: 0 becomes 3, 9 becomes 12 and 10
    // becomes 1.
    const int64_t month = mp < 10 ? mp + 3 : mp - 9;
    // January and February belong to the next calendar year: 369 + 1600 + 1 = 1970.
    const int64_t year = yearOfEra + era * 400 + (month <= 2 ? 1 : 0);
    kDate date;
    date.year = static_cast<int32_t>(year);
    date.month = static_cast<int32_t>(month);
    date.day = static_cast<int32_t>(day);
    date.hour = static_cast<int32_t>(secondOfDay / 3600);
    date.minute = static_cast<int32_t>(secondOfDay % 3600 / 60);
    date.second = static_cast<int32_t>(secondOfDay % 60);
    // Keeps the input as given, without the hour offset, so it still names the same instant.
    date.millis = millis;
    return date;
}

NodeHelper::kDate NodeHelper::currentTimeDate() {
    // Uses a fixed offset of eight hours from UTC, whatever zone the device is set to.
    return convertToDate(currentTimeMillis(), 8);
}

std::string NodeHelper::convertToDateFormat(const kDate& date, const std::string& format) {
    char text[64] = {};
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
    // The format is a printf pattern whose integer fields are filled in the order year, month,
    // day, hour, minute, second. A shorter pattern such as "%04d-%02d-%02d" uses the first three.
    // It is not a literal, so its fields must be kept to int by hand. Results beyond 63 characters
    // are cut.
    std::snprintf(text, sizeof(text), format.c_str(), date.year, date.month, date.day, date.hour, date.minute,
                  date.second);
#pragma GCC diagnostic pop
    return text;
}

std::string NodeHelper::getCurrentTimeFormat(const std::string& format) {
    return convertToDateFormat(currentTimeDate(), format);
}

// Numbers days from 0001-01-01, which is day 0, so subtracting two results gives the days between
// two dates. 1970-01-01 gives 719162.
int NodeHelper::absDay(const kDate& date) {
    static constexpr int kMonthDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const int y = date.year - 1;
    int days = y * 365 + y / 4 - y / 100 + y / 400;
    // The limits keep a month out of range from reading past the table. Month 13 is allowed and
    // counts all twelve months.
    const int months = std::clamp(date.month, 1, 13) - 1;
    for (int m = 0; m < months && m < 12; ++m) {
        days += kMonthDays[m] + (m == 1 && isLeapYear(date.year) ? 1 : 0);
    }
    return days + date.day - 1;
}

std::vector<std::string> NodeHelper::split(const std::string& text, const std::string& separator) {
    std::vector<std::string> pieces;
    if (!Log::check(!separator.empty(), "split with an empty separator")) {
        pieces.push_back(text);
        return pieces;
    }
    // The added separator lets the loop pick up the last piece as well: "a,b" is searched as
    // "a,b,". Empty text gives one empty piece.
    const std::string padded = text + separator;
    std::size_t start = 0;
    for (std::size_t found = padded.find(separator); found != std::string::npos;
         found = padded.find(separator, start)) {
        pieces.push_back(padded.substr(start, found - start));
        start = found + separator.size();
    }
    return pieces;
}

std::string NodeHelper::splitEdges(const std::string& text, const std::string& left,
                                   const std::string& right) {
    // Takes the last left edge and then the first right edge after it: "x[1]y[2]" with "[" and "]"
    // gives "2". If either edge is missing, the result is empty.
    const std::size_t leftAt = text.rfind(left);
    if (leftAt == std::string::npos) {
        return "";
    }
    const std::size_t from = leftAt + left.size();
    const std::size_t rightAt = text.find(right, from);
    if (rightAt == std::string::npos) {
        return "";
    }
    return text.substr(from, rightAt - from);
}

// --- Debug mode --------------------------------------------------------------------------------

void NodeHelper::debugPosition(Node* node, const Vec2& offset) {
    if (!debug_ || node == nullptr) {
        return;
    }
    // In debug mode the node can be dragged, and its position is logged on release. The offset is
    // subtracted first, so the numbers can be relative to another origin.
    addNodeMoveEvent(node, [offset](_EventParams params) {
        if (!params.isTouchEnded()) {
            return;
        }
        const Vec2 position = params.getRef<Node>()->getPosition() - offset;
        Log::print(LogPriority::Debug, kTag, "Vec2(%.2ff, %.2ff)", position.x, position.y);
    });
}

void NodeHelper::debugRect(const Rect& rect, Node* node) {
    if (!debug_) {
        return;
    }
    // Without a node the overlay goes onto the running scene.
    Node* parent = node != nullptr ? node : Director::getInstance()->getRunningScene();
    if (parent == nullptr) {
        return;
    }
    LayerColor* layer = LayerColor::create(kDebugColor, rect.size.width, rect.size.height);
    layer->setAnchorPoint(Vec2::ZERO);
    layer->setPosition(rect.origin);
    parent->addChild(layer, kDebugZOrder);
    // The overlay can be dragged to a better place, and the log then gives its box in the parent's
    // coordinates.
    addNodeMoveEvent(layer, [](_EventParams params) {
        if (!params.isTouchEnded()) {
            return;
        }
        const Rect box = params.getRef<Node>()->getBoundingBox();
        Log::print(LogPriority::Debug, kTag, "Rect(%.01f, %.01f, %.01f, %.01f);", box.origin.x, box.origin.y,
                   box.size.width, box.size.height);
    });
}

void NodeHelper::debugEnter(const Vec2& point, Node* node, std::function<void()> fn) {
    if (!debug_ || node == nullptr) {
        return;
    }
    LayerColor* layer = LayerColor::create(kDebugColor, 100, 100);
    // The layer is placed by its lower left corner, so half its size is subtracted to centre it on
    // the point.
    layer->setPosition(point - Vec2(50, 50));
    node->addChild(layer, kDebugZOrder);
    addNodeEvent(layer, [fn = std::move(fn)](_EventParams params) {
        if (params.isTouchEnded() && fn) {
            fn();
        }
    });
}

void NodeHelper::debugScale(Node* node, float step) {
    if (!debug_ || node == nullptr) {
        return;
    }
    const Size size = node->getContentSize();
    // Adds two squares that act as buttons: the left one shrinks the node by a step, the right one
    // enlarges it.
    for (float direction : {-1.0f, 1.0f}) {
        LayerColor* layer = LayerColor::create(kDebugColor, 50, 50);
        // The squares are centred 35 to either side of the middle and are 50 wide, which leaves a
        // gap of 20 between them.
        layer->setPosition(Vec2(size.width / 2 + direction * 35 - 25, size.height / 2 - 25));
        // As children of the node, the squares scale along with it.
        node->addChild(layer);
        addNodeEvent(layer, [node, step, direction](_EventParams params) {
            if (!params.isTouchEnded()) {
                return;
            }
            // The new scale starts from the X value and is set on both axes, so a node with
            // unequal scales becomes even.
            node->setScale(node->getScaleX() + direction * step);
            Log::print(LogPriority::Debug, kTag, "scaleX:%f, scaleY:%f", node->getScaleX(),
                       node->getScaleY());
        });
    }
}
