#pragma once

#include "engine/base/Color.h"
#include "engine/base/Vec2.h"

namespace engine {

// One live particle. Positions are in the emitter's node space (grouped) or in world space (free);
// `origin` is the emitter's origin in that space at birth, the centre of radial motion.
struct Particle {
    Vec2 position;
    Vec2 origin;
    Color4F color;
    Color4F deltaColor;
    float size = 0.0f;
    float deltaSize = 0.0f;
    float rotation = 0.0f;
    float deltaRotation = 0.0f;
    float timeToLive = 0.0f;

    // Gravity mode.
    Vec2 velocity;
    float radialAcceleration = 0.0f;
    float tangentialAcceleration = 0.0f;

    // Radius mode: the angle in radians counter-clockwise, its speed, the radius and its speed.
    float angle = 0.0f;
    float degreesPerSecond = 0.0f;
    float radius = 0.0f;
    float deltaRadius = 0.0f;
};

} // namespace engine
