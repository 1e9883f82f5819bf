/*
 * Holds one bone's pose and derives from it the transform, opacity and color its display is drawn
 * with. assignPose stores a pose and refreshes the displayed opacity and color when they differ;
 * updateTransform then chains the local matrix onto the parent bone's, so parents must be updated
 * before their children. visit draws the current display with the armature's transform times that
 * result.
 */
#include "engine/armature/Bone.h"

#include "engine/2d/Sprite.h"
#include "engine/armature/Armature.h"
#include "engine/base/Create.h"
#include "engine/base/Log.h"

#include <cmath>

namespace engine {

namespace {

// The same map as a node's rotation skews and scales (see docs/armature-format.md).
Mat4 poseTransform(const FrameData& pose) {
    AffineTransform t;
    // Skews are in radians, as std::cos takes them. Equal skews give a plain rotation: both at a
    // quarter turn with scale 1 yield a = 0, b = -1, c = 1, d = 0.
    t.a = std::cos(pose.skewY) * pose.scaleX;
    t.b = -std::sin(pose.skewY) * pose.scaleX;
    t.c = std::sin(pose.skewX) * pose.scaleY;
    t.d = std::cos(pose.skewX) * pose.scaleY;
    t.tx = pose.x;
    t.ty = pose.y;
    return Mat4::fromAffine(t);
}

uint8_t multiply(uint8_t a, uint8_t b) {
    // The product is computed as int, so it can't overflow a byte; 255 leaves the other factor
    // unchanged, and 128 with 128 gives 64.
    return static_cast<uint8_t>(a * b / 255);
}

} // namespace

Bone::Bone() : displays_(this) {}

Bone* Bone::create(BoneData* data, Armature* armature) {
    return engine::createWith<Bone>(&Bone::initWithData, data, armature);
}

bool Bone::initWithData(BoneData* data, Armature* armature) {
    if (!Log::check(data != nullptr, "bone without data")) {
        return false;
    }
    data_ = data;
    armature_ = armature;
    setName(data->name);
    setLocalZOrder(data->zOrder);
    if (armature != nullptr && !data->parentName.empty()) {
        // Needs the parent to exist already, which the parents-first order of ArmatureData's bones
        // allows.
        parentBone_ = armature->getBone(data->parentName);
    }
    pose_ = restPose(*data);
    updateTransform();
    displays_.build(*data);
    return true;
}

FrameData Bone::restPose(const BoneData& data) {
    FrameData pose;
    pose.x = data.x;
    pose.y = data.y;
    pose.scaleX = data.scaleX;
    pose.scaleY = data.scaleY;
    pose.skewX = data.skewX;
    pose.skewY = data.skewY;
    pose.opacity = data.opacity;
    pose.color = data.color;
    return pose;
}

void Bone::setPose(const FrameData& pose) {
    assignPose(pose);
    // Bones below this one build on its transform, so the armature recomputes them together.
    if (armature_ != nullptr) {
        armature_->updateBoneTransforms();
    } else {
        updateTransform();
    }
}

void Bone::assignPose(const FrameData& pose) {
    // Compared before pose_ is overwritten, while the refreshes below must follow it because they
    // read the new pose_.
    const bool opacityChanged = pose.opacity != pose_.opacity;
    const bool colorChanged = pose.color != pose_.color;
    pose_ = pose;
    if (opacityChanged) {
        updateDisplayedOpacity(255);
    }
    if (colorChanged) {
        updateDisplayedColor(Color3B::WHITE);
    }
}

void Bone::updateTransform() {
    const Mat4 local = poseTransform(pose_);
    toArmature_ = parentBone_ != nullptr ? parentBone_->toArmature_ * local : local;
}

void Bone::detachFromArmature() {
    armature_ = nullptr;
    parentBone_ = nullptr;
}

const Mat4& Bone::getNodeToParentTransform() const {
    // The returned reference points at a member that the next call overwrites.
    toWorld_ = armature_ != nullptr ? armature_->getNodeToWorldTransform() * toArmature_ : toArmature_;
    return toWorld_;
}

void Bone::visit(Renderer* renderer, const Mat4& armatureTransform, uint32_t parentFlags) {
    if (!isVisible()) {
        return;
    }
    if (Node* display = getDisplayRenderNode()) {
        display->visit(renderer, armatureTransform * toArmature_, parentFlags);
    }
}

void Bone::setBlendFunc(const BlendFunc& blendFunc) {
    blendFunc_ = blendFunc;
    // Must be set before the loop, as applyBlendFunc does nothing without it.
    hasBlendFunc_ = true;
    for (const BoneDisplay& display : displays_.getDisplayList()) {
        applyBlendFunc(display.node.get());
    }
}

void Bone::applyBlendFunc(Node* display) const {
    if (!hasBlendFunc_ || display == nullptr) {
        return;
    }
    if (auto* sprite = dynamic_cast<Sprite*>(display)) {
        sprite->setBlendFunc(blendFunc_);
    } else if (auto* nested = dynamic_cast<Armature*>(display)) {
        nested->setBonesBlendFunc(blendFunc_);
    }
}

void Bone::setOpacity(uint8_t opacity) {
    if (opacity > 0) {
        lastVisibleOpacity_ = opacity;
    }
    Node::setOpacity(opacity);
}

void Bone::updateDisplayedOpacity(uint8_t) {
    uint8_t armatureOpacity = 255;
    if (armature_ != nullptr && armature_->isCascadeOpacityEnabled()) {
        armatureOpacity = armature_->getDisplayedOpacity();
    }
    // The argument is ignored; an armature at 128 and a pose at 128 pass 64 on to Node.
    Node::updateDisplayedOpacity(multiply(armatureOpacity, pose_.opacity));
}

void Bone::updateDisplayedColor(const Color3B&) {
    Color3B armatureColor = Color3B::WHITE;
    if (armature_ != nullptr && armature_->isCascadeColorEnabled()) {
        armatureColor = armature_->getDisplayedColor();
    }
    Node::updateDisplayedColor({multiply(armatureColor.r, pose_.color.r),
                                multiply(armatureColor.g, pose_.color.g),
                                multiply(armatureColor.b, pose_.color.b)});
}

} // namespace engine
