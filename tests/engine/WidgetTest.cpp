/*
 * Drives widgets through the director's event dispatcher and checks what their callbacks,
 * positions and drawn pixels show. The touch tests send a single finger through press, move,
 * release or cancel and compare the callback types a widget recorded with an expected list. The
 * layout tests put a child in a relative panel and compare its position after changes of margin,
 * alignment or size. The picture tests draw whole frames and read pixels from them. Widgets are
 * placed in the scene before a touch is sent, because hits are judged by where a widget stands in
 * the world.
 */
#include "engine/2d/EventDispatcher.h"
#include "engine/2d/LayerColor.h"
#include "engine/2d/Scene.h"
#include "engine/2d/Sprite.h"
#include "engine/2d/Touch.h"
#include "engine/2d/actions/FadeTo.h"
#include "engine/renderer/TextureCache.h"
#include "engine/ui/Button.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"
#include "engine/ui/LayoutParameter.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "tests/engine/EngineFixture.h"
#include "tests/engine/RenderingFixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace engine {
namespace {

using Type = Widget::TouchEventType;

EventDispatcher* dispatcher() {
    return Director::getInstance()->getEventDispatcher();
}

// Points are in world coordinates. This helper and the ones below share touch id 0, so a later
// move, release or cancel continues the touch begun here.
void press(Vec2 p) {
    dispatcher()->dispatchTouch(TouchPhase::Began, 0, p);
}
void move(Vec2 p) {
    dispatcher()->dispatchTouch(TouchPhase::Moved, 0, p);
}
void release(Vec2 p) {
    dispatcher()->dispatchTouch(TouchPhase::Ended, 0, p);
}
void cancel(Vec2 p) {
    dispatcher()->dispatchTouch(TouchPhase::Cancelled, 0, p);
}
// Sends no move in between, so a widget under the point hears just BEGAN and ENDED.
void tap(Vec2 p) {
    press(p);
    release(p);
}

// Records the touch callback's types in order.
void record(Widget* widget, std::vector<Type>& events) {
    // The lambda keeps a reference, so the vector must outlive the last touch the widget can get.
    // The call also replaces a callback set earlier on the same widget.
    widget->addTouchEventListener([&events](Ref*, Type type) { events.push_back(type); });
}

// A running scene, cleared of held touches afterwards.
class WidgetTest : public test::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        scene = Scene::create();
        director->runWithScene(scene);
        // By the end of this frame the scene must be the running one; otherwise the fatal
        // assertion makes gtest skip the test body.
        frames(1);
        ASSERT_EQ(director->getRunningScene(), scene);
    }
    void TearDown() override {
        // A test that stops at a fatal assertion can leave the finger down. It is lifted before
        // the base class tears down, with id 0, the id that press uses.
        for (Touch* touch : dispatcher()->getActiveTouches()) {
            cancel(touch->getLocation());
        }
        EngineFixture::TearDown();
    }

    Scene* scene = nullptr;
};

// scene -> plain node -> panel (lower-left at (100, 100), 200 x 200) -> widget (40 x 40, centred at
// (100, 100) in the panel, so its world box is 180..220 on both axes).
struct Tree {
    // Stays at the origin, so a place in the panel plus (100, 100) is a world place until a case
    // scales, rotates or moves something.
    Node* plain;
    Layout* panel;
    Widget* widget;
};

struct TouchCase {
    const char* name;
    // Runs once the tree is in the scene and the recorder is attached, just before the press, so a
    // case states only how it differs from the plain tree.
    std::function<void(const Tree&)> setup;
    std::vector<Vec2> path; // pressed at the first point, moved through the rest, released at the last
    bool cancelled;
    std::vector<Type> expected;
};

// A widget keeps a touch it accepted at the press: leaving the box still gives MOVED, and the
// release point alone decides between ENDED and CANCELED. A press that misses claims nothing, so
// moving onto the widget afterwards stays silent.
TEST_F(WidgetTest, TouchOutcomesFollowHitAndReleasePlace) {
    const Vec2 centre{200, 200};
    const Vec2 outside{300, 300};
    const auto nothing = [](const Tree&) {};
    const TouchCase cases[] = {
        {"press and release inside",
         nothing,
         {centre, {205, 210}, {210, 205}},
         false,
         {Type::BEGAN, Type::MOVED, Type::MOVED, Type::ENDED}},
        {"release outside", nothing, {centre, outside}, false, {Type::BEGAN, Type::MOVED, Type::CANCELED}},
        {"back inside before release",
         nothing,
         {centre, outside, {185, 185}},
         false,
         {Type::BEGAN, Type::MOVED, Type::MOVED, Type::ENDED}},
        {"cancelled", nothing, {centre}, true, {Type::BEGAN, Type::CANCELED}},
        {"edge of the box", nothing, {{180, 220}}, false, {Type::BEGAN, Type::ENDED}},
        {"press outside", nothing, {{225, 200}, centre}, false, {}},
        {"hidden widget", [](const Tree& t) { t.widget->setVisible(false); }, {centre}, false, {}},
        {"hidden panel", [](const Tree& t) { t.panel->setVisible(false); }, {centre}, false, {}},
        {"hidden plain node", [](const Tree& t) { t.plain->setVisible(false); }, {centre}, false, {}},
        {"widget scaled to 0", [](const Tree& t) { t.widget->setScale(0.0f); }, {centre}, false, {}},
        {"panel flattened", [](const Tree& t) { t.panel->setScaleY(0.0f); }, {{200, 100}}, false, {}},
        {"disabled", [](const Tree& t) { t.widget->setEnabled(false); }, {centre}, false, {}},
        {"touch disabled", [](const Tree& t) { t.widget->setTouchEnabled(false); }, {centre}, false, {}},
        {"panel touch disabled", [](const Tree& t) { t.panel->setTouchEnabled(false); }, {centre}, false, {}},
        // Rotated 90 degrees clockwise about its lower-left corner, the panel puts the widget's
        // centre at world (200, 0).
        {"rotated panel, new place",
         [](const Tree& t) { t.panel->setRotation(90.0f); },
         {{200, 0}},
         false,
         {Type::BEGAN, Type::ENDED}},
        {"rotated panel, old place", [](const Tree& t) { t.panel->setRotation(90.0f); }, {centre}, false, {}},
        {"scaled plain node",
         [](const Tree& t) { t.plain->setScale(2.0f); },
         {{400, 400}},
         false,
         {Type::BEGAN, Type::ENDED}},
        // Half the widget sticks out of a clipping panel: only the inner half takes touches.
        {"clipped part",
         [](const Tree& t) {
             // The widget now covers x 280..320 in the world while the panel ends at 300, so a
             // press at 310 hits the widget's box but lies outside the clip.
             t.panel->setClippingEnabled(true);
             t.widget->setPosition(200, 100);
         },
         {{310, 200}},
         false,
         {}},
        {"unclipped part",
         [](const Tree& t) {
             // Same layout, pressed at 290: inside both the widget's box and the panel.
             t.panel->setClippingEnabled(true);
             t.widget->setPosition(200, 100);
         },
         {{290, 200}},
         false,
         {Type::BEGAN, Type::ENDED}},
    };
    for (const TouchCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Neither the panel nor the widget needs setTouchEnabled(true) to take touches. Turning
        // touches off on the panel alone also silences the widget inside it.
        Tree tree{Node::create(), Layout::create(), Widget::create()};
        tree.panel->setPosition(100, 100);
        tree.panel->setContentSize({200, 200});
        tree.widget->setContentSize({40, 40});
        tree.widget->setPosition(100, 100);
        tree.panel->addChild(tree.widget);
        tree.plain->addChild(tree.panel);
        scene->addChild(tree.plain);
        std::vector<Type> events;
        record(tree.widget, events);
        c.setup(tree);

        press(c.path.front());
        // The press used the first point, so moves start at index 1. A path of one point sends no
        // move and ends where it began.
        for (std::size_t i = 1; i < c.path.size(); ++i) {
            move(c.path[i]);
        }
        if (c.cancelled) {
            cancel(c.path.back());
        } else {
            release(c.path.back());
        }
        EXPECT_EQ(events, c.expected);
        // The recorder refers to this iteration's vector, so the tree leaves the scene before that
        // vector is destroyed. It also keeps this tree out of the next case's touches.
        tree.plain->removeFromParent();
    }
}

// The replacement counts from the next event: BEGAN (0) runs the first callback, which installs
// the second, and ENDED (2) of the same touch goes to the second. The one logging "old" never
// runs, since setting a callback replaces rather than adds.
TEST_F(WidgetTest, ANewCallbackReplacesTheOldOneEvenDuringATouch) {
    Widget* widget = Widget::create();
    widget->setContentSize({40, 40});
    widget->setPosition(200, 200);
    scene->addChild(widget);
    std::vector<std::string> calls;
    widget->addTouchEventListener([&](Ref*, Type) { calls.push_back("old"); });
    widget->addTouchEventListener([&](Ref*, Type type) {
        calls.push_back("first " + std::to_string(int(type)));
        // Replacing itself while it runs.
        widget->addTouchEventListener(
            [&](Ref*, Type later) { calls.push_back("second " + std::to_string(int(later))); });
    });
    tap({200, 200});
    EXPECT_EQ(calls, (std::vector<std::string>{"first 0", "second 2"}));
}

TEST_F(WidgetTest, ACallbackMayRemoveItsOwnWidget) {
    Widget* widget = Widget::create();
    widget->setContentSize({40, 40});
    widget->setPosition(200, 200);
    scene->addChild(widget);
    std::vector<Type> events;
    widget->addTouchEventListener([&](Ref* sender, Type type) {
        events.push_back(type);
        if (type == Type::ENDED) {
            // This drops the scene's reference in the middle of the widget's own event, so the
            // dispatch has to keep the widget alive by itself until the callback returns.
            static_cast<Widget*>(sender)->removeFromParent();
        }
    });
    frames(1); // the widget's creation reference is gone; only the scene holds it now
    tap({200, 200});
    EXPECT_EQ(events, (std::vector<Type>{Type::BEGAN, Type::ENDED}));
    EXPECT_EQ(scene->getChildrenCount(), 0u);
    tap({200, 200});
    EXPECT_EQ(events.size(), 2u);
}

// Both widgets cover 150..250 on each axis, and the top one is added later, so it gets the touch
// first. It hears the tap in each case; what varies is whether the button below hears it too.
TEST_F(WidgetTest, SwallowingDecidesWhetherTheWidgetBelowHearsTheTouch) {
    struct Case {
        const char* name;
        std::function<Widget*()> makeTop;
        std::vector<Type> below;
    };
    const Case cases[] = {
        {"button swallows", [] { return static_cast<Widget*>(Button::create()); }, {}},
        {"check box swallows", [] { return static_cast<Widget*>(CheckBox::create()); }, {}},
        {"plain panel lets through",
         [] { return static_cast<Widget*>(Layout::create()); },
         {Type::BEGAN, Type::ENDED}},
        {"picture lets through",
         [] { return static_cast<Widget*>(ImageView::create()); },
         {Type::BEGAN, Type::ENDED}},
        {"button set not to swallow",
         [] {
             Button* button = Button::create();
             button->setSwallowTouches(false);
             return static_cast<Widget*>(button);
         },
         {Type::BEGAN, Type::ENDED}},
        {"panel set to swallow",
         [] {
             Layout* panel = Layout::create();
             panel->setSwallowTouches(true);
             return static_cast<Widget*>(panel);
         },
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Button* below = Button::create();
        below->setContentSize({100, 100});
        below->setPosition(200, 200);
        scene->addChild(below);
        Widget* top = c.makeTop();
        // A panel is otherwise anchored at its lower-left corner. It would then cover 200..300,
        // and the tap at (210, 190) would miss it.
        top->setAnchorPoint(Vec2::ANCHOR_MIDDLE);
        top->setContentSize({100, 100});
        top->setPosition(200, 200);
        scene->addChild(top);
        std::vector<Type> belowEvents;
        std::vector<Type> topEvents;
        record(below, belowEvents);
        record(top, topEvents);

        tap({210, 190});
        EXPECT_EQ(topEvents, (std::vector<Type>{Type::BEGAN, Type::ENDED}));
        EXPECT_EQ(belowEvents, c.below);
        // Both recorders refer to vectors of this iteration, so both widgets must be gone before
        // the next one starts.
        top->removeFromParent();
        below->removeFromParent();
    }
}

TEST_F(WidgetTest, CheckBoxSendsEndedBeforeItsToggleAndSetSelectedIsSilent) {
    CheckBox* box = CheckBox::create();
    box->setContentSize({60, 60});
    box->setPosition(300, 300);
    scene->addChild(box);
    // Both callbacks write to this one list, so it shows the order between touch events and toggle
    // events.
    std::vector<std::string> log;
    box->addTouchEventListener([&](Ref*, Type type) {
        // The box has not toggled yet when ENDED arrives.
        log.push_back("touch " + std::to_string(int(type)) + (box->isSelected() ? " on" : " off"));
    });
    box->addEventListener([&](Ref* sender, CheckBox::EventType type) {
        EXPECT_EQ(sender, box);
        log.push_back(type == CheckBox::EventType::SELECTED ? "selected" : "unselected");
    });

    tap({300, 300});
    EXPECT_EQ(log, (std::vector<std::string>{"touch 0 off", "touch 2 off", "selected"}));
    EXPECT_TRUE(box->isSelected());

    log.clear();
    tap({310, 290});
    EXPECT_EQ(log, (std::vector<std::string>{"touch 0 on", "touch 2 on", "unselected"}));
    EXPECT_FALSE(box->isSelected());

    log.clear();
    // Setting the state from code runs neither callback, so a handler may call setSelected without
    // setting itself off again.
    box->setSelected(true);
    EXPECT_TRUE(box->isSelected());
    box->setSelected(false);
    EXPECT_TRUE(log.empty());

    // The box spans 270..330, so a release at 500 arrives as CANCELED (3), and a cancelled touch
    // does not toggle the box.
    press({300, 300});
    move({500, 500});
    release({500, 500});
    EXPECT_EQ(log, (std::vector<std::string>{"touch 0 off", "touch 1 off", "touch 3 off"}));
    EXPECT_FALSE(box->isSelected());
}

TEST_F(WidgetTest, KindsAreDistinctAtRunTime) {
    // Held as Widget pointers, so the casts are settled at run time. A scroll view is also a
    // Layout, so code that tests for Layout catches scroll views too.
    Widget* box = CheckBox::create();
    Widget* button = Button::create();
    Widget* scroll = ScrollView::create();
    EXPECT_EQ(dynamic_cast<Button*>(box), nullptr);
    EXPECT_EQ(dynamic_cast<CheckBox*>(button), nullptr);
    EXPECT_EQ(dynamic_cast<Layout*>(button), nullptr);
    EXPECT_NE(dynamic_cast<Layout*>(scroll), nullptr);
    EXPECT_EQ(dynamic_cast<Button*>(scroll), nullptr);
    EXPECT_EQ(dynamic_cast<ImageView*>(button), nullptr);
}

// A relative panel 200 x 100 with a 20 x 10 child (anchor in the middle).
class RelativeLayoutTest : public WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        panel = Layout::create();
        panel->setLayoutType(Layout::Type::RELATIVE);
        panel->setContentSize({200, 100});
        scene->addChild(panel);
        // Left without a parent so a test can prepare it first. It has to be added before a frame
        // runs, or nothing would hold it once its creation reference goes.
        child = Widget::create();
        child->setContentSize({20, 10});
    }

    Layout* panel = nullptr;
    Widget* child = nullptr;
};

// A margin runs from the panel's edge to the child's box, while the position is the box's middle,
// so half the child's size comes on top. Left 5 and top 7 give x = 5 + 20 / 2 = 15 and y = 100 - 7
// - 10 / 2 = 88. NONE acts as PARENT_TOP_LEFT, and CENTER_IN_PARENT ignores its margins.
TEST_F(RelativeLayoutTest, MarginsPlaceTheChildsBoxAgainstTheAlignedEdges) {
    struct Case {
        RelativeAlign align;
        Margin margin;
        Vec2 expected;
    };
    // Margins are listed left, top, right, bottom. Right 3 gives x = 200 - 3 - 10 = 187, bottom 2
    // gives y = 2 + 5 = 7, and top -300 gives y = 100 + 300 - 5 = 395.
    const Case cases[] = {
        {RelativeAlign::PARENT_TOP_LEFT, {5, 7, 0, 0}, {15, 88}},
        {RelativeAlign::NONE, {5, 7, 0, 0}, {15, 88}},
        {RelativeAlign::PARENT_TOP_RIGHT, {0, 7, 3, 0}, {187, 88}},
        {RelativeAlign::PARENT_BOTTOM_LEFT, {5, 0, 0, 2}, {15, 7}},
        {RelativeAlign::PARENT_BOTTOM_RIGHT, {0, 0, 3, 2}, {187, 7}},
        {RelativeAlign::CENTER_IN_PARENT, {5, 7, 3, 2}, {100, 50}},
        {RelativeAlign::PARENT_TOP_CENTER, {0, 7, 0, 0}, {100, 88}},
        {RelativeAlign::PARENT_LEFT_CENTER, {5, 0, 0, 0}, {15, 50}},
        // Negative margins push the child out past the edge.
        {RelativeAlign::PARENT_TOP_LEFT, {-500, -300, 0, 0}, {-490, 395}},
    };
    panel->addChild(child);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "align " << int(c.align) << " margin " << c.margin.left << ","
                                        << c.margin.top << "," << c.margin.right << "," << c.margin.bottom);
        child->setLayoutParameter(LayoutParameter::create(c.margin, c.align));
        EXPECT_EQ(child->getPosition(), c.expected);
    }
}

TEST_F(RelativeLayoutTest, ChangesReplaceTheChildAtOnce) {
    child->setLayoutParameter(LayoutParameter::create({10, 10, 0, 0}, RelativeAlign::PARENT_TOP_LEFT));
    child->setPosition(1, 1); // not in a layout yet: left alone
    EXPECT_EQ(child->getPosition(), Vec2(1, 1));
    // Adding the child lays it out at once and overwrites the position set by hand: x = 10 + 10 =
    // 20, y = 100 - 10 - 5 = 85.
    panel->addChild(child);
    EXPECT_EQ(child->getPosition(), Vec2(20, 85));

    // Through the widget's own parameter object, as game code changes margins.
    LayoutParameter* parameter = child->getLayoutParameter();
    ASSERT_NE(parameter, nullptr);
    // This is a copy, so changing it moves nothing until setMargin hands it back; then x = 40 + 10
    // = 50.
    Margin margin = parameter->getMargin();
    margin.left = 40;
    parameter->setMargin(margin);
    EXPECT_EQ(child->getPosition(), Vec2(50, 85));

    // The margins stay and the half size grows: x = 40 + 20 = 60, y = 100 - 10 - 10 = 80.
    child->setContentSize({40, 20});
    EXPECT_EQ(child->getPosition(), Vec2(60, 80));

    // Now the right and bottom margins count, both 0, and left 40 and top 10 no longer matter.
    // After the resize x = 300 - 20 = 280 and y = 0 + 10 = 10.
    parameter->setAlign(RelativeAlign::PARENT_BOTTOM_RIGHT);
    panel->setContentSize({300, 100});
    EXPECT_EQ(child->getPosition(), Vec2(280, 10));

    // A position set by hand lasts until the next layout pass.
    child->setPosition(5, 5);
    EXPECT_EQ(child->getPosition(), Vec2(5, 5));
    panel->doLayout();
    EXPECT_EQ(child->getPosition(), Vec2(280, 10));
}

TEST_F(RelativeLayoutTest, OnlyChildrenWithAParameterInARelativePanelAreMoved) {
    Widget* byHand = Widget::create();
    byHand->setContentSize({20, 10});
    byHand->setPosition(33, 44);
    panel->addChild(byHand);
    child->setLayoutParameter(LayoutParameter::create({5, 7, 0, 0}, RelativeAlign::PARENT_TOP_LEFT));
    panel->addChild(child);
    // Resizing lays the panel out again. The child keeps its distance from the top, y = 400 - 7 -
    // 5 = 388, and byHand, having no parameter, is passed over.
    panel->setContentSize({400, 400});
    EXPECT_EQ(byHand->getPosition(), Vec2(33, 44));
    EXPECT_EQ(child->getPosition(), Vec2(15, 388));

    // An absolute panel leaves even children with a parameter where they are.
    Layout* absolute = Layout::create();
    absolute->setContentSize({200, 100});
    Widget* placed = Widget::create();
    placed->setContentSize({20, 10});
    placed->setPosition(70, 30);
    placed->setLayoutParameter(LayoutParameter::create({5, 7, 0, 0}, RelativeAlign::PARENT_TOP_LEFT));
    absolute->addChild(placed);
    // In a relative panel of this size the new margin would put the child at (60, 45).
    placed->getLayoutParameter()->setMargin({50, 50, 0, 0});
    EXPECT_EQ(placed->getPosition(), Vec2(70, 30));
}

TEST_F(RelativeLayoutTest, ASharedParameterIsCopiedSoEachChildKeepsItsOwn) {
    LayoutParameter* shared = LayoutParameter::create({5, 7, 0, 0}, RelativeAlign::PARENT_TOP_LEFT);
    Widget* other = Widget::create();
    other->setContentSize({20, 10});
    child->setLayoutParameter(shared);
    other->setLayoutParameter(shared);
    panel->addChild(child);
    panel->addChild(other);
    // Changes the copy held by other alone: x = 50 + 10 = 60. With one common object the first
    // child would move to 60 as well.
    other->getLayoutParameter()->setMargin({50, 7, 0, 0});
    EXPECT_EQ(other->getPosition(), Vec2(60, 88));
    EXPECT_EQ(child->getPosition(), Vec2(15, 88));
}

TEST_F(WidgetTest, OpacityAndActionsReachTheRenderers) {
    Layout* panel = Layout::create();
    panel->setContentSize({100, 100});
    panel->setBackgroundColor({255, 0, 0, 255});
    Layout* inner = Layout::create();
    inner->setContentSize({50, 50});
    inner->setBackgroundColor({0, 255, 0, 200});
    panel->addChild(inner);
    scene->addChild(panel);
    ASSERT_EQ(inner->getRenderers().size(), 1u);
    Node* innerColour = inner->getRenderers()[0].get();
    EXPECT_EQ(innerColour->getDisplayedOpacity(), 200);

    // Opacities multiply down the tree: the panel's own background shows 255 * 128 / 255 = 128,
    // and the inner one 200 * 128 / 255 = 100 in whole numbers.
    panel->setOpacity(128);
    EXPECT_EQ(panel->getRenderers()[0]->getDisplayedOpacity(), 128);
    EXPECT_EQ(innerColour->getDisplayedOpacity(), 200 * 128 / 255);

    // The background draws at the panel's global z, as the panel does.
    panel->setGlobalZOrder(5.0f);
    EXPECT_EQ(panel->getRenderers()[0]->getGlobalZOrder(), 5.0f);

    panel->runAction(FadeTo::create(0.5f, 0));
    // These frames must cover the whole half second, as the checks expect the fade's end value,
    // both on the panel and on the nested renderer.
    frames(31);
    EXPECT_EQ(panel->getOpacity(), 0);
    EXPECT_EQ(innerColour->getDisplayedOpacity(), 0);
}

// Pictures: the button's three states, drawn.
class WidgetPictureTest : public testing_support::RenderingTest {
protected:
    // Each file holds one flat colour, so a single pixel tells which picture is drawn, however far
    // it is stretched. The returned name goes straight to the widgets as a texture name.
    std::string square(const std::string& name, Color4B colour) {
        return testing_support::writePicture(folder_ / name, 8, 8, [colour](int, int) { return colour; });
    }
};

TEST_F(WidgetPictureTest, ShowsThePressedPictureWhileHeldAndTheDisabledOneWhenDisabled) {
    const Color4B red{255, 0, 0, 255};
    const Color4B green{0, 255, 0, 255};
    const Color4B blue{0, 0, 255, 255};
    Button* button =
        Button::create(square("normal.png", red), square("pressed.png", green), square("disabled.png", blue));
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->getContentSize(), Size(8, 8)); // from the normal picture
    // At 160 x 160 around (320, 480) the button covers 240..400 by 400..560, so (390, 550) is near
    // its corner and still inside.
    button->setContentSize({160, 160});
    button->setPosition(320, 480);
    scene()->addChild(button);

    EXPECT_TRUE(testing_support::colorNear(at(*drawFrame(), 320, 480), red));
    press({330, 470});
    EXPECT_EQ(button->getState(), Button::State::PRESSED);
    EXPECT_EQ(button->getShownRenderer(), button->getPressedRenderer());
    // Kept in a RefPtr so that both samples read the same frame.
    RefPtr<Image> held = drawFrame();
    EXPECT_TRUE(testing_support::colorNear(at(*held, 320, 480), green));
    EXPECT_TRUE(testing_support::colorNear(at(*held, 390, 550), green)); // stretched over the button
    // The picture follows the finger during the touch: off the button the normal one shows, and
    // coming back shows the pressed one again before any release.
    move({600, 900});
    EXPECT_TRUE(testing_support::colorNear(at(*drawFrame(), 320, 480), red));
    move({320, 480});
    EXPECT_TRUE(testing_support::colorNear(at(*drawFrame(), 320, 480), green));
    release({320, 480});
    EXPECT_TRUE(testing_support::colorNear(at(*drawFrame(), 320, 480), red));

    button->setEnabled(false);
    EXPECT_TRUE(testing_support::colorNear(at(*drawFrame(), 320, 480), blue));
    button->setEnabled(true);

    // New pictures replace the old; an empty pressed name leaves the normal picture showing.
    button->loadTextures(square("normal2.png", blue), "", "");
    EXPECT_EQ(button->getPressedRenderer(), nullptr);
    EXPECT_EQ(button->getContentSize(), Size(160, 160)); // a size set by hand stays
    press({320, 480});
    EXPECT_TRUE(testing_support::colorNear(at(*drawFrame(), 320, 480), blue));
    release({320, 480});

    // Half opacity on the button reaches its picture (over black: half the blue).
    button->setOpacity(128);
    EXPECT_TRUE(testing_support::colorNear(at(*drawFrame(), 320, 480), {0, 0, 128, 255}));
}

TEST_F(WidgetPictureTest, CheckBoxShowsItsCrossWhenSelectedAndTakesNewBackgrounds) {
    const Color4B grey{100, 100, 100, 255};
    const Color4B white{255, 255, 255, 255};
    // Only the middle 4 x 4 pixels are red; the rest is transparent. Stretched to 160, one pixel
    // becomes 20 wide, so the red covers 280..360 by 440..520 and the background shows around it.
    const std::string cross = testing_support::writePicture(folder_ / "cross.png", 8, 8, [](int x, int y) {
        return x >= 2 && x < 6 && y >= 2 && y < 6 ? Color4B{255, 0, 0, 255} : Color4B{0, 0, 0, 0};
    });
    CheckBox* box = CheckBox::create(square("bg.png", grey), square("bg_pressed.png", white), cross);
    ASSERT_NE(box, nullptr);
    box->setContentSize({160, 160});
    box->setPosition(320, 480);
    scene()->addChild(box);

    RefPtr<Image> frame = drawFrame();
    EXPECT_TRUE(testing_support::colorNear(at(*frame, 320, 480), grey));
    box->setSelected(true);
    frame = drawFrame();
    EXPECT_TRUE(testing_support::colorNear(at(*frame, 320, 480), {255, 0, 0, 255}));
    EXPECT_TRUE(testing_support::colorNear(at(*frame, 250, 410), grey)); // outside the cross
    // This point lies in the transparent border, so the pressed background can be seen while the
    // cross is on. The release inside the box then unselects it.
    press({250, 410});
    EXPECT_TRUE(testing_support::colorNear(at(*drawFrame(), 250, 410), white));
    release({250, 410});
    EXPECT_FALSE(box->isSelected());

    // The box is unselected by now, so no cross covers the centre and the new background shows
    // there.
    box->loadBackgroundTexture(square("bg2.png", {0, 0, 255, 255}));
    EXPECT_TRUE(testing_support::colorNear(at(*drawFrame(), 320, 480), {0, 0, 255, 255}));
}

TEST_F(WidgetPictureTest, PanelBackgroundsDrawUnderEveryChildAndTextShowsInItsColour) {
    Layout* panel = Layout::create();
    panel->setContentSize({200, 200});
    panel->setPosition(100, 100);
    panel->setBackgroundColor({255, 0, 0, 255});
    // Covers 100..200 on both axes in the world, a quarter of the panel, so (150, 150) samples the
    // overlap and (250, 250) the bare background.
    LayerColor* below = LayerColor::create({0, 255, 0, 255}, 100, 100);
    panel->addChild(below, -1); // a plain node at z -1 still draws over the background
    Text* text = Text::create("MMMM", "", 48);
    text->setTextColor({0, 0, 255});
    text->setPosition(320, 700);
    scene()->addChild(panel);
    scene()->addChild(text);
    EXPECT_GT(text->getContentSize().width, 48.0f);
    EXPECT_GT(text->getContentSize().height, 24.0f);

    RefPtr<Image> frame = drawFrame();
    EXPECT_TRUE(testing_support::colorNear(at(*frame, 150, 150), {0, 255, 0, 255}));
    EXPECT_TRUE(testing_support::colorNear(at(*frame, 250, 250), {255, 0, 0, 255}));
    // Some pixels of the text are blue, none are another colour.
    int blue = 0;
    int other = 0;
    const Rect box = text->getBoundingBox();
    for (float x = box.getMinX(); x < box.getMaxX(); x += 4.0f) {
        for (float y = box.getMinY(); y < box.getMaxY(); y += 4.0f) {
            const Color4B c = at(*frame, x, y);
            // A soft glyph edge over black gives a darker blue such as (0, 0, 100), which adds to
            // neither count. Red or green above 30 counts as a foreign colour.
            blue += c.b > 128 && c.r < 30 && c.g < 30 ? 1 : 0;
            other += c.r > 30 || c.g > 30 ? 1 : 0;
        }
    }
    EXPECT_GT(blue, 0);
    EXPECT_EQ(other, 0);

    text->setString("");
    EXPECT_EQ(text->getContentSize(), Size(0, 0));
}

} // namespace
} // namespace engine
