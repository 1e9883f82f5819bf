/*
 * Builds a bone's display nodes from its exported data, then keeps three things in step: the entry
 * list, the bone's children and the index of the shown entry. Choices by the game and by key
 * frames are range-checked first and then meet in one setter, which brings back lost opacity and
 * has the armature measure its content again. Position in the list is what an index means, so an
 * entry that fails to load still fills its slot. The armature pointer is tested before use,
 * because a bone can outlive its armature.
 */
#include "engine/armature/DisplayManager.h"

#include "engine/2d/Sprite.h"
#include "engine/armature/Armature.h"
#include "engine/armature/Bone.h"
#include "engine/armature/DisplayPlacement.h"
#include "engine/armature/SkinDataReceiver.h"
#include "engine/base/Log.h"
#include "engine/particle/ParticleSystemQuad.h"

namespace engine {

namespace {

constexpr const char* kTag = "Armature";

// A picture that cannot be loaded (logged by the loader) still gets an empty sprite, so the bone
// keeps its transforms and the display list keeps the exported indices.
RefPtr<Node> createSkin(const DisplayData& data) {
    Sprite* sprite = Sprite::create(data.name);
    return RefPtr<Node>(sprite != nullptr ? sprite : Sprite::create());
}

// Gives null both for an index out of range and for an entry of another kind, so the skin setters
// need a single check.
Sprite* skinAt(const std::vector<BoneDisplay>& displays, int index) {
    if (index < 0 || index >= static_cast<int>(displays.size())) {
        return nullptr;
    }
    const BoneDisplay& display = displays[static_cast<std::size_t>(index)];
    return display.kind == DisplayKind::Skin ? dynamic_cast<Sprite*>(display.node.get()) : nullptr;
}

RefPtr<Node> createParticle(const DisplayData& data) {
    if (RefPtr<Node> node(ParticleSystemQuad::create(data.name)); node) {
        return node;
    }
    // The reader has logged the fault; keep the entry so indices stay as exported.
    return RefPtr<Node>(Node::create());
}

RefPtr<Node> createNestedArmature(const DisplayData& data) {
    if (RefPtr<Node> node(Armature::create(data.name)); node) {
        return node;
    }
    // Armature::create has logged the unknown name; keep the entry so indices stay as exported.
    return RefPtr<Node>(Node::create());
}

} // namespace

DisplayManager::DisplayManager(Bone* bone) : bone_(bone) {}

// Appends to the list without clearing it, so a second call would add every display again.
void DisplayManager::build(const BoneData& data) {
    for (const DisplayData& display : data.displays) {
        BoneDisplay entry;
        entry.skin = display.skin;
        switch (display.type) {
        case DisplayType::Image:
            entry.kind = DisplayKind::Skin;
            entry.node = createSkin(display);
            break;
        case DisplayType::Armature:
            entry.kind = DisplayKind::Armature;
            entry.node = createNestedArmature(display);
            break;
        case DisplayType::Particle:
            entry.kind = DisplayKind::Particle;
            entry.node = createParticle(display);
            break;
        }
        // Display nodes built from the export file carry their placement data as their own properties.
        DisplayPlacement::apply(entry.node.get(), display.skin);
        bone_->addChild(entry.node.get());
        bone_->applyBlendFunc(entry.node.get());
        displays_.push_back(std::move(entry));
    }
    // Set directly rather than through setCurrent, so building neither changes an opacity nor
    // measures the armature. An index outside the list shows nothing, since getDisplayNode returns
    // null for it.
    currentIndex_ = data.displayIndex;
}

Node* DisplayManager::getDisplayRenderNode() const {
    return getDisplayNode(currentIndex_);
}

Node* DisplayManager::getDisplayNode(int index) const {
    if (index < 0 || index >= getDisplayCount()) {
        return nullptr;
    }
    return displays_[static_cast<std::size_t>(index)].node.get();
}

bool DisplayManager::isSkin(int index) const {
    return index >= 0 && index < getDisplayCount() &&
           displays_[static_cast<std::size_t>(index)].kind == DisplayKind::Skin;
}

void DisplayManager::changeDisplayWithIndex(int index, bool force) {
    if (!Log::check(index >= -1 && index < getDisplayCount(),
                    "bone \"" + bone_->getName() + "\" has no display " + std::to_string(index))) {
        return;
    }
    // Written only once the index has passed, so a rejected call leaves an earlier forced choice
    // standing. Forcing -1 keeps the bone empty whatever the key frames ask for.
    forced_ = force;
    setCurrent(index);
}

// Unlike changeDisplayWithIndex, this drops an out-of-range index without a log line, and it never
// alters the forced flag.
void DisplayManager::changeDisplayFromKeyFrame(int index) {
    if (forced_ || index < -1 || index >= getDisplayCount()) {
        return;
    }
    setCurrent(index);
}

// Callers must have checked the index: the shown node is used below without a null test.
void DisplayManager::setCurrent(int index) {
    // Must be read before the index is overwritten. Going from -1 to 0 with bone opacity 0 and
    // last visible opacity 180 sets the bone to 180; going from 0 to 1 leaves an opacity of 0
    // alone, as the bone was not hidden by index.
    const bool wasHidden = currentIndex_ < 0;
    currentIndex_ = index;
    if (wasHidden && index >= 0) {
        if (bone_->getOpacity() == 0) {
            bone_->setOpacity(bone_->getLastVisibleOpacity());
        }
        Node* shown = getDisplayRenderNode();
        if (shown->getOpacity() == 0) {
            shown->setOpacity(255);
        }
    }
    if (Armature* armature = bone_->getArmature()) {
        armature->updateContentSize();
    }
}

// Never answers Particle, a kind that only build assigns. A class derived from Sprite counts as a
// skin, so the skin setters accept it.
DisplayKind DisplayManager::kindOf(Node* node) const {
    if (dynamic_cast<Armature*>(node) != nullptr) {
        return DisplayKind::Armature;
    }
    if (dynamic_cast<Sprite*>(node) != nullptr) {
        return DisplayKind::Skin;
    }
    return DisplayKind::Custom;
}

bool DisplayManager::setSkinPicture(int index, const std::string& path) {
    Sprite* skin = skinAt(displays_, index);
    if (!Log::check(skin != nullptr,
                    "bone \"" + bone_->getName() + "\" has no skin " + std::to_string(index))) {
        return false;
    }
    const bool changed = skin->setTexture(path);
    // A failed load skips the measuring, as the content size is taken to be unchanged.
    if (changed && bone_->getArmature() != nullptr) {
        bone_->getArmature()->updateContentSize();
    }
    return changed;
}

bool DisplayManager::setSkinSpriteFrame(int index, SpriteFrame* frame) {
    Sprite* skin = skinAt(displays_, index);
    if (!Log::check(skin != nullptr,
                    "bone \"" + bone_->getName() + "\" has no skin " + std::to_string(index)) ||
        !Log::check(frame != nullptr, "setSkinSpriteFrame: null frame")) {
        return false;
    }
    skin->setSpriteFrame(frame);
    if (bone_->getArmature() != nullptr) {
        bone_->getArmature()->updateContentSize();
    }
    return true;
}

bool DisplayManager::addDisplay(Node* node, int index) {
    if (!Log::check(node != nullptr, "addDisplay: null node")) {
        return false;
    }
    if (!Log::check(node->getParent() == nullptr, "addDisplay: the node already has a parent")) {
        return false;
    }
    if (!Log::check(index >= 0 && index <= getDisplayCount(),
                    "addDisplay: bone \"" + bone_->getName() + "\" has no slot " + std::to_string(index))) {
        return false;
    }
    // Holds a reference for the whole call, while the node is passed to the receiver and the bone.
    const RefPtr<Node> keep(node);
    BoneDisplay entry;
    entry.kind = kindOf(node);
    entry.node = node;
    if (index < getDisplayCount()) {
        BoneDisplay& replaced = displays_[static_cast<std::size_t>(index)];
        // The new entry inherits the placement data only as a record. The node's own position,
        // scale and rotation stay as they are unless it is a receiver that applies the data
        // itself.
        entry.skin = replaced.skin;
        if (auto* receiver = dynamic_cast<SkinDataReceiver*>(node)) {
            // Runs before the node joins the bone, so a receiver cannot find its bone through its
            // parents at this point.
            receiver->setSkinData(entry.skin);
        }
        // Overwriting the entry drops the list's reference, so this copy keeps the old node alive
        // until removeChild has used it.
        const RefPtr<Node> old = replaced.node;
        replaced = entry;
        bone_->removeChild(old.get(), false);
    } else {
        displays_.push_back(entry);
    }
    bone_->addChild(node);
    bone_->applyBlendFunc(node);
    // Replacing the shown entry can change the armature's size. The index does not change here, so
    // for a visible bone no opacity is restored; an entry appended while the bone shows none stays
    // hidden.
    if (index == currentIndex_) {
        setCurrent(index);
    }
    return true;
}

bool DisplayManager::removeDisplay(int index) {
    if (!Log::check(index >= 0 && index < getDisplayCount(), "removeDisplay: bone \"" + bone_->getName() +
                                                                 "\" has no display " +
                                                                 std::to_string(index))) {
        return false;
    }
    // Keeps the node alive after erase drops the list's reference, so that removeChild still gets
    // a valid pointer.
    const RefPtr<Node> old = displays_[static_cast<std::size_t>(index)].node;
    displays_.erase(displays_.begin() + index);
    if (currentIndex_ == index) {
        currentIndex_ = -1;
    } else if (currentIndex_ > index) {
        // Later entries move down one place, so the index follows to keep the same node shown:
        // with 2 shown, removing 0 gives 1, while removing 2 gives -1. The forced flag is kept
        // either way.
        --currentIndex_;
    }
    bone_->removeChild(old.get(), false);
    if (Armature* armature = bone_->getArmature()) {
        armature->updateContentSize();
    }
    return true;
}

void DisplayManager::setOpacity(uint8_t opacity) {
    bone_->setOpacity(opacity);
}

uint8_t DisplayManager::getOpacity() const {
    return bone_->getOpacity();
}

Rect DisplayManager::getBoundingBox() const {
    Node* node = getDisplayRenderNode();
    if (node == nullptr) {
        return Rect::ZERO;
    }
    const AffineTransform toArmature = bone_->getNodeToArmatureAffineTransform();
    if (auto* nested = dynamic_cast<Armature*>(node)) {
        // A nested armature's box is used as already being in the bone's space, so only the bone's
        // transform is applied to it.
        return toArmature.apply(nested->getBoundingBox());
    }
    // Points pass through the node's own transform first, then the bone's. With plain offsets of
    // (5, 0) for the node and (100, 50) for the bone, a 10 by 20 node gives the box (105, 50, 10,
    // 20).
    return node->getNodeToParentAffineTransform()
        .concat(toArmature)
        .apply(Rect(Vec2::ZERO, node->getContentSize()));
}

} // namespace engine
