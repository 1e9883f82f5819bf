#pragma once

#include "engine/2d/Node.h"
#include "engine/base/BlendFunc.h"
#include "engine/base/Create.h"
#include "engine/base/RefPtr.h"
#include "engine/particle/Particle.h"
#include "engine/particle/ParticleDefinition.h"
#include "engine/renderer/Quad.h"
#include "engine/renderer/Texture2D.h"

#include <string>
#include <vector>

namespace engine {

// An emitter of textured quads, set up from a particle file (docs/particle-format.md).
//
// It emits from its node-space origin while active and moves its particles each frame in update();
// it starts emitting when created and needs the stage (running) to advance. A finite duration stops
// the emission when it has passed; with auto-remove on, the system removes itself (with cleanup)
// once the last particle has died. Each frame's particles are drawn as one quad command, coloured
// by the displayed colour and opacity (they cascade from the parent). Randomness comes from lrand48.
class ParticleSystemQuad : public Node {
    friend struct engine::CreateAccess;

public:
    using PositionType = ParticleDefinition::PositionType;

    // Null, with one log line naming the file, when it is missing, empty, unreadable or malformed.
    static ParticleSystemQuad* create(const std::string& plistPath);
    static ParticleSystemQuad* createWithDefinition(const ParticleDefinition& definition);

    bool initWithFile(const std::string& plistPath);
    bool initWithDefinition(const ParticleDefinition& definition);

    // The file it was made from; empty when made from a definition.
    const std::string& getFile() const { return file_; }
    const ParticleDefinition& getDefinition() const { return definition_; }

    // --- Emission ------------------------------------------------------------------------------
    // Stops emitting; living particles play out their lives.
    void stopSystem();
    // Kills every particle and starts emitting again from the start of the duration.
    void resetSystem();
    // True while emitting.
    bool isActive() const { return active_; }
    // True when as many particles live as the capacity allows.
    bool isFull() const { return static_cast<int>(particles_.size()) >= definition_.capacity; }
    int getParticleCount() const { return static_cast<int>(particles_.size()); }
    const std::vector<Particle>& getParticles() const { return particles_; }
    int getTotalParticles() const { return definition_.capacity; }
    // Seconds of emission so far in the current run.
    float getElapsed() const { return static_cast<float>(elapsed_); }

    void setAutoRemoveOnFinish(bool autoRemove) { autoRemoveOnFinish_ = autoRemove; }
    bool isAutoRemoveOnFinish() const { return autoRemoveOnFinish_; }

    void setDuration(float seconds) { definition_.duration = seconds; }
    float getDuration() const { return definition_.duration; }
    void setEmissionRate(float perSecond);
    float getEmissionRate() const { return definition_.emissionRate; }
    void setPositionType(PositionType type) { definition_.positionType = type; }
    PositionType getPositionType() const { return definition_.positionType; }

    // --- Drawing -------------------------------------------------------------------------------
    void setBlendFunc(const BlendFunc& blendFunc) { definition_.blendFunc = blendFunc; }
    const BlendFunc& getBlendFunc() const { return definition_.blendFunc; }
    // Null draws plain squares. Replaces the file's picture.
    void setTexture(Texture2D* texture);
    // The picture, loaded from the file's path on first need (it needs a GL context).
    Texture2D* getTexture();

    // The quads as they are drawn, in node space. Free particles are placed by the node's world
    // transform as it stands on stage (its last update or frame draw), so a capture that moves or
    // scales the tree for a moment draws them where they are relative to the captured tree.
    std::vector<Quad> buildQuads() const;

    void onEnter() override;
    void update(float dt) override;
    void draw(Renderer* renderer, const Mat4& transform, uint32_t flags) override;

protected:
    ParticleSystemQuad() = default;

private:
    void emit(int count);
    void initParticle(Particle& particle) const;
    void advance(Particle& particle, float dt) const;
    void rememberStageTransform();

    ParticleDefinition definition_;
    std::string file_;
    std::vector<Particle> particles_;
    // The node-to-world transform on stage, for free particles; unset before the first update.
    Mat4 stageToWorld_;
    bool hasStageTransform_ = false;
    RefPtr<Texture2D> texture_;
    bool textureLoadTried_ = false;
    bool active_ = true;
    bool autoRemoveOnFinish_ = false;
    double elapsed_ = 0.0;
    double emitCounter_ = 0.0;
};

} // namespace engine
