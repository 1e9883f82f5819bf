/*
 * Brings a tool's sprites back to rest once a use is over. Each class registers its creator under
 * a string when the library loads, and its execute gets the tool to work on. An execute that goes
 * ahead first stops the tool's running actions, then sets opacity and visibility or starts the
 * return moves, which play on after it has returned. Effects that lock the tool leave the
 * unlocking to the last step of their sequence, so that sequence has to reach its end.
 */
#include "Classes/components/runtimetool/CreateDynamic.h"
#include "Classes/components/runtimetool/Effect.h"
#include "Classes/components/runtimetool/EffectMotifs.h"
#include "Classes/components/runtimetool/Tool.h"
#include "Classes/components/runtimetool/ToolManager.h"
#include "engine/2d/Sprite.h"
#include "engine/2d/actions/FadeIn.h"
#include "engine/2d/actions/Hide.h"
#include "engine/2d/actions/MoveTo.h"
#include "engine/2d/actions/RotateTo.h"
#include "engine/2d/actions/Sequence.h"
#include "engine/2d/actions/Spawn.h"
#include "engine/base/Create.h"

using namespace engine;
using namespace effect_motifs;

// The after family: run on release, on a cancel or a use cut short, and when a tool leaves the active state.
namespace {

// The use sprite hides and goes home in 0.3; the select sprite turns upright in 0.3, goes home in
// 0.5 and hides; then the normal sprite shows (and the tool unlocks, when asked).
void returnSelectHome(Tool* tool, bool unlockAtEnd) {
    auto [n, s, u] = sprites(tool);
    u->setVisible(false);
    // The turn and the move run one after the other, so the normal sprite shows, and the tool
    // unlocks if asked, after 0.8 seconds. The use sprite is home by 0.3, already hidden.
    s->runAction(
        Sequence::create({RotateTo::create(0.3f, 0.0f), MoveTo::create(0.5f, tool->getOriginSelect()),
                          Hide::create(), onTool(tool, [unlockAtEnd](Tool* alive) {
                              alive->getNormalSprite()->setVisible(true);
                              if (unlockAtEnd) {
                                  alive->setActionLock(false);
                              }
                          })}));
    u->runAction(MoveTo::create(0.3f, tool->getOriginUse()));
}

// Sends the select sprite home without touching the lock, and only for a tool the manager no
// longer counts as active.
class After_4 : public Effect {
public:
    static Effect* createRuntime() { return engine::create<After_4>(); }
    static CreateDynamic* After_4gd;
    void execute(Tool* tool, bool touchActive) override;
};

class After_1 : public Effect {
public:
    static Effect* createRuntime() { return engine::create<After_1>(); }
    static CreateDynamic* After_1gd;
    void execute(Tool* tool, bool touchActive) override;
};

// Hides the use sprite only after its 0.5-second move home, where returnSelectHome hides it before
// the move. The normal sprite and the unlock come in the same callback, so the tool is not free
// before it shows.
class After_2 : public Effect {
public:
    static Effect* createRuntime() { return engine::create<After_2>(); }
    static CreateDynamic* After_2gd;
    void execute(Tool* tool, bool touchActive) override;
};

// Sends the use sprite home in 0.5 seconds and leaves visibility and the lock as they are. Setting
// the opacity back to 255 undoes the dimming done by Before_3.
class After_3 : public Effect {
public:
    static Effect* createRuntime() { return engine::create<After_3>(); }
    static CreateDynamic* After_3gd;
    void execute(Tool* tool, bool touchActive) override;
};

// Restores the opacity as After_3 does, but keeps the tool locked until the return has finished.
class After_5 : public Effect {
public:
    static Effect* createRuntime() { return engine::create<After_5>(); }
    static CreateDynamic* After_5gd;
    void execute(Tool* tool, bool touchActive) override;
};

// Differs from After_5 in its last step, which also hides the use sprite and shows the normal one
// before unlocking.
class After_6 : public Effect {
public:
    static Effect* createRuntime() { return engine::create<After_6>(); }
    static CreateDynamic* After_6gd;
    void execute(Tool* tool, bool touchActive) override;
};

// Fades the normal sprite in while the use sprite returns, then makes both resting sprites visible
// and unlocks.
class AfterShadow_1 : public Effect {
public:
    static Effect* createRuntime() { return engine::create<AfterShadow_1>(); }
    static CreateDynamic* AfterShadow_1gd;
    void execute(Tool* tool, bool touchActive) override;
};

// Moves all the sprites home at the same time, with no lock and no closing callback, so nothing
// waits for the moves to end.
class AfterShadow_2 : public Effect {
public:
    static Effect* createRuntime() { return engine::create<AfterShadow_2>(); }
    static CreateDynamic* AfterShadow_2gd;
    void execute(Tool* tool, bool touchActive) override;
};

// Works like After_5, with the select sprite also fading in over 0.3 seconds during the return.
class AfterShadow_4 : public Effect {
public:
    static Effect* createRuntime() { return engine::create<AfterShadow_4>(); }
    static CreateDynamic* AfterShadow_4gd;
    void execute(Tool* tool, bool touchActive) override;
};

// Undoes BeforeNext: both opacities go back to 255, the normal sprite shows again and the select
// sprite hides. Nothing moves and no lock is taken; a blink on the normal sprite ends it.
class AfterNext : public Effect {
public:
    static Effect* createRuntime() { return engine::create<AfterNext>(); }
    static CreateDynamic* AfterNextgd;
    void execute(Tool* tool, bool touchActive) override;
};

} // namespace

void After_4::execute(Tool* tool, [[maybe_unused]] bool touchActive) {
    // Returning before stopToolAction leaves an active tool's running actions and sprites as they
    // are.
    if (ToolManager::getInstance()->isActive(tool)) {
        return;
    }
    tool->stopToolAction();
    returnSelectHome(tool, false);
}

void After_1::execute(Tool* tool, [[maybe_unused]] bool touchActive) {
    tool->setActionLock(true);
    tool->stopToolAction();
    returnSelectHome(tool, true);
}

void After_2::execute(Tool* tool, [[maybe_unused]] bool touchActive) {
    [[maybe_unused]] auto [n, s, u] = sprites(tool);
    tool->setActionLock(true);
    tool->stopToolAction();
    u->runAction(Sequence::create(
        {MoveTo::create(0.5f, tool->getOriginUse()), Hide::create(), onTool(tool, [](Tool* alive) {
             alive->getNormalSprite()->setVisible(true);
             alive->setActionLock(false);
         })}));
}

void After_3::execute(Tool* tool, [[maybe_unused]] bool touchActive) {
    [[maybe_unused]] auto [n, s, u] = sprites(tool);
    tool->stopToolAction();
    n->setOpacity(255);
    u->runAction(MoveTo::create(0.5f, tool->getOriginUse()));
}

void After_5::execute(Tool* tool, [[maybe_unused]] bool touchActive) {
    [[maybe_unused]] auto [n, s, u] = sprites(tool);
    tool->setActionLock(true);
    tool->stopToolAction();
    n->setOpacity(255);
    u->runAction(Sequence::create({backToOrigin(tool, 0.5f, 0.3f), unlock(tool)}));
}

void After_6::execute(Tool* tool, [[maybe_unused]] bool touchActive) {
    [[maybe_unused]] auto [n, s, u] = sprites(tool);
    tool->setActionLock(true);
    tool->stopToolAction();
    n->setOpacity(255);
    u->runAction(Sequence::create({backToOrigin(tool, 0.5f, 0.3f), onTool(tool, [](Tool* alive) {
                                       alive->getUseSprite()->setVisible(false);
                                       alive->getNormalSprite()->setVisible(true);
                                       alive->setActionLock(false);
                                   })}));
}

void AfterShadow_1::execute(Tool* tool, [[maybe_unused]] bool touchActive) {
    [[maybe_unused]] auto [n, s, u] = sprites(tool);
    tool->setActionLock(true);
    tool->stopToolAction();
    // A fade changes only opacity, so a hidden normal sprite stays unseen until the callback below
    // makes it visible.
    n->runAction(FadeIn::create(0.3f));
    u->runAction(Sequence::create({backToOrigin(tool, 0.3f, 0.3f), onTool(tool, [](Tool* alive) {
                                       alive->getUseSprite()->setVisible(false);
                                       alive->getNormalSprite()->setVisible(true);
                                       alive->getSelectSprite()->setOpacity(255);
                                       alive->getSelectSprite()->setVisible(true);
                                       alive->setActionLock(false);
                                   })}));
}

void AfterShadow_2::execute(Tool* tool, [[maybe_unused]] bool touchActive) {
    [[maybe_unused]] auto [n, s, u] = sprites(tool);
    if (ToolManager::getInstance()->isActive(tool)) {
        return;
    }
    tool->stopToolAction();
    u->setVisible(false);
    // The select sprite is home after 0.4 seconds, the turn and the move taking 0.2 each.
    s->runAction(
        Sequence::create({RotateTo::create(0.2f, 0.0f), MoveTo::create(0.2f, tool->getOriginSelect())}));
    u->runAction(MoveTo::create(0.2f, tool->getOriginUse()));
    // Both parts start together and the spawn lasts as long as the longer one: the sprite arrives
    // at 0.5 and is fully opaque at 0.9.
    n->runAction(Spawn::create({MoveTo::create(0.5f, tool->getOriginDefault()), FadeIn::create(0.9f)}));
}

void AfterShadow_4::execute(Tool* tool, [[maybe_unused]] bool touchActive) {
    [[maybe_unused]] auto [n, s, u] = sprites(tool);
    tool->setActionLock(true);
    tool->stopToolAction();
    s->runAction(FadeIn::create(0.3f));
    n->setOpacity(255);
    u->runAction(Sequence::create({backToOrigin(tool, 0.5f, 0.3f), unlock(tool)}));
}

void AfterNext::execute(Tool* tool, [[maybe_unused]] bool touchActive) {
    [[maybe_unused]] auto [n, s, u] = sprites(tool);
    tool->stopToolAction();
    n->setOpacity(255);
    s->setOpacity(255);
    n->setVisible(true);
    s->setVisible(false);
    n->runAction(blink(25, 0.85f));
}

// Registered in this order when the library loads.
CreateDynamic* After_4::After_4gd = new CreateDynamic("After_4", &After_4::createRuntime);
// Constructing the object is what registers the class. The string is the lookup key, so changing
// it breaks requests made under the old name, while renaming the class alone does not.
CreateDynamic* After_1::After_1gd = new CreateDynamic("After_1", &After_1::createRuntime);
CreateDynamic* After_2::After_2gd = new CreateDynamic("After_2", &After_2::createRuntime);
CreateDynamic* After_3::After_3gd = new CreateDynamic("After_3", &After_3::createRuntime);
CreateDynamic* After_5::After_5gd = new CreateDynamic("After_5", &After_5::createRuntime);
CreateDynamic* After_6::After_6gd = new CreateDynamic("After_6", &After_6::createRuntime);
CreateDynamic* AfterShadow_1::AfterShadow_1gd =
    new CreateDynamic("AfterShadow_1", &AfterShadow_1::createRuntime);
CreateDynamic* AfterShadow_2::AfterShadow_2gd =
    new CreateDynamic("AfterShadow_2", &AfterShadow_2::createRuntime);
CreateDynamic* AfterShadow_4::AfterShadow_4gd =
    new CreateDynamic("AfterShadow_4", &AfterShadow_4::createRuntime);
CreateDynamic* AfterNext::AfterNextgd = new CreateDynamic("AfterNext", &AfterNext::createRuntime);
