#pragma once

#include "GuiStage.h"

#include "Classes/components/runtimetool/CreateDynamic.h"
#include "Classes/components/runtimetool/Effect.h"
#include "Classes/components/runtimetool/LogicData.h"
#include "Classes/components/runtimetool/OperateLogic.h"
#include "Classes/components/runtimetool/RuntimeFactory.h"
#include "Classes/components/runtimetool/Tool.h"
#include "Classes/components/runtimetool/ToolManager.h"
#include "engine/2d/EventCustom.h"
#include "engine/2d/EventDispatcher.h"
#include "engine/2d/EventListenerCustom.h"
#include "engine/2d/Layer.h"
#include "engine/2d/Sprite.h"
#include "engine/base/Create.h"

#include <string>
#include <vector>

namespace tooltest {

// What the recording effects and logic of the tool tests saw, in order ("before", "logic down",
// "begin callback" ...).
inline std::vector<std::string>& journal() {
    static std::vector<std::string> lines;
    return lines;
}
inline std::vector<bool>& touchActiveSeen() {
    static std::vector<bool> flags;
    return flags;
}

// An effect that only writes its stage to the journal.
template <const char* Stage> class RecordEffect : public Effect {
public:
    static Effect* createRuntime() { return engine::create<RecordEffect>(); }
    void execute(Tool*, bool touchActive) override {
        journal().push_back(Stage);
        touchActiveSeen().push_back(touchActive);
    }
};
inline constexpr char kDefaultStage[] = "default";
inline constexpr char kBeforeStage[] = "before";
inline constexpr char kUsingStage[] = "using";
inline constexpr char kAfterStage[] = "after";
inline constexpr char kClickStage[] = "click";

// A logic that writes what it hears, on top of the base behaviour (sounds, particle).
class RecordLogic : public OperateLogic {
public:
    static OperateLogic* createRuntime() { return engine::create<RecordLogic>(); }
    void touchDown(const engine::Vec2& point) override {
        OperateLogic::touchDown(point);
        journal().push_back("logic down");
    }
    void dataRefresh() override {
        OperateLogic::dataRefresh();
        refreshes.push_back(getBean() != nullptr ? getBean()->boneName : "<no bean>");
    }
    void touchMove(const engine::Vec2& prev, const engine::Vec2& cur) override {
        OperateLogic::touchMove(prev, cur);
        journal().push_back("logic move");
        moves.push_back({prev, cur});
    }
    void touchEnd(const engine::Vec2& point) override {
        OperateLogic::touchEnd(point);
        journal().push_back("logic up");
    }
    void touchClick(const engine::Vec2& point) override {
        OperateLogic::touchClick(point);
        journal().push_back("logic click");
    }
    struct Move {
        engine::Vec2 prev;
        engine::Vec2 cur;
    };
    inline static std::vector<Move> moves;
    // The bone name each dataRefresh saw.
    inline static std::vector<std::string> refreshes;
};

// Registers the recording classes once per process under names the game never uses.
inline void registerRecorders() {
    static const bool done = [] {
        RuntimeFactory* factory = RuntimeFactory::getInstance();
        factory->registRuntime("TestDefault", &RecordEffect<kDefaultStage>::createRuntime);
        factory->registRuntime("TestBefore", &RecordEffect<kBeforeStage>::createRuntime);
        factory->registRuntime("TestUsing", &RecordEffect<kUsingStage>::createRuntime);
        factory->registRuntime("TestAfter", &RecordEffect<kAfterStage>::createRuntime);
        factory->registRuntime("TestClick", &RecordEffect<kClickStage>::createRuntime);
        factory->registRuntime("TestLogic", &RecordLogic::createRuntime);
        return true;
    }();
    (void)done;
}

// A running scene with a content layer holding the tool manager at z 50, as the care scenes set
// it up, and 100 x 100 test pictures for tools.
class ToolStage : public gui_test::GuiStage {
protected:
    static constexpr const char* kNormal = "tools/normal.png";
    static constexpr const char* kSelect = "tools/select.png";
    static constexpr const char* kUse = "tools/use.png";

    void SetUp() override {
        GuiStage::SetUp();
        registerRecorders();
        journal().clear();
        touchActiveSeen().clear();
        RecordLogic::moves.clear();
        RecordLogic::refreshes.clear();
        ToolManager::destroyInstance();
        picture(kNormal, 100, 100);
        picture(kSelect, 80, 60);
        picture(kUse, 40, 120);
        content = engine::Layer::create();
        scene()->addChild(content);
        manager()->registerManager(content, 50);
    }
    void TearDown() override {
        ToolManager::destroyInstance();
        content = nullptr;
        GuiStage::TearDown();
    }

    static ToolManager* manager() { return ToolManager::getInstance(); }

    // A tool with the recording effects and logic, in the content layer at the point, registered.
    Tool* recordingTool(engine::Vec2 position, const std::string& logic = "TestLogic") {
        Tool* tool = Tool::create(kNormal, kSelect, kUse);
        tool->setPosition(position);
        content->addChild(tool);
        tool->setDefaultState(manager()->addDefaultEffect("TestDefault"));
        tool->setBeforeState(manager()->addBeforeEffect("TestBefore"));
        tool->setUsingState(manager()->addUsingEffect("TestUsing"));
        tool->setAfterState(manager()->addAfterEffect("TestAfter"));
        tool->setClickState(manager()->addClickEffect("TestClick"));
        tool->setLogicCode(manager()->addLogic(logic));
        manager()->registerTool(tool);
        return tool;
    }

    void touchWith(int id, engine::TouchPhase phase, engine::Vec2 point) {
        director->getEventDispatcher()->dispatchTouch(phase, id, point);
    }
    // Began, then moves of the steps, each one event.
    void press(engine::Vec2 point, int id = 0) { touchWith(id, engine::TouchPhase::Began, point); }
    void moveTo(engine::Vec2 point, int id = 0) { touchWith(id, engine::TouchPhase::Moved, point); }
    void release(engine::Vec2 point, int id = 0) { touchWith(id, engine::TouchPhase::Ended, point); }
    void cancel(engine::Vec2 point, int id = 0) { touchWith(id, engine::TouchPhase::Cancelled, point); }

    static std::vector<std::string> takeJournal() {
        std::vector<std::string> lines = journal();
        journal().clear();
        return lines;
    }

    engine::Layer* content = nullptr;
};

} // namespace tooltest
