/*
 * Keeps a set of fingers and passes each design command to the finger of the given type. The
 * per-finger methods go through one lookup, which makes a finger that is not there yet, so loading
 * the set beforehand is optional. Methods for the whole set walk the fingers already held. The
 * list holds references of its own, so a finger outlives its removal from the screen until
 * clearData.
 */
#include "Classes/scene/nail/NailController.h"

#include "Classes/components/scribble/ScribbleShapeNode.h"
#include "engine/2d/LayerColor.h"
#include "engine/2d/RenderTexture.h"
#include "engine/2d/Sprite.h"

using namespace engine;

// Returns the first finger of the type, or creates and keeps one. The result is null only when
// creation fails, and nothing is stored then, so the next lookup tries again.
FingerLayer* NailController::findFingerLayer(FingerLayer::FingerType type) {
    for (const RefPtr<FingerLayer>& finger : fingers_) {
        if (finger->getFingerType() == type) {
            return finger.get();
        }
    }
    FingerLayer* finger = FingerLayer::create(type);
    if (finger != nullptr) {
        fingers_.emplace_back(finger);
    }
    return finger;
}

void NailController::loadData() {
    // Fingers appended behind an earlier set would never be found by a lookup.
    clearData();
    // Runs over the five real fingers, 0 to 4, and leaves out kFingerNone. One that cannot be
    // built is skipped, so the list may end up shorter than five.
    for (int type = FingerLayer::kFinger1; type <= FingerLayer::kFinger5; ++type) {
        if (FingerLayer* finger = FingerLayer::create(static_cast<FingerLayer::FingerType>(type))) {
            fingers_.emplace_back(finger);
        }
    }
}

void NailController::clearData() {
    for (RefPtr<FingerLayer>& finger : fingers_) {
        // A parent holds its own reference, so dropping ours alone would leave the finger on the
        // screen.
        finger->removeFromParent();
        finger = nullptr;
    }
    fingers_.clear();
}

void NailController::addFingerGem(FingerLayer::FingerType type, const std::string& path) {
    if (FingerLayer* finger = findFingerLayer(type)) {
        finger->addGem(path);
    }
}

void NailController::addFingerDecorate(FingerLayer::FingerType type, const std::string& path) {
    if (FingerLayer* finger = findFingerLayer(type)) {
        finger->addDecorate(path);
    }
}

void NailController::setFingerStickerScribble(FingerLayer::FingerType type, const std::string& path) {
    if (FingerLayer* finger = findFingerLayer(type)) {
        finger->setStickerScribble(path);
    }
}

void NailController::setFingerStickerSkin(FingerLayer::FingerType type, const std::string& path) {
    if (FingerLayer* finger = findFingerLayer(type)) {
        finger->setStickerSkin(path);
    }
}

void NailController::setFingerUseBrush(FingerLayer::FingerType type, const std::string& path) {
    if (FingerLayer* finger = findFingerLayer(type)) {
        finger->setUseBrush(path);
    }
}

void NailController::setFingerUseTargetColor(FingerLayer::FingerType type, const Color4B& color) {
    if (FingerLayer* finger = findFingerLayer(type)) {
        finger->setUseTargetColor(color);
    }
}

void NailController::setPaintEnable(FingerLayer::FingerType type, bool enabled) {
    if (FingerLayer* finger = findFingerLayer(type)) {
        finger->setPaintEnable(enabled);
    }
}

// Null when the finger or its texture cannot be made. The picture comes upside down, as the finger
// renders it.
RenderTexture* NailController::renderDesignNail(FingerLayer::FingerType type) {
    FingerLayer* finger = findFingerLayer(type);
    return finger ? finger->renderDesignNail() : nullptr;
}

// Reaches the fingers that exist now; one created later by a lookup starts with the default
// outline.
void NailController::setFingersStencil(const std::string& path) {
    for (const RefPtr<FingerLayer>& finger : fingers_) {
        finger->setFingerStencil(path);
    }
}

std::map<FingerLayer::FingerType, RefPtr<RenderTexture>> NailController::renderAllDesignNail() {
    std::map<FingerLayer::FingerType, RefPtr<RenderTexture>> nails;
    for (const RefPtr<FingerLayer>& finger : fingers_) {
        // The first finger of a type wins, matching what a lookup would return. A failed rendering
        // still gets an entry, with a null picture, so callers need to check the value and not
        // just the key.
        if (nails.count(finger->getFingerType()) == 0) {
            nails.emplace(finger->getFingerType(), finger->renderDesignNail());
        }
    }
    return nails;
}

// Overwrites the polish, sticker, decorations and gems of the other fingers with those of this
// one. Skin and outline stay their own.
void NailController::applyToAllNail(FingerLayer::FingerType type) {
    FingerLayer* source = findFingerLayer(type);
    if (source == nullptr) {
        return;
    }
    ScribbleShapeNode* canvas = source->getScribbleShapeNode();
    Sprite* sticker = source->getSticker();
    // The child lists are copied once, before any finger is changed, so each target receives the
    // same set.
    const std::vector<Node*> decorations = source->getDecorateLayer()->getChildren();
    const std::vector<Node*> gems = source->getGemLayer()->getChildren();
    // Held for the walk: a finger's copy never changes the source, but the lists are raw.
    const std::vector<RefPtr<Node>> held = [&] {
        std::vector<RefPtr<Node>> all(decorations.begin(), decorations.end());
        all.insert(all.end(), gems.begin(), gems.end());
        return all;
    }();
    // The walk uses a copy of the list, taken after the lookup above, which may itself have added
    // the source finger.
    const std::vector<RefPtr<FingerLayer>> fingers = fingers_;
    for (const RefPtr<FingerLayer>& finger : fingers) {
        // The source is skipped: with five fingers loaded, four are rewritten.
        if (finger->getFingerType() == type) {
            continue;
        }
        finger->changeScribbleNodeSkin(canvas);
        finger->changeStickerSkin(sticker);
        finger->changeDecorates(decorations);
        finger->changeGems(gems);
    }
}
