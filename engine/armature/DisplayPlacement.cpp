/*
 * Turns placement data into node properties and relates a display to its armature by walking up
 * the parents. Both walks stop at the nearest bone, so a node inside a nested armature is placed
 * in the nested armature's space, not the outer one's.
 */
#include "engine/armature/DisplayPlacement.h"

#include "engine/2d/Node.h"
#include "engine/armature/Bone.h"
#include "engine/base/MathUtil.h"

namespace engine {

void DisplayPlacement::apply(Node* node, const SkinData& skin) {
    node->setPosition(skin.x, skin.y);
    node->setScaleX(skin.scaleX);
    node->setScaleY(skin.scaleY);
    node->setRotationSkewX(radiansToDegrees(skin.skewX));
    node->setRotationSkewY(radiansToDegrees(skin.skewY));
}

Bone* DisplayPlacement::boneOf(const Node* node) {
    // The search starts at the parent, so a bone passed in is not its own answer.
    for (Node* parent = node != nullptr ? node->getParent() : nullptr; parent != nullptr;
         parent = parent->getParent()) {
        if (auto* bone = dynamic_cast<Bone*>(parent)) {
            return bone;
        }
    }
    return nullptr;
}

Mat4 DisplayPlacement::nodeToArmatureTransform(const Node* node) {
    Mat4 result = node->getNodeToParentTransform();
    for (const Node* parent = node->getParent(); parent != nullptr; parent = parent->getParent()) {
        if (const auto* bone = dynamic_cast<const Bone*>(parent)) {
            return bone->getNodeToArmatureTransform() * result;
        }
        // Each ancestor multiplies on the left, because a point goes through the child's transform
        // before the parent's.
        result = parent->getNodeToParentTransform() * result;
    }
    return result;
}

Vec2 DisplayPlacement::convertFromArmatureSpace(const Node* node, const Vec2& armaturePoint) {
    return nodeToArmatureTransform(node).getInversed().transformPoint(armaturePoint);
}

} // namespace engine
