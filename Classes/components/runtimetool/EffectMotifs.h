#pragma once

#include "engine/base/Vec2.h"

#include <cstdint>
#include <functional>

namespace engine {
class Action;
class FiniteTimeAction;
class Sprite;
} // namespace engine

class Tool;

// The motifs the tool effects are built from: each is an engine action on one of a tool's sprites,
// or a placement of a sprite inside the tool.
namespace effect_motifs {

constexpr float kHopSeconds = 0.5f;
constexpr float kHopHeight = 30.0f;
constexpr int kHopJumps = 2;

// The normal, select and use sprites of a tool.
struct ToolSprites {
    engine::Sprite* normal;
    engine::Sprite* select;
    engine::Sprite* use;
};
ToolSprites sprites(const Tool* tool);

// Select sprite, forever: to 15 in 1, to -15 in 2, to 0 in 1.
engine::Action* wobbleA();
// Select sprite, forever: to 20 in 0.5, to -20 in 1, to 0 in 0.5.
engine::Action* wobbleB();
// Normal sprite, forever: wait 0.25, fade to the low opacity, wait 0.25, fade in.
engine::Action* blink(std::uint8_t lowOpacity, float fadeSeconds);
// A jump to the target in 0.5 with two jumps; a negative height hops downwards.
engine::FiniteTimeAction* hop(const engine::Vec2& target, float height);
// Runs the function at that point of a sequence, only while the tool lives.
engine::FiniteTimeAction* onTool(Tool* tool, std::function<void(Tool*)> step);
// Unlocks the tool (while it lives).
engine::FiniteTimeAction* unlock(Tool* tool);

// The current touch's location in the tool's space; false without a touch.
bool touchInTool(const Tool* tool, engine::Vec2& point);
// With a touch the use sprite moves there in the seconds while rotating to the angle; without,
// it only rotates.
void aim(Tool* tool, float seconds, float angle);
// Puts the point p of the sprite onto the point p of the tool, whatever the sprite's anchor.
void placeAt(engine::Sprite* sprite, const Tool* tool, const engine::Vec2& p);
// The use sprite's way home: to its origin in the first time while turning upright in the second.
engine::FiniteTimeAction* backToOrigin(const Tool* tool, float moveSeconds, float rotateSeconds);
// The select sprite rises 20 above its origin in 0.5, then wobbles (A).
void raiseSelectAndWobble(Tool* tool);
// stop; N shown; U shown; S fades out; aim.
void fadeSelectAndAim(Tool* tool, float fadeSeconds, float aimSeconds, float angle);
// stop; N shown, then fading out; S hidden; U shown; aim.
void fadeNormalAndAim(Tool* tool, float fadeSeconds, float aimSeconds, float angle);
// The toggle of the parking effects: a parked tool touched itself leaves the active state (a touch
// on empty space leaves it parked); any other tool is stopped and parked. True when it was parked
// now and the effect goes on.
bool parkTool(Tool* tool, bool touchActive);
// A parked shadow tool: S and U shown, S rises 40 in 0.4 while wobbling (B), N sinks 5 in 0.8 while
// fading out in 0.6.
void raiseShadowAndSinkNormal(Tool* tool);
// Shows or hides the three sprites of the tool in one call.
void show(Tool* tool, bool normal, bool select, bool use);

} // namespace effect_motifs
