/*
 * Puts a tool's sprites into their starting pose for a use. As with the after effects, each class
 * is registered under a string at load and works through execute. Apart from BeforeEffect_None,
 * the effects first stop the tool's running actions, so a return still under way does not pull
 * against the new pose.
 */
#include "Classes/components/runtimetool/CreateDynamic.h"
#include "Classes/components/runtimetool/Effect.h"
#include "Classes/components/runtimetool/EffectMotifs.h"
#include "Classes/components/runtimetool/Tool.h"
#include "Classes/components/runtimetool/ToolManager.h"
#include "engine/2d/Sprite.h"
#include "engine/2d/actions/JumpBy.h"
#include "engine/base/Create.h"

using namespace engine;
using namespace effect_motifs;

// The before family: run at touch-down on a usable tool, before the drag starts.
namespace {

// Lets a tool name an effect that changes nothing; even actions already running go on.
class BeforeEffect_None : public Effect {
public:
    static Effect* createRuntime() { return engine::create<BeforeEffect_None>(); }
    static CreateDynamic* BeforeEffect_Nonegd;
    void execute(Tool* tool, bool touchActive) override;
};

class Before_1 : public Effect {
public:
    static Effect* createRuntime() { return engine::create<Before_1>(); }
    static CreateDynamic* Before_1gd;
    void execute(Tool* tool, bool touchActive) override;
};

// The same as Before_1 under its own name.
class Before_2 : public Before_1 {
public:
    // Needed although execute is inherited: without it the registration below would pick up the
    // base class's function and build a Before_1.
    static Effect* createRuntime() { return engine::create<Before_2>(); }
    static CreateDynamic* Before_2gd;
};

class BeforeEffect_3 : public Effect {
public:
    static Effect* createRuntime() { return engine::create<BeforeEffect_3>(); }
    static CreateDynamic* BeforeEffect_3gd;
    void execute(Tool* tool, bool touchActive) override;
};

class Before_3 : public Effect {
public:
    static Effect* createRuntime() { return engine::create<Before_3>(); }
    static CreateDynamic* Before_3gd;
    void execute(Tool* tool, bool touchActive) override;
};

class BeforeNext : public Effect {
public:
    static Effect* createRuntime() { return engine::create<BeforeNext>(); }
    static CreateDynamic* BeforeNextgd;
    void execute(Tool* tool, bool touchActive) override;
};

} // namespace

void BeforeEffect_None::execute(Tool* tool, [[maybe_unused]] bool touchActive) {
    [[maybe_unused]] auto [n, s, u] = sprites(tool);
}

void Before_1::execute(Tool* tool, [[maybe_unused]] bool touchActive) {
    [[maybe_unused]] auto [n, s, u] = sprites(tool);
    tool->stopToolAction();
    show(tool, false, true, true);
    raiseSelectAndWobble(tool);
    tool->moveUseToTouchPos(true);
}

void BeforeEffect_3::execute(Tool* tool, [[maybe_unused]] bool touchActive) {
    [[maybe_unused]] auto [n, s, u] = sprites(tool);
    // Stopping has to come before the hop, or it could end the jump just started.
    tool->stopToolAction();
    show(tool, false, true, true);
    // A jump by a zero offset lands where it began, so the hop does not shift the sprite.
    u->runAction(JumpBy::create(kHopSeconds, Vec2::ZERO, kHopHeight, kHopJumps));
}

void Before_3::execute(Tool* tool, [[maybe_unused]] bool touchActive) {
    [[maybe_unused]] auto [n, s, u] = sprites(tool);
    tool->stopToolAction();
    // Only an inactive touch dims the normal sprite, to 150 of 255 or about 59 percent. After_3
    // and After_5 are among the effects that set it back to 255.
    if (!touchActive) {
        n->setOpacity(150);
    }
}

// Swaps the normal sprite for the select sprite at 160 of 255, about 63 percent, at once and
// without an action. AfterNext reverses each of these settings.
void BeforeNext::execute(Tool* tool, [[maybe_unused]] bool touchActive) {
    [[maybe_unused]] auto [n, s, u] = sprites(tool);
    tool->stopToolAction();
    n->setVisible(false);
    s->setOpacity(160);
    s->setVisible(true);
}

// Registered in this order when the library loads.
CreateDynamic* BeforeEffect_None::BeforeEffect_Nonegd =
    new CreateDynamic("BeforeEffect_None", &BeforeEffect_None::createRuntime);
CreateDynamic* Before_1::Before_1gd = new CreateDynamic("Before_1", &Before_1::createRuntime);
CreateDynamic* Before_2::Before_2gd = new CreateDynamic("Before_2", &Before_2::createRuntime);
CreateDynamic* BeforeEffect_3::BeforeEffect_3gd =
    new CreateDynamic("BeforeEffect_3", &BeforeEffect_3::createRuntime);
CreateDynamic* Before_3::Before_3gd = new CreateDynamic("Before_3", &Before_3::createRuntime);
CreateDynamic* BeforeNext::BeforeNextgd = new CreateDynamic("BeforeNext", &BeforeNext::createRuntime);
