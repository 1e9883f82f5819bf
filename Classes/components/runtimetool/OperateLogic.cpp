/*
 * Plays the sounds and moves the particles that go with a tool's touches, and collects result
 * nodes for derived logics. The tool and node are set first, then the bean, whose data creates the
 * particle system under that node. From then on a touch down starts the loop sound and shows the
 * particles, moves carry them along, and the end silences and parks them. Logic events go out
 * through the engine's dispatcher with the tool and a name.
 */
#include "Classes/components/runtimetool/OperateLogic.h"

#include "Classes/codebase_mine/core/utils/KJAudioUtil.h"
#include "Classes/components/runtimetool/CreateDynamic.h"
#include "Classes/components/runtimetool/LogicData.h"
#include "Classes/components/runtimetool/Tool.h"
#include "Classes/components/runtimetool/ToolBean.h"
#include "engine/2d/Director.h"
#include "engine/2d/EventDispatcher.h"
#include "engine/base/Create.h"
#include "engine/particle/ParticleSystemQuad.h"

#include <algorithm>

using namespace engine;

const Vec2 OperateLogic::kParkedParticlePosition(-100.0f, -100.0f);

OperateLogic* OperateLogic::createRuntime() {
    return engine::create<OperateLogic>();
}

OperateLogic::~OperateLogic() {
    // A logic can be destroyed while its tool is still down, and the loop would otherwise play on.
    stopLoopSound();
}

void OperateLogic::setToolAndNode(Tool* tool, Node* node) {
    tool_ = tool;
    node_ = WeakRef<Node>(node);
}

void OperateLogic::setData(ToolBean* bean) {
    // Only the address is kept, so the bean has to outlive its use here; Tool passes its own
    // member. Calling this again with the same address is how changed contents take effect.
    bean_ = bean;
    dataRefresh();
}

void OperateLogic::dataRefresh() {
    if (bean_ == nullptr || bean_->particle.empty()) {
        return;
    }
    if (ParticleSystemQuad* old = particle_.get()) {
        old->removeFromParent();
    }
    // The reference is cleared before loading, so a failed load leaves no particle system instead
    // of the removed one.
    particle_.reset();
    ParticleSystemQuad* particle = ParticleSystemQuad::create(bean_->particle);
    if (particle == nullptr) {
        return;
    }
    particle->setVisible(false);
    particle->setPosition(kParkedParticlePosition);
    // Without a node the particle stays out of the scene and is dropped at the end of the frame.
    if (Node* node = node_.get()) {
        node->addChild(particle, kParticleZOrder);
        particle_ = WeakRef<ParticleSystemQuad>(particle);
    }
}

void OperateLogic::stopLoopSound() {
    // An id of 0 means that no loop is playing, which makes repeated calls harmless.
    if (loopSoundId_ != 0) {
        KJAudioUtil::getInstance()->stopEffectBySoundId(loopSoundId_);
        loopSoundId_ = 0;
    }
}

void OperateLogic::placeParticleAtAction(bool show) {
    ParticleSystemQuad* particle = particle_.get();
    if (particle == nullptr || tool_ == nullptr) {
        return;
    }
    if (show) {
        particle->setVisible(true);
    }
    Node* parent = particle->getParent();
    const Vec2 world = tool_->getActionPos();
    // The action point is in world coordinates, while a node's position is relative to its parent,
    // hence the conversion.
    particle->setPosition(parent != nullptr ? parent->convertToNodeSpace(world) : world);
}

void OperateLogic::touchDown(const Vec2&) {
    // A use cut short without its end never leaves two loops playing.
    stopLoopSound();
    if (bean_ != nullptr && !bean_->soundLoop.empty()) {
        loopSoundId_ = KJAudioUtil::getInstance()->playEffect(bean_->soundLoop, true);
    }
    placeParticleAtAction(true);
}

void OperateLogic::touchMove(const Vec2&, const Vec2&) {
    placeParticleAtAction(false);
}

void OperateLogic::touchEnd(const Vec2&) {
    stopLoopSound();
    if (ParticleSystemQuad* particle = particle_.get()) {
        particle->setVisible(false);
        particle->setPosition(kParkedParticlePosition);
    }
}

void OperateLogic::touchClick(const Vec2&) {
    if (bean_ != nullptr && !bean_->soundClick.empty()) {
        KJAudioUtil::getInstance()->playEffect(bean_->soundClick, false);
    }
}

void OperateLogic::addResult(Node* node) {
    if (node == nullptr) {
        return;
    }
    // Nodes are compared by identity, so adding the same one twice keeps a single entry. The list
    // holds a counted reference to each.
    const bool known = std::any_of(results_.begin(), results_.end(),
                                   [node](const RefPtr<Node>& entry) { return entry.get() == node; });
    if (!known) {
        results_.emplace_back(node);
    }
}

std::vector<Node*> OperateLogic::getLogicResults() const {
    // The returned pointers carry no ownership; the nodes are kept alive by results_, not by this
    // copy.
    std::vector<Node*> nodes;
    nodes.reserve(results_.size());
    for (const RefPtr<Node>& entry : results_) {
        nodes.push_back(entry.get());
    }
    return nodes;
}

void OperateLogic::sendLogicEvent(const char* eventName, const std::string& name) const {
    LogicData data;
    data.tool = tool_;
    data.name = name;
    Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(eventName, &data);
}

void OperateLogic::sendLogicEvent(const char* eventName) const {
    sendLogicEvent(eventName, bean_ != nullptr ? bean_->boneName : std::string());
}

CreateDynamic* OperateLogic::OperateLogicgd = new CreateDynamic("OperateLogic", &OperateLogic::createRuntime);
