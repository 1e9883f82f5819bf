#include "Classes/components/scribble/ScribbleArmatureNode.h"

#include "engine/2d/EventListenerTouchOneByOne.h"
#include "engine/armature/Bone.h"
#include "engine/armature/DisplayPlacement.h"
#include "engine/base/Log.h"
#include "engine/base/MathUtil.h"

#include <cmath>

using namespace engine;

namespace {

// Below this the captured armature scale cannot be undone.
constexpr float kMinArmatureScale = 1e-6f;

} // namespace

ScribbleArmatureNode* ScribbleArmatureNode::create(const Size& size) {
    return engine::create<ScribbleArmatureNode>(size);
}

bool ScribbleArmatureNode::init(const Size& size) {
    if (!ScribbleTouchNode::init(size)) {
        return false;
    }
    getTouchListener()->setSwallowTouches(false);
    return true;
}

std::optional<Vec2> ScribbleArmatureNode::positionInArmature(const Vec2& point) const {
    if (std::fabs(armatureTransform.a) < kMinArmatureScale ||
        std::fabs(armatureTransform.d) < kMinArmatureScale) {
        return std::nullopt;
    }
    return Vec2{(point.x - armatureTransform.tx) / armatureTransform.a,
                (point.y - armatureTransform.ty) / armatureTransform.d};
}

std::vector<Vec2> ScribbleArmatureNode::mapped(const std::vector<Vec2>& points) const {
    std::vector<Vec2> result;
    result.reserve(points.size());
    for (const Vec2& point : points) {
        if (const std::optional<Vec2> inArmature = positionInArmature(point)) {
            result.push_back(*inArmature);
        }
    }
    return result;
}

AffineTransform ScribbleArmatureNode::paintSpaceToCanvas() const {
    return DisplayPlacement::nodeToArmatureTransform(getCanvas()->getSprite()).toAffine().invert();
}

void ScribbleArmatureNode::paint(const Vec2& point) {
    ScribbleNode::paint(mapped({point}));
}

void ScribbleArmatureNode::paint(const Vec2& from, const Vec2& to) {
    const std::optional<Vec2> start = positionInArmature(from);
    const std::optional<Vec2> end = positionInArmature(to);
    if (start && end) {
        ScribbleNode::paint(*start, *end);
    }
}

void ScribbleArmatureNode::paint(const std::vector<Vec2>& points) {
    ScribbleNode::paint(mapped(points));
}

void ScribbleArmatureNode::setSkinData(const SkinData& data) {
    skinData = data;
    clearNodeToParentTransform();
    DisplayPlacement::apply(this, data);
    skinTransform = getNodeToParentTransform();
    // Drawn from this transform from now on, whatever the properties say: the bone that shows the
    // canvas composes its own transform over it, even before setBone names it.
    setNodeToParentTransform(skinTransform);
}

void ScribbleArmatureNode::setBone(Bone* value) {
    if (!Log::check(value != nullptr, "bone can not be null")) {
        return;
    }
    bone = value;
}

void ScribbleArmatureNode::updateArmatureTransform() {
    if (!Log::check(bone != nullptr || DisplayPlacement::boneOf(this) != nullptr, "bone can not be null")) {
        return;
    }
    // The bone draws its displays under its own node-to-armature transform, so the canvas keeps
    // only the placement: bone x skin is what reaches the screen.
    setNodeToParentTransform(skinTransform);
}

void ScribbleArmatureNode::setAdditionalTransform(const Mat4*) {
    updateArmatureTransform();
}

void ScribbleArmatureNode::updateTransformProperties() {
    // Without placement data the properties are the transform itself and must stay as they are.
    if (!hasExplicitNodeToParentTransform()) {
        return;
    }
    if (!isVisible()) {
        setScale(0.0f);
        return;
    }
    const Mat4& m = getNodeToParentTransform();
    setPosition(m.m[12], m.m[13]);
    if (m.m[0] != 0.0f) {
        setRotation(radiansToDegrees(std::atan(m.m[1] / m.m[0])));
    }
    setScaleX(skinData.scaleX);
    setScaleY(skinData.scaleY);
}

void ScribbleArmatureNode::visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) {
    if (isVisible()) {
        ScribbleTouchNode::visit(renderer, parentTransform, parentFlags);
    }
    updateTransformProperties();
}
