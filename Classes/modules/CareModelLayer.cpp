/*
 * Builds a scene from a layout around a model armature and shows, hides, reskins or fades the
 * model's bones. The member versions of the bone operations pass model_ to static ones that work
 * on any armature. Visibility is opacity alone, so a hidden bone keeps its display and skin. Fades
 * run as actions on the display, except on a painted canvas, where the inner sprite fades and the
 * paint is then reset.
 */
#include "Classes/modules/CareModelLayer.h"

#include "Classes/codebase_mine/core/utils/NodeHelper.h"
#include "Classes/components/scribble/ScribbleArmatureNode.h"
#include "engine/2d/RenderTexture.h"
#include "engine/2d/Sprite.h"
#include "engine/2d/actions/CallFunc.h"
#include "engine/2d/actions/FadeIn.h"
#include "engine/2d/actions/FadeOut.h"
#include "engine/2d/actions/Sequence.h"
#include "engine/2d/actions/Spawn.h"
#include "engine/2d/actions/TintTo.h"
#include "engine/armature/Armature.h"
#include "engine/armature/Bone.h"
#include "engine/armature/DisplayManager.h"
#include "engine/base/Log.h"

using namespace engine;

namespace {
constexpr const char* kTag = "BathLayer";

// Bone displays are outside the scene graph's enter and exit: the caller runs them by hand.
void runOnDisplay(Node* display, FiniteTimeAction* action) {
    display->onEnter();
    // The callback holds its own reference, so the display outlives a skin change during the
    // action and can still be exited at the end.
    RefPtr<Node> keep(display);
    display->runAction(Sequence::create({action, CallFunc::create([keep] { keep->onExit(); })}));
}
} // namespace

CareModelLayer::~CareModelLayer() = default;

bool CareModelLayer::initWithFile(const std::string& layoutPath) {
    // When the layout fails, no model step runs and no events are listened to.
    if (!StudioLayer::initWithFile(layoutPath)) {
        return false;
    }
    initModel();
    replaceModel();
    preHideModel();
    // Listening starts last, so logic events meet a model whose setup steps have run.
    logicEvents_.listenTo(this);
    return true;
}

Node* CareModelLayer::displayOf(Armature* armature, const std::string& boneName) {
    // A missing armature, an unknown bone and a bone without a display all end as null, so callers
    // need a single test.
    Bone* bone = armature ? armature->getBone(boneName) : nullptr;
    return bone ? bone->getDisplayManager()->getDisplayRenderNode() : nullptr;
}

bool CareModelLayer::isBoneShow(const std::string& boneName) const {
    return isBoneShow(model_, boneName);
}

bool CareModelLayer::isBoneShow(Armature* armature, const std::string& boneName) {
    if (armature == nullptr) {
        return false;
    }
    Bone* bone = armature->getBone(boneName);
    // A bone the armature does not have counts as shown, whereas a missing armature counts as not
    // shown. A true result therefore does not prove that the bone exists.
    if (bone == nullptr) {
        return true;
    }
    Node* display = bone->getDisplayManager()->getDisplayRenderNode();
    // Any opacity above 0 is enough, so a bone halfway through a fade still counts as shown.
    return display != nullptr && display->getOpacity() != 0;
}

void CareModelLayer::hideBone(const std::string& boneName) {
    hideBone(model_, boneName);
}

void CareModelLayer::showBone(const std::string& boneName) {
    showBone(model_, boneName);
}

void CareModelLayer::hideBone(Armature* armature, const std::string& boneName) {
    if (!Log::check(armature != nullptr, kNoModelLog)) {
        return;
    }
    if (Node* display = displayOf(armature, boneName)) {
        // Only the opacity changes, so showBone can bring back the same skin.
        display->setOpacity(0);
    }
}

void CareModelLayer::showBone(Armature* armature, const std::string& boneName) {
    if (!Log::check(armature != nullptr, kNoModelLog)) {
        return;
    }
    if (Node* display = displayOf(armature, boneName)) {
        display->setOpacity(255);
    }
}

void CareModelLayer::changeBoneSkin(const std::string& boneName, const std::string& picturePath) {
    changeBoneSkin(model_, boneName, picturePath);
}

void CareModelLayer::changeBoneSkin(Armature* armature, const std::string& boneName,
                                    const std::string& picturePath) {
    if (!Log::check(armature != nullptr, kNoModelLog)) {
        return;
    }
    // An unknown bone is skipped silently and before any picture is loaded; a missing picture is
    // logged below.
    if (armature->getBone(boneName) == nullptr) {
        return;
    }
    // The sprite is made before the bone is touched, so a failed load leaves the old skin in
    // place.
    Sprite* picture = Sprite::create(picturePath);
    if (picture == nullptr) {
        Log::print(LogPriority::Error, kTag, "no picture \"%s\" for bone \"%s\"; the bone is unchanged",
                   picturePath.c_str(), boneName.c_str());
        return;
    }
    NodeHelper::getInstance()->changeBoneSkin(armature, boneName, picture);
}

void CareModelLayer::fadeBoneSkinOut(const std::string& boneName, float seconds) {
    fadeBoneSkinOut(model_, boneName, seconds);
}

void CareModelLayer::fadeBoneSkinIn(const std::string& boneName, float seconds) {
    fadeBoneSkinIn(model_, boneName, seconds);
}

void CareModelLayer::fadeBoneSkinOut(Armature* armature, const std::string& boneName, float seconds) {
    // A bone already at opacity 0 is left alone, with no action started.
    if (!isBoneShow(armature, boneName)) {
        return;
    }
    Node* display = displayOf(armature, boneName);
    // Still needed after the test above, which lets unknown bones through.
    if (display == nullptr) {
        return;
    }
    // A canvas fades through its inner sprite, so the display's own opacity is not lowered and
    // isBoneShow can stay true afterwards.
    if (auto* canvas = dynamic_cast<ScribbleArmatureNode*>(display)) {
        Sprite* sprite = canvas->getCanvas() ? canvas->getCanvas()->getSprite() : nullptr;
        if (sprite == nullptr) {
            return;
        }
        canvas->onEnter();
        RefPtr<ScribbleArmatureNode> keep(canvas);
        RefPtr<Sprite> keepSprite(sprite);
        // Opacity and colour fall together: halfway, a white, opaque sprite is near 128 in all
        // four channels. With premultiplied blending, fading alpha alone would leave the colour
        // adding light.
        sprite->runAction(
            Sequence::create({Spawn::create({FadeOut::create(seconds), TintTo::create(seconds, 0, 0, 0)}),
                              CallFunc::create([keep] {
                                  // The reset waits until the sprite has faded, so the paint does
                                  // not vanish at once; the exit comes last because it halts the
                                  // node.
                                  keep->resetCanvas();
                                  keep->onExit();
                              })}));
        return;
    }
    // An earlier fade is stopped first, or two actions would set the opacity in turn.
    display->stopAllActions();
    runOnDisplay(display, FadeOut::create(seconds));
}

void CareModelLayer::fadeBoneSkinIn(Armature* armature, const std::string& boneName, float seconds) {
    Node* display = displayOf(armature, boneName);
    // A canvas is skipped, since its fade-out ends in a reset and not in a hidden display.
    if (display == nullptr || dynamic_cast<ScribbleArmatureNode*>(display) != nullptr) {
        return;
    }
    display->stopAllActions();
    // There is no isBoneShow test on this path: a bone at opacity 0 is just what has to be faded
    // in.
    runOnDisplay(display, FadeIn::create(seconds));
}
