#pragma once

#include "Classes/components/runtimetool/OperateLogic.h"
#include "engine/base/Rect.h"

#include <map>
#include <string>

class CreateDynamic;

namespace engine {
class Armature;
class Bone;
struct CreateAccess;
} // namespace engine

// The region logics: every bone of the model whose display the tool passes over is a region; a hit
// reveals, hides or wears away the bone's picture and sends "logic_done" with the bone's name. The
// rectangles are world rectangles captured at the refresh: they stay where they were when the
// armature later moves.
class OperateLogic_rect : public OperateLogic {
public:
    static constexpr const char* kNoRect = "no_rect";

    static OperateLogic* createRuntime();
    static CreateDynamic* OperateLogic_rectgd;

    void dataRefresh() override;
    // The first rectangle in name order holding the point (borders included), or "no_rect".
    std::string isInRect(const engine::Vec2& point) const;
    const std::map<std::string, engine::Rect>& getRects() const { return rects; }

protected:
    OperateLogic_rect() = default;
    friend struct engine::CreateAccess;

    // The rectangles of the bones whose names hold the bean's bone name, each grown by the inset.
    void buildRects(float growLeftBottom, float growSize);
    // The armature's bone of the region's name, or null.
    engine::Bone* regionBone(const std::string& name) const;
    static bool displayRect(engine::Bone* bone, engine::Rect& rect);

    engine::Armature* armature = nullptr;
    std::map<std::string, engine::Rect> rects;
};

// Reveals: a region hit shows its bone at full opacity once until the next refresh.
class Logic_5 : public OperateLogic_rect {
public:
    static OperateLogic* createRuntime();
    static CreateDynamic* Logic_5gd;
    void touchMove(const engine::Vec2& prev, const engine::Vec2& cur) override;

protected:
    Logic_5() = default;
    friend struct engine::CreateAccess;
};

// Hides: every move inside a region hides its bone and tells the scene.
class Logic_6 : public OperateLogic_rect {
public:
    static OperateLogic* createRuntime();
    static CreateDynamic* Logic_6gd;
    void touchMove(const engine::Vec2& prev, const engine::Vec2& cur) override;

protected:
    Logic_6() = default;
    friend struct engine::CreateAccess;
};

class MyLogic_e6 : public Logic_6 {
public:
    static OperateLogic* createRuntime();
    static CreateDynamic* MyLogic_e6gd;

protected:
    MyLogic_e6() = default;
    friend struct engine::CreateAccess;
};

// Relays the touch life as "logic_begin", "logic_move", "logic_done" and "logic_click".
class Logic_7 : public OperateLogic {
public:
    static OperateLogic* createRuntime();
    static CreateDynamic* Logic_7gd;
    void touchDown(const engine::Vec2& point) override;
    void touchMove(const engine::Vec2& prev, const engine::Vec2& cur) override;
    void touchEnd(const engine::Vec2& point) override;
    void touchClick(const engine::Vec2& point) override;

protected:
    Logic_7() = default;
    friend struct engine::CreateAccess;
};

// Rubbing: every move past the threshold over a region wears its bone's picture down by 51.
class Logic_8 : public OperateLogic_rect {
public:
    static constexpr int kThreshold = 40;
    static constexpr int kWearStep = 51;

    static OperateLogic* createRuntime();
    static CreateDynamic* Logic_8gd;
    void touchMove(const engine::Vec2& prev, const engine::Vec2& cur) override;
    int getRubCount() const { return rubCount; }

protected:
    Logic_8() = default;
    friend struct engine::CreateAccess;
    virtual int threshold() const { return kThreshold; }

    int rubCount = 0;
};

// Rubbing with a lower threshold over rectangles grown 20 to the left and bottom, 30 elsewhere.
class MyLogic_e8 : public Logic_8 {
public:
    static constexpr int kThreshold = 15;

    static OperateLogic* createRuntime();
    static CreateDynamic* MyLogic_e8gd;
    void dataRefresh() override;

protected:
    MyLogic_e8() = default;
    friend struct engine::CreateAccess;
    int threshold() const override { return kThreshold; }
};

// Reports the listed bones it passes over; the tool shows no particle.
class MyLogic_3 : public OperateLogic_rect {
public:
    static OperateLogic* createRuntime();
    static CreateDynamic* MyLogic_3gd;
    void dataRefresh() override;
    void touchMove(const engine::Vec2& prev, const engine::Vec2& cur) override;

protected:
    MyLogic_3() = default;
    friend struct engine::CreateAccess;
};
