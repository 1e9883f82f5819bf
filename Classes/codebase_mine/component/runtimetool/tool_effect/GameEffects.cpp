/*
 * Poses and animates the sprites of a tool, one small class without fields per effect. The eye
 * mask effects form a set: the first adds two mask children named after their sides, the using
 * effect hides the touched side's mask and writes that side into the tool's name, and the after
 * effect reads the name back to fade the same mask in. The others set a starting pose or animate
 * the sprites into use and back. What has to last between two effects is kept in the tool and its
 * children.
 */
#include "Classes/components/runtimetool/CreateDynamic.h"
#include "Classes/components/runtimetool/Effect.h"
#include "Classes/components/runtimetool/EffectMotifs.h"
#include "Classes/components/runtimetool/Tool.h"
#include "engine/2d/Director.h"
#include "engine/2d/Sprite.h"
#include "engine/2d/actions/FadeIn.h"
#include "engine/2d/actions/FadeOut.h"
#include "engine/2d/actions/JumpTo.h"
#include "engine/2d/actions/MoveBy.h"
#include "engine/2d/actions/MoveTo.h"
#include "engine/2d/actions/Repeat.h"
#include "engine/2d/actions/RotateBy.h"
#include "engine/2d/actions/RotateTo.h"
#include "engine/2d/actions/ScaleTo.h"
#include "engine/2d/actions/Sequence.h"
#include "engine/2d/actions/Spawn.h"
#include "engine/base/Create.h"
#include "engine/base/Log.h"

using namespace engine;
using namespace effect_motifs;

// The game's own effects: the two-sided eye mask, the lip gloss and variants of framework effects.
namespace {

// These two texts serve both as names of the mask children and as the tool's own name while a side
// is in use. The lookup by name works only while both uses agree.
constexpr const char* kLeftMask = "LeftEyeMask";
constexpr const char* kRightMask = "RightEyeMask";
constexpr int kMaskZOrder = 10;
constexpr float kMaskFadeSeconds = 0.35f;

// The tool's mask sprite of that side; null for an empty name or a child that is no sprite.
Sprite* maskOf(const Tool* tool, const std::string& side) {
    return side.empty() ? nullptr : dynamic_cast<Sprite*>(tool->getChildByName(side));
}

// Turns the tool node for a held pencil-like tool; it keeps the turn after it is put back.
void tiltTool(Tool* tool) {
    tool->setRotation(-45.0f);
    tool->setScale(1.0f);
    tool->stopToolAction();
}

// Replaces the tool's single picture with a left and a right mask that can be taken one at a time.
class DefaultEyeMask_1 : public Effect {
public:
    static Effect* createRuntime() { return engine::create<DefaultEyeMask_1>(); }
    static CreateDynamic* DefaultEyeMask_1gd;
    void execute(Tool* tool, bool touchActive) override;
};

// Picks up the mask on the touched side and shows the use sprite in its place.
class UsingEyeMask_1 : public Effect {
public:
    static Effect* createRuntime() { return engine::create<UsingEyeMask_1>(); }
    static CreateDynamic* UsingEyeMask_1gd;
    void execute(Tool* tool, bool touchActive) override;
};

// A small hop that answers a click; it is tied to the right mask alone and skipped while that mask
// is hidden.
class ClickEyeMask_1 : public Effect {
public:
    static Effect* createRuntime() { return engine::create<ClickEyeMask_1>(); }
    static CreateDynamic* ClickEyeMask_1gd;
    void execute(Tool* tool, bool touchActive) override;
};

// Puts an unused mask back: the mask child fades in while the use sprite drops and fades out.
class AfterEyeMask_1 : public Effect {
public:
    static Effect* createRuntime() { return engine::create<AfterEyeMask_1>(); }
    static CreateDynamic* AfterEyeMask_1gd;
    void execute(Tool* tool, bool touchActive) override;
};

class DefaultShadow_2 : public Effect {
public:
    static Effect* createRuntime() { return engine::create<DefaultShadow_2>(); }
    static CreateDynamic* DefaultShadow_2gd;
    void execute(Tool* tool, bool touchActive) override;
};

// Carries one sprite to a spot beside the screen's middle and shakes it there.
class UsingShadow_10_Ext : public Effect {
public:
    static Effect* createRuntime() { return engine::create<UsingShadow_10_Ext>(); }
    static CreateDynamic* UsingShadow_10_Extgd;
    void execute(Tool* tool, bool touchActive) override;
};

class UsingShadow_6_Ext : public Effect {
public:
    static Effect* createRuntime() { return engine::create<UsingShadow_6_Ext>(); }
    static CreateDynamic* UsingShadow_6_Extgd;
    void execute(Tool* tool, bool touchActive) override;
};

class AfterShadow_4_Ext : public Effect {
public:
    static Effect* createRuntime() { return engine::create<AfterShadow_4_Ext>(); }
    static CreateDynamic* AfterShadow_4_Extgd;
    void execute(Tool* tool, bool touchActive) override;
};

// Shows one sprite with a blink and hides the second; the third is left as it is.
class DefaultNext_Ext : public Effect {
public:
    static Effect* createRuntime() { return engine::create<DefaultNext_Ext>(); }
    static CreateDynamic* DefaultNext_Extgd;
    void execute(Tool* tool, bool touchActive) override;
};

class DefaultLipGross : public Effect {
public:
    static Effect* createRuntime() { return engine::create<DefaultLipGross>(); }
    static CreateDynamic* DefaultLipGrossgd;
    void execute(Tool* tool, bool touchActive) override;
};

class UsingLipGross : public Effect {
public:
    static Effect* createRuntime() { return engine::create<UsingLipGross>(); }
    static CreateDynamic* UsingLipGrossgd;
    void execute(Tool* tool, bool touchActive) override;
};

} // namespace

void DefaultEyeMask_1::execute(Tool* tool, [[maybe_unused]] bool touchActive) {
    [[maybe_unused]] auto [n, s, u] = sprites(tool);
    // Hidden through opacity, since the two masks made below stand in for the tool's own picture.
    // The frame can still be read from a sprite that is not visible.
    u->setOpacity(0);
    s->setOpacity(0);
    const Size& own = tool->getContentSize();
    // Both masks get the same frame and the same centre; mirroring alone turns the second one into
    // the right side.
    for (const char* side : {kLeftMask, kRightMask}) {
        Sprite* mask = Sprite::createWithSpriteFrame(s->getSpriteFrame());
        // A side that could not be made is left out. The other mask effects look masks up by name
        // and accept a null.
        if (mask == nullptr) {
            continue;
        }
        mask->setLocalZOrder(kMaskZOrder);
        mask->setName(side);
        mask->setPosition(own.width / 2.0f, own.height / 2.0f);
        // This compares pointers, not text. It holds because the loop runs over these very
        // constants; sides taken from a string built elsewhere would not match.
        mask->setFlippedX(side == kRightMask);
        tool->addSlefChild(mask, false);
    }
    tool->saveOriginPos();
}

void UsingEyeMask_1::execute(Tool* tool, [[maybe_unused]] bool touchActive) {
    Vec2 touch;
    // A touch outside the tool leaves its name and sprites as they were.
    if (!touchInTool(tool, touch)) {
        return;
    }
    // The touch and the tool's box compared in the tool's own space, where the box starts at 0.
    const char* side = touch.x < tool->getContentSize().width * 0.5f ? kLeftMask : kRightMask;
    // In a tool 200 wide, x = 99 picks the left side and x = 100 the right. The name is written
    // before the mask is checked, so it changes even when that side's mask is already taken.
    tool->setName(side);
    Sprite* mask = maskOf(tool, side);
    // Opacity 0 means this mask has been picked up before; going on would show the same mask a
    // second time.
    if (mask == nullptr || mask->getOpacity() == 0) {
        return;
    }
    mask->setOpacity(0);
    Sprite* use = tool->getUseSprite();
    use->setVisible(true);
    use->setOpacity(255);
    use->setPosition(touch);
}

void ClickEyeMask_1::execute(Tool* tool, [[maybe_unused]] bool touchActive) {
    Sprite* mask = maskOf(tool, kRightMask);
    if (mask != nullptr && mask->isVisible() && mask->getOpacity() != 0) {
        // The jump's target is the place where the mask stands, so it comes down where it began.
        mask->runAction(JumpTo::create(kHopSeconds, mask->getPosition(), kHopHeight, kHopJumps));
    }
}

void AfterEyeMask_1::execute(Tool* tool, [[maybe_unused]] bool touchActive) {
    Sprite* use = tool->getUseSprite();
    // LogicEyeMask_1 sets this opacity to 0 when it lays the mask on an eye. Then nothing has to
    // return, and the mask child must stay hidden.
    if (use->getOpacity() == 0) {
        return;
    }
    // The name tells which side was picked up; a name that belongs to no mask gives null and only
    // the use sprite is dealt with.
    if (Sprite* mask = maskOf(tool, tool->getName())) {
        mask->setVisible(true);
        mask->runAction(FadeIn::create(kMaskFadeSeconds));
    }
    // The move ends at y = 0 in the tool: from y = 120 it goes down by 120 while x stays. The jump
    // back to the origin comes after the fade, when the sprite can no longer be seen.
    use->runAction(Sequence::create(
        {Spawn::create({MoveBy::create(kMaskFadeSeconds, Vec2(0.0f, -use->getPositionY())),
                        FadeOut::create(kMaskFadeSeconds)}),
         onTool(tool, [](Tool* alive) { alive->getUseSprite()->setPosition(alive->getOriginUse()); })}));
    Log::print(LogPriority::Debug, "Effect", "use sprite pos is %f",
               static_cast<double>(use->getPositionX()));
}

void DefaultShadow_2::execute(Tool* tool, [[maybe_unused]] bool touchActive) {
    [[maybe_unused]] auto [n, s, u] = sprites(tool);
    show(tool, true, true, true);
    // Height times anchor puts the lower edge on the tool's bottom: a sprite 80 high with anchor
    // 0.5 sits at y = 40 and covers 0 to 80. Its anchor point lies on the tool's right edge.
    u->setPosition(tool->getContentSize().width, u->getContentSize().height * u->getAnchorPoint().y);
    // The anchor is shared before the position, since equal positions put two sprites in the same
    // place only when their anchors agree.
    s->setAnchorPoint(u->getAnchorPoint());
    s->setPosition(u->getPosition());
    tool->saveOriginPos();
}

void UsingShadow_10_Ext::execute(Tool* tool, bool touchActive) {
    [[maybe_unused]] auto [n, s, u] = sprites(tool);
    if (!parkTool(tool, touchActive)) {
        return;
    }
    const Size win = Director::getInstance()->getWinSize();
    // The sprite moves in the tool's space, so the screen's middle is converted first. The 200 to
    // the right is therefore in the tool's units, not the screen's.
    const Vec2 target =
        tool->convertToNodeSpace(Vec2(win.width / 2.0f, win.height / 2.0f)) + Vec2(200.0f, 0.0f);
    // The turns of 15, -30 and 15 add up to 0, so both rounds end at the starting angle. A round
    // lasts 0.6 seconds, and the whole run with the move before it 1.35.
    FiniteTimeAction* wiggle = Sequence::create(
        {RotateBy::create(0.15f, 15.0f), RotateBy::create(0.3f, -30.0f), RotateBy::create(0.15f, 15.0f)});
    u->runAction(Sequence::create({MoveTo::create(0.15f, target), Repeat::create(wiggle, 2)}));
    raiseShadowAndSinkNormal(tool);
}

void UsingShadow_6_Ext::execute(Tool* tool, [[maybe_unused]] bool touchActive) {
    [[maybe_unused]] auto [n, s, u] = sprites(tool);
    // The tilt comes before the touch is measured, because a point in the tool's space depends on
    // the tool's rotation and scale.
    tiltTool(tool);
    n->setVisible(true);
    s->runAction(FadeOut::create(0.2f));
    u->setVisible(true);
    Vec2 touch;
    if (touchInTool(tool, touch)) {
        // Turning to 45 cancels the tool's -45, so the sprite stands at the angle it would have in
        // an unturned tool. Growing takes 0.1 seconds longer than the move and the turn.
        u->runAction(Spawn::create(
            {MoveTo::create(0.1f, touch), RotateTo::create(0.1f, 45.0f), ScaleTo::create(0.2f, 1.3f)}));
    } else {
        // Without a touch in the tool there is no place to go to, so the sprite only turns and
        // keeps its position and size.
        u->runAction(RotateTo::create(0.1f, 45.0f));
    }
}

void AfterShadow_4_Ext::execute(Tool* tool, [[maybe_unused]] bool touchActive) {
    [[maybe_unused]] auto [n, s, u] = sprites(tool);
    // The lock is taken before anything moves and given back by the last step of the sequence,
    // after the 0.2 seconds of the return. The other sprite's fade runs 0.1 seconds longer than
    // that.
    tool->setActionLock(true);
    tool->stopToolAction();
    s->runAction(FadeIn::create(0.3f));
    n->setOpacity(255);
    u->runAction(Sequence::create({Spawn::create({MoveTo::create(0.2f, tool->getOriginUse()),
                                                  RotateTo::create(0.2f, 0.0f), ScaleTo::create(0.2f, 1.0f)}),
                                   unlock(tool)}));
}

void DefaultNext_Ext::execute(Tool* tool, [[maybe_unused]] bool touchActive) {
    [[maybe_unused]] auto [n, s, u] = sprites(tool);
    n->setVisible(true);
    s->setVisible(false);
    n->runAction(blink(125, 0.45f));
    tool->saveOriginPos();
}

void DefaultLipGross::execute(Tool* tool, [[maybe_unused]] bool touchActive) {
    [[maybe_unused]] auto [n, s, u] = sprites(tool);
    placeAt(s, tool, Vec2::ANCHOR_MIDDLE);
    placeAt(u, tool, Vec2::ANCHOR_MIDDLE);
    tool->saveOriginPos();
    // A higher order is drawn later, so the middle sprite appears in front of the first and behind
    // the last, as if it were inside.
    s->setLocalZOrder(5);
    u->setLocalZOrder(10);
    n->setLocalZOrder(15);
    show(tool, true, true, true);
}

void UsingLipGross::execute(Tool* tool, [[maybe_unused]] bool touchActive) {
    [[maybe_unused]] auto [n, s, u] = sprites(tool);
    tiltTool(tool);
    n->setVisible(true);
    s->runAction(FadeOut::create(0.15f));
    u->setVisible(true);
    Vec2 touch;
    if (touchInTool(tool, touch)) {
        // Together with the tool's -45 the sprite ends at 90 degrees on an unturned parent.
        u->runAction(Spawn::create({MoveTo::create(0.15f, touch), RotateTo::create(0.15f, 135.0f)}));
    } else {
        u->runAction(RotateTo::create(0.15f, -135.0f));
    }
}

// Registered in this order when the library loads.
CreateDynamic* DefaultEyeMask_1::DefaultEyeMask_1gd =
    new CreateDynamic("DefaultEyeMask_1", &DefaultEyeMask_1::createRuntime);
// The classes sit in an unnamed namespace, so other sources cannot name them; the text and the
// factory pointer handed over here are what makes them reachable.
CreateDynamic* UsingEyeMask_1::UsingEyeMask_1gd =
    new CreateDynamic("UsingEyeMask_1", &UsingEyeMask_1::createRuntime);
CreateDynamic* ClickEyeMask_1::ClickEyeMask_1gd =
    new CreateDynamic("ClickEyeMask_1", &ClickEyeMask_1::createRuntime);
CreateDynamic* AfterEyeMask_1::AfterEyeMask_1gd =
    new CreateDynamic("AfterEyeMask_1", &AfterEyeMask_1::createRuntime);
CreateDynamic* DefaultShadow_2::DefaultShadow_2gd =
    new CreateDynamic("DefaultShadow_2", &DefaultShadow_2::createRuntime);
CreateDynamic* UsingShadow_10_Ext::UsingShadow_10_Extgd =
    new CreateDynamic("UsingShadow_10_Ext", &UsingShadow_10_Ext::createRuntime);
CreateDynamic* UsingShadow_6_Ext::UsingShadow_6_Extgd =
    new CreateDynamic("UsingShadow_6_Ext", &UsingShadow_6_Ext::createRuntime);
CreateDynamic* AfterShadow_4_Ext::AfterShadow_4_Extgd =
    new CreateDynamic("AfterShadow_4_Ext", &AfterShadow_4_Ext::createRuntime);
CreateDynamic* DefaultNext_Ext::DefaultNext_Extgd =
    new CreateDynamic("DefaultNext_Ext", &DefaultNext_Ext::createRuntime);
CreateDynamic* DefaultLipGross::DefaultLipGrossgd =
    new CreateDynamic("DefaultLipGross", &DefaultLipGross::createRuntime);
CreateDynamic* UsingLipGross::UsingLipGrossgd =
    new CreateDynamic("UsingLipGross", &UsingLipGross::createRuntime);
