/*
 * Sets the resting look of a tool: each effect can show, hide or place the normal, select and use
 * sprites, then records their positions through saveOriginPos. Later motions measure from those
 * origins and return to them, so any placement has to come before the save. The effects keep no
 * state of their own and ignore touchActive. The static pointers at the end register each creator
 * under its class name.
 */
#include "Classes/components/runtimetool/CreateDynamic.h"
#include "Classes/components/runtimetool/Effect.h"
#include "Classes/components/runtimetool/EffectMotifs.h"
#include "Classes/components/runtimetool/Tool.h"
#include "Classes/components/runtimetool/ToolManager.h"
#include "engine/2d/Sprite.h"
#include "engine/base/Create.h"

using namespace engine;
using namespace effect_motifs;

// The default family: run once when a tool is registered; each ends by saving the origins.
namespace {

// The classes here are local to this file, so other code reaches them only through the name given
// to the factory.
class Default_1 : public Effect {
public:
    // The return type has to be Effect*: a pointer to a function returning Default_1* would not
    // convert to RuntimeFactory::EffectCreator.
    static Effect* createRuntime() { return engine::create<Default_1>(); }
    static CreateDynamic* Default_1gd;
    void execute(Tool* tool, bool touchActive) override;
};

class Default_2 : public Effect {
public:
    static Effect* createRuntime() { return engine::create<Default_2>(); }
    static CreateDynamic* Default_2gd;
    void execute(Tool* tool, bool touchActive) override;
};

class Default_3 : public Effect {
public:
    static Effect* createRuntime() { return engine::create<Default_3>(); }
    static CreateDynamic* Default_3gd;
    void execute(Tool* tool, bool touchActive) override;
};

class Default_4 : public Effect {
public:
    static Effect* createRuntime() { return engine::create<Default_4>(); }
    static CreateDynamic* Default_4gd;
    void execute(Tool* tool, bool touchActive) override;
};

class DefaultShadow_1 : public Effect {
public:
    static Effect* createRuntime() { return engine::create<DefaultShadow_1>(); }
    static CreateDynamic* DefaultShadow_1gd;
    void execute(Tool* tool, bool touchActive) override;
};

class DefaultShadow_3 : public Effect {
public:
    static Effect* createRuntime() { return engine::create<DefaultShadow_3>(); }
    static CreateDynamic* DefaultShadow_3gd;
    void execute(Tool* tool, bool touchActive) override;
};

class DefaultShadow_4 : public Effect {
public:
    static Effect* createRuntime() { return engine::create<DefaultShadow_4>(); }
    static CreateDynamic* DefaultShadow_4gd;
    void execute(Tool* tool, bool touchActive) override;
};

class DefaultShadow_6 : public Effect {
public:
    static Effect* createRuntime() { return engine::create<DefaultShadow_6>(); }
    static CreateDynamic* DefaultShadow_6gd;
    void execute(Tool* tool, bool touchActive) override;
};

class DefaultShadow_7 : public Effect {
public:
    static Effect* createRuntime() { return engine::create<DefaultShadow_7>(); }
    static CreateDynamic* DefaultShadow_7gd;
    void execute(Tool* tool, bool touchActive) override;
};

class DefaultNext : public Effect {
public:
    static Effect* createRuntime() { return engine::create<DefaultNext>(); }
    static CreateDynamic* DefaultNextgd;
    void execute(Tool* tool, bool touchActive) override;
};

} // namespace

void Default_1::execute(Tool* tool, [[maybe_unused]] bool touchActive) {
    [[maybe_unused]] auto [n, s, u] = sprites(tool);
    // Nothing is shown or moved, so the origins are wherever the sprites already stand, which
    // after Tool::init is the centre of the tool.
    tool->saveOriginPos();
}

void Default_2::execute(Tool* tool, [[maybe_unused]] bool touchActive) {
    [[maybe_unused]] auto [n, s, u] = sprites(tool);
    show(tool, true, false, true);
    // The sprite's anchor lands on the tool's right edge and its bottom edge on the tool's bottom.
    // With a tool 100 wide and a 40 by 60 sprite anchored at its middle, the position is (100, 30)
    // and the sprite spans 80 to 120 across.
    u->setPosition(tool->getContentSize().width, u->getContentSize().height * u->getAnchorPoint().y);
    tool->saveOriginPos();
}

void Default_3::execute(Tool* tool, [[maybe_unused]] bool touchActive) {
    [[maybe_unused]] auto [n, s, u] = sprites(tool);
    show(tool, true, false, true);
    // Adding the part of the sprite left of its anchor keeps all of it outside the tool. With the
    // sizes 100 and 40 and a middle anchor, x is 100 + 20 + 5 = 125 and the left edge is at 105.
    u->setPosition(tool->getContentSize().width + u->getContentSize().width * u->getAnchorPoint().x + 5.0f,
                   u->getContentSize().height * u->getAnchorPoint().y);
    tool->saveOriginPos();
}

void Default_4::execute(Tool* tool, [[maybe_unused]] bool touchActive) {
    [[maybe_unused]] auto [n, s, u] = sprites(tool);
    show(tool, true, false, true);
    const Size& own = tool->getContentSize();
    const Size& size = u->getContentSize();
    // The second term makes up for the sprite's own anchor, so middle meets middle. With a tool
    // 100 wide, a sprite 40 wide and an anchor x of 0.25, x is 50 - 10 = 40 and the sprite spans
    // 30 to 70.
    u->setPosition(own.width / 2.0f + size.width * (u->getAnchorPoint().x - 0.5f),
                   own.height / 2.0f + size.height * (u->getAnchorPoint().y - 0.5f));
    tool->saveOriginPos();
}

void DefaultShadow_1::execute(Tool* tool, [[maybe_unused]] bool touchActive) {
    [[maybe_unused]] auto [n, s, u] = sprites(tool);
    n->setVisible(true);
    s->setVisible(true);
    tool->saveOriginPos();
}

void DefaultShadow_3::execute(Tool* tool, [[maybe_unused]] bool touchActive) {
    [[maybe_unused]] auto [n, s, u] = sprites(tool);
    placeAt(s, tool, Vec2::ANCHOR_MIDDLE);
    placeAt(u, tool, Vec2::ANCHOR_MIDDLE);
    tool->saveOriginPos();
    // Visibility is not part of the saved origins, so it can be set after the save.
    show(tool, true, true, true);
}

void DefaultShadow_4::execute(Tool* tool, [[maybe_unused]] bool touchActive) {
    [[maybe_unused]] auto [n, s, u] = sprites(tool);
    // Only the position is copied, so the two sprites meet at their anchor points, whatever part
    // of each image those mark.
    u->setPosition(s->getPosition());
    n->setVisible(true);
    s->setVisible(true);
    tool->saveOriginPos();
}

void DefaultShadow_6::execute(Tool* tool, [[maybe_unused]] bool touchActive) {
    [[maybe_unused]] auto [n, s, u] = sprites(tool);
    show(tool, true, true, true);
    placeAt(u, tool, Vec2::ANCHOR_MIDDLE_TOP);
    // The use sprite has to be placed first because its result is copied. Anchor and position go
    // together, so the same relative point of both sprites meets even when their sizes differ.
    s->setAnchorPoint(u->getAnchorPoint());
    s->setPosition(u->getPosition());
    tool->saveOriginPos();
}

void DefaultShadow_7::execute(Tool* tool, [[maybe_unused]] bool touchActive) {
    [[maybe_unused]] auto [n, s, u] = sprites(tool);
    show(tool, true, true, true);
    placeAt(s, tool, Vec2::ANCHOR_MIDDLE_TOP);
    placeAt(u, tool, Vec2::ANCHOR_MIDDLE_BOTTOM);
    tool->saveOriginPos();
}

void DefaultNext::execute(Tool* tool, [[maybe_unused]] bool touchActive) {
    [[maybe_unused]] auto [n, s, u] = sprites(tool);
    n->setVisible(true);
    s->setVisible(false);
    // One cycle takes 0.25 + 0.85 + 0.25 + 0.85 = 2.2 seconds and repeats until the sprite's
    // actions are stopped. It changes opacity only, so the origins saved next are unaffected.
    n->runAction(blink(25, 0.85f));
    tool->saveOriginPos();
}

// Registered in this order when the library loads.
CreateDynamic* Default_1::Default_1gd = new CreateDynamic("Default_1", &Default_1::createRuntime);
CreateDynamic* Default_2::Default_2gd = new CreateDynamic("Default_2", &Default_2::createRuntime);
CreateDynamic* Default_3::Default_3gd = new CreateDynamic("Default_3", &Default_3::createRuntime);
CreateDynamic* Default_4::Default_4gd = new CreateDynamic("Default_4", &Default_4::createRuntime);
CreateDynamic* DefaultShadow_1::DefaultShadow_1gd =
    new CreateDynamic("DefaultShadow_1", &DefaultShadow_1::createRuntime);
CreateDynamic* DefaultShadow_3::DefaultShadow_3gd =
    new CreateDynamic("DefaultShadow_3", &DefaultShadow_3::createRuntime);
CreateDynamic* DefaultShadow_4::DefaultShadow_4gd =
    new CreateDynamic("DefaultShadow_4", &DefaultShadow_4::createRuntime);
CreateDynamic* DefaultShadow_6::DefaultShadow_6gd =
    new CreateDynamic("DefaultShadow_6", &DefaultShadow_6::createRuntime);
CreateDynamic* DefaultShadow_7::DefaultShadow_7gd =
    new CreateDynamic("DefaultShadow_7", &DefaultShadow_7::createRuntime);
CreateDynamic* DefaultNext::DefaultNextgd = new CreateDynamic("DefaultNext", &DefaultNext::createRuntime);
