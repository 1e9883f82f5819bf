/*
 * Builds a set of bones from cached data and passes the node's life-cycle, opacity and colour
 * calls on to them, since they are held in bones_ and not as children. initWithName() looks up the
 * data, creates the animation and the bones, then computes their transforms. From then on update()
 * runs the animation, which poses the bones and calls updateBoneTransforms(), and draw() visits
 * them by z order. Creating a bone can build a nested armature, so initWithName() can recurse,
 * within limits kept in one shared record.
 */
#include "engine/armature/Armature.h"

#include "engine/armature/ArmatureDataManager.h"
#include "engine/base/Create.h"
#include "engine/base/Log.h"

#include <algorithm>

namespace engine {

namespace {

constexpr const char* kTag = "Armature";
// Nested armature displays deeper than this are taken for a cycle in the export data.
constexpr int kMaxNesting = 16;
// Armatures built inside one outermost armature: the depth limit alone lets an armature that shows
// itself on two bones build 2^16 of them.
constexpr int kMaxNestedArmatures = 256;

// Shared by all the initWithName() calls under one outermost armature. depth counts the armatures
// whose bones are being built right now, built counts the nested ones tried so far, and reported
// keeps the count limit to one log line.
struct Nesting {
    int depth = 0;
    int built = 0;
    bool reported = false;
};

Nesting& nesting() {
    static Nesting state;
    return state;
}

} // namespace

Armature* Armature::create(const std::string& name) {
    return engine::createWith<Armature>(&Armature::initWithName, name);
}

Armature::~Armature() {
    // The animation and bones are reference counted and may outlive the armature, so they are told
    // that it is going. The animation is null when initWithName() failed before creating it.
    if (animation_) {
        animation_->detachArmature();
    }
    for (const RefPtr<Bone>& bone : bones_) {
        bone->detachFromArmature();
    }
}

bool Armature::initWithName(const std::string& name) {
    if (!Node::init()) {
        return false;
    }
    ArmatureData* data = ArmatureDataManager::getInstance()->getArmatureData(name);
    if (data == nullptr) {
        Log::error(kTag, "no cached armature named \"" + name + "\"");
        return false;
    }
    Nesting& nested = nesting();
    if (nested.depth >= kMaxNesting) {
        Log::error(kTag, "armature \"" + name + "\" nests itself");
        return false;
    }
    // Depth 0 means an outermost armature: it starts a fresh count and is not counted itself. The
    // 257th nested one is the first to be refused.
    if (nested.depth == 0) {
        nested.built = 0;
        nested.reported = false;
    } else if (++nested.built > kMaxNestedArmatures) {
        if (!nested.reported) {
            Log::error(kTag, "armature \"" + name + "\": more than " + std::to_string(kMaxNestedArmatures) +
                                 " nested armatures in one armature; the rest are left out");
            nested.reported = true;
        }
        return false;
    }
    data_ = data;
    setName(name);
    setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
    animation_ = ArmatureAnimation::create(this);

    // Raised only while bones are created, as that is where nested armatures get built. A return
    // added before the matching decrement would make every later armature count as nested.
    ++nested.depth;
    for (const RefPtr<BoneData>& boneData : data->bones) {
        Bone* bone = Bone::create(boneData.get(), this);
        if (bone == nullptr) {
            // A bone that cannot be created is left out, and the armature still succeeds.
            continue;
        }
        bones_.emplace_back(bone);
        boneMap_[boneData->name] = bone;
    }
    --nested.depth;

    for (const RefPtr<Bone>& bone : bones_) {
        bone->updateDisplayedOpacity(getDisplayedOpacity());
        bone->updateDisplayedColor(getDisplayedColor());
    }
    updateBoneTransforms();
    return true;
}

Bone* Armature::getBone(const std::string& name) const {
    auto found = boneMap_.find(name);
    return found == boneMap_.end() ? nullptr : found->second.get();
}

Bone* Armature::getParentBone() const {
    // The cast gives null both without a parent and under an ordinary node.
    return dynamic_cast<Bone*>(getParent());
}

void Armature::setBonesBlendFunc(const BlendFunc& blendFunc) {
    for (const RefPtr<Bone>& bone : bones_) {
        bone->setBlendFunc(blendFunc);
    }
}

Rect Armature::getBonesBoundingBox() const {
    bool any = false;
    Rect box;
    for (const RefPtr<Bone>& bone : bones_) {
        const DisplayManager* displays = bone->getDisplayManager();
        const int index = displays->getCurrentDisplayIndex();
        Node* node = displays->getDisplayRenderNode();
        // The order matters: the display list is indexed only once a render node is known to
        // exist.
        if (!bone->isVisible() || node == nullptr || !node->isVisible() ||
            displays->getDisplayList()[static_cast<std::size_t>(index)].kind == DisplayKind::Particle) {
            continue;
        }
        const Rect rect = displays->getBoundingBox();
        // The first rectangle replaces the default one, which could otherwise stretch the union to
        // the origin.
        box = any ? box.unionWithRect(rect) : rect;
        any = true;
    }
    return box;
}

Rect Armature::getBoundingBox() const {
    return getNodeToParentAffineTransform().apply(getBonesBoundingBox());
}

void Armature::updateBoneTransforms() {
    for (const RefPtr<Bone>& bone : bones_) {
        bone->updateTransform();
    }
    updateContentSize();
}

void Armature::updateContentSize() {
    // Only the size is kept: a box from x = -20 to 30 gives a width of 50, and its offset is
    // available only from getBonesBoundingBox().
    setContentSize(getBonesBoundingBox().size);
}

void Armature::update(float dt) {
    // An animation callback may release the last outside reference to this armature; this one
    // holds it until the call returns.
    const RefPtr<Armature> keep(this);
    animation_->update(dt);
}

void Armature::draw(Renderer* renderer, const Mat4& transform, uint32_t flags) {
    // Sorting a copy leaves bones_ with parents first, as updateBoneTransforms() needs. The copied
    // references also keep the bones alive while they are visited.
    std::vector<RefPtr<Bone>> ordered = bones_;
    std::stable_sort(ordered.begin(), ordered.end(), [](const RefPtr<Bone>& a, const RefPtr<Bone>& b) {
        return a->getLocalZOrder() < b->getLocalZOrder();
    });
    for (const RefPtr<Bone>& bone : ordered) {
        bone->visit(renderer, transform, flags);
    }
}

void Armature::onEnter() {
    // The base call does not reach the bones, so this and the other stage callbacks pass it on by
    // hand; a new life-cycle override would need the same.
    Node::onEnter();
    for (const RefPtr<Bone>& bone : bones_) {
        bone->onEnter();
    }
    // Again after a cleanup, which unschedules it; scheduling twice keeps one entry.
    scheduleUpdate();
}

void Armature::onEnterTransitionDidFinish() {
    Node::onEnterTransitionDidFinish();
    for (const RefPtr<Bone>& bone : bones_) {
        bone->onEnterTransitionDidFinish();
    }
}

void Armature::onExitTransitionDidStart() {
    Node::onExitTransitionDidStart();
    for (const RefPtr<Bone>& bone : bones_) {
        bone->onExitTransitionDidStart();
    }
}

void Armature::onExit() {
    Node::onExit();
    for (const RefPtr<Bone>& bone : bones_) {
        bone->onExit();
    }
}

void Armature::cleanup() {
    Node::cleanup();
    for (const RefPtr<Bone>& bone : bones_) {
        bone->cleanup();
    }
}

void Armature::updateDisplayedOpacity(uint8_t parentOpacity) {
    // The base goes first because it sets the displayed opacity that the bones are then given.
    Node::updateDisplayedOpacity(parentOpacity);
    for (const RefPtr<Bone>& bone : bones_) {
        bone->updateDisplayedOpacity(getDisplayedOpacity());
    }
}

void Armature::updateDisplayedColor(const Color3B& parentColor) {
    Node::updateDisplayedColor(parentColor);
    for (const RefPtr<Bone>& bone : bones_) {
        bone->updateDisplayedColor(getDisplayedColor());
    }
}

// Bones are not children, so the base does not reach them.
void Armature::setCascadeOpacityEnabled(bool enabled) {
    Node::setCascadeOpacityEnabled(enabled);
    for (const RefPtr<Bone>& bone : bones_) {
        bone->updateDisplayedOpacity(getDisplayedOpacity());
    }
}

void Armature::setCascadeColorEnabled(bool enabled) {
    Node::setCascadeColorEnabled(enabled);
    for (const RefPtr<Bone>& bone : bones_) {
        bone->updateDisplayedColor(getDisplayedColor());
    }
}

} // namespace engine
