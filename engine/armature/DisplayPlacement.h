#pragma once

#include "engine/armature/SkinData.h"
#include "engine/base/Mat4.h"
#include "engine/base/Vec2.h"

namespace engine {

class Bone;
class Node;

// Where a bone's displays sit, in one place for the armature's own skins and for custom display
// nodes (a painting canvas on a bone).
class DisplayPlacement {
public:
    // The skin-placement rule: a display takes its placement data as its own position, scales and
    // rotation skews. Skews in SkinData are clockwise, the sense of a node's rotation
    // (docs/armature-format.md), so both keep their sign: rotationSkewX = +skewX and
    // rotationSkewY = +skewY, in degrees. (Data whose y skew turns counter-clockwise must be
    // negated when it is read, never here.)
    static void apply(Node* node, const SkinData& skin);

    // The bone showing the node: the nearest Bone among its ancestors; null outside an armature.
    static Bone* boneOf(const Node* node);
    // The node's transform into the space of the armature whose bone shows it: its own transforms
    // up to the bone, then the bone's node-to-armature transform. The armature's own placement in
    // the scene is left out. A node under no bone gives its node-to-world transform.
    static Mat4 nodeToArmatureTransform(const Node* node);
    // A point of armature space in the node's own space (a canvas picture's pixels).
    static Vec2 convertFromArmatureSpace(const Node* node, const Vec2& armaturePoint);
};

} // namespace engine
