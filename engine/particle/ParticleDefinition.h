#pragma once

#include "engine/base/BlendFunc.h"
#include "engine/base/Color.h"
#include "engine/base/Vec2.h"

#include <string>

namespace engine {

// An emitter's settings as a particle file gives them (docs/particle-format.md). Every value that
// has a variance picks value + variance * r per particle, r uniform in -1..1.
struct ParticleDefinition {
    enum class Mode { Gravity, Radius };
    // Free: a particle stays where it was born in the world when the emitter moves afterwards.
    // Grouped: particles move, turn and scale with the emitter.
    enum class PositionType { Free, Grouped };

    struct Range {
        float value = 0.0f;
        float variance = 0.0f;
    };

    // An end size or end radius with this value keeps the start value for the whole life.
    static constexpr float kSameAsStart = -1.0f;
    // A duration with this value emits for ever.
    static constexpr float kForever = -1.0f;

    // Limits on what a file (or code) may ask for: more than a phone draws, and lives short enough
    // to turn every per-second change into an overflow are refused.
    static constexpr int MAX_CAPACITY = 100000;
    static constexpr float MAX_EMISSION_RATE = 100000.0f;
    static constexpr double MIN_LIFE = 0.001;
    static constexpr double MAX_LIFE = 3600.0;

    int capacity = 0;
    float duration = kForever;
    // Particles per second.
    float emissionRate = 0.0f;
    Range life;

    Range startSize{32.0f, 0.0f};
    Range endSize{kSameAsStart, 0.0f};
    // Colours with channels in 0..1.
    Color4F startColor{1.0f, 1.0f, 1.0f, 1.0f};
    Color4F startColorVariance{0.0f, 0.0f, 0.0f, 0.0f};
    Color4F endColor{1.0f, 1.0f, 1.0f, 1.0f};
    Color4F endColorVariance{0.0f, 0.0f, 0.0f, 0.0f};
    // Degrees, clockwise like a node's rotation.
    Range startSpin;
    Range endSpin;

    // Degrees, counter-clockwise from the +x axis (90 points up).
    Range angle{90.0f, 0.0f};
    Vec2 positionVariance;
    Mode mode = Mode::Gravity;
    PositionType positionType = PositionType::Free;

    // Gravity mode, in points per second (squared).
    Vec2 gravity;
    Range speed;
    Range radialAcceleration;
    Range tangentialAcceleration;

    // Radius mode: points, and degrees per second counter-clockwise.
    Range startRadius;
    Range endRadius{kSameAsStart, 0.0f};
    Range rotatePerSecond;

    // The picture path (through FileUtils); empty draws plain squares.
    std::string texture;
    BlendFunc blendFunc = BlendFunc::ALPHA_PREMULTIPLIED;
};

} // namespace engine
