#pragma once

#include "engine/2d/Node.h"
#include "engine/base/RefPtr.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace engine {
class Event;
class EventListenerTouchOneByOne;
class Touch;
struct CreateAccess;
} // namespace engine

class OperateLogic;
class Tool;

// The process-wide owner of the care tools in play and of the touch life of the one tool the
// finger holds: which tool a touch picks, when its effects run, when its logic hears the touch and
// when the scene is told. Only the touch that picked the current tool moves, ends or cancels it.
class ToolManager : public engine::Node {
public:
    using ToolCallback = std::function<void(Tool*)>;
    using ToolQuery = std::function<bool(Tool*)>;
    using NameTable = std::vector<std::string>;

    static constexpr const char* kCancelEvent = "cancel_current_tool";
    static constexpr const char* kNoneEffect = "none";
    static constexpr float kUseDelay = 0.3f;
    static constexpr float kDragDistance = 10.0f;

    // Built on first use, a node of the window's size; kept for the whole run.
    static ToolManager* getInstance();
    static ToolManager* peekInstance();
    // Detaches and forgets the instance (a new run, in tests).
    static void destroyInstance();

    ~ToolManager() override;

    void registerManager(engine::Node* parent, int zOrder);
    bool isRegistered() const { return getParent() != nullptr; }
    void clear(bool removeTools);
    void clearToolfnCall();

    void setToolBeginCallback(ToolCallback callback) { toolBegin_ = std::move(callback); }
    void setToolMoveCallback(ToolCallback callback) { toolMove_ = std::move(callback); }
    void setToolEndCallback(ToolCallback callback) { toolEnd_ = std::move(callback); }
    void setToolClickCallback(ToolCallback callback) { toolClick_ = std::move(callback); }
    void setTouchToolCallback(ToolQuery callback) { touchTool_ = std::move(callback); }
    void setToolNotUseCallback(ToolCallback callback) { toolNotUse_ = std::move(callback); }

    void registerTool(Tool* tool);
    const std::vector<engine::RefPtr<Tool>>& getTools() const { return tools_; }

    int32_t addDefaultEffect(const std::string& name) { return addName(defaultNames_, name); }
    int32_t addBeforeEffect(const std::string& name) { return addName(beforeNames_, name); }
    int32_t addUsingEffect(const std::string& name) { return addName(usingNames_, name); }
    int32_t addAfterEffect(const std::string& name) { return addName(afterNames_, name); }
    int32_t addClickEffect(const std::string& name) { return addName(clickNames_, name); }
    int32_t addLogic(const std::string& name) { return addName(logicNames_, name); }
    static int32_t isContain(const NameTable& names, const std::string& name);
    const NameTable& getDefaultNames() const { return defaultNames_; }
    const NameTable& getBeforeNames() const { return beforeNames_; }
    const NameTable& getUsingNames() const { return usingNames_; }
    const NameTable& getAfterNames() const { return afterNames_; }
    const NameTable& getClickNames() const { return clickNames_; }
    const NameTable& getLogicNames() const { return logicNames_; }

    OperateLogic* getLogic(int32_t index) const;
    void executeEffect(Tool* tool, int32_t index, const NameTable& names, bool touchActive);

    void enterActive(Tool* tool) { activeTool_ = tool; }
    void exitActive();
    bool isActive(const Tool* tool) const { return tool != nullptr && activeTool_ == tool; }
    Tool* getActiveTool() const { return activeTool_; }
    Tool* getCurrentTool() const { return currentTool_; }
    bool touchActive() const { return touchActive_; }
    bool isExecuteMove() const { return executeMove_; }
    bool isInUse() const { return inUse_; }
    bool isToolInScroll() const { return toolInScroll_; }
    int32_t getMaxZ() const { return maxZ_; }

    void toolExitUse();
    void toolEnterUse() { inUse_ = true; }
    void setToolInScroll(bool inScroll) { toolInScroll_ = inScroll; }
    bool isToolCanUse() const;
    void stopExecuteMoveEffect(bool mark);
    void delayToExecuteMoveEffect();
    void executeMoveEffect();

    bool toolTouchBegin(engine::Touch* touch, engine::Event* event = nullptr);
    void toolTouchMove(engine::Touch* touch, engine::Event* event = nullptr);
    void toolTouchEnd(engine::Touch* touch, engine::Event* event = nullptr);
    void toolTouchCancel(engine::Touch* touch, engine::Event* event = nullptr);

protected:
    ToolManager() = default;
    friend struct engine::CreateAccess;
    bool init() override;

private:
    static int32_t addName(NameTable& names, const std::string& name);
    // Whether the touch may drive the current tool: only the one that picked it.
    bool isCurrentTouch(const engine::Touch* touch) const;
    // The tool an end or cancel of this touch ends (null when none: no tool, not in use, or
    // another finger); resets the moved distance for the current touch.
    Tool* endingTool(const engine::Touch* touch);
    void call(const ToolCallback& callback, Tool* tool) const;
    void refuseUse(Tool* tool);
    void logicDown(Tool* tool);
    void logicUp(Tool* tool);
    void resetTouchState();

    inline static engine::RefPtr<ToolManager> instance_;

    float moved_ = 0.0f;
    bool toolInScroll_ = false;
    ToolCallback toolBegin_;
    ToolCallback toolMove_;
    ToolCallback toolEnd_;
    ToolCallback toolClick_;
    ToolQuery touchTool_;
    ToolCallback toolNotUse_;
    bool touchActive_ = false;
    bool executeMove_ = false;
    bool inUse_ = true;
    std::vector<engine::RefPtr<Tool>> tools_;
    Tool* activeTool_ = nullptr;
    Tool* currentTool_ = nullptr;
    NameTable defaultNames_;
    NameTable beforeNames_;
    NameTable afterNames_;
    NameTable usingNames_;
    NameTable clickNames_;
    NameTable logicNames_;
    int32_t maxZ_ = 0;
    int32_t savedZ_ = 0;
    int currentTouchId_ = -1;
    // The tool whose logic heard touch down and not yet touch up.
    Tool* logicDownTool_ = nullptr;
    engine::RefPtr<engine::EventListenerTouchOneByOne> listener_;
};
