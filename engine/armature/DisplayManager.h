#pragma once

#include "engine/armature/BoneData.h"
#include "engine/armature/BoneDisplay.h"
#include "engine/base/Rect.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

class Bone;
class Node;
class SpriteFrame;

// The display list of one bone and which entry is shown. Display nodes are children of the bone;
// only the current one is drawn. Each node's own position, scale and rotation place it in the
// bone's space (skins built from the export file get their placement data as those properties).
class DisplayManager {
public:
    explicit DisplayManager(Bone* bone);
    DisplayManager(const DisplayManager&) = delete;
    DisplayManager& operator=(const DisplayManager&) = delete;

    // Creates the display nodes of the bone's data and shows its rest display.
    void build(const BoneData& data);

    const std::vector<BoneDisplay>& getDisplayList() const { return displays_; }
    int getDisplayCount() const { return static_cast<int>(displays_.size()); }

    // Shows entry `index`, or none for -1. With force, the choice holds against the key frames of
    // playing movements until the next call without force; without it, the next key frame that
    // names a display may change it. Showing an entry while none was shown brings back an opacity
    // that was set to 0 (of the bone and of the shown node), so hiding by "none + opacity 0" and
    // showing again never leaves the display invisible. Out-of-range indices log and change nothing.
    void changeDisplayWithIndex(int index, bool force);
    // What a key frame asks for; ignored while a forced choice holds.
    void changeDisplayFromKeyFrame(int index);
    int getCurrentDisplayIndex() const { return currentIndex_; }
    bool isForced() const { return forced_; }
    // The node of the shown entry; null when none is shown.
    Node* getDisplayRenderNode() const;
    Node* getDisplayNode(int index) const;

    // True when the entry is a picture (a skin: a sprite), false for other kinds and out-of-range
    // indices.
    bool isSkin(int index) const;

    // Gives skin `index` a new picture (its rect and content size follow) or sprite frame. False,
    // logged, when the entry is not a skin or the picture cannot be loaded.
    bool setSkinPicture(int index, const std::string& path);
    bool setSkinSpriteFrame(int index, SpriteFrame* frame);

    // Puts a node at `index`: replacing that entry (index < count) or appending (index == count).
    // A replacing node that is a SkinDataReceiver gets the replaced entry's placement data. The
    // node must not have a parent. False (with a log line) when it cannot be added.
    bool addDisplay(Node* node, int index);
    // Removes an entry; the shown entry falls back to none when it was that one.
    bool removeDisplay(int index);

    // The bone's own opacity, applied over every display of the bone.
    void setOpacity(uint8_t opacity);
    uint8_t getOpacity() const;

    // The shown node's content rectangle in armature space (Rect::ZERO when none is shown).
    Rect getBoundingBox() const;

private:
    void setCurrent(int index);
    DisplayKind kindOf(Node* node) const;

    Bone* bone_;
    std::vector<BoneDisplay> displays_;
    int currentIndex_ = -1;
    bool forced_ = false;
};

} // namespace engine
