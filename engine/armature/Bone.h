#pragma once

#include "engine/2d/Node.h"
#include "engine/armature/BoneData.h"
#include "engine/armature/DisplayManager.h"
#include "engine/armature/FrameData.h"
#include "engine/base/BlendFunc.h"
#include "engine/base/Create.h"
#include "engine/base/RefPtr.h"

namespace engine {

class Armature;

// A bone of an armature. Its pose (the rest pose, or the current key-frame tween) is in its parent
// bone's space; its node-to-armature transform chains the poses up to the root.
//
// A bone is a node that holds its display nodes as children, but it is not among the armature's
// children: the armature draws the bones itself, in z order. A bone's parent space is world space
// (its node-to-parent transform is the armature's node-to-world times the bone's node-to-armature),
// so a display node's conversions give true world positions through armature, bone and placement.
class Bone : public Node {
    friend struct engine::CreateAccess;

public:
    static Bone* create(BoneData* data, Armature* armature);

    BoneData* getBoneData() const { return data_.get(); }
    // Null once the armature is gone.
    Armature* getArmature() const { return armature_; }
    Bone* getParentBone() const { return parentBone_; }

    DisplayManager* getDisplayManager() { return &displays_; }
    const DisplayManager* getDisplayManager() const { return &displays_; }
    void changeDisplayWithIndex(int index, bool force) { displays_.changeDisplayWithIndex(index, force); }
    Node* getDisplayRenderNode() const { return displays_.getDisplayRenderNode(); }
    bool addDisplay(Node* node, int index) { return displays_.addDisplay(node, index); }

    // Given to every picture and nested armature shown by the bone, now and later.
    void setBlendFunc(const BlendFunc& blendFunc);
    const BlendFunc& getBlendFunc() const { return blendFunc_; }
    // Applies the bone's blend function, if one was set, to a display node.
    void applyBlendFunc(Node* display) const;

    // The current pose (its displayIndex is unused). Setting it moves the bone and its children at
    // once.
    const FrameData& getPose() const { return pose_; }
    void setPose(const FrameData& pose);
    // The pose of the bone data.
    static FrameData restPose(const BoneData& data);

    Mat4 getNodeToArmatureTransform() const { return toArmature_; }
    AffineTransform getNodeToArmatureAffineTransform() const { return toArmature_.toAffine(); }

    const Mat4& getNodeToParentTransform() const override;
    using Node::visit;
    // Draws the shown display under `armatureTransform` (the armature's model-view).
    void visit(Renderer* renderer, const Mat4& armatureTransform, uint32_t parentFlags) override;

    // Remembers the last opacity above 0, which showing a display after hiding brings back.
    void setOpacity(uint8_t opacity) override;
    uint8_t getLastVisibleOpacity() const { return lastVisibleOpacity_; }
    // The parent value is ignored: a bone takes its armature's displayed values and its pose's.
    void updateDisplayedOpacity(uint8_t parentOpacity) override;
    void updateDisplayedColor(const Color3B& parentColor) override;

private:
    friend class Armature;
    friend class ArmatureAnimation;

    Bone();
    bool initWithData(BoneData* data, Armature* armature);
    // Recomputes the node-to-armature transform from the pose and the parent bone's transform.
    void updateTransform();
    void detachFromArmature();
    // Takes the pose and its opacity and colour, leaving the transforms to the caller.
    void assignPose(const FrameData& pose);

    RefPtr<BoneData> data_;
    Armature* armature_ = nullptr;
    Bone* parentBone_ = nullptr;
    DisplayManager displays_;
    FrameData pose_;
    Mat4 toArmature_;
    mutable Mat4 toWorld_;
    BlendFunc blendFunc_ = BlendFunc::ALPHA_PREMULTIPLIED;
    bool hasBlendFunc_ = false;
    uint8_t lastVisibleOpacity_ = 255;
};

} // namespace engine
