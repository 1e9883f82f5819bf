/*
 * Walks the numbered bones of a category, swaps the picture of each one's first display for the
 * item's, and handles parts with no picture as the caller asked. The texture sweep comes once at
 * the end, when the old frames have been replaced.
 */
#include "Classes/components/ItemParts.h"

#include "engine/2d/Sprite.h"
#include "engine/2d/SpriteFrame.h"
#include "engine/armature/Armature.h"
#include "engine/armature/Bone.h"
#include "engine/armature/DisplayManager.h"
#include "engine/base/FileUtils.h"
#include "engine/renderer/Texture2D.h"
#include "engine/renderer/TextureCache.h"

using namespace engine;

namespace {
// The picture's frame, or null when there is no such file (looked up first, so an absent part
// is not a logged failure).
SpriteFrame* frameOf(const std::string& path) {
    if (!FileUtils::getInstance()->isFileExist(path)) {
        return nullptr;
    }
    Texture2D* texture = TextureCache::getInstance()->addImage(path);
    if (texture == nullptr) {
        return nullptr;
    }
    return SpriteFrame::createWithTexture(texture, Rect(Vec2::ZERO, texture->getContentSize()));
}
} // namespace

bool ItemParts::dress(Armature* armature, const std::string& root, const std::string& category, long item,
                      Missing missing) {
    if (armature == nullptr) {
        return false;
    }
    const std::string folder = root + "/" + category + "/" + std::to_string(item);
    bool firstFound = false;
    // The first missing number ends the walk: with bones "hat_1" and "hat_3" only part 1 is
    // dressed.
    for (int part = 1; Bone* bone = armature->getBone(category + "_" + std::to_string(part)); ++part) {
        // This records the bone, not the picture, so the result can be true when no part was
        // shown.
        firstFound = firstFound || part == 1;
        SpriteFrame* frame = frameOf(folder + "_" + std::to_string(part) + ".png");
        if (frame == nullptr && part == 1) {
            frame = frameOf(folder + ".png");
        }
        if (frame == nullptr) {
            // With Keep, or HideFirst beyond part 1, the bone goes on showing what it had.
            if (missing == Missing::HideAll || (missing == Missing::HideFirst && part == 1)) {
                bone->changeDisplayWithIndex(-1, true);
            }
            continue;
        }
        bone->changeDisplayWithIndex(0, true);
        Node* display = bone->getDisplayManager()->getDisplayNode(0);
        if (display != nullptr) {
            display->setOpacity(255);
        }
        // A display that is not a Sprite gets the opacity but no new frame.
        if (auto* sprite = dynamic_cast<Sprite*>(display)) {
            sprite->setSpriteFrame(frame);
        }
    }
    TextureCache::getInstance()->removeUnusedTextures();
    return firstFound;
}
