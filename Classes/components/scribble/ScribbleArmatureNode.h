#pragma once

#include "Classes/components/scribble/ScribbleTouchNode.h"
#include "engine/armature/SkinData.h"
#include "engine/armature/SkinDataReceiver.h"
#include "engine/base/AffineTransform.h"
#include "engine/base/Mat4.h"

#include <optional>
#include <vector>

namespace engine {
class Bone;
}

// A canvas shown as a bone's display, in place of the bone's picture: it takes the placement data
// of the display it replaces and follows the bone. Screen points are mapped into armature space
// with the armature transform captured when a logic made or adopted it (only its scale and
// translation), then into the canvas pixels through the bone and the placement.
//
// Stage: like every display it enters and leaves with its armature; code that fades it enters
// and exits it by hand around the fade, and it draws whether it is running or not.
class ScribbleArmatureNode : public ScribbleTouchNode, public engine::SkinDataReceiver {
public:
    static ScribbleArmatureNode* create(const engine::Size& size);

    using ScribbleTouchNode::init;
    bool init(const engine::Size& size) override;

    void visit(engine::Renderer* renderer, const engine::Mat4& parentTransform,
               uint32_t parentFlags) override;

    // Leaves the canvas exactly on its bone, whatever the matrix.
    using engine::Node::setAdditionalTransform;
    void setAdditionalTransform(const engine::Mat4* transform);

    // Screen points.
    using ScribbleTouchNode::paint;
    void paint(const engine::Vec2& point) override;
    void paint(const engine::Vec2& from, const engine::Vec2& to) override;
    void paint(const std::vector<engine::Vec2>& points) override;

    void setSkinData(const engine::SkinData& data) override;
    const engine::SkinData& getSkinData() const { return skinData; }
    void setBone(engine::Bone* bone);
    engine::Bone* getBone() const { return bone; }

    void setArmatureTransform(const engine::AffineTransform& transform) { armatureTransform = transform; }
    const engine::AffineTransform& getArmatureTransform() const { return armatureTransform; }
    // A screen point in armature space, undoing only the captured scale and translation; none when
    // the captured scale is about 0 (the armature was shrunk to nothing), so nothing is painted.
    std::optional<engine::Vec2> positionInArmature(const engine::Vec2& point) const;

    // The canvas's transform in its bone's space: from the placement data.
    void updateArmatureTransform();
    const engine::Mat4& getSkinTransform() const { return skinTransform; }

protected:
    friend struct engine::CreateAccess;
    ScribbleArmatureNode() = default;

    engine::AffineTransform paintSpaceToCanvas() const override;

private:
    std::vector<engine::Vec2> mapped(const std::vector<engine::Vec2>& points) const;
    // The position, rotation and scale properties follow the drawn transform (for readers only).
    void updateTransformProperties();

    engine::AffineTransform armatureTransform;
    engine::SkinData skinData;
    engine::Bone* bone = nullptr;
    engine::Mat4 skinTransform;
};
