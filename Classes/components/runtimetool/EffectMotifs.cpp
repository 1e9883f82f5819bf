/*
 * Builds the actions and sprite placements that tool effects combine. Some functions only return
 * an action for the caller to run, while others start actions on the tool's sprites at once.
 * Positions are in the tool's own space and mostly relative to the origins saved by
 * Tool::saveOriginPos, so those must be saved first. Steps that touch the tool later in a sequence
 * go through onTool, which checks that it still exists.
 */
#include "Classes/components/runtimetool/EffectMotifs.h"

#include "Classes/components/runtimetool/Tool.h"
#include "Classes/components/runtimetool/ToolManager.h"
#include "engine/2d/Sprite.h"
#include "engine/2d/Touch.h"
#include "engine/2d/actions/CallFunc.h"
#include "engine/2d/actions/DelayTime.h"
#include "engine/2d/actions/FadeIn.h"
#include "engine/2d/actions/FadeOut.h"
#include "engine/2d/actions/FadeTo.h"
#include "engine/2d/actions/JumpTo.h"
#include "engine/2d/actions/MoveTo.h"
#include "engine/2d/actions/RepeatForever.h"
#include "engine/2d/actions/RotateTo.h"
#include "engine/2d/actions/Sequence.h"
#include "engine/2d/actions/Spawn.h"
#include "engine/base/WeakRef.h"

using namespace engine;

namespace effect_motifs {

ToolSprites sprites(const Tool* tool) {
    return {tool->getNormalSprite(), tool->getSelectSprite(), tool->getUseSprite()};
}

Action* wobbleA() {
    // The turn keeps an even 15 degrees a second: 15 in 1, 30 in 2 and 15 in 1, a cycle of 4
    // seconds that ends upright, where the next one starts.
    return RepeatForever::create(Sequence::create(
        {RotateTo::create(1.0f, 15.0f), RotateTo::create(2.0f, -15.0f), RotateTo::create(1.0f, 0.0f)}));
}

Action* wobbleB() {
    return RepeatForever::create(Sequence::create(
        {RotateTo::create(0.5f, 20.0f), RotateTo::create(1.0f, -20.0f), RotateTo::create(0.5f, 0.0f)}));
}

Action* blink(std::uint8_t lowOpacity, float fadeSeconds) {
    return RepeatForever::create(
        Sequence::create({DelayTime::create(0.25f), FadeTo::create(fadeSeconds, lowOpacity),
                          DelayTime::create(0.25f), FadeIn::create(fadeSeconds)}));
}

FiniteTimeAction* hop(const Vec2& target, float height) {
    return JumpTo::create(kHopSeconds, target, height, kHopJumps);
}

FiniteTimeAction* onTool(Tool* tool, std::function<void(Tool*)> step) {
    // The action may still be waiting when the tool is destroyed, so the closure holds a weak
    // reference and the step is skipped once the tool is gone.
    return CallFunc::create([weak = WeakRef<Tool>(tool), step = std::move(step)] {
        if (Tool* alive = weak.get()) {
            step(alive);
        }
    });
}

FiniteTimeAction* unlock(Tool* tool) {
    return onTool(tool, [](Tool* alive) { alive->setActionLock(false); });
}

bool touchInTool(const Tool* tool, Vec2& point) {
    const Touch* touch = tool->getCurrentTouch();
    if (touch == nullptr) {
        return false;
    }
    // The point is written only on success; on false the caller's value is left as it was.
    point = tool->convertToNodeSpace(touch->getLocation());
    return true;
}

void aim(Tool* tool, float seconds, float angle) {
    Vec2 touch;
    if (touchInTool(tool, touch)) {
        tool->getUseSprite()->runAction(
            Spawn::create({MoveTo::create(seconds, touch), RotateTo::create(seconds, angle)}));
    } else {
        tool->getUseSprite()->runAction(RotateTo::create(seconds, angle));
    }
}

void placeAt(Sprite* sprite, const Tool* tool, const Vec2& p) {
    const Size& own = tool->getContentSize();
    const Size& size = sprite->getContentSize();
    const Vec2& anchor = sprite->getAnchorPoint();
    // The second term shifts the sprite from its own anchor to p. With a tool 100 wide, a sprite
    // 40 wide, an anchor x of 0.5 and p.x of 1, x is 100 - 20 = 80 and the right edges meet at
    // 100.
    sprite->setPosition(own.width * p.x + (anchor.x - p.x) * size.width,
                        own.height * p.y + (anchor.y - p.y) * size.height);
}

FiniteTimeAction* backToOrigin(const Tool* tool, float moveSeconds, float rotateSeconds) {
    return Spawn::create(
        {MoveTo::create(moveSeconds, tool->getOriginUse()), RotateTo::create(rotateSeconds, 0.0f)});
}

void raiseSelectAndWobble(Tool* tool) {
    // The wobble never ends, so a callback starts it after the rise. The target is taken from the
    // saved origin, not the current position, so repeated raises do not climb higher.
    tool->getSelectSprite()->runAction(Sequence::create(
        {MoveTo::create(0.5f, tool->getOriginSelect() + Vec2(0.0f, 20.0f)),
         onTool(tool, [](Tool* alive) { alive->getSelectSprite()->runAction(wobbleA()); })}));
}

void fadeSelectAndAim(Tool* tool, float fadeSeconds, float aimSeconds, float angle) {
    // Earlier endless actions would go on competing with the new ones for the same sprites, so
    // they are stopped first.
    tool->stopToolAction();
    tool->getNormalSprite()->setVisible(true);
    tool->getUseSprite()->setVisible(true);
    tool->getSelectSprite()->runAction(FadeOut::create(fadeSeconds));
    aim(tool, aimSeconds, angle);
}

void fadeNormalAndAim(Tool* tool, float fadeSeconds, float aimSeconds, float angle) {
    tool->stopToolAction();
    tool->getNormalSprite()->setVisible(true);
    tool->getSelectSprite()->setVisible(false);
    tool->getUseSprite()->setVisible(true);
    tool->getNormalSprite()->runAction(FadeOut::create(fadeSeconds));
    aim(tool, aimSeconds, angle);
}

bool parkTool(Tool* tool, bool touchActive) {
    ToolManager* manager = ToolManager::getInstance();
    // Both branches for an active tool return false, so the caller does not replay its parking
    // motion; touchActive only decides whether the tool also leaves the active state.
    if (manager->isActive(tool)) {
        if (!touchActive) {
            manager->exitActive();
        }
        return false;
    }
    tool->stopToolAction();
    manager->enterActive(tool);
    return true;
}

void raiseShadowAndSinkNormal(Tool* tool) {
    Sprite* select = tool->getSelectSprite();
    select->setVisible(true);
    tool->getUseSprite()->setVisible(true);
    select->runAction(MoveTo::create(0.4f, tool->getOriginSelect() + Vec2(0.0f, 40.0f)));
    // Rise and wobble can run side by side because one changes position and the other rotation.
    select->runAction(wobbleB());
    tool->getNormalSprite()->runAction(Spawn::create(
        {MoveTo::create(0.8f, tool->getOriginDefault() + Vec2(0.0f, -5.0f)), FadeOut::create(0.6f)}));
}

void show(Tool* tool, bool normal, bool select, bool use) {
    tool->getNormalSprite()->setVisible(normal);
    tool->getSelectSprite()->setVisible(select);
    tool->getUseSprite()->setVisible(use);
}

} // namespace effect_motifs
