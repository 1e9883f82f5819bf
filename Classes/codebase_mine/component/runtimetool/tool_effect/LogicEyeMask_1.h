#pragma once

#include "Classes/components/runtimetool/OperateLogic.h"
#include "engine/base/Rect.h"
#include "engine/base/RefPtr.h"
#include "engine/base/WeakRef.h"

#include <string>
#include <vector>

class CreateDynamic;
class Tool;

namespace engine {
class Armature;
class Bone;
class EventCustom;
class EventListenerCustom;
class Node;
struct CreateAccess;
} // namespace engine

// The spa's eye-mask tools: a mask dragged over an eye lies there as the eye bone's skin; a tap on
// the eye gives it back to the tool that put it there. What the logics know of the two eyes is shared
// by every eye-mask logic of one spa visit and ends with it: the eyes are forgotten as soon as their
// nodes leave the stage (the tool manager cleared, or its scene gone), and `resetEyeState` (the spa
// scene calls it when it clears the tool manager and when it goes) also removes the eye nodes from
// the manager. A tool manager moved into another layer starts a new visit by itself.
class LogicEyeMask_1 : public OperateLogic {
public:
    static constexpr const char* kMaskClickEvent = "MaskClickListener";
    static constexpr int kEyeNodeZOrder = 65534;

    static OperateLogic* createRuntime();
    static CreateDynamic* LogicEyeMask_1gd;
    ~LogicEyeMask_1() override;

    void dataRefresh() override;
    void touchMove(const engine::Vec2& prev, const engine::Vec2& cur) override;
    // The left bone name when the left box holds the point, else the right's, else "no_rect".
    static std::string isInRect(const engine::Vec2& point);
    void maskClicked(engine::EventCustom* event);

    static void resetEyeState();
    // Forgets the eyes and silences their nodes, which leave the manager at the next reset or visit;
    // safe while the nodes are being taken off the stage.
    static void forgetEyes();
    static const std::string& leftBoneName() { return _leftBoneName; }
    static const std::string& rightBoneName() { return _rightBoneName; }
    static const engine::Rect& leftBoundingBox() { return _leftBoundingBox; }
    static const engine::Rect& rightBoundingBox() { return _rightBoundingBox; }
    static Tool* leftTool() { return _leftTool.get(); }
    static Tool* rightTool() { return _rightTool.get(); }
    static engine::Node* eyeNode(bool isLeft) { return isLeft ? _leftNode.get() : _rightNode.get(); }

protected:
    LogicEyeMask_1() = default;
    friend struct engine::CreateAccess;

    // The eye's node under the tool manager; false when the bone shows nothing.
    static bool getBoundingBox(engine::Bone* bone, bool isLeft);
    static void registerEvent(engine::Node* node, const engine::Rect& rect, bool isLeft);

private:
    engine::Armature* armature = nullptr;
    engine::RefPtr<engine::EventListenerCustom> maskListener;

    inline static std::string _leftBoneName;
    inline static std::string _rightBoneName;
    inline static engine::Rect _leftBoundingBox;
    inline static engine::Rect _rightBoundingBox;
    // Watched, not owned: a tool gone with its scene reads as none.
    inline static engine::WeakRef<Tool> _leftTool;
    inline static engine::WeakRef<Tool> _rightTool;
    inline static engine::WeakRef<engine::Node> _leftNode;
    inline static engine::WeakRef<engine::Node> _rightNode;
    // Eye nodes of an ended visit still to leave the manager.
    inline static std::vector<engine::WeakRef<engine::Node>> _endedNodes;
    // The layer the tool manager sat in when the eyes were established.
    inline static engine::WeakRef<engine::Node> _visitLayer;
};
