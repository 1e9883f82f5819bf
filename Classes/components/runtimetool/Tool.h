#pragma once

#include "Classes/components/runtimetool/ToolBean.h"
#include "engine/2d/Node.h"
#include "engine/base/RefPtr.h"
#include "engine/base/Vec2.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine {
class Event;
class Sprite;
class Touch;
struct CreateAccess;
} // namespace engine

class OperateLogic;

// One care tool: the normal picture that lies in the tool bar, the select picture that highlights
// it and the use picture the finger drags over the model. The tool manager drives its touch life;
// effects move its three sprites; its logic reads its points.
class Tool : public engine::Node {
public:
    static constexpr int kNormalZOrder = 10;
    static constexpr int kSelectZOrder = 20;
    static constexpr int kUseZOrder = 30;
    static constexpr float kGlideSeconds = 0.3f;

    // Null, with a log line, when the default picture is empty.
    static Tool* create(const std::string& defaultImg, const std::string& selectImg,
                        const std::string& useImg);
    ~Tool() override;

    void updateSelectImg(const std::string& path);
    void updateUseImg(const std::string& path);
    engine::Sprite* getNormalSprite() const { return normal_; }
    engine::Sprite* getSelectSprite() const { return select_; }
    engine::Sprite* getUseSprite() const { return use_; }

    // Normalised points of the use sprite: the drag point is its anchor (the spot under the
    // finger), the logic samples at the response point, its particle sits at the action point.
    void setDragPoint(const engine::Vec2& point);
    void setResponsePoint(const engine::Vec2& point) { responsePoint_ = point; }
    void setActionPoint(const engine::Vec2& point) { actionPoint_ = point; }
    const engine::Vec2& getDragPoint() const { return dragPoint_; }
    const engine::Vec2& getResponsePoint() const { return responsePoint_; }
    const engine::Vec2& getActionPoint() const { return actionPoint_; }
    engine::Vec2 getActionPos() const;
    engine::Vec2 getResponsePos() const;

    void setToolTag(const std::string& tag) { toolTag_ = tag.empty() ? "tag" : tag; }
    const std::string& getToolTag() const { return toolTag_; }

    void setDefaultState(int32_t index) { defaultState_ = index; }
    void setBeforeState(int32_t index) { beforeState_ = index; }
    void setUsingState(int32_t index) { usingState_ = index; }
    void setAfterState(int32_t index) { afterState_ = index; }
    void setClickState(int32_t index) { clickState_ = index; }
    void setLogicCode(int32_t index) { logicCode_ = index; }
    int32_t getDefaultState() const { return defaultState_; }
    int32_t getBeforeState() const { return beforeState_; }
    int32_t getUsingState() const { return usingState_; }
    int32_t getAfterState() const { return afterState_; }
    int32_t getClickState() const { return clickState_; }
    int32_t getLogicCode() const { return logicCode_; }

    // A new logic from the manager's logic table; without one the tool keeps its old logic.
    void refreshLogic(int32_t index);
    void setLogicData(const ToolBean& bean);
    OperateLogic* getLogic() const { return logic_.get(); }
    ToolBean* getToolBean() { return &bean_; }

    void saveOriginPos();
    const engine::Vec2& getOriginDefault() const { return originDefault_; }
    const engine::Vec2& getOriginSelect() const { return originSelect_; }
    const engine::Vec2& getOriginUse() const { return originUse_; }
    void stopToolAction();
    void setActionLock(bool lock) { actionLock_ = lock; }
    bool isActionLock() const { return actionLock_; }
    engine::Touch* getCurrentTouch() const { return currentTouch_; }
    void setCurrentTouch(engine::Touch* touch) { currentTouch_ = touch; }
    engine::Node* getTouchedPart() const { return touchedPart_; }
    void moveUseToTouchPos(bool animated);
    // Adds the node as a child; with the flag it also takes part in the hit test.
    void addSlefChild(engine::Node* node, bool hitTest);
    const std::vector<engine::RefPtr<engine::Node>>& getSelfChildren() const { return selfChildren_; }

    // The hit test ignores scale and rotation: the node's unscaled rectangle from its origin.
    static bool isInNode(const engine::Node* node, const engine::Vec2& worldPoint);
    engine::Node* isTouchSelfChildren(const engine::Vec2& worldPoint, int lowZ, int highZ) const;
    bool isTouchTool(engine::Touch* touch);

    bool toolTouchBegin(engine::Touch* touch, engine::Event* event);
    void toolTouchMove(engine::Touch* touch, engine::Event* event);
    void toolTouchEnd(engine::Touch* touch, engine::Event* event);

    void executeLogicDown();
    void executeLogicMove(engine::Touch* touch);
    void executeLogicUp();
    void executeLogicClick();

protected:
    Tool() = default;
    friend struct engine::CreateAccess;
    bool init(const std::string& defaultImg, const std::string& selectImg, const std::string& useImg);

private:
    engine::Vec2 pointInUse(const engine::Vec2& normalised) const;

    engine::Sprite* normal_ = nullptr;
    engine::Sprite* select_ = nullptr;
    engine::Sprite* use_ = nullptr;
    engine::Vec2 originDefault_;
    engine::Vec2 originSelect_;
    engine::Vec2 originUse_;
    std::vector<engine::RefPtr<engine::Node>> selfChildren_;
    engine::Node* touchedPart_ = nullptr;
    engine::Touch* currentTouch_ = nullptr;
    bool actionLock_ = false;
    engine::Vec2 dragPoint_;
    engine::Vec2 responsePoint_{0.5f, 0.5f};
    engine::Vec2 actionPoint_;
    std::string toolTag_ = "tag";
    int32_t defaultState_ = 0;
    int32_t beforeState_ = 0;
    int32_t usingState_ = 0;
    int32_t afterState_ = 0;
    int32_t clickState_ = 0;
    int32_t logicCode_ = 0;
    engine::RefPtr<OperateLogic> logic_;
    ToolBean bean_;
};
