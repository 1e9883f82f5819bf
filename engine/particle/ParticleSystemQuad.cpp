/*
 * Runs a particle emitter from creation to drawing. A definition, read from a file or passed in,
 * is copied into definition_, which emission, motion and drawing all read and the setters change
 * in place. Each update() first ages and moves the living particles, then adds new ones through
 * emit() and initParticle(), and last saves the node's world transform. draw() turns the particles
 * into quads with buildQuads() and queues them as one command. Free particles live in world space
 * between those steps and the others in node space, so emit() and buildQuads() must agree on the
 * position type.
 */
#include "engine/particle/ParticleSystemQuad.h"

#include "engine/2d/RenderTexture.h"
#include "engine/2d/Sprite.h"
#include "engine/base/Create.h"
#include "engine/base/Log.h"
#include "engine/particle/ParticleFileReader.h"
#include "engine/renderer/GLContext.h"
#include "engine/renderer/GLProgram.h"
#include "engine/renderer/QuadCommand.h"
#include "engine/renderer/Renderer.h"
#include "engine/renderer/TextureCache.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>

namespace engine {
namespace {

constexpr float kRadiansPerDegree = std::numbers::pi_v<float> / 180.0f;
// Guards whole-particle counts against the rounding of many summed frame steps.
constexpr double kCountEpsilon = 1e-9;

// Uniform in -1..1, from the game's one generator.
float randomMinus1To1() {
    // lrand48 yields 0 to 2^31 - 1 and the divisor is 2^30, so the quotient spans 0 to 2 before 1
    // is taken off. A draw of 2^30 gives exactly 0.
    return static_cast<float>(lrand48()) / 1073741824.0f - 1.0f;
}

// The variance reaches to both sides: value 2 with variance 0.5 gives 1.5 to 2.5. The result is
// not limited here, so callers that cannot use a negative number clamp it themselves.
float pick(const ParticleDefinition::Range& range) {
    return range.value + range.variance * randomMinus1To1();
}

float clamp01(float value) {
    return std::clamp(value, 0.0f, 1.0f);
}

// Each channel takes its own random number, so hue and alpha vary independently. Clamping follows
// the variance: 0.9 with variance 0.3 may reach 1.2 and is then held at 1.
Color4F pickColor(const Color4F& value, const Color4F& variance) {
    return {
        clamp01(value.r + variance.r * randomMinus1To1()), clamp01(value.g + variance.g * randomMinus1To1()),
        clamp01(value.b + variance.b * randomMinus1To1()), clamp01(value.a + variance.a * randomMinus1To1())};
}

// Rounds to the nearest byte instead of cutting off: 0.5 becomes 127.5 and then 128. The clamp
// comes first so that the cast cannot wrap around.
uint8_t toByte(float value) {
    return static_cast<uint8_t>(std::lround(clamp01(value) * 255.0f));
}

} // namespace

ParticleSystemQuad* ParticleSystemQuad::create(const std::string& plistPath) {
    return engine::createWith<ParticleSystemQuad>(&ParticleSystemQuad::initWithFile, plistPath);
}

ParticleSystemQuad* ParticleSystemQuad::createWithDefinition(const ParticleDefinition& definition) {
    return engine::createWith<ParticleSystemQuad>(&ParticleSystemQuad::initWithDefinition, definition);
}

// The path is stored only once the definition has been accepted, so a failed load leaves file_ as
// it was.
bool ParticleSystemQuad::initWithFile(const std::string& plistPath) {
    const std::optional<ParticleDefinition> definition = ParticleFileReader::readFile(plistPath);
    if (!definition) {
        return false;
    }
    if (!initWithDefinition(*definition)) {
        return false;
    }
    file_ = plistPath;
    return true;
}

bool ParticleSystemQuad::initWithDefinition(const ParticleDefinition& definition) {
    // Written as what must hold, so a life that is not a number fails too. Only the middle of the
    // life range is tested; the variance may still bring single particles down to 0, which
    // initParticle handles.
    if (!Log::check(definition.capacity > 0 && definition.life.value > 0.0f,
                    "particle system needs a capacity and a life above 0")) {
        return false;
    }
    if (!Node::init()) {
        return false;
    }
    definition_ = definition;
    particles_.clear();
    // Room for the full capacity is taken once. update() never emits beyond it, so the vector does
    // not reallocate while running.
    particles_.reserve(static_cast<size_t>(definition_.capacity));
    texture_ = nullptr;
    // Forgets an earlier attempt, so that the picture of the new definition gets its own try.
    textureLoadTried_ = false;
    active_ = true;
    elapsed_ = 0.0;
    emitCounter_ = 0.0;
    // Loads now when GL is there, so a missing picture is reported at creation.
    getTexture();
    return true;
}

// --- Emission ------------------------------------------------------------------------------------

void ParticleSystemQuad::stopSystem() {
    // Living particles stay and update() goes on moving them. The pending fraction of a particle
    // is dropped, and elapsed_ keeps the time reached.
    active_ = false;
    emitCounter_ = 0.0;
}

void ParticleSystemQuad::resetSystem() {
    particles_.clear();
    active_ = true;
    elapsed_ = 0.0;
    emitCounter_ = 0.0;
}

void ParticleSystemQuad::setEmissionRate(float perSecond) {
    // Zero, negative and not-a-number rates all become 0, which pauses emission without ending the
    // run: active_ stays true and elapsed_ goes on counting.
    definition_.emissionRate =
        perSecond > 0.0f ? std::min(perSecond, ParticleDefinition::MAX_EMISSION_RATE) : 0.0f;
    // The negated comparison is also true for a value that is not a number, so that case is logged
    // as well. A negative rate passes silently.
    if (!(perSecond <= ParticleDefinition::MAX_EMISSION_RATE)) {
        Log::print(LogPriority::Error, "Particle", "emission rate %g capped at %g per second",
                   static_cast<double>(perSecond),
                   static_cast<double>(ParticleDefinition::MAX_EMISSION_RATE));
    }
}

void ParticleSystemQuad::onEnter() {
    Node::onEnter();
    // A removal with cleanup dropped the update; entering again re-arms it.
    scheduleUpdate();
}

// Living particles are handled before new ones are added, so a new particle is first drawn where
// it was born and takes its first step in the next update.
void ParticleSystemQuad::update(float dt) {
    for (size_t i = 0; i < particles_.size();) {
        Particle& particle = particles_[i];
        particle.timeToLive -= dt;
        if (particle.timeToLive <= 0.0f) {
            // The last particle fills the gap, which makes removal cheap but does not keep the
            // order. The index stays put, because the particle moved in has not been aged this
            // frame.
            particle = particles_.back();
            particles_.pop_back();
            continue;
        }
        advance(particle, dt);
        ++i;
    }

    if (active_) {
        double emitTime = dt;
        if (definition_.duration >= 0.0f) {
            // Only the part of the frame inside the duration emits: with duration 1, elapsed 0.95
            // and dt 0.1, emitTime is 0.05. The clamp needs its lower bound not above its upper
            // one, so dt must not be negative.
            emitTime = std::clamp(static_cast<double>(definition_.duration) - elapsed_, 0.0, emitTime);
        }
        if (definition_.emissionRate > 0.0f && !isFull()) {
            // Fractions carry over between frames. At 10 per second and dt 0.25 the counter
            // reaches 2.5, two particles are emitted and 0.5 stays; the next frame reaches 3.0 and
            // emits three.
            emitCounter_ += emitTime * definition_.emissionRate;
            // Bounded by the room before the cast: a long frame at a high rate is no overflow.
            const double wanted = std::floor(emitCounter_ + kCountEpsilon);
            const int room = definition_.capacity - getParticleCount();
            const int count = static_cast<int>(std::min(wanted, static_cast<double>(room)));
            emit(count);
            // Because of the epsilon the rest can end up a hair below zero, which the next frame
            // evens out.
            emitCounter_ -= count;
            // What could not be emitted while full is not made up later.
            if (isFull()) {
                emitCounter_ = 0.0;
            }
        }
        // The whole frame counts, not just emitTime, so elapsed_ may end slightly past the
        // duration. A negative duration never ends the run, while a duration of 0 ends it in the
        // first update without emitting.
        elapsed_ += dt;
        if (definition_.duration >= 0.0f && elapsed_ + kCountEpsilon >= definition_.duration) {
            stopSystem();
        }
    }

    rememberStageTransform();
    // Both conditions are needed: an active system may be empty between particles, and a stopped
    // one may still have living particles to show.
    if (!active_ && particles_.empty() && autoRemoveOnFinish_ && getParent() != nullptr) {
        // This may destroy the system: nothing may touch it afterwards.
        removeFromParentAndCleanup(true);
    }
}

void ParticleSystemQuad::rememberStageTransform() {
    stageToWorld_ = getNodeToWorldTransform();
    hasStageTransform_ = true;
}

// Free particles are moved into world space at birth, so later movement of the node does not drag
// them along. The origin is converted with the position because advance() measures distance and
// direction from it.
void ParticleSystemQuad::emit(int count) {
    if (count <= 0) {
        return;
    }
    const bool free = definition_.positionType == PositionType::Free;
    const Mat4 toWorld = free ? getNodeToWorldTransform() : Mat4::IDENTITY;
    for (int i = 0; i < count; ++i) {
        Particle particle;
        initParticle(particle);
        if (free) {
            particle.position = toWorld.transformPoint(particle.position);
            particle.origin = toWorld.transformPoint(particle.origin);
        }
        particles_.push_back(particle);
    }
}

// Each random number comes from a shared sequence, so the order of the picks matters: moving,
// adding or skipping one changes all values drawn after it for a given seed.
void ParticleSystemQuad::initParticle(Particle& particle) const {
    const ParticleDefinition& d = definition_;
    particle.timeToLive = std::max(0.0f, pick(d.life));
    const float life = particle.timeToLive;
    // Below the shortest life a file may give, a particle dies within the frame: no change to spread.
    const auto perSecond = [life](float from, float to) {
        // Gives the steady rate that leads from start to end over the particle's life: a size
        // going from 10 to 30 in 4 seconds grows by 5 per second. The test also prevents a
        // division by zero.
        return life >= ParticleDefinition::MIN_LIFE ? (to - from) / life : 0.0f;
    };

    particle.origin = Vec2::ZERO;
    particle.position = {d.positionVariance.x * randomMinus1To1(), d.positionVariance.y * randomMinus1To1()};

    particle.color = pickColor(d.startColor, d.startColorVariance);
    const Color4F end = pickColor(d.endColor, d.endColorVariance);
    particle.deltaColor = {perSecond(particle.color.r, end.r), perSecond(particle.color.g, end.g),
                           perSecond(particle.color.b, end.b), perSecond(particle.color.a, end.a)};

    particle.size = std::max(0.0f, pick(d.startSize));
    // The marker value copies the size already picked, variance included, so the change per second
    // is exactly 0. No random number is drawn for the end size in that case.
    const float endSize =
        d.endSize.value == ParticleDefinition::kSameAsStart ? particle.size : std::max(0.0f, pick(d.endSize));
    particle.deltaSize = perSecond(particle.size, endSize);

    particle.rotation = pick(d.startSpin);
    particle.deltaRotation = perSecond(particle.rotation, pick(d.endSpin));

    const float angle = pick(d.angle) * kRadiansPerDegree;
    if (d.mode == ParticleDefinition::Mode::Gravity) {
        const float speed = pick(d.speed);
        particle.velocity = {std::cos(angle) * speed, std::sin(angle) * speed};
        particle.radialAcceleration = pick(d.radialAcceleration);
        particle.tangentialAcceleration = pick(d.tangentialAcceleration);
    } else {
        particle.radius = std::max(0.0f, pick(d.startRadius));
        const float endRadius = d.endRadius.value == ParticleDefinition::kSameAsStart
                                    ? particle.radius
                                    : std::max(0.0f, pick(d.endRadius));
        particle.deltaRadius = perSecond(particle.radius, endRadius);
        // The angle is kept in radians but the turning speed in degrees; advance() converts the
        // speed on every step.
        particle.angle = angle;
        particle.degreesPerSecond = pick(d.rotatePerSecond);
        // Replaces the position picked from the variance above: in this mode angle and radius
        // alone decide where the particle starts.
        particle.position = particle.origin + Vec2{std::cos(angle), std::sin(angle)} * particle.radius;
    }
}

void ParticleSystemQuad::advance(Particle& particle, float dt) const {
    if (definition_.mode == ParticleDefinition::Mode::Gravity) {
        const Vec2 offset = particle.position - particle.origin;
        const float length = offset.length();
        // A particle exactly on its origin has no direction, so it gets neither radial nor
        // tangential pull instead of a division by zero.
        const Vec2 radial = length > 0.0f ? offset / length : Vec2::ZERO;
        // The radial direction turned a quarter counterclockwise: (1, 0) becomes (0, 1).
        const Vec2 tangential{-radial.y, radial.x};
        const Vec2 acceleration = definition_.gravity + radial * particle.radialAcceleration +
                                  tangential * particle.tangentialAcceleration;
        // Velocity changes before position, so the new speed already counts in this step: from
        // rest, an acceleration of 10 over 0.1 s gives speed 1 and a move of 0.1.
        particle.velocity = particle.velocity + acceleration * dt;
        particle.position = particle.position + particle.velocity * dt;
    } else {
        particle.angle += particle.degreesPerSecond * kRadiansPerDegree * dt;
        // A shrinking radius stops at the origin; a negative one would bring the particle out on
        // the opposite side.
        particle.radius = std::max(0.0f, particle.radius + particle.deltaRadius * dt);
        particle.position =
            particle.origin + Vec2{std::cos(particle.angle), std::sin(particle.angle)} * particle.radius;
    }
    particle.color.r = clamp01(particle.color.r + particle.deltaColor.r * dt);
    particle.color.g = clamp01(particle.color.g + particle.deltaColor.g * dt);
    particle.color.b = clamp01(particle.color.b + particle.deltaColor.b * dt);
    particle.color.a = clamp01(particle.color.a + particle.deltaColor.a * dt);
    particle.size = std::max(0.0f, particle.size + particle.deltaSize * dt);
    particle.rotation += particle.deltaRotation * dt;
}

// --- Drawing -------------------------------------------------------------------------------------

void ParticleSystemQuad::setTexture(Texture2D* texture) {
    texture_ = texture;
    // Marks the load as done even for null, otherwise getTexture() would bring the definition's
    // picture back.
    textureLoadTried_ = true;
}

Texture2D* ParticleSystemQuad::getTexture() {
    // Without a GL context the attempt is not marked, so a later call tries again. Once tried with
    // a context, a failure is final, which keeps draw() from loading and logging every frame.
    if (!texture_ && !textureLoadTried_ && !definition_.texture.empty() && GLContext::current() != 0) {
        textureLoadTried_ = true;
        texture_ = TextureCache::getInstance()->addImage(definition_.texture);
        if (!texture_) {
            Log::print(LogPriority::Error, "Particle",
                       "%s: picture '%s' cannot be loaded; plain squares are drawn",
                       file_.empty() ? "particle system" : file_.c_str(), definition_.texture.c_str());
        }
    }
    return texture_.get();
}

std::vector<Quad> ParticleSystemQuad::buildQuads() const {
    std::vector<Quad> quads;
    quads.reserve(particles_.size());
    const bool free = definition_.positionType == PositionType::Free;
    // The inverse undoes the conversion made in emit(). Before any transform has been remembered,
    // the node's present one is used.
    const Mat4 toNode = free ? (hasStageTransform_ ? stageToWorld_ : getNodeToWorldTransform()).getInversed()
                             : Mat4::IDENTITY;
    const Color3B& tint = getDisplayedColor();
    const float opacity = getDisplayedOpacity() / 255.0f;
    // A source factor of SRC_ALPHA applies alpha itself; every other blend expects premultiplied
    // colours, as the textures are.
    const bool premultiply = definition_.blendFunc.src != BlendFactor::SRC_ALPHA;

    for (const Particle& particle : particles_) {
        const Vec2 centre = free ? toNode.transformPoint(particle.position) : particle.position;
        const float half = particle.size * 0.5f;
        const float radians = particle.rotation * kRadiansPerDegree;
        const float c = std::cos(radians);
        const float s = std::sin(radians);
        // Clockwise, like a node's rotation.
        const auto corner = [&](float dx, float dy) {
            QuadVertex vertex;
            // With 90 degrees c is 0 and s is 1, so the offset (1, 0) becomes (0, -1): the right
            // side turns downwards.
            vertex.x = centre.x + dx * c + dy * s;
            vertex.y = centre.y - dx * s + dy * c;
            return vertex;
        };

        const float alpha = particle.color.a * opacity;
        const float colourScale = premultiply ? alpha : 1.0f;
        // For full red, a white tint and alpha 0.5, red is 128 when premultiplied and 255
        // otherwise; alpha is 128 either way.
        const Color4B colour{toByte(particle.color.r * tint.r / 255.0f * colourScale),
                             toByte(particle.color.g * tint.g / 255.0f * colourScale),
                             toByte(particle.color.b * tint.b / 255.0f * colourScale), toByte(alpha)};

        Quad quad;
        quad.bottomLeft = corner(-half, -half);
        quad.bottomRight = corner(half, -half);
        quad.topLeft = corner(-half, half);
        quad.topRight = corner(half, half);
        // v = 0 is the picture's top row.
        quad.bottomLeft.u = 0.0f;
        quad.bottomLeft.v = 1.0f;
        quad.bottomRight.u = 1.0f;
        quad.bottomRight.v = 1.0f;
        quad.topLeft.u = 0.0f;
        quad.topLeft.v = 0.0f;
        quad.topRight.u = 1.0f;
        quad.topRight.v = 0.0f;
        for (QuadVertex* vertex : {&quad.bottomLeft, &quad.bottomRight, &quad.topLeft, &quad.topRight}) {
            vertex->color = colour;
        }
        quads.push_back(quad);
    }
    return quads;
}

void ParticleSystemQuad::draw(Renderer* renderer, const Mat4& transform, uint32_t) {
    if (renderer == nullptr || particles_.empty()) {
        return;
    }
    // Drawn into the frame, the node stands where it is on stage; inside a render texture it may
    // stand where a capture put it for the moment, so the remembered transform is kept.
    if (RenderTexture::getDrawingCount() == 0) {
        rememberStageTransform();
    }
    Texture2D* texture = getTexture();
    // The program must match the vertices' use: without a picture the one that reads no texture is
    // chosen, and the command gets texture name 0.
    GLProgramState* state = Sprite::getSharedProgramState(
        texture != nullptr ? GLProgram::SHADER_POSITION_TEXTURE_COLOR : GLProgram::SHADER_POSITION_COLOR);
    if (state == nullptr) {
        return;
    }
    const std::vector<Quad> quads = buildQuads();
    renderer->addCommand(QuadCommand::of(getGlobalZOrder(), texture != nullptr ? texture->getName() : 0,
                                         state, definition_.blendFunc, quads.data(), quads.size(),
                                         transform));
}

} // namespace engine
