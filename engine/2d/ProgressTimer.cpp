/*
 * Draws the part of a sprite that a percentage leaves showing, either as a rectangle (bar) or as a
 * fan of triangles around a midpoint (radial). The setters only clamp and store values; each
 * draw() calls getQuads(), which tints the sprite's quad and cuts it with barQuads() or
 * radialQuads(). Both cutters work in unit coordinates, (0, 0) lower-left to (1, 1) upper-right,
 * and vertexAt() turns those into vertices. A sprite must be set before anything is shown.
 */
#include "engine/2d/ProgressTimer.h"

#include "engine/base/Create.h"
#include "engine/base/Log.h"
#include "engine/renderer/GLProgramState.h"
#include "engine/renderer/QuadCommand.h"
#include "engine/renderer/Renderer.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace engine {
namespace {

float lerp(float a, float b, float t) {
    return a + (b - a) * t;
}

// Rounds to nearest instead of truncating. With t in 0..1 the result stays between a and b, so the
// cast cannot wrap.
uint8_t lerpChannel(uint8_t a, uint8_t b, float t) {
    return static_cast<uint8_t>(std::lround(lerp(a, b, t)));
}

QuadVertex lerpVertex(const QuadVertex& a, const QuadVertex& b, float t) {
    QuadVertex v;
    v.x = lerp(a.x, b.x, t);
    v.y = lerp(a.y, b.y, t);
    v.z = lerp(a.z, b.z, t);
    v.u = lerp(a.u, b.u, t);
    v.v = lerp(a.v, b.v, t);
    v.color = {lerpChannel(a.color.r, b.color.r, t), lerpChannel(a.color.g, b.color.g, t),
               lerpChannel(a.color.b, b.color.b, t), lerpChannel(a.color.a, b.color.a, t)};
    return v;
}

// Product of two channels read as fractions of 255, rounded to nearest: 255 leaves the other value
// unchanged, and 128 by 128 gives 64.
uint8_t multiply(uint8_t a, uint8_t b) {
    return static_cast<uint8_t>((a * b + 127) / 255);
}

// The point where the ray from c at `angle` (radians clockwise from straight up) leaves the unit
// square.
Vec2 squareExit(const Vec2& c, float angle) {
    const float dx = std::sin(angle);
    const float dy = std::cos(angle);
    float t = std::numeric_limits<float>::max();
    // An axis the ray barely moves along is skipped to avoid dividing by almost zero. Sine and
    // cosine are never both that small, so t always gets a real value. From (0.5, 0.5) at 45
    // degrees both axes give about 0.707, which lands on (1, 1).
    if (dx > 1e-6f) {
        t = std::min(t, (1.0f - c.x) / dx);
    } else if (dx < -1e-6f) {
        t = std::min(t, -c.x / dx);
    }
    if (dy > 1e-6f) {
        t = std::min(t, (1.0f - c.y) / dy);
    } else if (dy < -1e-6f) {
        t = std::min(t, -c.y / dy);
    }
    // The clamp removes rounding error that would put the point just outside the sprite.
    return {std::clamp(c.x + dx * t, 0.0f, 1.0f), std::clamp(c.y + dy * t, 0.0f, 1.0f)};
}

} // namespace

ProgressTimer* ProgressTimer::create(Sprite* sprite) {
    return engine::createWith<ProgressTimer>(&ProgressTimer::initWithSprite, sprite);
}

bool ProgressTimer::initWithSprite(Sprite* sprite) {
    if (!Log::check(sprite != nullptr, "ProgressTimer needs a sprite")) {
        return false;
    }
    if (!Node::init()) {
        return false;
    }
    setAnchorPoint({0.5f, 0.5f});
    setSprite(sprite);
    return true;
}

void ProgressTimer::setSprite(Sprite* sprite) {
    if (!Log::check(sprite != nullptr, "ProgressTimer::setSprite: null sprite")) {
        return;
    }
    sprite_ = sprite;
    // The size is copied at this moment; if the sprite's size changes later, call setSprite again
    // to bring the timer's size in line.
    setContentSize(sprite->getContentSize());
}

void ProgressTimer::setPercentage(float percentage) {
    percentage_ = std::clamp(percentage, 0.0f, 100.0f);
}

void ProgressTimer::setMidpoint(const Vec2& midpoint) {
    midpoint_ = {std::clamp(midpoint.x, 0.0f, 1.0f), std::clamp(midpoint.y, 0.0f, 1.0f)};
}

void ProgressTimer::setBarChangeRate(const Vec2& rate) {
    barChangeRate_ = {std::clamp(rate.x, 0.0f, 1.0f), std::clamp(rate.y, 0.0f, 1.0f)};
}

// Bilinear lookup: s runs left to right, t bottom to top. Texture coordinates are interpolated
// together with positions, so the picture is cut off at the edge, not squeezed into the smaller
// shape.
QuadVertex ProgressTimer::vertexAt(const Quad& q, float s, float t) const {
    const QuadVertex bottom = lerpVertex(q.bottomLeft, q.bottomRight, s);
    const QuadVertex top = lerpVertex(q.topLeft, q.topRight, s);
    return lerpVertex(bottom, top, t);
}

std::vector<Quad> ProgressTimer::barQuads(const Quad& q) const {
    const float alpha = percentage_ / 100.0f;
    // Along each axis the shown share runs from the whole (rate 0) to the percentage (rate 1).
    const float shareX = 1.0f - barChangeRate_.x * (1.0f - alpha);
    const float shareY = 1.0f - barChangeRate_.y * (1.0f - alpha);
    // The hidden share is split around the midpoint: 0 keeps the left edge fixed, 1 the right
    // edge. With midpoint 0.5, rate 1 and 25 percent, the share is 0.25 and the bar spans 0.375 to
    // 0.625.
    const float minX = midpoint_.x * (1.0f - shareX);
    const float minY = midpoint_.y * (1.0f - shareY);
    const float maxX = minX + shareX;
    const float maxY = minY + shareY;
    // A tiny percentage can round to a zero share even though getQuads() has already turned away
    // zero.
    if (maxX - minX <= 0.0f || maxY - minY <= 0.0f) {
        return {};
    }
    Quad quad;
    quad.bottomLeft = vertexAt(q, minX, minY);
    quad.bottomRight = vertexAt(q, maxX, minY);
    quad.topLeft = vertexAt(q, minX, maxY);
    quad.topRight = vertexAt(q, maxX, maxY);
    return {quad};
}

std::vector<Quad> ProgressTimer::radialQuads(const Quad& q) const {
    const float sweep = percentage_ / 100.0f * 2.0f * std::numbers::pi_v<float>;
    if (sweep <= 0.0f) {
        return {};
    }
    const Vec2 c = midpoint_;
    // Angles from the midpoint to the corners, clockwise from up; the sweep's outline passes
    // through every corner it covers.
    std::vector<float> angles = {0.0f};
    for (const Vec2& corner : {Vec2{1, 1}, Vec2{1, 0}, Vec2{0, 0}, Vec2{0, 1}}) {
        float dx = corner.x - c.x;
        const float dy = corner.y - c.y;
        // Counter-clockwise sweeps are computed as clockwise ones in a mirrored square; pointAt
        // mirrors the result back, so both places must agree.
        if (reverseDirection_) {
            dx = -dx;
        }
        // The arguments are x then y, which measures from straight up. The result lies in -pi..pi,
        // so negative angles are shifted to match the 0..2 pi sweep.
        float angle = std::atan2(dx, dy);
        if (angle < 0.0f) {
            angle += 2.0f * std::numbers::pi_v<float>;
        }
        // Strict bounds keep out corners that coincide with the start or the end, which would add
        // empty triangles. A midpoint lying on a corner yields angle 0 for it and is skipped too.
        if (angle > 0.0f && angle < sweep) {
            angles.push_back(angle);
        }
    }
    // The corner order above need not be ascending, least of all when mirrored. The sweep can be
    // appended afterwards because every kept angle is below it.
    std::sort(angles.begin(), angles.end());
    angles.push_back(sweep);

    const auto pointAt = [&](float angle) {
        Vec2 p = squareExit(reverseDirection_ ? Vec2{1.0f - c.x, c.y} : c, angle);
        if (reverseDirection_) {
            p.x = 1.0f - p.x;
        }
        return p;
    };
    const QuadVertex centre = vertexAt(q, c.x, c.y);
    std::vector<Quad> quads;
    // One triangle per pair of neighbouring angles. At 25 percent from the centre the angles are
    // 0, 45 and 90 degrees, giving two triangles through (0.5, 1), (1, 1) and (1, 0.5).
    for (size_t i = 0; i + 1 < angles.size(); ++i) {
        const Vec2 a = pointAt(angles[i]);
        const Vec2 b = pointAt(angles[i + 1]);
        Quad quad;
        quad.bottomLeft = centre;
        quad.bottomRight = vertexAt(q, a.x, a.y);
        quad.topLeft = vertexAt(q, b.x, b.y);
        // Repeating a corner collapses the quad to a single triangle; its other half has no area
        // whichever diagonal splits it.
        quad.topRight = quad.topLeft;
        quads.push_back(quad);
    }
    return quads;
}

std::vector<Quad> ProgressTimer::getQuads() const {
    if (!sprite_ || percentage_ <= 0.0f) {
        return {};
    }
    Quad spriteQuad = sprite_->getQuad();
    // The timer's displayed colour and opacity tint the sprite's own colour.
    const Color3B& tint = getDisplayedColor();
    const Color3B& own = sprite_->getColor();
    // Opacity comes first because the colour channels are multiplied by it (premultiplied alpha).
    // A channel of 200 under a white tint at opacity 128 becomes 100.
    const uint8_t opacity = multiply(getDisplayedOpacity(), sprite_->getOpacity());
    const Color4B color{multiply(multiply(tint.r, own.r), opacity),
                        multiply(multiply(tint.g, own.g), opacity),
                        multiply(multiply(tint.b, own.b), opacity), opacity};
    // Only the local copy of the quad is recoloured, and before cutting, so the interpolated
    // vertices inherit the tint.
    for (QuadVertex* v :
         {&spriteQuad.bottomLeft, &spriteQuad.bottomRight, &spriteQuad.topLeft, &spriteQuad.topRight}) {
        v->color = color;
    }
    return type_ == Type::BAR ? barQuads(spriteQuad) : radialQuads(spriteQuad);
}

void ProgressTimer::draw(Renderer* renderer, const Mat4& transform, uint32_t) {
    if (renderer == nullptr || !sprite_ || sprite_->getTexture() == nullptr) {
        return;
    }
    const std::vector<Quad> quads = getQuads();
    if (quads.empty()) {
        return;
    }
    // A program state set on the sprite itself wins; otherwise the shared textured,
    // vertex-coloured one is used.
    GLProgramState* state = sprite_->hasOwnGLProgramState()
                                ? sprite_->getGLProgramState()
                                : Sprite::getSharedProgramState(GLProgram::SHADER_POSITION_TEXTURE_COLOR);
    if (state == nullptr) {
        return;
    }
    renderer->addCommand(QuadCommand::of(getGlobalZOrder(), sprite_->getTexture()->getName(), state,
                                         sprite_->getBlendFunc(), quads.data(), quads.size(), transform));
}

} // namespace engine
