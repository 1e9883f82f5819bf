/*
 * Lets a mask be laid on either of two eyes and taken off again with a tap. A refresh places a
 * touch node over each named bone and keeps nodes, boxes, names and tools in static members, so
 * all instances share one visit's eyes. Rubbing over a free eye moves the tool's picture onto the
 * bone's skin. A tap there sends a click event, and the instance whose tool laid the mask takes it
 * back and runs the after effect. The shared state is dropped when a touch node leaves the stage
 * or the manager sits under another layer.
 */
#include "Classes/codebase_mine/component/runtimetool/tool_effect/LogicEyeMask_1.h"

#include "Classes/codebase_mine/component/runtimetool/tool_effect/LogicSupport.h"
#include "Classes/codebase_mine/core/utils/FrameWorkHelper.h"
#include "Classes/components/runtimetool/CreateDynamic.h"
#include "Classes/components/runtimetool/LogicData.h"
#include "Classes/components/runtimetool/Tool.h"
#include "Classes/components/runtimetool/ToolBean.h"
#include "Classes/components/runtimetool/ToolManager.h"
#include "engine/2d/Director.h"
#include "engine/2d/EventCustom.h"
#include "engine/2d/EventDispatcher.h"
#include "engine/2d/EventListenerCustom.h"
#include "engine/2d/EventListenerTouchOneByOne.h"
#include "engine/2d/Sprite.h"
#include "engine/2d/Touch.h"
#include "engine/armature/Armature.h"
#include "engine/armature/Bone.h"
#include "engine/base/Create.h"

#include <vector>

using namespace engine;
using namespace logic_support;

namespace {

EventDispatcher* dispatcher() {
    return Director::getInstance()->getEventDispatcher();
}

// An eye's touch node: leaving the stage ends the visit it belongs to.
class EyeNode : public Node {
public:
    void onExit() override {
        Node::onExit();
        LogicEyeMask_1::forgetEyes();
    }

protected:
    EyeNode() = default;
    friend struct engine::CreateAccess;
};

} // namespace

OperateLogic* LogicEyeMask_1::createRuntime() {
    return engine::create<LogicEyeMask_1>();
}

LogicEyeMask_1::~LogicEyeMask_1() {
    if (maskListener) {
        // The listener's callback holds a bare this, so it has to go before the logic does.
        dispatcher()->removeEventListener(maskListener.get());
    }
}

// Forgets the current eyes and then removes their nodes from the tree, together with those left
// over from earlier visits.
void LogicEyeMask_1::resetEyeState() {
    forgetEyes();
    std::vector<WeakRef<Node>> ended;
    // Removing a node runs its onExit, which calls forgetEyes again. By then the shared references
    // are empty, and the swap keeps the list being walked out of reach of anything that call might
    // add.
    ended.swap(_endedNodes);
    for (const WeakRef<Node>& eye : ended) {
        if (Node* node = eye.get()) {
            node->removeFromParent();
        }
    }
}

// Can run from inside a node's own onExit, so it does not remove nodes; it drops their listeners
// and queues them in _endedNodes for the next reset.
void LogicEyeMask_1::forgetEyes() {
    for (WeakRef<Node>* eye : {&_leftNode, &_rightNode}) {
        if (Node* node = eye->get()) {
            dispatcher()->removeEventListenersForTarget(node);
            _endedNodes.push_back(*eye);
        }
        eye->reset();
    }
    _leftBoneName.clear();
    _rightBoneName.clear();
    _leftBoundingBox = Rect();
    _rightBoundingBox = Rect();
    _leftTool.reset();
    _rightTool.reset();
    _visitLayer.reset();
}

void LogicEyeMask_1::dataRefresh() {
    OperateLogic::dataRefresh();
    armature = armatureOf(getBean());
    ToolManager* manager = ToolManager::getInstance();
    // Eyes established under another layer (or one now gone) belong to an ended visit, and so do
    // the nodes of a visit already forgotten.
    const bool established = !_leftBoneName.empty() || !_rightBoneName.empty();
    // The null check is needed on its own: a layer that is gone and a manager without a parent are
    // both null and would compare as the same visit.
    if (!established || _visitLayer.get() == nullptr || _visitLayer.get() != manager->getParent()) {
        resetEyeState();
    }
    if (armature != nullptr) {
        std::vector<std::string> names;
        FrameWorkHelper::splitWithForm(getBean()->boneName, names);
        // The first name is the left eye and the second the right; a single name gives a left eye
        // only. Names already set are kept, so another instance refreshed in the same visit reuses
        // the eyes instead of adding nodes.
        if (_leftBoneName.empty() && !names.empty()) {
            _leftBoneName = names[0];
            _visitLayer = WeakRef<Node>(manager->getParent());
            getBoundingBox(boneOf(armature, _leftBoneName), true);
        }
        if (_rightBoneName.empty() && names.size() > 1) {
            _rightBoneName = names[1];
            _visitLayer = WeakRef<Node>(manager->getParent());
            getBoundingBox(boneOf(armature, _rightBoneName), false);
        }
    }
    // Added once per instance however often it is refreshed; a second listener would handle the
    // same click twice.
    if (!maskListener) {
        maskListener = dispatcher()->addCustomEventListener(
            kMaskClickEvent, [this](EventCustom* event) { maskClicked(event); });
    }
}

bool LogicEyeMask_1::getBoundingBox(Bone* bone, bool isLeft) {
    Node* display = displayOf(bone);
    if (display == nullptr) {
        return false;
    }
    ToolManager* manager = ToolManager::getInstance();
    Node* node = engine::create<EyeNode>();
    if (node == nullptr) {
        return false;
    }
    const Size& size = display->getContentSize();
    node->setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    node->setContentSize(size);
    // The display's centre goes through world space into the manager's space, where it matches the
    // node's middle anchor.
    node->setPosition(manager->convertToNodeSpace(
        display->convertToWorldSpace(Vec2(size.width / 2.0f, size.height / 2.0f))));
    node->setScale(bone->getBoneData()->scaleX, bone->getBoneData()->scaleY);
    manager->addChild(node, kEyeNodeZOrder);
    // Read after the scale is set, so the box includes it: a 100 by 60 display at scale 0.5,
    // centred on (200, 300), gives a 50 by 30 box from (175, 285).
    const Rect box = node->getBoundingBox();
    (isLeft ? _leftBoundingBox : _rightBoundingBox) = box;
    (isLeft ? _leftNode : _rightNode) = WeakRef<Node>(node);
    registerEvent(node, box, isLeft);
    return true;
}

void LogicEyeMask_1::registerEvent(Node* node, const Rect& rect, bool isLeft) {
    EventListenerTouchOneByOne* listener = EventListenerTouchOneByOne::create();
    // Touches pass on to other listeners, so an eye does not take them away from what lies below.
    listener->setSwallowTouches(false);
    WeakRef<Node> weak(node);
    // Captures a weak node and the box by value but no logic instance, so the listener may outlive
    // the instance that registered it.
    auto inside = [weak, rect](Touch* touch) {
        Node* alive = weak.get();
        return alive != nullptr && alive->getParent() != nullptr &&
               rect.containsPoint(alive->getParent()->convertToNodeSpace(touch->getLocation()));
    };
    listener->onTouchBegan = [inside](Touch* touch, Event*) { return inside(touch); };
    // The release is tested again, so a finger that slid off the eye makes no click. Tool and name
    // are read at this moment, which picks up a mask laid after the registration.
    listener->onTouchEnded = [inside, isLeft](Touch* touch, Event*) {
        if (!inside(touch)) {
            return;
        }
        LogicData data;
        data.tool = isLeft ? _leftTool.get() : _rightTool.get();
        data.name = isLeft ? _leftBoneName : _rightBoneName;
        // The data lives on this stack frame, so a handler may use the pointer only during the
        // dispatch.
        dispatcher()->dispatchCustomEvent(kMaskClickEvent, &data);
    };
    dispatcher()->addEventListenerWithSceneGraphPriority(listener, node);
}

// The left eye is tried first and wins where the boxes overlap. The text returned for a miss is
// compared literally by the callers and must stay the same in all of them.
std::string LogicEyeMask_1::isInRect(const Vec2& point) {
    if (_leftNode.get() != nullptr && _leftBoundingBox.containsPoint(point)) {
        return _leftBoneName;
    }
    if (_rightNode.get() != nullptr && _rightBoundingBox.containsPoint(point)) {
        return _rightBoneName;
    }
    return "no_rect";
}

void LogicEyeMask_1::touchMove(const Vec2& prev, const Vec2& cur) {
    OperateLogic::touchMove(prev, cur);
    Tool* tool = getTool();
    const std::string name = isInRect(prev);
    // An opacity of 0 means the tool shows no mask to lay, for example because this very rub has
    // already laid it.
    if (tool == nullptr || name == "no_rect" || tool->getUseSprite()->getOpacity() == 0) {
        return;
    }
    auto* skin = dynamic_cast<Sprite*>(displayOf(boneOf(armature, name)));
    // A skin that is not fully transparent already wears a mask, and a second one is not laid over
    // it.
    if (skin == nullptr || skin->getOpacity() != 0) {
        return;
    }
    // The skin remembers the tool's name, which UsingEyeMask_1 sets to the mask's side;
    // maskClicked hands it back to the tool.
    skin->setName(tool->getName());
    skin->setSpriteFrame(tool->getUseSprite()->getSpriteFrame());
    skin->setOpacity(255);
    tool->getUseSprite()->setOpacity(0);
    if (name == _leftBoneName) {
        _leftTool = WeakRef<Tool>(tool);
    } else if (name == _rightBoneName) {
        _rightTool = WeakRef<Tool>(tool);
    }
    sendLogicEvent(kDoneEvent, name);
}

void LogicEyeMask_1::maskClicked(EventCustom* event) {
    const auto* data = static_cast<const LogicData*>(event->getUserData());
    Tool* tool = getTool();
    // Each instance hears every click. Only the one whose tool laid this mask goes on; an eye
    // without a mask has a null tool and is ignored by all.
    if (data == nullptr || data->name == "no_rect" || data->tool == nullptr || data->tool != tool) {
        return;
    }
    const std::string name = data->name;
    auto* skin = dynamic_cast<Sprite*>(displayOf(boneOf(armature, name)));
    if (skin == nullptr || skin->getOpacity() != 255) {
        return;
    }
    const Size& size = skin->getContentSize();
    const Vec2 p =
        tool->convertToNodeSpace(skin->convertToWorldSpace(Vec2(size.width / 2.0f, size.height / 2.0f)));
    skin->setOpacity(0);
    tool->setName(skin->getName());
    // Name, position and opacity must be set before the effect runs: AfterEyeMask_1 finds its mask
    // by the name, starts from this position and does nothing at opacity 0.
    tool->getUseSprite()->setPosition(p);
    tool->getUseSprite()->setOpacity(255);
    ToolManager* manager = ToolManager::getInstance();
    // Holds the tool for the length of the effect, even if something called from it lets go of the
    // tool.
    RefPtr<Tool> keep(tool);
    manager->executeEffect(tool, tool->getAfterState(), manager->getAfterNames(), manager->touchActive());
    sendLogicEvent(kDoneEvent, name);
}

CreateDynamic* LogicEyeMask_1::LogicEyeMask_1gd =
    new CreateDynamic("LogicEyeMask_1", &LogicEyeMask_1::createRuntime);
