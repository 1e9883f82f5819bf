/*
 * Turns one finger's touch into the life of one tool: a pick at touch down, then either a use or a
 * click. Touch down runs the before effect and arms a 0.3 second timer; use begins when the timer
 * fires or when the finger has travelled more than 10 units, whichever comes first, and a lift
 * before either counts as a click. Tools refer to effects and logics by index into name tables.
 * activeTool_, currentTool_ and logicDownTool_ hold no reference, so the touch methods keep the
 * tool in a RefPtr while outside code runs. registerManager must come before registerTool and the
 * touches.
 */
#include "Classes/components/runtimetool/ToolManager.h"

#include "Classes/components/runtimetool/Effect.h"
#include "Classes/components/runtimetool/OperateLogic.h"
#include "Classes/components/runtimetool/RuntimeFactory.h"
#include "Classes/components/runtimetool/Tool.h"
#include "engine/2d/Director.h"
#include "engine/2d/EventDispatcher.h"
#include "engine/2d/EventListenerTouchOneByOne.h"
#include "engine/2d/Touch.h"
#include "engine/base/Create.h"
#include "engine/base/Log.h"

#include <algorithm>

using namespace engine;

namespace {
constexpr const char* kTag = "ToolManager";
constexpr const char* kUseTimerKey = "ToolManager.executeMoveEffect";
constexpr const char* kNotRegistered = "ToolManager 未注册...";
} // namespace

ToolManager* ToolManager::getInstance() {
    if (!instance_) {
        instance_ = engine::create<ToolManager>();
    }
    return instance_.get();
}

// Unlike getInstance this builds nothing, so it returns null before the first use and after
// destroyInstance.
ToolManager* ToolManager::peekInstance() {
    return instance_.get();
}

void ToolManager::destroyInstance() {
    if (instance_) {
        instance_->clear(true);
    }
    instance_ = nullptr;
}

ToolManager::~ToolManager() {
    if (listener_) {
        Director::getInstance()->getEventDispatcher()->removeEventListener(listener_.get());
    }
}

bool ToolManager::init() {
    if (!Node::init()) {
        return false;
    }
    setContentSize(Director::getInstance()->getWinSize());
    return true;
}

void ToolManager::registerManager(Node* parent, int zOrder) {
    if (!Log::check(!isRegistered(), "ToolManager 已注册,要重新注册请先调用clear()")) {
        return;
    }
    if (!Log::check(parent != nullptr, "ToolManager::registerManager with a null parent")) {
        return;
    }
    // The parent is also the registration mark: isRegistered asks for nothing else, and the
    // listener below is tied to this node's place in the scene.
    parent->addChild(this, zOrder);
    listener_ = EventListenerTouchOneByOne::create();
    listener_->setSwallowTouches(true);
    listener_->onTouchBegan = [this](Touch* touch, Event* event) { return toolTouchBegin(touch, event); };
    listener_->onTouchMoved = [this](Touch* touch, Event* event) { toolTouchMove(touch, event); };
    listener_->onTouchEnded = [this](Touch* touch, Event* event) { toolTouchEnd(touch, event); };
    listener_->onTouchCancelled = [this](Touch* touch, Event* event) { toolTouchCancel(touch, event); };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener_.get(),
                                                                                          this);
}

void ToolManager::clear(bool removeTools) {
    // A finger still down ends its logic's use here: its loop sound never outlasts the scene.
    if (logicDownTool_ != nullptr) {
        // Must run while tools_ still holds its references, because logicDownTool_ does not keep
        // the tool alive.
        logicUp(logicDownTool_);
    }
    if (listener_) {
        Director::getInstance()->getEventDispatcher()->removeEventListener(listener_.get());
        listener_ = nullptr;
    }
    // instance_ still references the manager, so leaving the parent does not destroy it and it can
    // be registered again. The name tables and the callbacks survive as well; clearToolfnCall
    // drops the latter.
    removeFromParentAndCleanup(true);
    if (removeTools) {
        tools_.clear();
    }
    activeTool_ = nullptr;
    currentTool_ = nullptr;
    resetTouchState();
}

void ToolManager::resetTouchState() {
    unschedule(kUseTimerKey);
    moved_ = 0.0f;
    toolInScroll_ = false;
    touchActive_ = false;
    executeMove_ = false;
    inUse_ = true;
    savedZ_ = 0;
    currentTouchId_ = -1;
    logicDownTool_ = nullptr;
}

void ToolManager::clearToolfnCall() {
    toolBegin_ = nullptr;
    toolMove_ = nullptr;
    toolEnd_ = nullptr;
    toolClick_ = nullptr;
    touchTool_ = nullptr;
    toolNotUse_ = nullptr;
}

void ToolManager::registerTool(Tool* tool) {
    if (!isRegistered()) {
        Log::error(kTag, kNotRegistered);
        return;
    }
    if (tool == nullptr || std::any_of(tools_.begin(), tools_.end(),
                                       [tool](const RefPtr<Tool>& entry) { return entry.get() == tool; })) {
        return;
    }
    // The tool is stored before its logic and default effect are set up. A second registration of
    // the same pointer returned above, so neither runs twice for it.
    tools_.emplace_back(tool);
    tool->refreshLogic(tool->getLogicCode());
    executeEffect(tool, tool->getDefaultState(), defaultNames_, false);
    // Tracks the highest z order seen at registration, starting from 0, so that a held tool can be
    // put above the rest: tools at 3 and 7 give 7, and the held one goes to 8. The value is not
    // lowered when tools are cleared.
    maxZ_ = std::max(maxZ_, tool->getLocalZOrder());
}

int32_t ToolManager::isContain(const NameTable& names, const std::string& name) {
    const auto found = std::find(names.begin(), names.end(), name);
    return found == names.end() ? -1 : static_cast<int32_t>(found - names.begin());
}

// Equal names share one entry: adding "a", "b" and "a" again returns 0, 1 and 0. Entries are
// appended and not removed, so an index stored in a tool stays valid.
int32_t ToolManager::addName(NameTable& names, const std::string& name) {
    const int32_t index = isContain(names, name);
    if (index >= 0) {
        return index;
    }
    names.push_back(name);
    return static_cast<int32_t>(names.size() - 1);
}

OperateLogic* ToolManager::getLogic(int32_t index) const {
    if (index < 0 || index >= static_cast<int32_t>(logicNames_.size())) {
        Log::print(LogPriority::Error, kTag, "无效的逻辑处理下标:%d", index);
        return nullptr;
    }
    return RuntimeFactory::getInstance()->getLogicByName(logicNames_[static_cast<std::size_t>(index)]);
}

// An index outside the table is logged and ignored. The "none" entry and a tool under its action
// lock also end here, without running an effect.
void ToolManager::executeEffect(Tool* tool, int32_t index, const NameTable& names, bool touchActive) {
    if (index < 0 || index >= static_cast<int32_t>(names.size())) {
        Log::print(LogPriority::Error, kTag, "无效的效果下标:%d", index);
        return;
    }
    const std::string name = names[static_cast<std::size_t>(index)];
    if (name == kNoneEffect) {
        Log::debug(kTag, "无效果");
        return;
    }
    if (tool == nullptr || tool->isActionLock()) {
        return;
    }
    RefPtr<Effect> effect = RuntimeFactory::getInstance()->getEffectByName(name);
    if (!effect) {
        Log::print(LogPriority::Error, kTag, "没有找到名为%s的效果", name.c_str());
        return;
    }
    // The effect may make others let go of the tool; this reference keeps it alive until execute
    // returns.
    RefPtr<Tool> keep(tool);
    effect->execute(tool, touchActive);
}

void ToolManager::exitActive() {
    Tool* tool = activeTool_;
    if (tool == nullptr) {
        return;
    }
    // Both pointers are dropped before the logic and the effect run, so a nested call to
    // exitActive from either finds no active tool and returns.
    activeTool_ = nullptr;
    if (tool == currentTool_) {
        currentTool_ = nullptr;
    }
    RefPtr<Tool> keep(tool);
    logicUp(tool);
    executeEffect(tool, tool->getAfterState(), afterNames_, touchActive_);
}

// Ends the use but leaves currentTool_ set. Later moves and the lift are then ignored because
// inUse_ is false, until toolEnterUse resumes the same touch or the next touch down clears the
// tool away.
void ToolManager::toolExitUse() {
    inUse_ = false;
    if (currentTool_ == nullptr) {
        return;
    }
    RefPtr<Tool> tool(currentTool_);
    tool->setLocalZOrder(savedZ_);
    executeEffect(tool.get(), tool->getAfterState(), afterNames_, touchActive_);
    // Unlocking comes after the effect, so a tool that is locked on entry skips its after effect
    // and is just released.
    tool->setActionLock(false);
}

bool ToolManager::isToolCanUse() const {
    if (!touchTool_) {
        return true;
    }
    // Runs a copy, so the query may replace or clear touchTool_ without destroying the function
    // being executed. With no query set, use is allowed.
    auto query = touchTool_;
    return query(currentTool_);
}

// With mark the touch also counts as being in use, as if the timer had fired; without it just the
// timer stops, and use can still begin by distance.
void ToolManager::stopExecuteMoveEffect(bool mark) {
    unschedule(kUseTimerKey);
    if (mark) {
        executeMove_ = true;
    }
}

void ToolManager::delayToExecuteMoveEffect() {
    executeMove_ = false;
    scheduleOnce([this](float) { executeMoveEffect(); }, kUseDelay, kUseTimerKey);
}

// The route into use for a finger that is held long enough. It does not ask isToolCanUse, since
// toolTouchBegin arms the timer after that check has passed.
void ToolManager::executeMoveEffect() {
    if (currentTool_ == nullptr) {
        return;
    }
    RefPtr<Tool> tool(currentTool_);
    executeMove_ = true;
    logicDown(tool.get());
    executeEffect(tool.get(), tool->getUsingState(), usingNames_, touchActive_);
    call(toolBegin_, tool.get());
}

void ToolManager::call(const ToolCallback& callback, Tool* tool) const {
    if (callback) {
        // The argument refers to a member that the callback itself may reset, for example through
        // clearToolfnCall, so a copy is run.
        auto copy = callback;
        copy(tool);
    }
}

// While the touch belongs to a scrolling bar a refusal stays silent and the tool remains current,
// because the finger may just be turning a page. Outside a bar the scene is told and the use ends.
void ToolManager::refuseUse(Tool* tool) {
    if (!toolInScroll_) {
        call(toolNotUse_, tool);
        toolExitUse();
    }
}

void ToolManager::logicDown(Tool* tool) {
    // Recorded before the call, so that a clear made from inside the logic still finds a use to
    // end.
    logicDownTool_ = tool;
    tool->executeLogicDown();
}

void ToolManager::logicUp(Tool* tool) {
    if (logicDownTool_ == tool) {
        // Forgotten before the call, so that a clear made from inside the logic does not end the
        // use a second time. The logic hears touch up even when no touch down was recorded, as on
        // a cancel before use began.
        logicDownTool_ = nullptr;
    }
    tool->executeLogicUp();
}

bool ToolManager::isCurrentTouch(const Touch* touch) const {
    return touch != nullptr && touch->getId() == currentTouchId_;
}

bool ToolManager::toolTouchBegin(Touch* touch, Event* event) {
    if (!isRegistered()) {
        Log::error(kTag, kNotRegistered);
        return false;
    }
    if (tools_.empty() || touch == nullptr) {
        return false;
    }
    if (currentTool_ != nullptr) {
        // A tool left from an earlier touch: its use is cut short before a new pick.
        RefPtr<Tool> left(currentTool_);
        Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(kCancelEvent, left.get());
        if (logicDownTool_ == left.get()) {
            logicUp(left.get());
        }
        left->setLocalZOrder(savedZ_);
        executeEffect(left.get(), left->getAfterState(), afterNames_, touchActive_);
        currentTool_ = nullptr;
    }
    unschedule(kUseTimerKey);

    Tool* picked = nullptr;
    // A copy, because a tool's touch handler may change tools_ during the loop. The first tool to
    // accept the touch wins, in order of registration.
    const std::vector<RefPtr<Tool>> tools = tools_;
    for (const RefPtr<Tool>& tool : tools) {
        if (tool->toolTouchBegin(touch, event)) {
            picked = tool.get();
            break;
        }
    }
    executeMove_ = false;
    touchActive_ = false;
    if (picked != nullptr && activeTool_ != nullptr && activeTool_ != picked) {
        // Another tool was picked, so the active one is ended; it gets this touch first so that
        // its after effect can read it.
        activeTool_->setCurrentTouch(touch);
        exitActive();
    }
    if (picked == nullptr && activeTool_ != nullptr) {
        // A touch on no tool goes to the active tool wherever the finger is, and touchActive_
        // tells the effects so.
        touchActive_ = true;
        picked = activeTool_;
    }
    if (picked == nullptr) {
        return false;
    }
    RefPtr<Tool> tool(picked);
    currentTool_ = picked;
    currentTouchId_ = touch->getId();
    moved_ = 0.0f;
    inUse_ = true;
    // Must be read before the raise on the next line, or the tool would later be put back at its
    // raised order.
    savedZ_ = tool->getLocalZOrder();
    tool->setLocalZOrder(maxZ_ + 1);
    tool->setCurrentTouch(touch);
    if (!isToolCanUse()) {
        refuseUse(tool.get());
    } else {
        executeEffect(tool.get(), tool->getBeforeState(), beforeNames_, touchActive_);
        delayToExecuteMoveEffect();
    }
    return true;
}

void ToolManager::toolTouchMove(Touch* touch, Event* event) {
    if (currentTool_ == nullptr || !inUse_ || !isCurrentTouch(touch)) {
        return;
    }
    RefPtr<Tool> tool(currentTool_);
    if (moved_ > kDragDistance || executeMove_) {
        tool->toolTouchMove(touch, event);
        tool->executeLogicMove(touch);
        call(toolMove_, tool.get());
        return;
    }
    // Adds up the path, not the distance from the start, so a wobble counts too. With steps of 4
    // the sums are 4, 8 and 12: the third move starts the use, and the fourth is the first one
    // passed on to the tool and its logic.
    moved_ += touch->getDelta().length();
    if (moved_ <= kDragDistance) {
        return;
    }
    if (!isToolCanUse()) {
        refuseUse(tool.get());
        return;
    }
    // Stops the timer and marks the use as begun, otherwise executeMoveEffect could start the same
    // use again.
    stopExecuteMoveEffect(true);
    logicDown(tool.get());
    call(toolBegin_, tool.get());
    executeEffect(tool.get(), tool->getUsingState(), usingNames_, touchActive_);
}

Tool* ToolManager::endingTool(const Touch* touch) {
    // Another finger's end or cancel leaves the current tool alone.
    if (currentTool_ != nullptr && !isCurrentTouch(touch)) {
        return nullptr;
    }
    moved_ = 0.0f;
    // A tool taken out of use has already had its after effect in toolExitUse, so its lift ends
    // nothing here.
    return inUse_ ? currentTool_ : nullptr;
}

void ToolManager::toolTouchEnd(Touch* touch, Event* event) {
    RefPtr<Tool> tool(endingTool(touch));
    if (!tool) {
        return;
    }
    tool->setLocalZOrder(savedZ_);
    tool->toolTouchEnd(touch, event);
    if (executeMove_) {
        logicUp(tool.get());
        executeEffect(tool.get(), tool->getAfterState(), afterNames_, touchActive_);
        call(toolEnd_, tool.get());
    } else if (!isToolCanUse()) {
        refuseUse(tool.get());
    } else {
        // The timer has to stop here, or a use could begin after the finger has left.
        stopExecuteMoveEffect(true);
        tool->executeLogicClick();
        call(toolClick_, tool.get());
        // The click callback may have dropped the current tool, for example by clearing the
        // manager; the click effect is then skipped.
        if (currentTool_ != nullptr) {
            executeEffect(tool.get(), tool->getClickState(), clickNames_, touchActive_);
        }
    }
    currentTool_ = nullptr;
}

// Unlike a lift this does not become a click: the after effect and the end callback run even when
// the use had not begun.
void ToolManager::toolTouchCancel(Touch* touch, Event* event) {
    RefPtr<Tool> tool(endingTool(touch));
    if (!tool) {
        return;
    }
    unschedule(kUseTimerKey);
    logicUp(tool.get());
    tool->setLocalZOrder(savedZ_);
    tool->toolTouchEnd(touch, event);
    executeEffect(tool.get(), tool->getAfterState(), afterNames_, touchActive_);
    call(toolEnd_, tool.get());
    currentTool_ = nullptr;
}
