#pragma once

#include "engine/2d/Node.h"
#include "engine/armature/ArmatureAnimation.h"
#include "engine/armature/ArmatureData.h"
#include "engine/armature/Bone.h"
#include "engine/base/BlendFunc.h"
#include "engine/base/Create.h"
#include "engine/base/RefPtr.h"

#include <map>
#include <string>
#include <vector>

namespace engine {

// A skeletal armature built from cached export data (ArmatureDataManager). Its node space has its
// origin at its position (anchor (0, 0)); its content size is the size of its bones' bounding box.
// The setup pose shows, with valid transforms, from creation until a movement plays.
//
// Drawing: plain children with negative z, then the bones' shown displays in bone z order (equal z
// in file order), then the other plain children. Plain children (hit layers, markers) are ordinary
// children, drawn and hit-tested through the armature's transform. The animation advances with
// the frame dt while the armature is running, and resumes whenever it enters the stage again.
class Armature : public Node {
    friend struct engine::CreateAccess;

public:
    // Null, with a log line, when no cached export file defines the name.
    static Armature* create(const std::string& name);
    ~Armature() override;

    ArmatureData* getArmatureData() const { return data_.get(); }
    ArmatureAnimation* getAnimation() const { return animation_.get(); }

    // Null when the armature has no such bone.
    Bone* getBone(const std::string& name) const;
    const std::map<std::string, RefPtr<Bone>>& getBones() const { return boneMap_; }
    // Every parent before its children, otherwise in file order.
    const std::vector<RefPtr<Bone>>& getBoneList() const { return bones_; }
    // The bone showing this armature, when it is a nested display; null otherwise.
    Bone* getParentBone() const;

    void setBonesBlendFunc(const BlendFunc& blendFunc);

    // The union of the shown, visible bone displays (particles aside) in armature space; plain
    // children do not count. A zero rectangle at the origin when nothing is shown.
    Rect getBonesBoundingBox() const;
    // The same in parent space.
    Rect getBoundingBox() const override;

    // Recomputes every bone's node-to-armature transform from the poses (parents first).
    void updateBoneTransforms();
    // Sets the content size from the bones' bounding box.
    void updateContentSize();

    void update(float dt) override;
    void draw(Renderer* renderer, const Mat4& transform, uint32_t flags) override;

    void onEnter() override;
    void onEnterTransitionDidFinish() override;
    void onExitTransitionDidStart() override;
    void onExit() override;
    void cleanup() override;

    void updateDisplayedOpacity(uint8_t parentOpacity) override;
    void updateDisplayedColor(const Color3B& parentColor) override;
    void setCascadeOpacityEnabled(bool enabled) override;
    void setCascadeColorEnabled(bool enabled) override;

protected:
    Armature() = default;
    bool initWithName(const std::string& name);

private:
    RefPtr<ArmatureData> data_;
    RefPtr<ArmatureAnimation> animation_;
    std::vector<RefPtr<Bone>> bones_;
    std::map<std::string, RefPtr<Bone>> boneMap_;
};

} // namespace engine
