/*
 * Builds a touchable node from three stacked sprites; the normal one sets its size and is the only
 * one visible at first. A touch that hits a visible part becomes the current touch, and moves then
 * drag the use sprite. The executeLogic methods hand the attached logic a world point measured on
 * that sprite, not the finger's own location. The tool owns the bean and the logic keeps its
 * address, while the saved origins serve as rest positions for effects.
 */
#include "Classes/components/runtimetool/Tool.h"

#include "Classes/components/runtimetool/OperateLogic.h"
#include "Classes/components/runtimetool/ToolManager.h"
#include "engine/2d/Sprite.h"
#include "engine/2d/Touch.h"
#include "engine/2d/actions/MoveTo.h"
#include "engine/base/Create.h"
#include "engine/base/Log.h"
#include "engine/base/Rect.h"

#include <algorithm>

using namespace engine;

namespace {
constexpr const char* kTag = "Tool";
}

Tool* Tool::create(const std::string& defaultImg, const std::string& selectImg, const std::string& useImg) {
    return engine::create<Tool>(defaultImg, selectImg, useImg);
}

Tool::~Tool() = default;

bool Tool::init(const std::string& defaultImg, const std::string& selectImg, const std::string& useImg) {
    if (!Node::init()) {
        return false;
    }
    setIgnoreAnchorPointForPosition(false);
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    responsePoint_ = Vec2(0.5f, 0.5f);
    normal_ = Sprite::create();
    select_ = Sprite::create();
    use_ = Sprite::create();
    // The normal image is required because the tool takes its size from it; without one, init
    // fails before any sprite is added.
    if (defaultImg.empty()) {
        Log::error(kTag, "normal image shold not be nullptr!");
        return false;
    }
    normal_->setTexture(defaultImg);
    setContentSize(normal_->getContentSize());
    if (!selectImg.empty()) {
        select_->setTexture(selectImg);
    }
    if (!useImg.empty()) {
        use_->setTexture(useImg);
    }
    use_->setAnchorPoint(dragPoint_);
    const Vec2 centre(getContentSize().width / 2.0f, getContentSize().height / 2.0f);
    for (Sprite* sprite : {normal_, select_, use_}) {
        sprite->setPosition(centre);
    }
    addChild(normal_, kNormalZOrder);
    addChild(select_, kSelectZOrder);
    addChild(use_, kUseZOrder);
    select_->setVisible(false);
    use_->setVisible(false);
    return true;
}

void Tool::updateSelectImg(const std::string& path) {
    select_->setTexture(path);
}

void Tool::updateUseImg(const std::string& path) {
    use_->setTexture(path);
}

void Tool::setDragPoint(const Vec2& point) {
    dragPoint_ = point;
    // The anchor is the point that setPosition places, so this part of the image sits under the
    // finger during a drag.
    use_->setAnchorPoint(point);
}

Vec2 Tool::pointInUse(const Vec2& normalised) const {
    const Size& size = use_->getContentSize();
    // The normalised point is scaled by the sprite's size before conversion: (0.5, 1) on a 40 by
    // 60 sprite is (20, 60) in its own space. Moving or turning the use sprite therefore moves the
    // result.
    return use_->convertToWorldSpace(Vec2(size.width * normalised.x, size.height * normalised.y));
}

Vec2 Tool::getActionPos() const {
    return pointInUse(actionPoint_);
}

Vec2 Tool::getResponsePos() const {
    return pointInUse(responsePoint_);
}

void Tool::refreshLogic(int32_t index) {
    OperateLogic* logic = ToolManager::getInstance()->getLogic(index);
    if (logic == nullptr) {
        return;
    }
    logic_ = logic;
    // The node has to be set before the data, because setData creates the particle system and
    // attaches it to that node. An index without a logic returns earlier and leaves the present
    // logic attached.
    logic->setToolAndNode(this, ToolManager::getInstance()->getParent());
    logic->setData(&bean_);
}

void Tool::setLogicData(const ToolBean& bean) {
    bean_ = bean;
    if (logic_) {
        // The logic already points at bean_, so the copy alone changes its data; this call makes
        // it rebuild what it derived, such as the particles.
        logic_->setData(&bean_);
    }
}

void Tool::saveOriginPos() {
    originDefault_ = normal_->getPosition();
    originSelect_ = select_->getPosition();
    originUse_ = use_->getPosition();
}

void Tool::stopToolAction() {
    stopAllActions();
    // Effects run their actions on the sprites themselves, so stopping the tool's own actions
    // would not end them.
    normal_->stopAllActions();
    select_->stopAllActions();
    use_->stopAllActions();
}

void Tool::moveUseToTouchPos(bool animated) {
    if (currentTouch_ == nullptr) {
        return;
    }
    const Vec2 target = convertToNodeSpace(currentTouch_->getLocation());
    if (animated) {
        use_->runAction(MoveTo::create(kGlideSeconds, target));
    } else {
        use_->setPosition(target);
    }
}

void Tool::addSlefChild(Node* node, bool hitTest) {
    if (node == nullptr) {
        return;
    }
    addChild(node, node->getLocalZOrder());
    // The node is added as a child either way; hitTest only decides whether it can take touches,
    // and the check keeps it from being listed twice.
    if (hitTest && std::none_of(selfChildren_.begin(), selfChildren_.end(),
                                [node](const RefPtr<Node>& entry) { return entry.get() == node; })) {
        selfChildren_.emplace_back(node);
    }
}

bool Tool::isInNode(const Node* node, const Vec2& worldPoint) {
    if (node == nullptr) {
        return false;
    }
    const Vec2 origin = node->convertToWorldSpace(Vec2::ZERO);
    const Size& size = node->getContentSize();
    return Rect(origin.x, origin.y, size.width, size.height).containsPoint(worldPoint);
}

Node* Tool::isTouchSelfChildren(const Vec2& worldPoint, int lowZ, int highZ) const {
    for (const RefPtr<Node>& child : selfChildren_) {
        const int z = child->getLocalZOrder();
        // Both bounds are exclusive, so a child sharing a z-order with one of the three sprites
        // falls in none of the bands. Within a band the first child added wins.
        if (z > lowZ && z < highZ && child->isVisible() && isInNode(child.get(), worldPoint)) {
            return child.get();
        }
    }
    return nullptr;
}

bool Tool::isTouchTool(Touch* touch) {
    const Vec2 point = touch->getLocation();
    // Layer by layer from the bottom up; the first layer that holds the point wins.
    Node* hit = isTouchSelfChildren(point, -1, kNormalZOrder);
    if (hit == nullptr && normal_->isVisible() && isInNode(normal_, point)) {
        hit = normal_;
    }
    if (hit == nullptr) {
        hit = isTouchSelfChildren(point, kNormalZOrder, kSelectZOrder);
    }
    if (hit == nullptr && select_->isVisible() && isInNode(select_, point)) {
        hit = select_;
    }
    if (hit == nullptr) {
        hit = isTouchSelfChildren(point, kSelectZOrder, kUseZOrder);
    }
    // While the tool is active its use sprite does not count as a hit, so only the other parts can
    // catch the touch.
    if (hit == nullptr && use_->isVisible() && !ToolManager::getInstance()->isActive(this) &&
        isInNode(use_, point)) {
        hit = use_;
    }
    if (hit == nullptr) {
        hit = isTouchSelfChildren(point, kUseZOrder, 1000);
    }
    touchedPart_ = hit;
    if (hit != nullptr) {
        currentTouch_ = touch;
    }
    return hit != nullptr;
}

bool Tool::toolTouchBegin(Touch* touch, Event*) {
    // A locked or hidden tool refuses the touch before any state changes, whereas a miss below
    // also clears the current touch.
    if (actionLock_ || !isVisibleWithAncestors()) {
        return false;
    }
    if (!isTouchTool(touch)) {
        currentTouch_ = nullptr;
        return false;
    }
    return true;
}

void Tool::toolTouchMove(Touch* touch, Event*) {
    currentTouch_ = touch;
    use_->setPosition(convertToNodeSpace(touch->getLocation()));
}

void Tool::toolTouchEnd(Touch* touch, Event*) {
    currentTouch_ = touch;
    touchedPart_ = nullptr;
}

void Tool::executeLogicDown() {
    const Vec2 point = getResponsePos();
    if (logic_) {
        logic_->touchDown(point);
    }
}

void Tool::executeLogicMove(Touch* touch) {
    // The sprite is moved to the previous location and then to the current one just to measure the
    // response point at both, and ends under the finger. If the response point lies 30 above the
    // drag point on an upright, unscaled tool, a move from (100, 100) to (110, 100) gives (100,
    // 130) and (110, 130).
    use_->setPosition(convertToNodeSpace(touch->getPreviousLocation()));
    const Vec2 prev = getResponsePos();
    use_->setPosition(convertToNodeSpace(touch->getLocation()));
    const Vec2 cur = getResponsePos();
    if (logic_) {
        logic_->touchMove(prev, cur);
    }
}

void Tool::executeLogicUp() {
    // The point depends on where the use sprite stands now, so call this before an effect sends it
    // back to its origin.
    const Vec2 point = getResponsePos();
    if (logic_) {
        logic_->touchEnd(point);
    }
}

void Tool::executeLogicClick() {
    const Vec2 point = getResponsePos();
    if (logic_) {
        logic_->touchClick(point);
    }
}
