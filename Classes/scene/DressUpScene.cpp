/*
 * Builds the room on top of DressLayer and routes both ways of picking an item, a tap in the grid
 * and a drag onto the model, into changeClothes, which records the choice and then changes the
 * armature's skins or its hair movement. Opening a category box sets categoryName_, which the hit
 * test, the particles and the hand hint read to find the current drop area. The shared armature
 * outlives the scene, so its callback holds a weak reference and the destructor detaches what was
 * added. The table moves by relative offsets, so its moves must stay paired. Entry, guide, voice
 * and exit handling are passed on to frame_.
 */
#include "Classes/scene/DressUpScene.h"

#include "Classes/GameData.h"
#include "Classes/GameSounds.h"
#include "Classes/SceneRegistry.h"
#include "Classes/codebase_mine/core/utils/KJAudioUtil.h"
#include "Classes/codebase_mine/core/utils/KJVisibleRect.h"
#include "Classes/codebase_mine/core/utils/NodeHelper.h"
#include "Classes/components/GridView.h"
#include "Classes/components/ItemPopup.h"
#include "Classes/components/SceneWithLayer.h"
#include "Classes/components/UILayer.h"
#include "Classes/platform/android/AnalyticsScreenNames.h"
#include "engine/2d/Director.h"
#include "engine/2d/EventDispatcher.h"
#include "engine/2d/EventListenerTouchOneByOne.h"
#include "engine/2d/LayerColor.h"
#include "engine/2d/Scene.h"
#include "engine/2d/Scheduler.h"
#include "engine/2d/Sprite.h"
#include "engine/2d/Touch.h"
#include "engine/2d/actions/CallFunc.h"
#include "engine/2d/actions/DelayTime.h"
#include "engine/2d/actions/FadeIn.h"
#include "engine/2d/actions/FadeTo.h"
#include "engine/2d/actions/Hide.h"
#include "engine/2d/actions/MoveBy.h"
#include "engine/2d/actions/MoveTo.h"
#include "engine/2d/actions/RepeatForever.h"
#include "engine/2d/actions/Sequence.h"
#include "engine/2d/actions/Show.h"
#include "engine/armature/Armature.h"
#include "engine/armature/Bone.h"
#include "engine/base/Log.h"
#include "engine/particle/ParticleSystemQuad.h"
#include "engine/ui/ScrollView.h"

#include <algorithm>
#include <cmath>

using namespace engine;

namespace {
constexpr const char* kTag = "DressUpScene";

CareSceneFrame::Settings frameSettings() {
    CareSceneFrame::Settings settings;
    settings.sceneType = GameController::kDressUpScene;
    settings.guideType = GuideLayer::kGuideDressUp;
    settings.guideVoice = DressUpScene::kGuideVoice;
    settings.music = DressUpScene::kMusic;
    settings.screenName = AnalyticsScreenNames::kCoreDressUp;
    return settings;
}

void playSound(const char* path) {
    KJAudioUtil::getInstance()->playEffect(path, false);
}

// For "shoes" this gives "studio/ui/studio_ui/dress/shoes_d.png", the picture a box carries while
// its category is closed.
std::string boxBackground(const std::string& category) {
    return std::string(DressUpScene::kBoxBackgroundFolder) + category + "_d.png";
}

// The categories whose first item only comes off by a tap.
bool firstItemStays(const std::string& category) {
    // itemDown refuses to start a drag for item 1 of these categories, while itemClick has no such
    // check, so a tap still reaches changeClothes.
    static const std::array<const char*, 6> kNames = {"earrings", "suits",    "headwear",
                                                      "glove",    "necklace", "bag"};
    return std::any_of(kNames.begin(), kNames.end(), [&](const char* name) { return category == name; });
}

// These three load their skins from kMakeUpRoot and hang them on a single bone named
// "<category>_1". Hair shares the icon folder but is a movement rather than a skin, so it is not
// listed here.
bool isAccessory(const std::string& category) {
    return category == "headwear" || category == "necklace" || category == "earrings";
}

// The centre of a node's content box, in world points.
Vec2 worldCentre(Node* node) {
    const Size size = node->getContentSize();
    return node->convertToWorldSpace(Vec2(size.width / 2.0f, size.height / 2.0f));
}

// The model is passed on unchecked, so callers test it for null first.
void hideBones(Armature* model, std::initializer_list<const char*> bones) {
    for (const char* bone : bones) {
        NodeHelper::getInstance()->hideBone(model, bone);
    }
}
} // namespace

const Vec2 DressUpScene::kModelPosition{295.18f, 474.08f};

// changeClothes picks from this list for "hair" and from kItemVoices for the other categories.
const std::vector<std::string> DressUpScene::kHairVoices = {
    "sound/model/dressup/Great choice.mp3",
    "sound/model/dressup/try another one.mp3",
    "sound/model/dressup/So cute.mp3",
    "sound/model/dressup/fantastic.mp3",
};

const std::vector<std::string> DressUpScene::kItemVoices = {
    "sound/model/makeup/this is perfect for me.mp3",
    "sound/model/dressup/awesome.mp3",
    "sound/model/dressup/cool.mp3",
    "sound/model/dressup/i love those sparkles.mp3",
    "sound/model/dressup/i like the look.mp3",
    "sound/model/dressup/fantastic.mp3",
    "sound/model/dressup/great choice.mp3",
    "sound/model/dressup/try another one.mp3",
    "sound/model/dressup/wow.mp3",
    "sound/model/dressup/you have great eye for fashion.mp3",
    "sound/model/makeup/make it more dramatic.mp3",
};

// Positions are in the model's own space, because the markers become its children. A category
// belongs to one group; listed twice, the later group would overwrite the earlier rect in
// responseRects_.
const std::array<DressUpScene::ResponseGroup, 5> DressUpScene::kResponseGroups = {{
    {{"hair", "headwear", "necklace", "earrings"}, {4.12f, 297.46f}, {150.0f, 250.0f}},
    {{"top", "suits"}, {12.45f, 153.34f}, {150.0f, 180.0f}},
    {{"bottom"}, {11.14f, -83.9f}, {150.0f, 350.0f}},
    {{"dress", "bag", "glove"}, {14.06f, 133.19f}, {150.0f, 350.0f}},
    {{"shoes"}, {-40.91f, -313.16f}, {180.0f, 250.0f}},
}};

// Static, so it outlasts a single scene: the first showGrid clears it, and rooms opened later in
// the same process do not schedule the hint again.
bool DressUpScene::_hintPending = true;

// The frame receives two callbacks. The first raises the table and scrolls the bar; the second
// slides the popup out and lowers the table by its full height, the reverse of that rise.
DressUpScene::DressUpScene()
    : frame_(this, frameSettings(),
             {[this] { entryAnimation(); },
              [this] {
                  hideGrid();
                  moveTable(-tableHeight(), kTableSeconds, false);
              }}) {}

DressUpScene* DressUpScene::create() {
    return engine::create<DressUpScene>();
}

Scene* DressUpScene::scene() {
    return sceneWithLayer(create());
}

DressUpScene::~DressUpScene() {
    unschedule(kTipsKey);
    // The model outlives the scene, still wearing the chosen items: it leaves without the markers
    // and without a callback into this scene.
    Armature* model = sharedModel_.get();
    // A marker is detached only while it still hangs on this model; markers_ holds its own
    // references, so the pointers stay valid even if the model has already dropped them.
    for (const RefPtr<Node>& marker : markers_) {
        if (model && marker->getParent() == model) {
            marker->removeFromParent();
        }
    }
    // Once the model sits under some other node, its movement callback may belong to the new
    // owner, so it is cleared only while the model is still in this content layer or has no
    // parent.
    if (model && (model->getParent() == getContentLayer() || model->getParent() == nullptr)) {
        model->getAnimation()->setMovementEventCallFunc(nullptr);
    }
}

// The layout has to load first, since the widgets are looked up in it by name; on failure nothing
// further is set up. initResponseRect needs model_ to be set by then, otherwise it leaves the
// rects empty.
bool DressUpScene::init() {
    if (!initWithFile(kLayoutFile)) {
        return false;
    }
    frame_.registerScene();
    initResponseRect();
    setBackground(kBackground);
    initUiWidget();
    frame_.addButtonBar();
    initEventMaskLayer();
    frame_.addGuide();
    // Without the picture handHint_ stays empty and showTips returns early, so the room works
    // without the hint.
    if (Sprite* hand = Sprite::create(kHandPicture)) {
        hand->setVisible(false);
        addToUILayer(hand, 0);
        handHint_ = hand;
    }
    return true;
}

// --- Model ---------------------------------------------------------------------------------------

void DressUpScene::initModel() {
    GameData* data = GameData::getInstance();
    Armature* model = data->getGameArmature();
    // With no model, model_ and sharedModel_ stay null and the method stops before touching the
    // armature; initResponseRect then creates no markers.
    if (model == nullptr) {
        Log::error(kTag, "no dressed model: the map builds it; the room runs without a guest");
        return;
    }
    model_ = model;
    sharedModel_ = model;
    model->setScale(1.0f);
    KJVisibleRect::setPositionAdapted(model, kModelPosition, kBorderDesign, kBorderDesign);
    // Taken out of wherever the last scene left it before it joins this one.
    data->showArmatureInNode(getContentLayer());
    // The armature can play on after this scene is destroyed, so the callback holds a weak
    // reference and does nothing once the scene is gone.
    WeakRef<DressUpScene> self(this);
    model->getAnimation()->setMovementEventCallFunc(
        [self](Armature* armature, MovementEventType type, const std::string& movement) {
            if (DressUpScene* scene = self.get()) {
                scene->hairAnimationEnd(armature, type, movement);
            }
        });
    // Cleared before play, so that the Complete event of this very run is what sets it again.
    hairMovementDone_ = false;
    model->getAnimation()->play(data->getHairName());
    // The model is shared between scenes, so listeners still registered for it from earlier use
    // are dropped and cannot fire in this room.
    Director::getInstance()->getEventDispatcher()->removeEventListenersForTarget(model, false);
}

// Just Complete marks the movement as finished; other event types leave the flag alone.
// changeClothes reads it to decide whether the hair movement has to be started again.
void DressUpScene::hairAnimationEnd(Armature*, MovementEventType type, const std::string&) {
    if (type == MovementEventType::Complete) {
        hairMovementDone_ = true;
    }
}

void DressUpScene::initResponseRect() {
    if (model_ == nullptr) {
        return;
    }
    for (const ResponseGroup& group : kResponseGroups) {
        Sprite* marker = Sprite::create(kMarkerPicture);
        if (!Log::check(marker != nullptr, "DressUpScene: no marker picture")) {
            continue;
        }
        marker->setPosition(group.position);
        marker->setScale(group.scale.x, group.scale.y);
        // Transparent rather than hidden: the marker serves only to give a bounding box, scaled by
        // the group's factors.
        marker->setOpacity(0);
        model_->addChild(marker);
        markers_.emplace_back(marker);
        const Rect box = marker->getBoundingBox();
        // The origin is converted to world space but the size is taken as it is, which fits a
        // model at scale 1, as initModel sets it. The rects are computed once, so moving or
        // scaling the model later would leave them stale.
        const Rect rect(model_->convertToWorldSpace(box.origin), box.size);
        for (const std::string& category : group.categories) {
            responseRects_[category] = rect;
        }
    }
}

// An unknown category yields an empty rect. It contains no useful drop area, and getTargetPosition
// then returns its midpoint, (0, 0).
Rect DressUpScene::getResponseRect(const std::string& category) const {
    const auto found = responseRects_.find(category);
    return found == responseRects_.end() ? Rect() : found->second;
}

Vec2 DressUpScene::getTargetPosition() const {
    const Rect rect = getResponseRect(categoryName_);
    return Vec2(rect.getMidX(), rect.getMidY());
}

// --- Grid ----------------------------------------------------------------------------------------

void DressUpScene::initGridAndAdapter() {
    // When the popup cannot be built, gridAdapter_ stays null, which is why later methods test it
    // before use.
    if (!ItemPopup::addTo(
            getContentLayer(), kPopupPicture, kPopupOverlayPicture, kPopupY,
            [this](GridView* grid, long index) { itemClick(grid, index); }, popup_, gridView_)) {
        return;
    }
    if (!gridAdapter_) {
        gridAdapter_ = ItemGridAdapter::create(gridView_, kBorderPicture);
        // The index given here counts from 0 and itemDown adds 1, whereas itemClick hands its
        // index to changeClothes unchanged, as an item number that starts at 1.
        gridAdapter_->setItemDownDelegate([this](Sprite* icon, int index) { itemDown(icon, index); });
        GameData* data = GameData::getInstance();
        for (const std::string& category : GameData::kDressCategories) {
            // Items count from 1, so a category without a recorded choice starts on item 1, while
            // a recorded 4 stays 4. This is done once, when the adapter is created.
            const long chosen = data->getDressTypeIndex(category);
            gridAdapter_->chosen[category] = chosen == GameData::kNoItem ? 1 : chosen;
        }
    }
}

// "hair" gives "content/makeup/hair/icon", while "shoes" gives the dress root followed by
// "/shoes/icon".
std::string DressUpScene::getIconPath(const std::string& category) {
    if (category == "necklace" || category == "headwear" || category == "hair" || category == "earrings") {
        return std::string(kMakeUpRoot) + "/" + category + "/icon";
    }
    return getDressRootPath() + "/" + category + "/icon";
}

void DressUpScene::changeGridData(const std::string& category) {
    if (!Log::check(gridAdapter_ != nullptr, "数据适配器Apdapter未初始化")) {
        return;
    }
    gridAdapter_->setData(getIconData(category), category);
    gridAdapter_->defaultChoose();
}

// The first hint comes after 2 seconds and then repeats every 5 until hideTips unschedules it. The
// flag is cleared at scheduling time, so leaving before the hand appears still uses up the hint.
void DressUpScene::showGrid() {
    if (_hintPending) {
        _hintPending = false;
        schedule([this](float) { showTips(); }, kTipsInterval, Scheduler::REPEAT_FOREVER, kTipsDelay,
                 kTipsKey);
    }
    ItemPopup::slideIn(popup_, gridView_, kPopupY);
}

void DressUpScene::hideGrid() {
    ItemPopup::slideOut(popup_, gridView_, kPopupY, ItemPopup::kGridDelay);
}

// --- Widgets -------------------------------------------------------------------------------------

void DressUpScene::initUiWidget() {
    // The category boxes and "btn_up" share this handler; uiTypeClick tells them apart by the
    // sender.
    const auto onBox = [this](Ref* sender, CheckBox::EventType type) { uiTypeClick(sender, type); };
    for (const std::string& category : GameData::kDressCategories) {
        // The widget's name must equal the category string, because uiTypeClick reads the category
        // back from the box's name. A missing box is logged and skipped, and the others keep
        // working.
        auto* box = dynamic_cast<CheckBox*>(getUIChildByName(category));
        if (!Log::check(box != nullptr, "DressUpScene: the layout has no check box \"" + category + "\"")) {
            continue;
        }
        box->addEventListener(onBox);
        categoryBoxes_.push_back(box);
    }
    // Kept out of categoryBoxes_, so choosing a category does not reset the fold state held in
    // this button's selection.
    upButton_ = dynamic_cast<CheckBox*>(getUIChildByName(kUpButton));
    if (upButton_) {
        upButton_->addEventListener(onBox);
    }
    nextButton_ = getUIChildByName(kNextButton);
    if (nextButton_) {
        nextButton_->addTouchEventListener(
            [this](Ref* sender, Widget::TouchEventType type) { uiClick(sender, type); });
        // One pulse lasts 0.25 + 0.45 + 0.25 + 0.45 = 1.4 seconds, fading the button to opacity
        // 125 and back to full.
        nextButton_->runAction(
            RepeatForever::create(Sequence::create({DelayTime::create(0.25f), FadeTo::create(0.45f, 125),
                                                    DelayTime::create(0.25f), FadeIn::create(0.45f)})));
    }
    scrollView_ = dynamic_cast<ScrollView*>(getUIChildByName(kScrollViewName));
    if (scrollView_) {
        const float visibleWidth = Director::getInstance()->getVisibleSize().width;
        scrollView_->setContentSize(Size(visibleWidth, scrollView_->getContentSize().height));
        scrollView_->setPosition(Vec2(0.05f * visibleWidth, 0.0f));
    }
    table_ = getUIChildByName(kTableName);
    if (table_) {
        // Out of view until the entry slides it in.
        table_->runAction(NodeHelper::getInstance()->widgetMoveBy(table_, 0.0f, Vec2(0.0f, -tableHeight())));
    }
}

float DressUpScene::tableHeight() const {
    return table_ ? table_->getContentSize().height : 0.0f;
}

// Moves are relative and add up, so two running at once or an unmatched one would leave the table
// in the wrong place. Callers that pass thenEnableUp disable "btn_up" first, and it comes back
// once the move has ended.
void DressUpScene::moveTable(float dy, float seconds, bool thenEnableUp) {
    if (table_ == nullptr) {
        return;
    }
    FiniteTimeAction* move = NodeHelper::getInstance()->widgetMoveBy(table_, seconds, Vec2(0.0f, dy));
    if (!thenEnableUp) {
        table_->runAction(move);
        return;
    }
    CheckBox* up = upButton_;
    table_->runAction(Sequence::create({move, CallFunc::create([up] {
                                            if (up) {
                                                up->setEnabled(true);
                                            }
                                        })}));
}

void DressUpScene::uiTypeClick(Ref* sender, CheckBox::EventType type) {
    if (upButton_ != nullptr && sender == upButton_) {
        playSound(kSelectSound);
        upButton_->setEnabled(false);
        // Selected means folded. With a table 300 high, selecting moves it by -(300 - 80) = -220
        // and leaves 80 in view; deselecting moves it by +220 again.
        const float direction = upButton_->isSelected() ? -1.0f : 1.0f;
        // Folded, only the top of the table with "btn_up" stays in view.
        moveTable(direction * (tableHeight() - kFoldedTableHeight), kFoldSeconds, true);
        return;
    }
    auto* box = dynamic_cast<CheckBox*>(sender);
    if (box == nullptr) {
        return;
    }
    const std::string category = box->getName();
    if (type == CheckBox::EventType::SELECTED) {
        // Makes the boxes exclusive: the tapped one stays selected with the highlight background,
        // and the others are deselected and get their own picture back.
        for (CheckBox* other : categoryBoxes_) {
            other->setSelected(other == box);
            const std::string background =
                other == box ? kSelectedBackground : boxBackground(other->getName());
            other->loadBackgroundTexture(background);
            other->loadBackgroundPressedTexture(background);
        }
        changeGridView(category);
        return;
    }
    // Reached when the open category's box is tapped again: its normal picture returns, the hint
    // is dropped for good and the popup slides out.
    box->loadBackgroundTexture(boxBackground(category));
    hideTips();
    changeGridData(category);
    hideGrid();
}

void DressUpScene::changeGridView(const std::string& category) {
    // Set before anything else, since the drag hit test, the particles and the hint look up their
    // area through categoryName_.
    categoryName_ = category;
    changeGridData(category);
    playSound(kSelectSound);
    showGrid();
    // The shoes' marker lies lowest on the model, at y = -313.16, so the table is folded when this
    // category opens.
    if (category == "shoes") {
        lowerTableForShoes();
    }
}

void DressUpScene::lowerTableForShoes() {
    // Only a raised table comes down, so "btn_up" and the table stay in step.
    if (upButton_ == nullptr || table_ == nullptr || upButton_->isSelected()) {
        return;
    }
    upButton_->setEnabled(false);
    // No tap on the button caused this move, so its selection is set by hand; otherwise the next
    // tap would fold a table that is already folded.
    upButton_->setSelected(true);
    // The same distance as a fold by button: for a height of 300 this is 80 - 300 = -220.
    moveTable(kFoldedTableHeight - tableHeight(), kFoldSeconds, true);
}

void DressUpScene::uiClick(Ref*, Widget::TouchEventType type) {
    if (type != Widget::TouchEventType::ENDED) {
        return;
    }
    playSound(sounds::kButtonCommon);
    GameController::getInstance()->enterScene(GameController::kPhotoScene, kAdsRewarded);
}

// --- Dragging and tapping -------------------------------------------------------------------------

void DressUpScene::initEventMaskLayer() {
    const Size visible = Director::getInstance()->getVisibleSize();
    // Alpha 0 makes the layer invisible; it is there to give the touch listener a place in the
    // scene graph, above UI children with a lower z-order.
    dragMask_ = LayerColor::create(Color4B(255, 225, 0, 0), visible.width, visible.height);
    dragMask_->setPosition(Vec2::ZERO);
    addToUILayer(dragMask_, 100);

    dragCopy_ = Sprite::create();
    dragCopy_->setVisible(false);
    addToContentLayer(dragCopy_, 100);

    auto* listener = EventListenerTouchOneByOne::create();
    // Touches pass on to the grid and the buttons below, so scrolling and tapping work while this
    // listener follows the finger. It returns true on begin because otherwise it would get no move
    // or end events.
    listener->setSwallowTouches(false);
    listener->onTouchBegan = [](Touch*, Event*) { return true; };
    listener->onTouchMoved = [this](Touch* touch, Event*) {
        // The copy's visibility doubles as the "drag in progress" flag for both the move and the
        // release handler.
        if (!dragCopy_->isVisible()) {
            return;
        }
        const Vec2 point = dragMask_->getParent()->convertToNodeSpace(touch->getLocation());
        const Vec2 delta = touch->getDelta();
        // Deltas are per move event, not for the whole drag. A step of (2, 14) inside the popup
        // cancels the drag, while (12, 14) or (2, 6) lets it go on.
        if (popup_ && popup_->getBoundingBox().containsPoint(point) && std::fabs(delta.x) < kDragStep &&
            std::fabs(delta.y) > kDragStep) {
            // A vertical swipe over the grid scrolls it.
            dragCopy_->setVisible(false);
            return;
        }
        dragCopy_->setPosition(dragCopy_->getParent()->convertToNodeSpace(touch->getLocation()));
        // The item goes on as soon as the finger enters the area, without waiting for release.
        // Hiding the copy first ends the drag, so further moves and the release do nothing.
        if (getResponseRect(categoryName_).containsPoint(point)) {
            dragCopy_->setVisible(false);
            dragToTargetArea();
        }
    };
    // A copy still visible on release missed its area, so it flies back to the icon and hides.
    // dragStart_ is kept in world points and converted to the copy's parent space here.
    const auto release = [this](Touch*, Event*) {
        if (!dragCopy_->isVisible()) {
            return;
        }
        const Vec2 back = dragCopy_->getParent()->convertToNodeSpace(dragStart_);
        dragCopy_->runAction(Sequence::create({MoveTo::create(kDragReturnSeconds, back), Hide::create()}));
    };
    listener->onTouchEnded = release;
    listener->onTouchCancelled = release;
    dragMask_->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, dragMask_);
}

void DressUpScene::itemDown(Sprite* icon, int index) {
    hideTips();
    // The cell at index 0 is item 1, matching the numbering used by changeClothes.
    const int item = index + 1;
    if (icon == nullptr || (item == 1 && firstItemStays(gridAdapter_ ? gridAdapter_->getType() : ""))) {
        return;
    }
    // A copy from the last drag may still be flying back; without this its final Hide would make
    // the new copy vanish.
    dragCopy_->stopAllActions();
    dragCopy_->setSpriteFrame(icon->getSpriteFrame());
    draggedItem_ = item;
    dragStart_ = worldCentre(icon);
    dragCopy_->setPosition(dragCopy_->getParent()->convertToNodeSpace(dragStart_));
    dragCopy_->setScale(kDragScale);
    dragCopy_->setVisible(true);
}

void DressUpScene::dragToTargetArea() {
    if (applyingDrag_) {
        return;
    }
    // Guards against re-entry: a second call made while changeClothes is still running returns at
    // once.
    applyingDrag_ = true;
    changeClothes(gridAdapter_ ? gridAdapter_->getType() : categoryName_, draggedItem_, true);
    applyingDrag_ = false;
}

void DressUpScene::itemClick(GridView*, long index) {
    hideTips();
    changeClothes(gridAdapter_ ? gridAdapter_->getType() : categoryName_, index, true);
}

// --- Putting an item on ---------------------------------------------------------------------------

void DressUpScene::changeClothes(const std::string& category, long item, bool hide) {
    // The last choice is what the guest wears: a dress still waiting for its step is dropped.
    stopActionByTag(kDressStepTag);
    GameData::getInstance()->setDressTypeIndex(category, item);
    if (gridAdapter_) {
        gridAdapter_->setChoose(item);
    }
    playSound(kMagicSound);
    playParticleSystem();
    frame_.playRandomEffect(category == "hair" ? kHairVoices : kItemVoices,
                            CareSceneFrame::kVoiceGateSeconds);

    if (category == "hair") {
        // The item number is itself the movement's name: item 3 stores and plays "3". Storing it
        // lets initModel and the replay at the end of this method use the same hair.
        const std::string hair = std::to_string(item);
        GameData::getInstance()->setHairName(hair);
        if (model_) {
            model_->getAnimation()->play(hair);
        }
    } else if (isAccessory(category)) {
        // Item 1 is left to the base class. Others load a picture, for example
        // "content/makeup/necklace/4.png" for the bone "necklace_1"; if none loads, the bone keeps
        // its present skin.
        if (item == 1) {
            DressLayer::changeClothes(category, 1, hide);
        } else if (Sprite* skin = getScaleSkin(std::string(kMakeUpRoot) + "/" + category + "/" +
                                                   std::to_string(item) + ".png",
                                               kAccessoryScale)) {
            NodeHelper::getInstance()->changeSkinWithScale(model_, category + "_1", skin, kAccessoryScale);
        }
    } else if (category == "top" || category == "bottom") {
        if (model_) {
            hideBones(model_, {"dress_1", "dress_2"});
        }
        // A dress hides the bones of both halves, so choosing one half must also put the other
        // back, using its last choice in the grid or item 1 without an adapter.
        const std::string other = category == "top" ? "bottom" : "top";
        DressLayer::changeClothes(other, gridAdapter_ ? gridAdapter_->getChooseIndex(other) : 1, hide);
        DressLayer::changeClothes(category, item, hide);
    } else if (category == "dress") {
        playCrossParticle();
        // The swap waits 0.55 seconds, while the star bursts cross the model. The lambda copies
        // category, item and hide, because the referenced string may be gone when it runs. The tag
        // lets the next choice cancel this step.
        Action* step = runAction(
            Sequence::create({DelayTime::create(kDressDelay),
                              CallFunc::create([=, this] { changeCrossClothes(category, item, hide); })}));
        step->setTag(kDressStepTag);
    } else {
        DressLayer::changeClothes(category, item, hide);
    }

    // A hair movement that has run out is started again with each choice, while one still running
    // is not interrupted here. The flag is cleared first, so the new run's Complete sets it again.
    if (hairMovementDone_ && model_) {
        hairMovementDone_ = false;
        model_->getAnimation()->play(GameData::getInstance()->getHairName());
    }
}

// The counterpart of the top and bottom branch: both halves are hidden so they do not show
// together with the dress.
void DressUpScene::changeCrossClothes(const std::string& category, long item, bool hide) {
    if (model_) {
        hideBones(model_, {"top_1", "top_2", "bottom_1", "bottom_2"});
    }
    DressLayer::changeClothes(category, item, hide);
}

void DressUpScene::playParticleSystem() {
    ParticleSystemQuad* particle = ParticleSystemQuad::create(kDressParticle);
    if (particle == nullptr) {
        return;
    }
    particle->setAutoRemoveOnFinish(true);
    // Aimed at the area of categoryName_, the open category, and converted from world points to
    // the content layer the particle is added to.
    particle->setPosition(getContentLayer()->convertToNodeSpace(getTargetPosition()));
    addToContentLayer(particle, kParticleZOrder);
}

void DressUpScene::addStarBurst(const Vec2& from, const Vec2& by, float seconds) {
    ParticleSystemQuad* particle = ParticleSystemQuad::create(kCrossParticle);
    if (particle == nullptr) {
        return;
    }
    // The burst removes itself when its emission is over, so no pointer to it needs to be kept.
    particle->setAutoRemoveOnFinish(true);
    particle->setPosition(from);
    addToContentLayer(particle, kParticleZOrder);
    particle->runAction(MoveBy::create(seconds, by));
}

void DressUpScene::playCrossParticle() {
    // On a view 640 wide the start is x = 300: the left burst runs from 100 to 420, the right one
    // from 500 to 180, and the middle one rises straight from y = 250 to 750.
    const Vec2 start(Director::getInstance()->getVisibleSize().width / 2.0f - 20.0f, 250.0f);
    // The outer two cross: 320 = 200 + (1 - (0.9 - 0.5)) * 200, truncated.
    const float cross = 200.0f + static_cast<float>(static_cast<int>((1.0f - (0.9f - 0.5f)) * 200.0f));
    addStarBurst(start, Vec2(0.0f, 500.0f), 0.65f);
    addStarBurst(start - Vec2(200.0f, 0.0f), Vec2(cross, 500.0f), 0.55f);
    addStarBurst(start + Vec2(200.0f, 0.0f), Vec2(-cross, 500.0f), 0.55f);
}

// --- Hints -----------------------------------------------------------------------------------------

void DressUpScene::showTips() {
    Sprite* hand = handHint_.get();
    Node* cell = gridAdapter_ ? gridAdapter_->getItem(2) : nullptr;
    if (hand == nullptr || cell == nullptr) {
        return;
    }
    Node* parent = hand->getParent();
    hand->stopAllActions();
    // The cell, the hand and the model have different parents, so both ends of the path go through
    // world points.
    hand->setPosition(parent->convertToNodeSpace(worldCentre(cell)));
    hand->setVisible(true);
    hand->runAction(Sequence::create(
        {MoveTo::create(kTipsMoveSeconds, parent->convertToNodeSpace(getTargetPosition())), Hide::create()}));
}

// Final for this scene: the timer stops and the hand is removed, not merely hidden. Further calls
// are harmless, since the weak reference is then empty.
void DressUpScene::hideTips() {
    unschedule(kTipsKey);
    if (Sprite* hand = handHint_.get()) {
        hand->removeFromParent();
    }
    handHint_.reset();
}

// --- Frame -----------------------------------------------------------------------------------------

bool DressUpScene::playEffect(const std::string& path, float seconds) {
    return frame_.playEffect(path, seconds);
}

void DressUpScene::enterAction() {
    frame_.enterAction();
}

void DressUpScene::entryAnimation() {
    // Cancels the downward shift made in initUiWidget. The move is relative, so running this twice
    // would lift the table a full height too far.
    moveTable(tableHeight(), kTableSeconds, false);
    if (scrollView_) {
        // Jumping to the right end first makes the 1.5 second scroll to the left pass the whole
        // bar before the player's eyes.
        scrollView_->jumpToRight();
        scrollView_->scrollToLeft(1.5f, true);
    }
}

void DressUpScene::beforeExitScene(std::function<void()> done) {
    frame_.beforeExitScene(std::move(done));
}

void DressUpScene::onEnter() {
    DressLayer::onEnter();
    frame_.onEnter();
}

void DressUpScene::onEnterTransitionDidFinish() {
    DressLayer::onEnterTransitionDidFinish();
    frame_.onEnterTransitionDidFinish();
}

void DressUpScene::onExit() {
    DressLayer::onExit();
}

bool DressUpScene::onBackKeyDown() {
    return frame_.onBackKeyDown();
}

namespace {
// The variable exists for its initialiser, which registers the scene's factory under this name
// during static initialisation, before main runs or the library finishes loading.
[[maybe_unused]] const bool kRegistered =
    SceneRegistry::getInstance()->add("DressUpScene", &DressUpScene::scene);
} // namespace
