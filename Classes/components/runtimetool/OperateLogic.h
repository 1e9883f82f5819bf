#pragma once

#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"
#include "engine/base/Vec2.h"
#include "engine/base/WeakRef.h"

#include <cstdint>
#include <vector>

namespace engine {
class Node;
class ParticleSystemQuad;
struct CreateAccess;
} // namespace engine

class CreateDynamic;
class Tool;
class ToolBean;

// Base of the tool logics: turns a tool's touch points into results on the scene's content layer.
// It carries the tool's bean, a loop sound while the tool is down, a click sound and a particle
// system that follows the tool's action point. The node and the particle system belong to the
// scene; they are watched, not owned, so a logic outliving its scene never touches them.
class OperateLogic : public engine::Ref {
public:
    static constexpr int kParticleZOrder = 50;
    static const engine::Vec2 kParkedParticlePosition;

    static OperateLogic* createRuntime();
    static CreateDynamic* OperateLogicgd;

    ~OperateLogic() override;

    virtual bool init() { return true; }
    virtual void dataRefresh();
    virtual void touchDown(const engine::Vec2& point);
    virtual void touchMove(const engine::Vec2& prev, const engine::Vec2& cur);
    virtual void touchEnd(const engine::Vec2& point);
    virtual void touchClick(const engine::Vec2& point);
    virtual void addResult(engine::Node* node);
    virtual void clearResults() {}

    void setToolAndNode(Tool* tool, engine::Node* node);
    void setData(ToolBean* bean);

    ToolBean* getBean() const { return bean_; }
    Tool* getTool() const { return tool_; }
    // The content layer, or null once it is gone.
    engine::Node* getNode() const { return node_.get(); }
    // Null when the bean names none or its scene is gone.
    engine::ParticleSystemQuad* getParticleSystem() const { return particle_.get(); }
    std::vector<engine::Node*> getLogicResults() const;
    std::uint32_t getLoopSoundId() const { return loopSoundId_; }

protected:
    OperateLogic() = default;
    friend struct engine::CreateAccess;

    // Dispatches a logic event ("logic_begin", ...) carrying this tool and the name.
    void sendLogicEvent(const char* eventName, const std::string& name) const;
    void sendLogicEvent(const char* eventName) const;
    // The results themselves, for logics that remove or clear them.
    std::vector<engine::RefPtr<engine::Node>>& resultList() { return results_; }

private:
    void stopLoopSound();
    void placeParticleAtAction(bool show);

    ToolBean* bean_ = nullptr;
    std::vector<engine::RefPtr<engine::Node>> results_;
    Tool* tool_ = nullptr;
    engine::WeakRef<engine::Node> node_;
    std::uint32_t loopSoundId_ = 0;
    engine::WeakRef<engine::ParticleSystemQuad> particle_;
};
