#pragma once

#include "engine/2d/Node.h"
#include "engine/2d/Sprite.h"
#include "engine/base/Create.h"
#include "engine/base/RefPtr.h"
#include "engine/base/Vec2.h"
#include "engine/renderer/Quad.h"

#include <vector>

namespace engine {

// Shows a part of a sprite's picture by a percentage (0..100).
//
// Bar: the shown part is a rectangle growing from the midpoint. The bar change rate says which
// axes grow: (1, 0) horizontally, (0, 1) vertically, (1, 1) both; an axis at 0 is shown whole.
// The midpoint (0..1 of the picture) is where growth starts: with rate (0, 1) and midpoint (0, 0)
// the bar fills upwards from the bottom edge, with midpoint (0, 1) downwards from the top.
// Radial: a sector swept clockwise from twelve o'clock around the midpoint (counter-clockwise
// when reversed).
//
// The sprite is not a child: the timer draws its texture with the sprite's rect, flips, blend
// and program, tinted by the timer's displayed colour and opacity times the sprite's own colour.
// The content size is the sprite's.
class ProgressTimer : public Node {
    friend struct engine::CreateAccess;

public:
    enum class Type { RADIAL, BAR };

    // Null (logged) for a null sprite.
    static ProgressTimer* create(Sprite* sprite);

    bool initWithSprite(Sprite* sprite);

    Sprite* getSprite() const { return sprite_.get(); }
    void setSprite(Sprite* sprite);

    Type getType() const { return type_; }
    void setType(Type type) { type_ = type; }

    // Clamped to 0..100.
    float getPercentage() const { return percentage_; }
    void setPercentage(float percentage);

    // Each coordinate clamped to 0..1.
    const Vec2& getMidpoint() const { return midpoint_; }
    void setMidpoint(const Vec2& midpoint);
    const Vec2& getBarChangeRate() const { return barChangeRate_; }
    void setBarChangeRate(const Vec2& rate);

    bool isReverseDirection() const { return reverseDirection_; }
    void setReverseDirection(bool reverse) { reverseDirection_ = reverse; }

    // The quads drawn now, in node space (a radial sector's triangles as quads with two equal
    // corners). Empty at 0 percent.
    std::vector<Quad> getQuads() const;

    void draw(Renderer* renderer, const Mat4& transform, uint32_t flags) override;

protected:
    ProgressTimer() = default;

private:
    // The sprite's quad interpolated at (s, t) of its picture, s to the right and t upwards.
    QuadVertex vertexAt(const Quad& spriteQuad, float s, float t) const;
    std::vector<Quad> barQuads(const Quad& spriteQuad) const;
    std::vector<Quad> radialQuads(const Quad& spriteQuad) const;

    RefPtr<Sprite> sprite_;
    Type type_ = Type::RADIAL;
    float percentage_ = 0.0f;
    Vec2 midpoint_{0.5f, 0.5f};
    Vec2 barChangeRate_{1.0f, 1.0f};
    bool reverseDirection_ = false;
};

} // namespace engine
