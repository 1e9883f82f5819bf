#pragma once

#include "Classes/codebase_mine/component/runtimetool/tool_effect/BubbleLogics.h"
#include "Classes/components/runtimetool/OperateLogic.h"
#include "Classes/components/scribble/ScribbleArmatureNode.h"
#include "engine/base/RefPtr.h"

#include <string>
#include <vector>

class CreateDynamic;

namespace engine {
class Armature;
class Bone;
struct CreateAccess;
} // namespace engine

// The logics that paint on a canvas shown as a bone's display: paint reveals the target under the
// brush, the wipe starts full and wears it away, make-up paints numbered pictures and the remover
// erases the canvases of a list of bones. One canvas per bone is shared by every logic on it; each
// logic keeps its own reference, so a bone re-skinned by the scene never leaves it a freed canvas.
namespace paint_canvas {

// The canvas the bone shows now, or null.
ScribbleArmatureNode* shownBy(engine::Bone* bone);
// A new canvas of the target picture's size installed as the bone's display 0, mapping strokes with
// the armature's transform of now; null when the picture cannot be loaded.
ScribbleArmatureNode* install(engine::Armature* armature, engine::Bone* bone, const std::string& target);
// Fades the canvas to black in 0.3, then empties it and makes it opaque again; entered by hand so
// the fade runs off stage too.
void fadeAndReset(ScribbleArmatureNode* canvas);

} // namespace paint_canvas

class Logic_1 : public OperateLogic {
public:
    static OperateLogic* createRuntime();
    static CreateDynamic* Logic_1gd;

    void dataRefresh() override;
    void touchDown(const engine::Vec2& point) override;
    void touchMove(const engine::Vec2& prev, const engine::Vec2& cur) override;
    void clearResults() override;
    ScribbleArmatureNode* getCanvas() const { return canvas.get(); }

protected:
    Logic_1() = default;
    friend struct engine::CreateAccess;

    engine::Armature* armature = nullptr;
    engine::RefPtr<ScribbleArmatureNode> canvas;
};

// Paint that fades away whenever the finger lifts.
class Logic_9 : public Logic_1 {
public:
    static OperateLogic* createRuntime();
    static CreateDynamic* Logic_9gd;
    void touchEnd(const engine::Vec2& point) override;

protected:
    Logic_9() = default;
    friend struct engine::CreateAccess;
};

class MyLogic_e1 : public Logic_9 {
public:
    static OperateLogic* createRuntime();
    static CreateDynamic* MyLogic_e1gd;

protected:
    MyLogic_e1() = default;
    friend struct engine::CreateAccess;
};

// The wipe: the target fills the canvas at the refresh; while the finger is down a pass every 0.05 s
// removes a tenth of what remains along the last moved segment. The pass stops on release (a
// cancel ends the same way) and with the logic.
class Logic_2 : public OperateLogic {
public:
    static constexpr float kPassSeconds = 0.05f;
    static constexpr float kRate = 0.1f;
    static constexpr float kAlphaTest = 0.99f;

    static OperateLogic* createRuntime();
    static CreateDynamic* Logic_2gd;
    ~Logic_2() override;

    void dataRefresh() override;
    void touchDown(const engine::Vec2& point) override;
    void touchMove(const engine::Vec2& prev, const engine::Vec2& cur) override;
    void touchEnd(const engine::Vec2& point) override;
    void paintPass(float dt);
    ScribbleArmatureNode* getCanvas() const { return canvas.get(); }
    bool isPassing() const;

protected:
    Logic_2() = default;
    friend struct engine::CreateAccess;

    engine::Vec2 from;
    engine::Vec2 to;
    engine::Armature* armature = nullptr;
    engine::RefPtr<ScribbleArmatureNode> canvas;
};

// A wipe that also clears foam, as the shower does.
class Logic_2_ext : public Logic_2 {
public:
    static OperateLogic* createRuntime();
    static CreateDynamic* Logic_2_extgd;

    void touchDown(const engine::Vec2& point) override;
    void touchMove(const engine::Vec2& prev, const engine::Vec2& cur) override;
    void touchEnd(const engine::Vec2& point) override;
    void clearResults() override;
    void addNode(const std::vector<engine::Node*>& nodes);
    const engine::Vec2& getPoint() const { return removal.getPoint(); }

protected:
    Logic_2_ext() : removal(this, resultList(), {0.1f, 50, 0.2f, 0.1f}) {}
    friend struct engine::CreateAccess;

    FoamRemoval removal;
};

class MyLogic_2 : public Logic_2_ext {
public:
    static OperateLogic* createRuntime();
    static CreateDynamic* MyLogic_2gd;

protected:
    MyLogic_2() = default;
    friend struct engine::CreateAccess;
};

// A tool whose picture is chosen by an item number.
class Logic_MakeUp : public OperateLogic {
public:
    static OperateLogic* createRuntime();
    static CreateDynamic* Logic_MakeUpgd;
    virtual void updateIndex(long value) { index = value; }
    long getIndex() const { return index; }

protected:
    Logic_MakeUp() = default;
    friend struct engine::CreateAccess;

    long index = 1;
};

// Make-up paint: reveals "makeup/<target>/<index>.png" under the brush.
class Logic_10 : public Logic_MakeUp {
public:
    static OperateLogic* createRuntime();
    static CreateDynamic* Logic_10gd;

    void dataRefresh() override;
    void touchDown(const engine::Vec2& point) override;
    void touchMove(const engine::Vec2& prev, const engine::Vec2& cur) override;
    void clearResults() override;
    void updateIndex(long value) override;
    ScribbleArmatureNode* getCanvas() const { return canvas.get(); }
    const std::string& getTargetPath() const { return targetPath; }

protected:
    Logic_10() = default;
    friend struct engine::CreateAccess;

    // A canvas for the bone when it shows none yet.
    virtual void makeCanvas(engine::Bone* bone);
    // The brush type the touch-down sets with the brush picture loaded again; -1 keeps the brush.
    virtual int reloadedBrushType() const { return -1; }

    engine::Armature* armature = nullptr;
    engine::RefPtr<ScribbleArmatureNode> canvas;
    std::string targetPath;
};

// Make-up whose new canvas starts showing the whole picture.
class Logic_12 : public Logic_10 {
public:
    static OperateLogic* createRuntime();
    static CreateDynamic* Logic_12gd;

protected:
    Logic_12() = default;
    friend struct engine::CreateAccess;
    void makeCanvas(engine::Bone* bone) override;
};

class MyLogic_4 : public Logic_10 {
public:
    static OperateLogic* createRuntime();
    static CreateDynamic* MyLogic_4gd;
    // The canvas takes the new picture at once.
    void updateIndex(long value) override;

protected:
    MyLogic_4() = default;
    friend struct engine::CreateAccess;
    int reloadedBrushType() const override { return 0; }
};

class MyLogic_4_s : public MyLogic_4 {
public:
    static OperateLogic* createRuntime();
    static CreateDynamic* MyLogic_4_sgd;
    using MyLogic_4::updateIndex;
    virtual void updateIndex(int value) { MyLogic_4::updateIndex(static_cast<long>(value)); }

protected:
    MyLogic_4_s() = default;
    friend struct engine::CreateAccess;
    int reloadedBrushType() const override { return 1; }
};

class MyLogic_4_s_alpha : public MyLogic_4_s {
public:
    static OperateLogic* createRuntime();
    static CreateDynamic* MyLogic_4_s_alphagd;

protected:
    MyLogic_4_s_alpha() = default;
    friend struct engine::CreateAccess;
    int reloadedBrushType() const override { return 2; }
};

// The remover: erases, under the brush, every canvas on its listed bones. Bones whose canvas does not
// exist yet stay pending and are tried again at each touch-down.
class Logic_11 : public OperateLogic {
public:
    static OperateLogic* createRuntime();
    static CreateDynamic* Logic_11gd;

    void dataRefresh() override;
    void touchDown(const engine::Vec2& point) override;
    void touchMove(const engine::Vec2& prev, const engine::Vec2& cur) override;
    void touchEnd(const engine::Vec2& point) override;
    void addScibbleNodeByName();
    // The scene empties it when its page changes.
    std::vector<engine::RefPtr<ScribbleArmatureNode>>& getCanvases() { return canvases; }
    // Lets go of the adopted canvases and of the names still waiting, so a new bone list starts
    // clean (a page's remover never erases the bones of an earlier page).
    void forgetCanvases() {
        canvases.clear();
        pendingBones.clear();
    }
    const std::vector<std::string>& getPendingBones() const { return pendingBones; }

protected:
    Logic_11() = default;
    friend struct engine::CreateAccess;
    void useEraser();

    engine::Armature* armature = nullptr;
    std::vector<engine::RefPtr<ScribbleArmatureNode>> canvases;
    std::vector<std::string> pendingBones;
};

// A remover that sets its eraser again on release.
class MyLogic_11 : public Logic_11 {
public:
    static OperateLogic* createRuntime();
    static CreateDynamic* MyLogic_11gd;
    void touchEnd(const engine::Vec2& point) override;

protected:
    MyLogic_11() = default;
    friend struct engine::CreateAccess;
};
