/*
 * Lets the player choose the background, nail form and nail length for a hand, and opens a design
 * layer for a tapped nail. Tabs choose a category for the item panel, and a picked item changes
 * the background or builds a new stencil with which NailController renders the nails again.
 * Finished designs come back through nailDesignCallBack, and both paths end in showNailOnBone,
 * which puts the rendered picture on the hand's bones. Bones are numbered from 1 while finger
 * types count from 0, so the code converts between them by adding or taking away one. The photo
 * button asks for permission first and saves the picture afterwards.
 */
#include "Classes/scene/NailPresetScene.h"

#include "Classes/GameController.h"
#include "Classes/GameData.h"
#include "Classes/GameSounds.h"
#include "Classes/SceneRegistry.h"
#include "Classes/codebase_mine/core/utils/KJAudioUtil.h"
#include "Classes/codebase_mine/core/utils/KJVisibleRect.h"
#include "Classes/components/ItemGridAdapter.h"
#include "Classes/components/SceneWithLayer.h"
#include "Classes/components/UILayer.h"
#include "Classes/platform/android/RuntimePermissionManager.h"
#include "Classes/platform/android/TVKInternalLibManager.h"
#include "Classes/scene/nail/NailController.h"
#include "Classes/scene/nail/NailDesignLayer.h"
#include "engine/2d/Director.h"
#include "engine/2d/RenderTexture.h"
#include "engine/2d/Scene.h"
#include "engine/2d/Sprite.h"
#include "engine/2d/actions/CallFunc.h"
#include "engine/2d/actions/DelayTime.h"
#include "engine/2d/actions/MoveBy.h"
#include "engine/2d/actions/Sequence.h"
#include "engine/armature/Armature.h"
#include "engine/armature/Bone.h"
#include "engine/base/Log.h"
#include "engine/base/RefString.h"
#include "engine/base/WeakRef.h"
#include "engine/renderer/Image.h"
#include "engine/renderer/TextureCache.h"
#include "engine/ui/Button.h"
#include "engine/ui/LayoutParameter.h"

#include <cstdio>
#include <utility>

using namespace engine;

namespace {
constexpr const char* kTag = "NailPresetScene";
constexpr const char* kBackgrounds = "bg";
constexpr const char* kForms = "form";
constexpr const char* kLengths = "length";
constexpr int kFingerCount = 5;

// Bone numbers run from 1 to kFingerCount; callers that hold a finger type pass it plus one. A
// name longer than 31 characters would be cut to fit the buffer.
std::string boneName(int number) {
    char name[32];
    std::snprintf(name, sizeof name, NailPresetScene::kNailBonePattern, number);
    return name;
}

void playEffect(const std::string& path) {
    KJAudioUtil::getInstance()->playEffect(path, false);
}

[[maybe_unused]] const bool kRegistered =
    SceneRegistry::getInstance()->add("NailPresetScene", &NailPresetScene::scene);
} // namespace

const Vec2 NailPresetScene::kHandDesign(330.76f, 353.2f);

NailPresetScene* NailPresetScene::create() {
    return engine::create<NailPresetScene>();
}

Scene* NailPresetScene::scene() {
    return sceneWithLayer(create());
}

NailPresetScene::~NailPresetScene() {
    // The permission callback holds a plain pointer to this scene, so it is cut off before
    // anything is taken down.
    permission_.disconnect();
    NailController::getInstance()->clearData();
    // Goes from the users to what they use: first the nodes, then the armature files, and last the
    // textures that the earlier steps have let go of.
    removeAllChildrenWithCleanup(true);
    armatureFiles_.removeAll();
    TextureCache::getInstance()->removeUnusedTextures();
}

bool NailPresetScene::init() {
    if (!initWithFile(kLayoutFile)) {
        return false;
    }
    GameController* controller = GameController::getInstance();
    // The controller can keep this delegate longer than the scene lives, hence the weak reference.
    // If the scene is gone the continuation runs at once; dropping it would leave the change that
    // waits for it hanging.
    controller->setExitAnimateDelegate(
        [scene = WeakRef<NailPresetScene>(this)](std::function<void()> continuation) {
            if (NailPresetScene* alive = scene.get()) {
                alive->beforeExitScene(std::move(continuation));
            } else if (continuation) {
                continuation();
            }
        });
    backgroundPath_ = kFirstBackground;
    setBackground(backgroundPath_);

    buttonBar_ = UILayer::create(true);
    if (!Log::check(buttonBar_ != nullptr, "NailPresetScene: no button bar")) {
        return false;
    }
    buttonBar_->setDelegate(
        [this](Ref* sender, Widget::TouchEventType type) { return buttonClick(sender, type); });
    addToUILayer(buttonBar_.get(), 0);
    controller->setCurrentUILayer(buttonBar_.get());
    // Only the two custom buttons get names here, and buttonClick tells them apart by those names.
    buttonBar_->addRightPanelItem(Button::create(UILayer::kMapPicture), UILayer::uiMap);
    for (const auto& [picture, name] :
         {std::pair{kPhotoPicture, kPhotoButtonName}, std::pair{kNextPicture, kNextButtonName}}) {
        Button* button = Button::create(picture);
        button->setName(name);
        buttonBar_->addRightPanelItem(button, UILayer::uiCustom);
    }

    // The nail data is loaded before the first design is rendered at the end of init; the
    // destructor clears it again.
    NailController::getInstance()->loadData();
    initWidgets();
    if (!itemPanel_.build(this, [this](GridView* grid, long index) { itemClick(grid, index); })) {
        return false;
    }
    initArmature();
    // Checked once here because enterAction, showItemPanel and showNailOnBone use the table or the
    // hand without testing them.
    if (!Log::check(hand_ != nullptr && table_ != nullptr, "NailPresetScene: no hand or no tray")) {
        return false;
    }
    // One rendered design, that of finger 3, dresses all five nails at the start. With applyAll
    // set the finger argument does not matter, so none is named.
    nailDesignCallBack(FingerLayer::kFingerNone,
                       NailController::getInstance()->renderDesignNail(FingerLayer::kFinger3), true);
    return true;
}

void NailPresetScene::initWidgets() {
    NodeHelper* helper = NodeHelper::getInstance();
    Widget* scroll = helper->findViewByName(rootWidget_, kScrollName);
    for (const char* name : {kBackgrounds, kLengths, kForms}) {
        auto* tab = helper->findViewByName<CheckBox>(scroll, name);
        if (!Log::check(tab != nullptr, std::string("NailPresetScene: no tab ") + name)) {
            continue;
        }
        // The tab carries its category name along; menuClick reads it back and hands it to the
        // item panel. A tab missing from the layout is logged and left out of the group.
        tab->setUserObject(RefString::create(name));
        tab->addEventListener([this](Ref* sender, CheckBox::EventType type) { menuClick(sender, type); });
        categoryTabs_.emplace_back(tab);
    }
    helper->setButtonsEvent(rootWidget_,
                            [this](Ref* sender, Widget::TouchEventType type) { uiClick(sender, type); });
    table_ = helper->findViewByName(rootWidget_, kTableName);
    if (table_) {
        const float keep = NodeHelper::kMarginKeep;
        // A bottom margin of minus its own height puts the table just below the edge, the other
        // margins staying as they are. A table 200 high gets -200, and enterAction later lifts it
        // by the same 200.
        helper->widgetMarginTo(table_.get(), keep, keep, keep, -table_->getContentSize().height);
    }
}

void NailPresetScene::initArmature() {
    armatureFiles_.add(kHandFile);
    hand_ = Armature::create(kHandArmature);
    // A missing hand is not reported here; init tests hand_ after this call and gives up.
    if (!hand_) {
        return;
    }
    NodeHelper* helper = NodeHelper::getInstance();
    helper->setBonesBlendFuncAlpha(hand_.get());
    KJVisibleRect::setPositionAdapted(hand_.get(), kHandDesign.x, kHandDesign.y);
    addToContentLayer(hand_.get(), 0);
    for (int number = 1; number <= kFingerCount; ++number) {
        // Each nail gets its own touch event, and nailClick works out from the name at the end of
        // it which finger was meant.
        helper->addBoneEvent(getUILayer(), hand_.get(), boneName(number),
                             [this](NodeHelper::_EventParams event) { nailClick(event); });
    }
    char skin[128];
    // Model ids count from 0 and the skin files from 1, so id 0 takes skin 1.
    std::snprintf(skin, sizeof skin, kHandSkinPattern, GameData::getInstance()->getModelId() + 1);
    helper->changeBoneSkin(hand_.get(), kHandBone, skin);
}

void NailPresetScene::onEnter() {
    StudioLayer::onEnter();
    KJAudioUtil::getInstance()->playBackGroundMusic(kMusic);
    playEffect(kNoteSound);
    enterAction();
}

void NailPresetScene::onExit() {
    StudioLayer::onExit();
}

void NailPresetScene::enterAction() {
    // onEnter can run more than once, but a second run would lift the table by its height again.
    if (!firstEnter_) {
        return;
    }
    firstEnter_ = false;
    buttonBar_->enterButton();
    Widget* table = table_.get();
    // The move changes only the position. Once it is done the bottom margin is set to 0 to match,
    // so that a later layout pass keeps the table where the move left it.
    table->runAction(Sequence::create(
        {MoveBy::create(kTableSeconds, Vec2(0.0f, table->getContentSize().height)), CallFunc::create([table] {
             const float keep = NodeHelper::kMarginKeep;
             NodeHelper::getInstance()->widgetMarginTo(table, keep, keep, keep, 0.0f);
         })}));
}

void NailPresetScene::beforeExitScene(std::function<void()> continuation) {
    // The continuation goes to the bar along with its exit, so the scene change is carried on from
    // there and not from here.
    buttonBar_->exitButton(std::move(continuation));
    playEffect(sounds::kNotificationBlip);
}

// Goes back to the map at once, without a question.
bool NailPresetScene::onBackKeyDown() {
    GameController::getInstance()->enterScene(GameController::kMapScene, kAdsRewarded);
    return true;
}

void NailPresetScene::menuClick(Ref* sender, CheckBox::EventType type) {
    auto* tab = dynamic_cast<CheckBox*>(sender);
    auto* category = tab ? dynamic_cast<RefString*>(tab->getUserObject()) : nullptr;
    if (category == nullptr) {
        return;
    }
    // Tapping the selected tab again turns it off and closes the panel, so having no category open
    // is a valid state.
    if (type == CheckBox::EventType::UNSELECTED) {
        hideItemPanel();
        return;
    }
    playEffect(kTabSound);
    // Makes the check boxes act as one group: all are switched off first, then the tapped one is
    // switched on again, which leaves exactly one selected.
    for (const RefPtr<CheckBox>& other : categoryTabs_) {
        other->setSelected(false);
    }
    tab->setSelected(true);
    showItemPanel(category->getString());
}

void NailPresetScene::showItemPanel(const std::string& category) {
    itemPanel_.showItemPanel(category, table_->getContentSize().height);
}

void NailPresetScene::hideItemPanel() {
    itemPanel_.hideItemPanel();
}

void NailPresetScene::itemClick(GridView*, long index) {
    // The panel serves all three categories with one adapter, so the index means something only
    // together with the adapter's current type.
    const std::string& type = itemPanel_.getAdapter()->getType();
    if (type == kBackgrounds) {
        char path[128];
        std::snprintf(path, sizeof path, kBackgroundPattern, index);
        // The path is kept as well as shown, because openDesign passes it on to give the design
        // layer the same background.
        backgroundPath_ = path;
        setBackground(backgroundPath_);
    } else if (type == kForms) {
        // Form and length are stored separately since the stencil needs both. With form 2 and
        // length 1, picking length 3 builds the stencil from 2 and 3, so the form is kept.
        form_ = static_cast<int>(index);
        changeNailFormsAndLength();
    } else if (type == kLengths) {
        length_ = static_cast<int>(index);
        changeNailFormsAndLength();
    }
}

void NailPresetScene::changeNailFormsAndLength() {
    char stencil[128];
    std::snprintf(stencil, sizeof stencil, kStencilPattern, form_, length_);
    NailController* controller = NailController::getInstance();
    // The stencil has to be set before rendering, as the nails drawn in the next step are cut with
    // it.
    controller->setFingersStencil(stencil);
    for (const auto& [type, nail] : controller->renderAllDesignNail()) {
        // The finger type counts from 0, so type 0 belongs on bone 1.
        showNailOnBone(boneName(type + 1), nail.get());
    }
}

void NailPresetScene::showNailOnBone(const std::string& name, RenderTexture* nail) {
    Bone* bone = hand_->getBone(name);
    auto* skin = bone ? dynamic_cast<Sprite*>(bone->getDisplayRenderNode()) : nullptr;
    // A missing bone, a display that is not a sprite or a missing picture leaves the nail as it
    // was.
    if (skin == nullptr || nail == nullptr) {
        return;
    }
    skin->setSpriteFrame(nail->getSprite()->getSpriteFrame());
    // Render textures hold their picture bottom-up.
    skin->setFlippedY(true);
}

void NailPresetScene::nailClick(NodeHelper::_EventParams event) {
    auto* proxy = event.getRef<Node>();
    if (!event.isTouchEndedInSide() || proxy == nullptr || proxy->getName().empty()) {
        return;
    }
    // Only the last character of the name counts: a name ending in 3 gives '3' - '1' = 2, the
    // finger type whose bone is number 3. The accepted digits have to match kFingerCount.
    const char last = proxy->getName().back();
    if (last < '1' || last > '5') {
        return;
    }
    openDesign(static_cast<FingerLayer::FingerType>(last - '1'));
}

void NailPresetScene::openDesign(FingerLayer::FingerType finger) {
    NailDesignLayer* design = NailDesignLayer::create(finger);
    if (!Log::check(design != nullptr, "NailPresetScene: no design layer")) {
        return;
    }
    design->setBackground(backgroundPath_);
    // The design layer reports back through a weak reference, so a result that arrives after this
    // scene has gone is dropped.
    design->setDelegate([scene = WeakRef<NailPresetScene>(this)](FingerLayer::FingerType type,
                                                                 RenderTexture* nail, bool applyAll) {
        if (NailPresetScene* alive = scene.get()) {
            alive->nailDesignCallBack(type, nail, applyAll);
        }
    });
    addToUILayer(design, 0);
}

// Shows a finished design on one nail or on all five. Finger type 2 without applyAll changes only
// bone 3; with applyAll the same picture goes on every nail.
void NailPresetScene::nailDesignCallBack(FingerLayer::FingerType finger, RenderTexture* nail, bool applyAll) {
    const std::string designed = boneName(finger + 1);
    for (int number = 1; number <= kFingerCount; ++number) {
        if (applyAll || boneName(number) == designed) {
            showNailOnBone(boneName(number), nail);
        }
    }
}

// Handles the buttons of the scene's own layout, whereas buttonClick handles those of the button
// bar. The photo button is recognised in both and leads to takePicture.
void NailPresetScene::uiClick(Ref* sender, Widget::TouchEventType type) {
    auto* widget = dynamic_cast<Node*>(sender);
    if (type != Widget::TouchEventType::ENDED || widget == nullptr) {
        return;
    }
    const std::string& name = widget->getName();
    if (name == kNextName) {
        openDesign(FingerLayer::kFinger4);
    } else if (name == kMapButtonName) {
        GameController::getInstance()->enterScene(GameController::kMapScene, kAdsRewarded);
    } else if (name == kPhotoButtonName) {
        playEffect(kCameraSound);
        takePicture();
    }
}

bool NailPresetScene::buttonClick(Ref* sender, Widget::TouchEventType type) {
    auto* widget = dynamic_cast<Node*>(sender);
    // Touch phases other than the end, and widgets without a name, are passed over; the result is
    // true on every path.
    if (type != Widget::TouchEventType::ENDED || widget == nullptr || widget->getName().empty()) {
        return true;
    }
    if (widget->getName() == kPhotoButtonName) {
        playEffect(kCameraSound);
        takePicture();
    } else if (widget->getName() == kNextButtonName) {
        playEffect(kCommonSound);
    }
    return true;
}

void NailPresetScene::takePicture() {
    // The answer may come after the scene has gone: the connection ends with it.
    permission_ = RuntimePermissionManager::getInstance()->resultCallback.connect(
        [this](int code, bool granted) { onPermissionGrantedResult(code, granted); });
    // Asked only after the callback is connected, so that an answer given at once is not missed.
    RuntimePermissionManager::getInstance()->requestRuntimePermissions(kPermissionRequestCode,
                                                                       kStoragePermission);
}

void NailPresetScene::onPermissionGrantedResult(int requestCode, bool granted) {
    // The callback is shared by all permission requests, so answers carrying another code are
    // ignored.
    if (requestCode != kPermissionRequestCode) {
        return;
    }
    if (!granted) {
        Log::print(LogPriority::Info, kTag,
                   "-------->anroid runtime permisson was not  granted,requestcode = %d", requestCode);
        return;
    }
    // The save runs as an action of this scene and not inside the permission callback, so it is
    // tied to the scene's life.
    runAction(Sequence::create({DelayTime::create(0.0f), CallFunc::create([this] { saveImage(); })}));
    Log::print(LogPriority::Info, kTag, "-------->anroid runtime permisson was granted,requestcode = %d",
               requestCode);
}

void NailPresetScene::saveImage() {
    // Blocks a second save while one is under way. The flag is static, as the callback below uses
    // it without capturing the scene, so it also holds across scenes until the album has answered.
    if (_saving) {
        return;
    }
    _saving = true;
    // Only the background and the content layer are drawn, which keeps the button bar in the UI
    // layer out of the photo.
    RefPtr<RenderTexture> picture(NodeHelper::getInstance()->captureScreen(
        {getBGLayer(), getContentLayer()}, Director::getInstance()->getVisibleSize()));
    RefPtr<Image> image = picture ? picture->newImage() : nullptr;
    if (!image) {
        // The flag has to be released on this early way out too, or no later photo could be saved.
        _saving = false;
        TVKInternalLibManager::getInstance()->popAlertDialog(kSaveFailedText);
        return;
    }
    // The callback captures the image, which keeps it alive until the answer comes. It does not
    // capture the scene, so the player still gets the message and the flag is still reset if the
    // scene has been left by then.
    TVKInternalLibManager::getInstance()->saveToAlbum(
        image.get(),
        [image](bool saved) {
            TVKInternalLibManager::getInstance()->popAlertDialog(saved ? kSavedText : kSaveFailedText);
            _saving = false;
        },
        kAlbum);
}
