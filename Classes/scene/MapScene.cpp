/*
 * Builds the map strip from a table of nine destinations and turns a tap on one of them into a
 * scene change. The row number ties everything together: it is the armature's name, the index into
 * kModels and destinations_, and the value in kReturnRows. A tap runs from the touch listener
 * through modelClick to _enterScene, which saves the scroll offset, zooms and asks for the next
 * scene. Three static values outlive the scene and decide where the strip starts and whether the
 * opening pan and the hand hint appear.
 */
#include "Classes/scene/MapScene.h"

#include "Classes/GameData.h"
#include "Classes/GameSounds.h"
#include "Classes/GameZOrders.h"
#include "Classes/SceneRegistry.h"
#include "Classes/codebase_mine/component/cyclescrollview/CycleScrollView.h"
#include "Classes/codebase_mine/core/utils/KJAudioUtil.h"
#include "Classes/codebase_mine/core/utils/KJVisibleRect.h"
#include "Classes/codebase_mine/core/utils/NodeHelper.h"
#include "Classes/components/SceneWithLayer.h"
#include "Classes/components/UILayer.h"
#include "Classes/platform/android/Analytics.h"
#include "Classes/platform/android/AnalyticsScreenNames.h"
#include "engine/2d/Director.h"
#include "engine/2d/EventDispatcher.h"
#include "engine/2d/EventListenerTouchOneByOne.h"
#include "engine/2d/LayerColor.h"
#include "engine/2d/Scene.h"
#include "engine/2d/Touch.h"
#include "engine/2d/actions/CallFunc.h"
#include "engine/2d/actions/DelayTime.h"
#include "engine/2d/actions/FadeOut.h"
#include "engine/2d/actions/MoveBy.h"
#include "engine/2d/actions/ScaleTo.h"
#include "engine/2d/actions/Sequence.h"
#include "engine/2d/actions/Spawn.h"
#include "engine/armature/Armature.h"
#include "engine/base/Create.h"
#include "engine/base/Log.h"
#include "engine/renderer/TextureCache.h"
#include "engine/ui/ScrollViewNode.h"

#include <charconv>
#include <cmath>

using namespace engine;

namespace {
constexpr const char* kTag = "MapScene";
constexpr int kBathRow = 1;
// Row numbers refer to positions in kModels, so reordering that table means changing these
// constants and kReturnRows with it.
constexpr int kSpaRow = 5;
constexpr int kCameraParentRow = 0;

void playEffect(const std::string& path) {
    KJAudioUtil::getInstance()->playEffect(path, false);
}

std::string fullArmaturePath(const MapScene::_ModelInfo& model) {
    return std::string(MapScene::kArmatureFolder) + model.armatureFile;
}

// The row a destination's name holds; -1 for anything else.
int rowOfName(const std::string& name) {
    int row = -1;
    const auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), row);
    // The whole name has to be a number in range: "5" gives 5, while "5a" stops before the end,
    // "9" is past the last row and an empty name fails to parse, so those three give -1.
    if (error != std::errc() || end != name.data() + name.size() || row < 0 ||
        row >= static_cast<int>(MapScene::kModels.size())) {
        return -1;
    }
    return row;
}
} // namespace

// The return offsets are zero or negative because the strip shifts left to show what lies further
// right: row 0 stands at x 1841.34 and its offset of -1525.88 brings it to about 315. The order of
// the rows is part of the contract, as rows are looked up by number.
const std::array<MapScene::_ModelInfo, 9> MapScene::kModels = {{
    {{1841.34f, 703.58f},
     {-1525.88f, 0.0f},
     false,
     GameController::kPhotoSecondScene,
     "photo2/door.ExportJson",
     "Greenwood paradise.mp3"},
    {{234.43f, 652.27f},
     {0.0f, 0.0f},
     false,
     GameController::kBathScene,
     "bath/bath_model.ExportJson",
     "Royal shower time.mp3"},
    {{434.17f, 117.84f},
     {-91.34f, 0.0f},
     false,
     GameController::kCakeScene,
     "cake/cake_model.ExportJson",
     "Sweet bakery.mp3"},
    {{813.13f, 563.14f},
     {-486.63f, 0.0f},
     false,
     GameController::kMakeUpScene,
     "make/make_model.ExportJson",
     "Fantasy makeup.mp3"},
    {{1253.58f, 635.15f},
     {-889.92f, 0.0f},
     false,
     GameController::kDressUpScene,
     "dress/dress_model.ExportJson",
     "Princess wardrobe.mp3"},
    {{1551.42f, 291.23f},
     {-1279.28f, 0.0f},
     false,
     GameController::kSpaScene,
     "spa/spa_model.ExportJson",
     "Glowing SPA.mp3"},
    {{2914.02f, 580.95f},
     {-2432.0f, 0.0f},
     false,
     GameController::kReceptionScene,
     "reception/exit.ExportJson",
     ""},
    {{2286.04f, 303.41f},
     {-1899.76f, 0.0f},
     false,
     GameController::kTableScene,
     "table/table_model.ExportJson",
     "Garden fete time.mp3"},
    {{2522.05f, 110.97f},
     {-2186.8f, 0.0f},
     false,
     GameController::kPhotoScene,
     "photo1/selfie_model.ExportJson",
     "Flowery garden.mp3"},
}};

// Indexed by the numeric scene type, so it has to follow the order of that enum. Type 3, for
// example, gives row 1 and so the offset {0, 0}. Row 6, the exit, is no entry's value.
const std::array<int32_t, GameController::kSceneTypeCount> MapScene::kReturnRows = {-1, -1, -1, 1, 5, 3,
                                                                                    4,  8,  0,  2, 7, -1};

// Stays true through init and is cleared in onEnterTransitionDidFinish, because both
// setStripOffset and the opening pan have to see the first visit.
bool MapScene::_isFirst = true;
Vec2 MapScene::_vScrollOffset{0.0f, 0.0f};
bool MapScene::_handHintPending = true;

MapScene* MapScene::create() {
    return engine::create<MapScene>();
}

Scene* MapScene::scene() {
    return sceneWithLayer(create());
}

MapScene::~MapScene() {
    GameController* controller = GameController::peekInstance();
    // The controller is cleared only while it still points at this map's bar; a following scene
    // may have set its own bar by now, and that one must stay. peekInstance may give null, hence
    // the first test.
    if (controller && bar_ && controller->getCurrentUILayer() == bar_) {
        controller->setCurrentUILayer(nullptr);
    }
    // The list keeps empty slots for armatures that could not be created.
    for (Armature* destination : destinations_) {
        if (destination) {
            destination->removeFromParent();
        }
    }
    removeAllChildren();
    // Comes after the nodes are removed, so that textures only they were using can be dropped as
    // well.
    TextureCache::getInstance()->removeUnusedTextures();
}

bool MapScene::init() {
    if (!initWithFile(kLayoutFile)) {
        return false;
    }
    GameData::getInstance()->initGameArmature();
    GameController* controller = GameController::getInstance();
    controller->setCurrentSceneType(GameController::kMapScene);
    // Empty, so that leaving the map plays the button bar's exit.
    controller->setExitAnimateDelegate(nullptr);

    scroller_ = CycleScrollView::create({"bg/map/2.png", "bg/map/3.png", "bg/map/4.png"},
                                        ScrollDirection::HORIZONTAL);
    if (!Log::check(scroller_ != nullptr, "MapScene: no map strip")) {
        return false;
    }
    scroller_->addExtraLeft("bg/map/1.png");
    scroller_->addExtraRight("bg/map/5.png");
    addToBgLayer(scroller_, 0);
    setStripOffset();

    // The models come before the parts, since initParts hangs the camera on an entry of
    // destinations_.
    initModels();
    initParts();

    bar_ = UILayer::create(false);
    // A missing bar does not stop the map from opening: the controller then gets null, and later
    // uses of bar_ test it first.
    if (Log::check(bar_ != nullptr, "MapScene: no button bar")) {
        addToUILayer(bar_, 0);
    }
    controller->setCurrentUILayer(bar_);
    return true;
}

void MapScene::setStripOffset() {
    ScrollViewNode* strip = scroller_->getScrollView();
    if (_isFirst) {
        // The right end of the strip.
        _vScrollOffset = strip->minContainerOffset();
        strip->setContentOffset(_vScrollOffset, false);
        return;
    }
    const GameController::SceneType previous = GameController::getInstance()->getPreviousSceneType();
    // The previous type is checked before it is used as an index. A type without a row falls back
    // to the offset that _enterScene saved when the map was last left by a tap.
    const int32_t row = previous >= 0 && previous < GameController::kSceneTypeCount
                            ? kReturnRows[static_cast<std::size_t>(previous)]
                            : -1;
    strip->setContentOffset(row >= 0 ? kModels[static_cast<std::size_t>(row)].returnOffset : _vScrollOffset,
                            false);
}

void MapScene::initModels() {
    for (std::size_t row = 0; row < kModels.size(); ++row) {
        const _ModelInfo& model = kModels[row];
        const std::string path = fullArmaturePath(model);
        armatureFiles_.add(path);
        Armature* destination = Armature::create(NodeHelper::getInstance()->splitEdges(path, "/", "."));
        // Stored even when null, so that the index in destinations_ stays equal to the row.
        // Skipping a failed one would make later taps zoom into the wrong destination.
        destinations_.push_back(destination);
        if (!Log::check(destination != nullptr, "MapScene: no destination " + path)) {
            continue;
        }
        // modelClick reads the row back from this name through rowOfName.
        destination->setName(std::to_string(row));
        destination->setPosition(model.position);
        scroller_->addChildToContainer(destination);
        destination->getAnimation()->play(kMovement);
        // A row marked for debugging gets the position helper instead of a touch area, so it
        // cannot be tapped. All nine rows have the mark off.
        if (model.debug) {
            NodeHelper::getInstance()->debugPosition(destination,
                                                     Vec2(0.0f, KJVisibleRect::getDesignOffset().y));
        } else {
            addArmatureEvent(destination);
        }
        if (model.scene == GameController::kBathScene) {
            armatureFiles_.add(kHandFile);
            // The flag is used up by the first map that gets here, so on later maps handHint_
            // stays null and its users have to test it.
            if (_handHintPending) {
                _handHintPending = false;
                handHint_ = Armature::create(kHandArmature);
                if (Log::check(handHint_ != nullptr, "MapScene: no hand hint")) {
                    // Hidden until endFirstVisitPan, so that the hand does not point at the bath
                    // while the strip is still moving. Its position is relative to the bath
                    // armature, its parent.
                    handHint_->setVisible(false);
                    handHint_->setPosition(20.0f, -40.0f);
                    handHint_->getAnimation()->play(kMovement);
                    destination->addChild(handHint_, zorder::kTop);
                }
            }
        }
    }
}

void MapScene::initParts() {
    armatureFiles_.add(kCameraFile);
    // The camera is a child of the row 0 armature and its position is relative to that one. If
    // either is missing the map goes on without the camera.
    Armature* door = destinations_.size() > kCameraParentRow ? destinations_[kCameraParentRow] : nullptr;
    Armature* camera = Armature::create(kCameraArmature);
    if (!Log::check(camera != nullptr && door != nullptr, "MapScene: no camera part")) {
        return;
    }
    camera->getAnimation()->play(kMovement);
    camera->setPosition(12.81f, 11.55f);
    door->addChild(camera, zorder::kTop);
}

// Gives a destination its touch area: a transparent layer the size of the event bone's display,
// with a listener attached to it. Without that bone or its display the destination is still shown
// but does not react.
void MapScene::addArmatureEvent(Armature* armature) {
    Bone* bone = armature ? armature->getBone(kEventBone) : nullptr;
    Node* display = bone ? bone->getDisplayRenderNode() : nullptr;
    if (!display) {
        Log::debug(kTag, "a destination without an event display cannot be tapped");
        return;
    }
    // The display's box is in the bone's space; the bone's transform takes it into the armature's
    // space, where the hit layer is placed as a child.
    const Rect box = bone->getNodeToArmatureAffineTransform().apply(display->getBoundingBox());
    LayerColor* hit = LayerColor::create(Color4B(255, 0, 0, 0), box.size.width, box.size.height);
    hit->setPosition(box.origin);
    armature->addChild(hit, zorder::kTop);

    auto* listener = EventListenerTouchOneByOne::create();
    // The strip keeps scrolling under the finger.
    listener->setSwallowTouches(false);
    listener->onTouchBegan = [this, armature, hit](Touch* touch, Event*) {
        // The layer's bounding box is in its parent's space, so the touch is converted to the
        // armature's space and not to the layer's own. Returning false means this listener gets no
        // move or end for the touch.
        if (!NodeHelper::getInstance()->isAncestorsVisible(hit) ||
            !hit->getBoundingBox().containsPoint(armature->convertToNodeSpace(touch->getLocation()))) {
            return false;
        }
        // One flag serves the listeners of all destinations; each accepted touch starts it afresh.
        dragging_ = false;
        return true;
    };
    listener->onTouchMoved = [this](Touch* touch, Event*) {
        if (!dragging_) {
            // Compares the sideways step of a single move event, not the distance from the start:
            // a step of 6 marks a drag, a step of exactly 5 does not. Once set, the mark holds
            // until the next accepted touch.
            dragging_ = std::fabs(touch->getDelta().x) > kDragStep;
        }
    };
    listener->onTouchEnded = [this, armature, hit](Touch* touch, Event*) {
        // The armature travels with the strip, so the end point is tested against where the
        // destination is now. A drag or a release outside the area chooses nothing.
        if (!dragging_ &&
            hit->getBoundingBox().containsPoint(armature->convertToNodeSpace(touch->getLocation()))) {
            modelClick(armature, Widget::TouchEventType::ENDED);
        }
    };
    hit->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, hit);
}

void MapScene::modelClick(Ref* sender, Widget::TouchEventType type) {
    auto* armature = dynamic_cast<Armature*>(sender);
    // destinationChosen_ is set in _enterScene and not here, so answering no to the leave question
    // keeps the map usable.
    if (destinationChosen_ || type != Widget::TouchEventType::ENDED || !armature) {
        return;
    }
    const int row = rowOfName(armature->getName());
    if (!Log::check(row >= 0, "MapScene: a tap on no destination")) {
        return;
    }
    const _ModelInfo& model = kModels[static_cast<std::size_t>(row)];
    if (model.scene == GameController::kReceptionScene) {
        // Running effects are stopped so that the question is heard alone. The exit's row has an
        // empty voice file, which this branch does not use.
        KJAudioUtil::getInstance()->stopAllEffect();
        playEffect(kLeaveLine);
        GameController::getInstance()->showDialog(kLeaveQuestion, [this, row](bool yes) {
            if (yes) {
                playEffect(sounds::kButtonCommon);
                _enterScene(row);
            } else {
                // Cuts off the leave line if it is still being spoken, before the welcome line
                // starts.
                KJAudioUtil::getInstance()->stopAllEffect();
                playEffect(sounds::kButtonPrevious);
                playEffect(kWelcomeBackLine);
            }
        });
    } else {
        playEffect(std::string(kVoiceFolder) + model.voiceFile);
        if (model.scene == GameController::kBathScene && handHint_) {
            handHint_->setVisible(false);
        }
        _enterScene(row);
    }
}

void MapScene::_enterScene(int row) {
    // Also guards against a row whose armature could not be created, as its slot in destinations_
    // is null.
    if (!Log::check(row >= 0 && row < static_cast<int>(kModels.size()) &&
                        destinations_[static_cast<std::size_t>(row)] != nullptr,
                    "MapScene::_enterScene: no such destination")) {
        return;
    }
    destinationChosen_ = true;
    NodeHelper::getInstance()->lockScreen();
    // Has to be read before the zoom moves the container, otherwise the next visit could start
    // from a shifted strip.
    _vScrollOffset = scroller_->getScrollView()->getContentOffset();

    Node* container = scroller_->getContainer();
    Armature* destination = destinations_[static_cast<std::size_t>(row)];
    const Vec2 position = destination->getPosition();
    const Size size = container->getContentSize();
    // Only the pivot of the zoom moves: the container ignores its anchor for positioning.
    if (size.width > 0.0f && size.height > 0.0f) {
        // The anchor is a fraction of the container's size: in a container 3200 wide, the bath at
        // x 234.43 would give about 0.073. With the pivot on the destination, scaling leaves it in
        // place and the move alone takes it to the centre. An empty size is left out to avoid
        // dividing by zero.
        container->setAnchorPoint(Vec2(position.x / size.width, position.y / size.height));
    }

    const Size visible = Director::getInstance()->getVisibleSize();
    const Vec2 world = container->convertToWorldSpace(position);
    Vec2 delta = Vec2(visible.width / 2.0f, visible.height / 2.0f) - world;
    const GameController::SceneType next = kModels[static_cast<std::size_t>(row)].scene;
    // Low destinations, the spa, the bath and the second photo scene are centred sideways only.
    // With a visible height of 640 the limit is 320, so the cake at y 117.84 gets no vertical move
    // while the make-up room at 563.14 does.
    if (position.y <= visible.height / 2.0f || row == kSpaRow || next == GameController::kPhotoSecondScene ||
        next == GameController::kBathScene) {
        delta.y = 0.0f;
    }
    // Zoom, move and fade run together for 1.5 seconds, while the scene change is asked for after
    // 0.7, in the middle of the fade. The scene type is captured by value, so the call does not
    // depend on this map.
    container->runAction(Spawn::create({
        ScaleTo::create(kZoomSeconds, kZoomScale),
        MoveBy::create(kZoomSeconds, delta),
        FadeOut::create(kZoomSeconds),
        Sequence::create({DelayTime::create(kChangeDelay), CallFunc::create([next] {
                              GameController::getInstance()->enterScene(next, kAdsRewarded);
                          })}),
    }));
}

// The same question as at the exit, but a yes goes straight to the reception: there is no zoom and
// the scroll offset is not saved.
bool MapScene::onBackKeyDown() {
    playEffect(kLeaveLine);
    GameController::getInstance()->showDialog(kLeaveQuestion, [](bool yes) {
        if (yes) {
            playEffect(sounds::kButtonPrevious);
            GameController::getInstance()->enterScene(GameController::kReceptionScene, kAdsRewarded);
        } else {
            playEffect(sounds::kButtonCommon);
            playEffect(kWelcomeBackLine);
        }
    });
    return true;
}

void MapScene::onEnter() {
    StudioLayer::onEnter();
    KJAudioUtil::getInstance()->playBackGroundMusic(kMusic);
}

void MapScene::onEnterTransitionDidFinish() {
    StudioLayer::onEnterTransitionDidFinish();
    Analytics::getInstance()->setUserProperty(AnalyticsScreenNames::kLevelKey, AnalyticsScreenNames::kMap);
    // The bar enters once per map, even if the layer is entered again later.
    if (barNotEntered_ && bar_) {
        barNotEntered_ = false;
        bar_->enterButton();
    }
    if (_isFirst) {
        _isFirst = false;
        startFirstVisitPan();
    }
}

void MapScene::startFirstVisitPan() {
    // The lock set here is released by endFirstVisitPan, so the strip cannot be dragged or tapped
    // while it pans.
    runAction(CallFunc::create([] { NodeHelper::getInstance()->lockScreen(); }));
    ScrollViewNode* strip = scroller_->getScrollView();
    // Moves from the minimum offset set in init to the maximum, in the same seven seconds after
    // which the pan is ended.
    strip->setContentOffsetInDuration(strip->maxContainerOffset(), kPanSeconds);
    // Bound to this map: it waits while the map is covered and never outlives it.
    NodeHelper::getInstance()->delayInvoked(
        kPanSeconds, [this] { endFirstVisitPan(); }, this);
    runAction(Sequence::create({DelayTime::create(0.0f), CallFunc::create([] { playEffect(kGuideLine); })}));
}

void MapScene::endFirstVisitPan() {
    // A scene change already under way keeps its own lock.
    if (!GameController::getInstance()->isChangingScene()) {
        NodeHelper::getInstance()->unlockScreen();
    }
    // Null when the armature could not be created.
    if (handHint_) {
        handHint_->setVisible(true);
    }
}

void MapScene::onExit() {
    playEffect(sounds::kNotificationBlip);
    StudioLayer::onExit();
}

namespace {
// Started by class name too (the player's --scene).
[[maybe_unused]] const bool kRegistered = SceneRegistry::getInstance()->add("MapScene", &MapScene::scene);
} // namespace
