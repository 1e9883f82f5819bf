/*
 * Holds the effects that change a tool's sprites when it is tapped or dragged out. An execute
 * method works on the three sprites it gets as n, s and u, either directly or through the shared
 * motif helpers, and starts actions that go on after it returns. Tap effects that animate lock the
 * tool first and release it from the end of a sequence, so the sequence must really start once the
 * lock is set. At the end of the file, static initializers tie the classes to the names they are
 * created by.
 */
#include "Classes/components/runtimetool/CreateDynamic.h"
#include "Classes/components/runtimetool/Effect.h"
#include "Classes/components/runtimetool/EffectMotifs.h"
#include "Classes/components/runtimetool/Tool.h"
#include "Classes/components/runtimetool/ToolManager.h"
#include "engine/2d/Director.h"
#include "engine/2d/Sprite.h"
#include "engine/2d/actions/FadeOut.h"
#include "engine/2d/actions/MoveTo.h"
#include "engine/2d/actions/Sequence.h"
#include "engine/2d/actions/Spawn.h"
#include "engine/base/Create.h"

using namespace engine;
using namespace effect_motifs;

// The using and click family: run once the drag has begun, or after a tap.
namespace {

// Local to this file like the other effects here, so other code gets one only through
// createRuntime, as a plain Effect pointer.
class Click_1 : public Effect {
public:
    static Effect* createRuntime() { return engine::create<Click_1>(); }
    // Its definition at the end of the file does the registering; the pointer itself is not read
    // in this file.
    static CreateDynamic* Click_1gd;
    void execute(Tool* tool, bool touchActive) override;
};

// Swaps n for s while s hops, then swaps them back.
class Click_2 : public Effect {
public:
    static Effect* createRuntime() { return engine::create<Click_2>(); }
    static CreateDynamic* Click_2gd;
    void execute(Tool* tool, bool touchActive) override;
};

// The tap effect without movement: it starts no action and sets no lock.
class Click_3 : public Effect {
public:
    static Effect* createRuntime() { return engine::create<Click_3>(); }
    static CreateDynamic* Click_3gd;
    void execute(Tool* tool, bool touchActive) override;
};

// The same as Click_1 under its own name.
class Click_4 : public Click_1 {
public:
    // Hides the inherited function of the same name, so that "Click_4" makes a Click_4. The
    // execute method is the one inherited from Click_1.
    static Effect* createRuntime() { return engine::create<Click_4>(); }
    static CreateDynamic* Click_4gd;
};

// Moves the tool's use sprite to the touch with n's opacity left as it is.
class Using_1 : public Effect {
public:
    static Effect* createRuntime() { return engine::create<Using_1>(); }
    static CreateDynamic* Using_1gd;
    void execute(Tool* tool, bool touchActive) override;
};

class Using_2 : public Effect {
public:
    static Effect* createRuntime() { return engine::create<Using_2>(); }
    static CreateDynamic* Using_2gd;
    void execute(Tool* tool, bool touchActive) override;
};

// One of the two effects here that pass touchActive on; the other is UsingShadow_10.
class Using_3 : public Effect {
public:
    static Effect* createRuntime() { return engine::create<Using_3>(); }
    static CreateDynamic* Using_3gd;
    void execute(Tool* tool, bool touchActive) override;
};

// Differs from Using_5 only in the angle it hands to aim.
class Using_4 : public Effect {
public:
    static Effect* createRuntime() { return engine::create<Using_4>(); }
    static CreateDynamic* Using_4gd;
    void execute(Tool* tool, bool touchActive) override;
};

class Using_5 : public Effect {
public:
    static Effect* createRuntime() { return engine::create<Using_5>(); }
    static CreateDynamic* Using_5gd;
    void execute(Tool* tool, bool touchActive) override;
};

class Using_6 : public Effect {
public:
    static Effect* createRuntime() { return engine::create<Using_6>(); }
    static CreateDynamic* Using_6gd;
    void execute(Tool* tool, bool touchActive) override;
};

class UsingShadow_3 : public Effect {
public:
    static Effect* createRuntime() { return engine::create<UsingShadow_3>(); }
    static CreateDynamic* UsingShadow_3gd;
    void execute(Tool* tool, bool touchActive) override;
};

// Moves u to the touch gradually, where UsingShadow_5 places it there at once.
class UsingShadow_4 : public Effect {
public:
    static Effect* createRuntime() { return engine::create<UsingShadow_4>(); }
    static CreateDynamic* UsingShadow_4gd;
    void execute(Tool* tool, bool touchActive) override;
};

class UsingShadow_5 : public Effect {
public:
    static Effect* createRuntime() { return engine::create<UsingShadow_5>(); }
    static CreateDynamic* UsingShadow_5gd;
    void execute(Tool* tool, bool touchActive) override;
};

class UsingShadow_6 : public Effect {
public:
    static Effect* createRuntime() { return engine::create<UsingShadow_6>(); }
    static CreateDynamic* UsingShadow_6gd;
    void execute(Tool* tool, bool touchActive) override;
};

class UsingShadow_7 : public Effect {
public:
    static Effect* createRuntime() { return engine::create<UsingShadow_7>(); }
    static CreateDynamic* UsingShadow_7gd;
    void execute(Tool* tool, bool touchActive) override;
};

class UsingShadow_8 : public Effect {
public:
    static Effect* createRuntime() { return engine::create<UsingShadow_8>(); }
    static CreateDynamic* UsingShadow_8gd;
    void execute(Tool* tool, bool touchActive) override;
};

class UsingShadow_9 : public Effect {
public:
    static Effect* createRuntime() { return engine::create<UsingShadow_9>(); }
    static CreateDynamic* UsingShadow_9gd;
    void execute(Tool* tool, bool touchActive) override;
};

// Places u at the middle of the window and not at the touch.
class UsingShadow_10 : public Effect {
public:
    static Effect* createRuntime() { return engine::create<UsingShadow_10>(); }
    static CreateDynamic* UsingShadow_10gd;
    void execute(Tool* tool, bool touchActive) override;
};

class UsingShadow_11 : public Effect {
public:
    static Effect* createRuntime() { return engine::create<UsingShadow_11>(); }
    static CreateDynamic* UsingShadow_11gd;
    void execute(Tool* tool, bool touchActive) override;
};

// Moves s and n in opposite directions, with both shown.
class ClickShadow_1 : public Effect {
public:
    static Effect* createRuntime() { return engine::create<ClickShadow_1>(); }
    static CreateDynamic* ClickShadow_1gd;
    void execute(Tool* tool, bool touchActive) override;
};

// Moves u and s in opposite directions, provided that u is visible.
class ClickShadow_2 : public Effect {
public:
    static Effect* createRuntime() { return engine::create<ClickShadow_2>(); }
    static CreateDynamic* ClickShadow_2gd;
    void execute(Tool* tool, bool touchActive) override;
};

class ClickShadow_3 : public Effect {
public:
    static Effect* createRuntime() { return engine::create<ClickShadow_3>(); }
    static CreateDynamic* ClickShadow_3gd;
    void execute(Tool* tool, bool touchActive) override;
};

} // namespace

// Puts n back to full opacity, which a fade such as the one in UsingShadow_4 can have taken down
// to 0, and then hops u if it is showing.
void Click_1::execute(Tool* tool, [[maybe_unused]] bool touchActive) {
    [[maybe_unused]] auto [n, s, u] = sprites(tool);
    tool->stopToolAction();
    n->setOpacity(255);
    // The unlock is the last step of u's sequence, so the lock is taken only when that sequence
    // starts. Locking with u hidden would leave nothing here to release it.
    if (u->isVisible()) {
        tool->setActionLock(true);
        u->runAction(Sequence::create({hop(tool->getOriginUse(), kHopHeight), unlock(tool)}));
    }
}

// Stops the old actions before starting the new one, so the stop cannot hit the hop begun here.
void Click_2::execute(Tool* tool, [[maybe_unused]] bool touchActive) {
    [[maybe_unused]] auto [n, s, u] = sprites(tool);
    tool->setActionLock(true);
    tool->stopToolAction();
    n->setOpacity(255);
    n->setVisible(false);
    s->setVisible(true);
    // The callback comes last in the sequence, so n returns, s disappears and the lock opens only
    // after the hop has ended. It asks the tool it is handed for the sprites, because the local
    // names are gone by then.
    s->runAction(Sequence::create({hop(tool->getOriginUse(), kHopHeight), onTool(tool, [](Tool* alive) {
                                       alive->getNormalSprite()->setVisible(true);
                                       alive->getSelectSprite()->setVisible(false);
                                       alive->setActionLock(false);
                                   })}));
}

// Leaves visibility alone: a sprite that was hidden before the tap stays hidden.
void Click_3::execute(Tool* tool, [[maybe_unused]] bool touchActive) {
    [[maybe_unused]] auto [n, s, u] = sprites(tool);
    tool->stopToolAction();
    n->setOpacity(255);
}

// Stops the old actions before the use sprite is moved, so that the move is not undone by the
// stop.
void Using_1::execute(Tool* tool, [[maybe_unused]] bool touchActive) {
    [[maybe_unused]] auto [n, s, u] = sprites(tool);
    tool->stopToolAction();
    show(tool, false, false, true);
    tool->moveUseToTouchPos(true);
}

// Unlike Using_1 it brings n back to full opacity, passes true as the first flag of show, and does
// not call stopToolAction itself.
void Using_2::execute(Tool* tool, [[maybe_unused]] bool touchActive) {
    [[maybe_unused]] auto [n, s, u] = sprites(tool);
    n->setOpacity(255);
    show(tool, true, false, true);
    tool->moveUseToTouchPos(true);
}

void Using_3::execute(Tool* tool, [[maybe_unused]] bool touchActive) {
    [[maybe_unused]] auto [n, s, u] = sprites(tool);
    // A false result ends the effect here, before the use sprite is moved, anything is shown or
    // the wobble starts.
    if (!parkTool(tool, touchActive)) {
        return;
    }
    tool->moveUseToTouchPos(true);
    show(tool, false, true, true);
    raiseSelectAndWobble(tool);
}

// Makes no call to show, unlike Using_6; apart from n's opacity, the change of look is left to
// aim.
void Using_4::execute(Tool* tool, [[maybe_unused]] bool touchActive) {
    [[maybe_unused]] auto [n, s, u] = sprites(tool);
    n->setOpacity(255);
    tool->stopToolAction();
    aim(tool, 0.3f, -90.0f);
}

void Using_5::execute(Tool* tool, [[maybe_unused]] bool touchActive) {
    [[maybe_unused]] auto [n, s, u] = sprites(tool);
    n->setOpacity(255);
    tool->stopToolAction();
    aim(tool, 0.3f, -45.0f);
}

// Uses the same aim values as Using_5, but sets visibility through show first and does not touch
// n's opacity.
void Using_6::execute(Tool* tool, [[maybe_unused]] bool touchActive) {
    [[maybe_unused]] auto [n, s, u] = sprites(tool);
    tool->stopToolAction();
    show(tool, false, false, true);
    aim(tool, 0.3f, -45.0f);
}

// Shares its helper with UsingShadow_6 and UsingShadow_11, which differ in the numbers alone: here
// 0.15, 0.15 and -45, there 0.3, 0.15 and 45, and 0.15, 0.15 and -90.
void UsingShadow_3::execute(Tool* tool, [[maybe_unused]] bool touchActive) {
    fadeSelectAndAim(tool, 0.15f, 0.15f, -45.0f);
}

// Both actions take 0.3 seconds, so n has faded out just as u arrives. The fade ends at opacity 0
// without hiding n, so a later effect has to raise the opacity again, as the click effects do.
void UsingShadow_4::execute(Tool* tool, [[maybe_unused]] bool touchActive) {
    [[maybe_unused]] auto [n, s, u] = sprites(tool);
    tool->stopToolAction();
    u->setOpacity(255);
    u->setVisible(true);
    s->setVisible(false);
    n->runAction(FadeOut::create(0.3f));
    Vec2 touch;
    // The position is filled in only for a true result. Otherwise u stays where it is, although it
    // is already visible and n still fades.
    if (touchInTool(tool, touch)) {
        u->runAction(MoveTo::create(0.3f, touch));
    }
}

// Here s fades, in 0.15 seconds, while n is made visible; u needs no action because it jumps to
// the touch.
void UsingShadow_5::execute(Tool* tool, [[maybe_unused]] bool touchActive) {
    [[maybe_unused]] auto [n, s, u] = sprites(tool);
    tool->stopToolAction();
    u->setOpacity(255);
    u->setVisible(true);
    n->setVisible(true);
    s->runAction(FadeOut::create(0.15f));
    Vec2 touch;
    if (touchInTool(tool, touch)) {
        u->setPosition(touch);
    }
}

void UsingShadow_6::execute(Tool* tool, [[maybe_unused]] bool touchActive) {
    fadeSelectAndAim(tool, 0.3f, 0.15f, 45.0f);
}

// The counterpart of fadeSelectAndAim for n, shared with UsingShadow_8 and UsingShadow_9, which
// pass other times and angles.
void UsingShadow_7::execute(Tool* tool, [[maybe_unused]] bool touchActive) {
    fadeNormalAndAim(tool, 0.3f, 0.3f, -45.0f);
}

void UsingShadow_8::execute(Tool* tool, [[maybe_unused]] bool touchActive) {
    fadeNormalAndAim(tool, 0.15f, 0.15f, 45.0f);
}

void UsingShadow_9::execute(Tool* tool, [[maybe_unused]] bool touchActive) {
    fadeNormalAndAim(tool, 0.3f, 0.15f, -120.0f);
}

void UsingShadow_10::execute(Tool* tool, [[maybe_unused]] bool touchActive) {
    [[maybe_unused]] auto [n, s, u] = sprites(tool);
    // When the tool cannot be parked, u keeps its position and the raise and sink do not start.
    if (!parkTool(tool, touchActive)) {
        return;
    }
    const Size win = Director::getInstance()->getWinSize();
    // The window's middle is a world point and has to be turned into the tool's own space before
    // it can serve as u's position. In a 960 by 640 window the point converted is (480, 320).
    u->setPosition(tool->convertToNodeSpace(Vec2(win.width / 2.0f, win.height / 2.0f)));
    raiseShadowAndSinkNormal(tool);
}

void UsingShadow_11::execute(Tool* tool, [[maybe_unused]] bool touchActive) {
    fadeSelectAndAim(tool, 0.15f, 0.15f, -90.0f);
}

// Both sprites are made visible before their hops start, because either may have been hidden by an
// earlier effect.
void ClickShadow_1::execute(Tool* tool, [[maybe_unused]] bool touchActive) {
    [[maybe_unused]] auto [n, s, u] = sprites(tool);
    tool->setActionLock(true);
    tool->stopToolAction();
    n->setOpacity(255);
    n->setVisible(true);
    s->setVisible(true);
    // This hop carries no unlock. The sequence on n, which hops by the negated height, ends with
    // the callback that releases the tool.
    s->runAction(hop(tool->getOriginUse(), kHopHeight));
    n->runAction(Sequence::create({hop(tool->getOriginUse(), -kHopHeight), onTool(tool, [](Tool* alive) {
                                       alive->getNormalSprite()->setVisible(true);
                                       alive->getSelectSprite()->setVisible(true);
                                       alive->setActionLock(false);
                                   })}));
}

void ClickShadow_2::execute(Tool* tool, [[maybe_unused]] bool touchActive) {
    [[maybe_unused]] auto [n, s, u] = sprites(tool);
    tool->stopToolAction();
    n->setOpacity(255);
    // Leaves before the lock is taken, since without the two sequences below nothing here would
    // release it.
    if (!u->isVisible()) {
        return;
    }
    tool->setActionLock(true);
    // The two hops start together from different origins, u's from getOriginUse and s's from
    // getOriginSelect. The unlock sits on s alone; u's callback only sets n's opacity again.
    u->runAction(Sequence::create({hop(tool->getOriginUse(), kHopHeight), onTool(tool, [](Tool* alive) {
                                       alive->getNormalSprite()->setOpacity(255);
                                   })}));
    s->runAction(Sequence::create({hop(tool->getOriginSelect(), -kHopHeight), unlock(tool)}));
}

// Like Click_2 it hops s under a lock, but n stays visible beside it, so there is nothing to swap
// back and a plain unlock ends the sequence.
void ClickShadow_3::execute(Tool* tool, [[maybe_unused]] bool touchActive) {
    [[maybe_unused]] auto [n, s, u] = sprites(tool);
    tool->setActionLock(true);
    tool->stopToolAction();
    n->setOpacity(255);
    n->setVisible(true);
    s->setVisible(true);
    s->runAction(Sequence::create({hop(tool->getOriginUse(), kHopHeight), unlock(tool)}));
}

// Registered in this order when the library loads.
CreateDynamic* Click_1::Click_1gd = new CreateDynamic("Click_1", &Click_1::createRuntime);
// Initializers within one source file run from top to bottom, so moving a line changes the
// registration order.
CreateDynamic* Click_2::Click_2gd = new CreateDynamic("Click_2", &Click_2::createRuntime);
CreateDynamic* Click_3::Click_3gd = new CreateDynamic("Click_3", &Click_3::createRuntime);
// Needs its own entry although it shares Click_1's execute, because the entry carries the name.
CreateDynamic* Click_4::Click_4gd = new CreateDynamic("Click_4", &Click_4::createRuntime);
CreateDynamic* Using_1::Using_1gd = new CreateDynamic("Using_1", &Using_1::createRuntime);
CreateDynamic* Using_2::Using_2gd = new CreateDynamic("Using_2", &Using_2::createRuntime);
CreateDynamic* Using_3::Using_3gd = new CreateDynamic("Using_3", &Using_3::createRuntime);
CreateDynamic* Using_4::Using_4gd = new CreateDynamic("Using_4", &Using_4::createRuntime);
CreateDynamic* Using_5::Using_5gd = new CreateDynamic("Using_5", &Using_5::createRuntime);
CreateDynamic* Using_6::Using_6gd = new CreateDynamic("Using_6", &Using_6::createRuntime);
// The string is all that CreateDynamic receives of the name. Renaming the class does not change
// it, and the compiler does not check that the two agree.
CreateDynamic* UsingShadow_3::UsingShadow_3gd =
    new CreateDynamic("UsingShadow_3", &UsingShadow_3::createRuntime);
CreateDynamic* UsingShadow_4::UsingShadow_4gd =
    new CreateDynamic("UsingShadow_4", &UsingShadow_4::createRuntime);
CreateDynamic* UsingShadow_5::UsingShadow_5gd =
    new CreateDynamic("UsingShadow_5", &UsingShadow_5::createRuntime);
CreateDynamic* UsingShadow_6::UsingShadow_6gd =
    new CreateDynamic("UsingShadow_6", &UsingShadow_6::createRuntime);
CreateDynamic* UsingShadow_7::UsingShadow_7gd =
    new CreateDynamic("UsingShadow_7", &UsingShadow_7::createRuntime);
CreateDynamic* UsingShadow_8::UsingShadow_8gd =
    new CreateDynamic("UsingShadow_8", &UsingShadow_8::createRuntime);
CreateDynamic* UsingShadow_9::UsingShadow_9gd =
    new CreateDynamic("UsingShadow_9", &UsingShadow_9::createRuntime);
CreateDynamic* UsingShadow_10::UsingShadow_10gd =
    new CreateDynamic("UsingShadow_10", &UsingShadow_10::createRuntime);
CreateDynamic* UsingShadow_11::UsingShadow_11gd =
    new CreateDynamic("UsingShadow_11", &UsingShadow_11::createRuntime);
// A new effect needs such a definition as well as its class; without one its name is not
// registered.
CreateDynamic* ClickShadow_1::ClickShadow_1gd =
    new CreateDynamic("ClickShadow_1", &ClickShadow_1::createRuntime);
CreateDynamic* ClickShadow_2::ClickShadow_2gd =
    new CreateDynamic("ClickShadow_2", &ClickShadow_2::createRuntime);
CreateDynamic* ClickShadow_3::ClickShadow_3gd =
    new CreateDynamic("ClickShadow_3", &ClickShadow_3::createRuntime);
