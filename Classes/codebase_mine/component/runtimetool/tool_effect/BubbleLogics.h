#pragma once

#include "Classes/components/runtimetool/OperateLogic.h"
#include "engine/base/Rect.h"
#include "engine/base/RefPtr.h"

#include <string>
#include <vector>

class CreateDynamic;

namespace engine {
class Armature;
class Image;
class Node;
class Sprite;
struct CreateAccess;
} // namespace engine

// The foam makers: while the tool rubs over a body part, bubbles appear under the finger where the
// part's picture is not transparent. The part's area and picture are captured at the refresh.
class Logic_3 : public OperateLogic {
public:
    static constexpr float kThrottleSeconds = 0.02f;

    static OperateLogic* createRuntime();
    static CreateDynamic* Logic_3gd;
    ~Logic_3() override;

    bool init() override;
    void dataRefresh() override;
    void touchMove(const engine::Vec2& prev, const engine::Vec2& cur) override;
    void touchEnd(const engine::Vec2& point) override;
    void clearResults() override;
    virtual void createBubbles(const engine::Vec2& point);

    // Whether the picture under the point is not transparent.
    bool isInRect(const engine::Vec2& point) const;
    void canCreateBubbles(float dt);
    const engine::Rect& getArea() const { return area; }

protected:
    Logic_3() = default;
    friend struct engine::CreateAccess;

    // How the part's picture is read: its whole texture, or its sprite frame scaled by the bone.
    enum class Reading { Texture, ScaledFrame, Frame };
    virtual Reading reading() const { return Reading::Texture; }
    // A bubble sprite of the bubble picture at the point in the logic's node, or null.
    engine::Sprite* addBubble(const engine::Vec2& point, int zOrder);

    engine::Armature* armature = nullptr;
    bool canCreate = true;
    engine::Rect area;
    std::string bubblePath;
    engine::RefPtr<engine::Image> image;
    int imageWidth = 0;
    int imageHeight = 0;
};

// One bubble on every qualifying move, of a random size, at most 151 in all.
class Logic_1_ext : public Logic_3 {
public:
    static constexpr std::size_t kMaxResultsBeforeAdding = 150;

    static OperateLogic* createRuntime();
    static CreateDynamic* Logic_1_extgd;
    void createBubbles(const engine::Vec2& point) override;

protected:
    Logic_1_ext() = default;
    friend struct engine::CreateAccess;
    Reading reading() const override { return Reading::ScaledFrame; }
    virtual bool capped() const { return true; }
    // The random-sized bubble of these logics.
    void addGrowingBubble(const engine::Vec2& point);
};

class MyLogic_1 : public Logic_1_ext {
public:
    static OperateLogic* createRuntime();
    static CreateDynamic* MyLogic_1gd;

protected:
    MyLogic_1() = default;
    friend struct engine::CreateAccess;
};

// As Logic_1_ext over the unscaled frame, without a cap.
class Logic_5_ext : public Logic_1_ext {
public:
    static OperateLogic* createRuntime();
    static CreateDynamic* Logic_5_extgd;

protected:
    Logic_5_ext() = default;
    friend struct engine::CreateAccess;
    Reading reading() const override { return Reading::Frame; }
    bool capped() const override { return false; }
};

class MyLogic_5 : public Logic_5_ext {
public:
    static OperateLogic* createRuntime();
    static CreateDynamic* MyLogic_5gd;

protected:
    MyLogic_5() = default;
    friend struct engine::CreateAccess;
};

// The foam remover's pass, shared by the shower logics and the wipes that also clear foam: while the
// finger is down, bubbles crossed by the diagonal that ends at the finger shrink away, at most ten a
// pass. The pass stops on release (a cancel ends the same way) and with the remover.
class FoamRemoval {
public:
    struct Numbers {
        float interval;
        int samples;
        float shrinkSeconds;
        float fadeSeconds;
    };
    static constexpr int kMaxRemovalsPerPass = 10;

    FoamRemoval(OperateLogic* owner, std::vector<engine::RefPtr<engine::Node>>& results, Numbers numbers)
        : owner_(owner), results_(results), numbers_(numbers) {}
    ~FoamRemoval() { stop(); }
    FoamRemoval(const FoamRemoval&) = delete;
    FoamRemoval& operator=(const FoamRemoval&) = delete;

    void start(const engine::Vec2& point);
    void moveTo(const engine::Vec2& point) { point_ = point; }
    void stop();
    bool isRunning() const;
    void pass();
    // Every node not yet among the owner's results joins them.
    void addNode(const std::vector<engine::Node*>& nodes);
    // Every result fades out and goes; the results are emptied.
    void clear();
    const engine::Vec2& getPoint() const { return point_; }

    static constexpr const char* kPassKey = "checkBubbles";

private:
    bool crossed(const engine::Node* node) const;

    OperateLogic* owner_;
    std::vector<engine::RefPtr<engine::Node>>& results_;
    Numbers numbers_;
    engine::Vec2 point_;
};

class Logic_4 : public OperateLogic {
public:
    static OperateLogic* createRuntime();
    static CreateDynamic* Logic_4gd;

    void touchDown(const engine::Vec2& point) override;
    void touchMove(const engine::Vec2& prev, const engine::Vec2& cur) override;
    void touchEnd(const engine::Vec2& point) override;
    void clearResults() override;
    void addNode(const std::vector<engine::Node*>& nodes);
    void checkBubbles(float dt);
    const engine::Vec2& getPoint() const { return removal.getPoint(); }

protected:
    explicit Logic_4(FoamRemoval::Numbers numbers = {0.3f, 20, 0.3f, 0.3f})
        : removal(this, resultList(), numbers) {}
    friend struct engine::CreateAccess;

    FoamRemoval removal;
};

// A faster shower.
class MyLogic_e4 : public Logic_4 {
public:
    static OperateLogic* createRuntime();
    static CreateDynamic* MyLogic_e4gd;

protected:
    MyLogic_e4() : Logic_4({0.1f, 20, 0.3f, 0.3f}) {}
    friend struct engine::CreateAccess;
};
