/*
 * Builds the whole guide off screen when it is created, then takes it through entering and
 * exiting, each guarded by a flag. initWithType places the panel and model outside the view and
 * starts two timers, onEnter runs the slides once, and a permitted tap or the later timer leads to
 * exitAnimation, which also runs once. The panel's exit sequence ends the layer's life: its last
 * step calls the delegate and then removes the layer. A missing model is tolerated, so model_ must
 * be tested for null before use.
 */
#include "Classes/components/GuideLayer.h"

#include "Classes/codebase_mine/core/utils/KJVisibleRect.h"
#include "Classes/codebase_mine/core/utils/NodeHelper.h"
#include "engine/2d/Director.h"
#include "engine/2d/Sprite.h"
#include "engine/2d/actions/CallFunc.h"
#include "engine/2d/actions/DelayTime.h"
#include "engine/2d/actions/EaseElasticOut.h"
#include "engine/2d/actions/FadeIn.h"
#include "engine/2d/actions/MoveBy.h"
#include "engine/2d/actions/MoveTo.h"
#include "engine/2d/actions/Sequence.h"
#include "engine/armature/Armature.h"
#include "engine/armature/ArmatureAnimation.h"
#include "engine/armature/ArmatureDataManager.h"
#include "engine/base/Create.h"
#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"
#include "engine/renderer/TextureCache.h"

using namespace engine;

namespace {

constexpr const char* kTag = "GuideLayer";
constexpr float kDimScaleX = 768.0f;
constexpr float kDimScaleY = 1136.0f;
constexpr float kPanelY = 480.0f;
constexpr float kDesignCentreX = 320.0f;
constexpr float kEntryDelay = 0.8f;
constexpr float kEntrySeconds = 2.0f;
constexpr float kDimDelay = 1.0f;
constexpr float kDimSeconds = 0.6f;
constexpr float kExitSeconds = 0.25f;

// A missing picture leaves an empty sprite, so the guide still runs and ends.
Sprite* spriteOrEmpty(const std::string& path) {
    if (Sprite* sprite = Sprite::create(path)) {
        return sprite;
    }
    return Sprite::create();
}

} // namespace

const std::array<GuideLayer::GuideEntry, GuideLayer::kGuideTypeCount>& GuideLayer::guideTable() {
    // The order must follow GuideType, since initWithType uses the type's value as the index:
    // kGuideSpa is 3 and picks the fourth entry.
    static const std::array<GuideEntry, kGuideTypeCount> table = {{
        {"studio/animation/map/bath/bath_model.ExportJson", Vec2(334.45f, 654.07f), 1.15f,
         "ui/guide/bath.png"},
        {"studio/animation/map/cake/cake_model.ExportJson", Vec2(356.6f, 412.7f), 1.15f, "ui/guide/cake.png"},
        {"studio/animation/map/make/make_model.ExportJson", Vec2(334.01f, 618.76f), 1.3f,
         "ui/guide/makeup.png"},
        {"studio/animation/map/spa/spa_model.ExportJson", Vec2(271.69f, 445.1f), 0.9f, "ui/guide/spa.png"},
        {"studio/animation/map/dress/dress_model.ExportJson", Vec2(332.46f, 620.74f), 1.1f,
         "ui/guide/dressup.png"},
        {"studio/animation/map/photo1/selfie_model.ExportJson", Vec2(302.06f, 322.39f), 1.0f,
         "ui/guide/show_1.png"},
        {"studio/animation/map/table/table_model.ExportJson", Vec2(360.91f, 407.52f), 0.9f,
         "ui/guide/table.png"},
        {"studio/animation/map/photo2/door.ExportJson", Vec2(307.69f, 508.49f), 0.95f, "ui/guide/show_2.png"},
    }};
    return table;
}

// For "studio/animation/map/photo2/door.ExportJson" the part after the last slash is
// "door.ExportJson", and cutting at its last dot gives "door". A path with no slash or no dot
// skips that cut.
std::string GuideLayer::armatureNameOf(const std::string& exportPath) {
    const std::size_t slash = exportPath.find_last_of('/');
    std::string name = slash == std::string::npos ? exportPath : exportPath.substr(slash + 1);
    const std::size_t dot = name.find_last_of('.');
    if (dot != std::string::npos) {
        name.erase(dot);
    }
    return name;
}

GuideLayer* GuideLayer::create(GuideType type) {
    return engine::createWith<GuideLayer>(&GuideLayer::initWithType, type);
}

GuideLayer::~GuideLayer() {
    cancelTimers();
    if (!armatureFile_.empty()) {
        ArmatureDataManager::getInstance()->removeArmatureFileInfo(armatureFile_);
    }
    // The children go before the texture sweep, because pictures they still held would count as
    // used.
    removeAllChildrenWithCleanup(true);
    TextureCache::getInstance()->removeUnusedTextures();
}

bool GuideLayer::initWithType(GuideType type) {
    // The type becomes an array index below, so a value cast from outside the enum has to stop
    // here.
    if (!Log::check(type >= 0 && type < kGuideTypeCount, "GuideLayer: no such guide type")) {
        return false;
    }
    if (!LayerColor::initWithColor(Color4B(255, 255, 0, 0))) {
        return false;
    }
    // A clear container: its alpha 0 and tint must not reach the guide's pictures.
    NodeHelper::keepOwnColourAndOpacity(this);
    const GuideEntry& entry = guideTable()[static_cast<std::size_t>(type)];
    NodeHelper* helper = NodeHelper::getInstance();
    helper->setLayerColorCenterOfScreen(this);
    // Kept for onEnter, whose panel shift must use the same width as the start position computed
    // here.
    size_ = Director::getInstance()->getVisibleSize();
    armatureFile_ = entry.armatureFile;
    modelPosition_ = entry.modelPosition;

    dim_ = spriteOrEmpty(kDimPicture);
    dim_->setScale(kDimScaleX, kDimScaleY);
    dim_->setAnchorPoint(Vec2(0.5f, 0.5f));
    dim_->setPosition(Vec2(size_.width / 2, size_.height / 2));
    dim_->setOpacity(0);
    addChild(dim_);

    panel_ = spriteOrEmpty(kPanelPicture);
    const Size panelSize = panel_->getContentSize();
    // With a panel 400 wide and a visible width of 640, x is 200 + 320 + 320 = 840 before
    // adaptation; onEnter shifts it by -(200 + 320), which leaves 320, the design centre.
    KJVisibleRect::setPositionAdapted(panel_, panelSize.width / 2 + kDesignCentreX + size_.width / 2,
                                      kPanelY);
    Sprite* picture = spriteOrEmpty(entry.picture);
    picture->setAnchorPoint(Vec2(0.5f, 0.5f));
    picture->setPosition(Vec2(panelSize.width / 2, panelSize.height / 2));
    panel_->addChild(picture);
    addChild(panel_);

    // The export has to be registered before an armature can be created by its name.
    ArmatureDataManager::getInstance()->addArmatureFileInfo(armatureFile_);
    const std::string name = armatureNameOf(armatureFile_);
    model_ = Armature::create(name);
    if (Log::check(model_ != nullptr, "GuideLayer: no armature " + name)) {
        helper->setBonesBlendFuncAlpha(model_);
        // The start lies left of the screen by the resting x plus the model's width: for the bath
        // model at 334.45 and a width of 200 it is -534.45.
        KJVisibleRect::setPositionAdapted(model_, -(modelPosition_.x + model_->getContentSize().width),
                                          modelPosition_.y);
        addChild(model_);
        model_->getAnimation()->play(kMovement);
        Log::print(LogPriority::Debug, kTag, "armature name is: %s", name.c_str());
        model_->setScale(entry.modelScale);
    }

    helper->addNodeEvent(this, [this](NodeHelper::_EventParams event) {
        if (event.isTouchEnded() && tapAllowed_) {
            exitAnimation();
        }
    });
    // Both run on the helper's scheduler entry; the guide cancels them when it goes.
    tapTimerKey_ = helper->delayInvoked(kTapDelay, [this] { tapAllowed_ = true; });
    // The delays count from creation, not from onEnter.
    exitTimerKey_ = helper->delayInvoked(kAutoExitDelay, [this] { exitAnimation(); });
    return true;
}

void GuideLayer::onEnter() {
    LayerColor::onEnter();
    // Entering again (after a covering scene) must not slide the panel a second time.
    if (entered_ || exiting_) {
        return;
    }
    entered_ = true;
    if (model_) {
        // The slide ends on an absolute position, so it needs the adapted resting point; the panel
        // below uses a relative move instead.
        const Vec2 target = KJVisibleRect::getPositionAdapted(modelPosition_);
        model_->runAction(Sequence::create(
            {DelayTime::create(kEntryDelay), EaseElasticOut::create(MoveTo::create(kEntrySeconds, target))}));
    }
    const float panelShift = -(panel_->getContentSize().width / 2 + size_.width / 2);
    panel_->runAction(
        Sequence::create({DelayTime::create(kEntryDelay),
                          EaseElasticOut::create(MoveBy::create(kEntrySeconds, Vec2(panelShift, 0.0f)))}));
    dim_->runAction(Sequence::create({DelayTime::create(kDimDelay), FadeIn::create(kDimSeconds)}));
}

void GuideLayer::onExit() {
    LayerColor::onExit();
}

void GuideLayer::cleanup() {
    cancelTimers();
    LayerColor::cleanup();
}

void GuideLayer::cancelTimers() {
    NodeHelper* helper = NodeHelper::getInstance();
    // Each key is cleared once cancelled, so the calls from exitAnimation, cleanup and the
    // destructor can follow one another without cancelling twice.
    for (std::string* key : {&tapTimerKey_, &exitTimerKey_}) {
        if (!key->empty()) {
            helper->cancelDelayInvoked(*key);
            key->clear();
        }
    }
}

void GuideLayer::exitAnimation() {
    // A tap, the timer and outside callers can all arrive here; the flag lets only the first start
    // the slide, so the delegate is called at most once.
    if (exiting_) {
        return;
    }
    exiting_ = true;
    cancelTimers();
    const float width = Director::getInstance()->getVisibleSize().width;
    if (model_) {
        // A tap is allowed from 2 s while the entry slide needs 0.8 + 2.0 = 2.8 s, so an
        // unfinished slide may still be running and would pull against the exit move.
        model_->stopAllActions();
        model_->runAction(MoveBy::create(kExitSeconds, Vec2(-width, 0.0f)));
    }
    panel_->stopAllActions();
    panel_->runAction(
        Sequence::create({MoveBy::create(kExitSeconds, Vec2(width, 0.0f)), CallFunc::create([this] {
                              // The delegate may take the last other reference.
                              RefPtr<GuideLayer> guard(this);
                              // The copy keeps the callable alive even if the delegate replaces
                              // delegate_ during the call.
                              if (std::function<void()> delegate = delegate_) {
                                  delegate();
                              }
                              removeFromParentAndCleanup(true);
                          })}));
}
