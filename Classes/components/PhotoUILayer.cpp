/*
 * Builds a set of photo controls from a JSON layout and animates them in from the right edge and
 * out again. Initialisation measures the layout, folds each picker's buttons onto its toggle and
 * parks the toggles and the camera off screen. After that, enterAnimation and exitAnimation drive
 * slideButtons, while switchPicker opens or closes a picker according to what is visible at that
 * moment. A Picker value describes one picker by pointing into this layer's members, so the same
 * code serves models and particles. Widgets are looked up by name on each use, and a missing one
 * is skipped.
 */
#include "Classes/components/PhotoUILayer.h"

#include "Classes/GameSounds.h"
#include "Classes/codebase_mine/core/utils/KJAudioUtil.h"
#include "Classes/codebase_mine/core/utils/KJVisibleRect.h"
#include "Classes/codebase_mine/core/utils/NodeHelper.h"
#include "engine/2d/ClippingNode.h"
#include "engine/2d/Director.h"
#include "engine/2d/Sprite.h"
#include "engine/2d/actions/CallFunc.h"
#include "engine/2d/actions/DelayTime.h"
#include "engine/2d/actions/EaseElasticOut.h"
#include "engine/2d/actions/EaseSineIn.h"
#include "engine/2d/actions/EaseSineOut.h"
#include "engine/2d/actions/Hide.h"
#include "engine/2d/actions/MoveBy.h"
#include "engine/2d/actions/MoveTo.h"
#include "engine/2d/actions/RotateBy.h"
#include "engine/2d/actions/RotateTo.h"
#include "engine/2d/actions/ScaleTo.h"
#include "engine/2d/actions/Sequence.h"
#include "engine/2d/actions/Show.h"
#include "engine/2d/actions/Spawn.h"
#include "engine/base/Log.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/Helper.h"

#include <cstdio>
#include <vector>

using namespace engine;

namespace {

// Seconds between the starts of neighbouring buttons, also waited once before the first.
constexpr float kStagger = 0.2f;
// Head start in seconds for a closing picker. With the stagger the first button leaves at 0.5,
// after the 0.2 second fold and the 0.45 second shelf move have ended.
constexpr float kPickerClosing = 0.3f;
constexpr float kShelfRise = 5.0f;

// The format must hold exactly one int conversion: "btn_model_%d" with 2 gives "btn_model_2". A
// result longer than 63 characters is cut off.
std::string numbered(const char* format, int n) {
    char name[64];
    std::snprintf(name, sizeof name, format, n);
    return name;
}

bool isShown(Widget* widget) {
    return widget != nullptr && widget->isVisible();
}

// Drops every touch type but ENDED, a cancelled touch included. The action runs before this
// returns, which is why callers may capture their arguments by reference.
void onRelease(Widget::TouchEventType type, const std::function<void()>& action) {
    if (type == Widget::TouchEventType::ENDED) {
        action();
    }
}

} // namespace

// Static, so the direction carries over from one layer to the next instead of starting afresh.
bool PhotoUILayer::_modelSpinClockwise = true;
bool PhotoUILayer::_particleSpinClockwise = true;

PhotoUILayer* PhotoUILayer::createWithJson(const std::string& layoutFile, bool withModels) {
    return engine::create<PhotoUILayer>(layoutFile, withModels);
}

bool PhotoUILayer::initWithJson(const std::string& layoutFile, bool withModels) {
    if (!initWithColor(Color4B(255, 255, 0, 0))) {
        return false;
    }
    NodeHelper::getInstance()->setLayerColorCenterOfScreen(this);
    // Clear, but its buttons keep their own colour and opacity.
    NodeHelper::keepOwnColourAndOpacity(this);
    withModels_ = withModels;
    root_ = NodeHelper::getInstance()->loadWidgetFromJson(layoutFile);
    if (root_ != nullptr) {
        // On the design box, centred on the screen as every adapted position is.
        root_->setPosition(KJVisibleRect::getDesignOffset());
        addChild(root_);
    }
    // The window and the fold points are measured from the toggles' places in the layout, so these
    // steps must come before pushOffRightEdge moves the toggles away.
    initClippingNode();
    initPicker(particlePicker());
    if (withModels_) {
        initPicker(modelPicker());
        pushOffRightEdge(find(kPeopleName));
    }
    pushOffRightEdge(find(kCameraName));
    if (Widget* toggle = find(kParticleName)) {
        // The particle picker never opens in this build.
        toggle->setVisible(false);
        pushOffRightEdge(toggle);
    }
    initEvent();
    return true;
}

// A layout that failed to load leaves root_ null, and every lookup then answers null, so the rest
// of the class needs no test of its own for it.
Widget* PhotoUILayer::find(const std::string& name) const {
    return root_ != nullptr ? Helper::seekWidgetByName(root_, name) : nullptr;
}

void PhotoUILayer::initClippingNode() {
    // The window hangs on the people button. Without that button neither shelf is made, the
    // particle one included, and showTable later ignores the null shelves.
    Widget* people = find(kPeopleName);
    if (people == nullptr) {
        return;
    }
    Sprite* stencil = Sprite::create(kWindowPicture);
    if (!Log::check(stencil != nullptr, "PhotoUILayer: no shelf window picture")) {
        return;
    }
    const Size windowSize = stencil->getContentSize();
    // Centring the stencil at half its size puts its lower left corner on the node's origin, so
    // the visible area is exactly 0 to windowSize.
    stencil->setPosition(windowSize.width / 2, windowSize.height / 2);
    shelfWindow_ = ClippingNode::create(stencil);
    shelfWindow_->setContentSize(windowSize);
    // Anchored at its lower right corner, the window extends leftwards from the position set
    // below.
    shelfWindow_->setAnchorPoint(Vec2(1.0f, 0.0f));
    const Size peopleSize = people->getContentSize();
    const Vec2 bottomCentre = people->convertToWorldSpace(Vec2(peopleSize.width / 2, 0.0f));
    shelfWindow_->setPosition(bottomCentre + Vec2(2.0f * KJVisibleRect::getDesignOffset().x, 0.0f));
    addChild(shelfWindow_, -1);

    // Pointers to the two members let one loop fill both. A picture that fails leaves its own
    // member null and does not stop the other shelf.
    for (auto [shelf, picture] :
         {std::pair{&modelShelf_, kModelShelfPicture}, std::pair{&particleShelf_, kParticleShelfPicture}}) {
        *shelf = Sprite::create(picture);
        if (!Log::check(*shelf != nullptr, std::string("PhotoUILayer: no shelf ") + picture)) {
            continue;
        }
        (*shelf)->setAnchorPoint(Vec2(1.0f, 0.0f));
        // Just beyond the window's right edge, out of sight.
        (*shelf)->setPosition(windowSize.width + (*shelf)->getContentSize().width, kShelfRise);
        shelfWindow_->addChild(*shelf);
    }
}

// Built anew on each call because the shelf pointer is copied: a Picker kept from before
// initClippingNode would hold a null shelf.
PhotoUILayer::Picker PhotoUILayer::modelPicker() {
    return {kPeopleName,  kModelBoxName,    kModelFormat, kModelCount,
            &modelHomes_, &modelFoldPoint_, modelShelf_};
}

PhotoUILayer::Picker PhotoUILayer::particlePicker() {
    return {kParticleName,   kParticleBoxName,    kParticleFormat, kParticleCount,
            &particleHomes_, &particleFoldPoint_, particleShelf_};
}

void PhotoUILayer::initPicker(const Picker& picker) {
    Widget* toggle = find(picker.toggle);
    Widget* box = find(picker.box);
    if (!Log::check(toggle != nullptr && box != nullptr,
                    std::string("PhotoUILayer: the layout lacks ") + picker.toggle + " or " + picker.box)) {
        return;
    }
    // The toggle's centre goes through world space into the box's coordinates, since the buttons
    // are positioned inside the box and not beside the toggle.
    const Size size = toggle->getContentSize();
    *picker.foldPoint =
        box->convertToNodeSpace(toggle->convertToWorldSpace(Vec2(size.width / 2, size.height / 2)));
    for (int n = 1; n <= picker.count; ++n) {
        const std::string name = numbered(picker.format, n);
        Widget* button = find(name);
        // A button the layout lacks gets no home entry, so switchPicker passes over that number
        // too.
        if (button == nullptr) {
            continue;
        }
        (*picker.homes)[name] = button->getPosition();
        // The home had to be stored first, because folding overwrites the only record of the
        // button's place in the layout.
        button->setVisible(false);
        button->setPosition(*picker.foldPoint);
    }
}

// A right margin of minus the width puts the widget's left edge on the screen's right edge. A 90
// wide button gets margin -90; slide later moves it 90 + 16 = 106 to the left, which leaves the
// gap of 16.
void PhotoUILayer::pushOffRightEdge(Widget* widget) {
    if (widget != nullptr) {
        NodeHelper::getInstance()->widgetMarginTo(widget, NodeHelper::kMarginKeep, NodeHelper::kMarginKeep,
                                                  -widget->getContentSize().width, NodeHelper::kMarginKeep);
    }
}

void PhotoUILayer::initEvent() {
    NodeHelper* helper = NodeHelper::getInstance();
    // Testing the widget first also covers a null root_, which would otherwise be passed to
    // addWidgetEvent.
    if (find(kCameraName) != nullptr) {
        helper->addWidgetEvent(root_, kCameraName, [this](Ref* sender, Widget::TouchEventType type) {
            onRelease(type, [&] {
                if (cameraCallback) {
                    cameraCallback(sender, type);
                }
            });
        });
    }
    if (find(kParticleName) != nullptr) {
        helper->addWidgetEvent(root_, kParticleName, [this](Ref* sender, Widget::TouchEventType type) {
            onRelease(type, [&] {
                KJAudioUtil::getInstance()->playEffect(sounds::kDown, false);
                spin(find(kParticleName), _particleSpinClockwise);
                switchParticeButton();
            });
        });
    }
    // The particle buttons are wired whether or not the layer has models; only the model events
    // below depend on withModels_.
    for (int n = 1; n <= kParticleCount; ++n) {
        const std::string name = numbered(kParticleFormat, n);
        if (find(name) != nullptr) {
            helper->addWidgetEvent(root_, name, [this](Ref* sender, Widget::TouchEventType type) {
                onRelease(type, [&] {
                    if (particleCallback) {
                        particleCallback(sender, type);
                    }
                });
            });
        }
    }
    if (!withModels_) {
        return;
    }
    if (find(kPeopleName) != nullptr) {
        helper->addWidgetEvent(root_, kPeopleName, [this](Ref*, Widget::TouchEventType type) {
            onRelease(type, [&] {
                KJAudioUtil::getInstance()->playEffect(sounds::kDown, false);
                spin(find(kPeopleName), _modelSpinClockwise);
                switchModelButton();
            });
        });
    }
    for (int n = 1; n <= kModelCount; ++n) {
        const std::string name = numbered(kModelFormat, n);
        if (find(name) != nullptr) {
            helper->addWidgetEvent(root_, name, [this](Ref* sender, Widget::TouchEventType type) {
                onModelBoxTouch(sender, type);
            });
        }
    }
}

void PhotoUILayer::onModelBoxTouch(Ref* sender, Widget::TouchEventType type) {
    auto* tapped = dynamic_cast<Node*>(sender);
    if (type != Widget::TouchEventType::ENDED || tapped == nullptr) {
        return;
    }
    // At most one box stays chosen; the tapped box toggles itself after this callback.
    for (int n = 1; n <= kModelCount; ++n) {
        const std::string name = numbered(kModelFormat, n);
        if (name == tapped->getName()) {
            continue;
        }
        // The cast fails both for a missing box and for a widget that is no check box, and either
        // is left alone.
        if (auto* box = dynamic_cast<CheckBox*>(find(name))) {
            box->setSelected(false);
        }
    }
    // Runs on every release, also when the tapped box was already chosen, and after the other
    // boxes have been cleared.
    if (modelCallback) {
        modelCallback(sender, type);
    }
}

void PhotoUILayer::spin(Widget* toggle, bool& clockwise) {
    if (toggle == nullptr) {
        return;
    }
    // The flag is a reference to one of the statics, so flipping it makes the next spin go the
    // other way: +360, then -360. The closing RotateTo sets the angle back to 0, so turns do not
    // add up.
    const float turn = clockwise ? 360.0f : -360.0f;
    clockwise = !clockwise;
    toggle->runAction(Sequence::create({
        Spawn::create({ScaleTo::create(0.2f, 1.1f), RotateBy::create(0.2f, turn)}),
        Spawn::create({ScaleTo::create(0.05f, 1.0f), RotateTo::create(0.05f, 0.0f)}),
    }));
}

void PhotoUILayer::switchModelButton() {
    switchPicker(modelPicker());
}

void PhotoUILayer::switchParticeButton() {
    switchPicker(particlePicker());
}

void PhotoUILayer::switchPicker(const Picker& picker) {
    for (int n = 1; n <= picker.count; ++n) {
        const std::string name = numbered(picker.format, n);
        Widget* button = find(name);
        const auto home = picker.homes->find(name);
        if (button == nullptr || home == picker.homes->end()) {
            continue;
        }
        // Each button's own visibility is the picker's only open or closed state. Hide therefore
        // comes after the fold, which would otherwise run unseen, and Show comes before the
        // fan-out for the same reason.
        const bool open = button->isVisible();
        if (open) {
            button->runAction(Sequence::create(
                {EaseSineOut::create(MoveTo::create(0.2f, *picker.foldPoint)), Hide::create()}));
        } else {
            button->runAction(Sequence::create(
                {Show::create(), EaseElasticOut::create(MoveTo::create(0.45f, home->second))}));
        }
        // The shelf has to move once per switch, not once per button, so it follows button 1. In a
        // layout without that button the shelf stays still.
        if (n == 1) {
            showTable(picker.shelf, !open);
        }
    }
}

void PhotoUILayer::showTable(Sprite* shelf, bool show) {
    if (shelf == nullptr) {
        return;
    }
    // The shelf's right edge starts one shelf width beyond the window. With a 400 wide window and
    // a 300 wide shelf it goes from 700 to 400, filling 100 to 400. The move is relative, so
    // showing and hiding must alternate or the shelf drifts by a width.
    const float width = shelf->getContentSize().width;
    shelf->runAction(EaseElasticOut::create(MoveBy::create(0.45f, Vec2(show ? -width : width, 0.0f))));
}

FiniteTimeAction* PhotoUILayer::slide(Widget* button, float direction) {
    // The first spawn lasts as long as its longest part, 0.3 seconds, and the second 0.2, so a
    // whole slide takes 0.5.
    const float distance = direction * (button->getContentSize().width + kEdgeGap);
    return Sequence::create({
        EaseSineIn::create(Spawn::create({MoveBy::create(0.15f, Vec2(distance, 0.0f)),
                                          RotateBy::create(0.3f, 360.0f), ScaleTo::create(0.25f, 1.1f)})),
        Spawn::create({RotateTo::create(0.2f, 0.0f), ScaleTo::create(0.1f, 1.0f)}),
    });
}

void PhotoUILayer::slideButtons(float startDelay, float direction, std::function<void()> done) {
    std::vector<const char*> order;
    if (withModels_) {
        order.push_back(kPeopleName);
    }
    order.push_back(kParticleName);
    order.push_back(kCameraName);
    // With models and no start delay the buttons leave at 0.2, 0.4 and 0.6 seconds, and done runs
    // at about 1.1. A missing button still uses up its turn, so the others keep their times.
    float delay = startDelay + kStagger;
    for (std::size_t i = 0; i < order.size(); ++i) {
        // The camera, last, finishes the slide.
        const bool last = i + 1 == order.size();
        Widget* button = find(order[i]);
        if (button != nullptr) {
            std::vector<FiniteTimeAction*> steps{DelayTime::create(delay), slide(button, direction)};
            if (last) {
                steps.push_back(CallFunc::create(done));
            }
            button->runAction(Sequence::create(steps));
        } else if (last && done) {
            // Without a camera nothing would ever finish the slide.
            done();
        }
        delay += kStagger;
    }
}

void PhotoUILayer::enterAnimation() {
    slideButtons(0.0f, -1.0f, [this] {
        NodeHelper* helper = NodeHelper::getInstance();
        // The slide only moved the button by a distance; this sets the right margin itself,
        // replacing the negative one from pushOffRightEdge.
        const auto settle = [&](const char* name) {
            if (Widget* button = find(name)) {
                helper->widgetMarginTo(button, NodeHelper::kMarginKeep, NodeHelper::kMarginKeep, kEdgeGap,
                                       NodeHelper::kMarginKeep);
            }
        };
        if (withModels_) {
            settle(kPeopleName);
            // The model picker starts folded, so this switch opens it as soon as the buttons have
            // arrived.
            switchModelButton();
        }
        settle(kParticleName);
        settle(kCameraName);
    });
}

void PhotoUILayer::exitAnimation(std::function<void()> done) {
    bool closed = false;
    // Button 1 stands for its whole picker here, as it does for the shelf in switchPicker. A
    // folded picker must not be switched, since that would open it during the exit.
    if (withModels_ && isShown(find(numbered(kModelFormat, 1)))) {
        switchModelButton();
        closed = true;
    }
    if (isShown(find(numbered(kParticleFormat, 1)))) {
        switchParticeButton();
        closed = true;
    }
    // The wrapper is never empty, so slideButtons can hand it to CallFunc even when the caller
    // gave no done.
    slideButtons(closed ? kPickerClosing : 0.0f, 1.0f, [done = std::move(done)] {
        if (done) {
            done();
        }
    });
}
