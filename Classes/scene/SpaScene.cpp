/*
 * Runs a treatment stage on one guest model, whose bones are shown, hidden, reskinned or faded as
 * tools are used. Setup builds the tool tray and hooks the callbacks; after that toolBegin voices
 * a use and shuts the eyes, logicDone applies a tool's result to the model, and toolEnd opens the
 * eyes again unless a mask still lies on one. The handlers tell tools apart by page and index
 * through indexOn, so the order of the tool table decides what a tool does here. Mask state is
 * read back from the opacity of the mask bones, while treated pimples and the departure are
 * remembered in fields.
 */
#include "Classes/scene/SpaScene.h"

#include "Classes/GameData.h"
#include "Classes/SceneRegistry.h"
#include "Classes/codebase_mine/component/runtimetool/tool_effect/LogicEyeMask_1.h"
#include "Classes/codebase_mine/component/runtimetool/tool_effect/PaintLogics.h"
#include "Classes/components/SceneWithLayer.h"
#include "Classes/components/runtimetool/LogicData.h"
#include "Classes/components/runtimetool/OperateLogic.h"
#include "Classes/components/runtimetool/Tool.h"
#include "Classes/components/runtimetool/ToolManager.h"
#include "Classes/components/runtimetool/ToolPageControl.h"
#include "Classes/platform/android/AnalyticsScreenNames.h"
#include "engine/2d/Animation.h"
#include "engine/2d/EventCustom.h"
#include "engine/2d/Scene.h"
#include "engine/2d/Sprite.h"
#include "engine/2d/actions/Animate.h"
#include "engine/armature/Armature.h"
#include "engine/base/Log.h"
#include "engine/base/WeakRef.h"

#include <charconv>
#include <vector>

using namespace engine;

namespace {
constexpr const char* kTag = "SpaScene";
constexpr const char* kLayoutFile = "studio/ui/empty.json";

// The voice a tool's use begins with: tools first..last of a page; a list is drawn from with lrand48.
struct BeginVoice {
    int page;
    int first;
    int last;
    std::vector<std::string> lines;
    bool drawn;
};
// Ranges start at 1 because indexOn gives 0 for a tool that is not on the page, so such a tool
// matches no row. Pages without a row, such as the mask page 5, begin without a voice. An undrawn
// row plays its front line, so its list must not be empty.
const std::vector<BeginVoice> kBeginVoices = {
    {1, 1, 3, {"sound/model/spa/be careful.mp3"}, true},
    {2, 1, 1, {"sound/model/spa/this will make my skin smoother.mp3"}, false},
    {3, 2, 2, {"sound/model/spa/feel so much better.mp3"}, false},
    {4, 1, 1, {"sound/model/spa/facial mask is skin's best friend.mp3"}, false},
    {6, 1, 1, {"sound/model/spa/i dont want dark circles.mp3"}, false},
    {7,
     1,
     2,
     {"sound/model/spa/my skin looks flawless.mp3", "sound/model/spa/Give me the perfect princess style.mp3"},
     true},
};
const std::vector<std::string> kMaskEndVoices = {"sound/model/spa/my eyes feel so good.mp3",
                                                 "sound/model/spa/feel so much better.mp3"};
const std::vector<std::string> kPimpleVoices = {"sound/model/spa/ouch.mp3", "sound/model/spa/it hurts.mp3"};
constexpr const char* kBrowVoice = "sound/model/spa/thanks for the perfect eyebrows.mp3";

// Skins that differ per guest (the name takes the guest's number) and skins all guests share; the
// body comes from the bath's folder.
struct GuestSkin {
    const char* bone;
    const char* root;
    const char* name;
};
// The guest's number is appended to the name: for guest 3 the row "brow1_" gives "brow1_3.png"
// under kSkinRoot.
const std::vector<GuestSkin> kGuestSkins = {{"h_model1", SpaScene::kBodySkinRoot, "h_model"},
                                            {"brow1_1", SpaScene::kSkinRoot, "brow1_"},
                                            {"towel_on_hair1", SpaScene::kSkinRoot, "spa_towel_on_hair"},
                                            {"h_close_eye1", SpaScene::kSkinRoot, "h_close_eye"},
                                            {"h_eyelash1", SpaScene::kSkinRoot, "h_eyelash"}};
// Bone and picture name; both red-eye bones and both mask bones share one picture.
const std::vector<std::pair<const char*, const char*>> kSharedSkins = {{"h_white_eye", "h_white_eye"},
                                                                       {"red_eye1", "red_eye1"},
                                                                       {"red_eye2", "red_eye1"},
                                                                       {"eye_mask1_u_1", "eye_mask1_u"},
                                                                       {"eye_mask1_u_2", "eye_mask1_u"},
                                                                       {"cream", "cream"},
                                                                       {"facial_dullness", "facial_dullness"},
                                                                       {"facial_scrub", "facial_scrub"},
                                                                       {"facial_mask", "facial_mask"},
                                                                       {"bubble_on_face", "bubble_on_face"},
                                                                       {"water_drop", "water_drop"},
                                                                       {"h_eye_1", "h_eye_1"},
                                                                       {"h_eye_2", "h_eye_2"},
                                                                       {"h_eye", "h_eye"},
                                                                       {"brow_left", "brow_left"},
                                                                       {"brow_right", "brow_right"}};
// These bones carry the marks of treatments not yet given; a later step shows them when needed, as
// treatPimple does with the pus bones.
const std::vector<const char*> kHiddenAtStart = {
    "water_drop",   "pus_1",           "pus_2",         "pus_3",          "pus_4",
    "pus_5",        "pus_6",           "eye_mask1_u_1", "eye_mask1_u_2",  "facial_mask",
    "facial_scrub", "facial_dullness", "cream",         "bubble_on_face", "brow_1"};

} // namespace

const Vec2 SpaScene::kModelPosition{328.99f, 328.25f};

// Members are built in declaration order, frame_ before tray_, so both glide callbacks may use
// tray_ only once construction is over. They capture this, which holds because frame_ is itself a
// member of the scene.
SpaScene::SpaScene()
    : frame_(this,
             {.sceneType = GameController::kSpaScene,
              .guideType = GuideLayer::kGuideSpa,
              .guideVoice = kGuideVoice,
              .music = kMusic,
              .screenName = AnalyticsScreenNames::kCoreSpa,
              .screenNameInEnterAction = true},
             {[this] { tray_.glideIn(kTrayGlideSeconds); },
              [this] {
                  Log::info(kTag, "========================>beforeExitScene");
                  tray_.glideOut(kTrayExitSeconds);
              }}),
      tray_(this) {}

SpaScene* SpaScene::create() {
    return engine::create<SpaScene>();
}

Scene* SpaScene::scene() {
    return sceneWithLayer(create());
}

SpaScene::~SpaScene() {
    // The destructor body runs before the members are destroyed, so frame_ is still whole here.
    frame_.releaseScene();
    // The eyes the mask tools knew belong to this visit.
    LogicEyeMask_1::resetEyeState();
}

// A layout that fails to load ends the setup before the scene is registered or any callback is
// hooked. The tray must be added before its tool page, and toolBar_ must be set before tools can
// be told apart: until then indexOn answers 0 for all of them.
bool SpaScene::init() {
    if (!initWithFile(kLayoutFile)) {
        return false;
    }
    frame_.registerScene();
    setBackground(kBackground);
    frame_.addButtonBar();
    tray_.addTray();
    toolBar_ = tray_.initToolPage(
        [this] {
            // The manager is empty now: the eyes of an earlier visit go before the mask tools come.
            LogicEyeMask_1::resetEyeState();
            return loadTools(kToolTable, kBarHeight, 0.0f);
        },
        kPageCount);
    // The manager is a shared instance and can hold this callback after the scene is gone. The
    // weak reference then gives null and the click is dropped instead of reaching a destroyed
    // scene.
    WeakRef<SpaScene> self(this);
    ToolManager::getInstance()->setToolClickCallback([self](Tool* tool) {
        if (SpaScene* scene = self.get()) {
            scene->toolClick(tool);
        }
    });
    frame_.addGuide();
    tray_.addCancelListener([this](Tool* tool) { cancelCurrentTool(tool); });
    return true;
}

// --- Model -----------------------------------------------------------------------------------------

void SpaScene::initModel() {
    model_ = frame_.addModel(armatureFiles_, kModelFile, "spa", kModelPosition, kModelZOrder);
}

// Model ids count from 0 and picture names from 1. Model id 2 becomes guest 3 and takes
// "h_model3.png" from the bath's folder and "h_eyelash3.png" from the spa's; the shared skins take
// no number. Model id 3 is guest 4 and gets "spa_dark_circles2.png", the others
// "spa_dark_circles1.png".
void SpaScene::replaceModel() {
    const int guest = static_cast<int>(GameData::getInstance()->getModelId()) + 1;
    for (const GuestSkin& skin : kGuestSkins) {
        changeBoneSkin(skin.bone, std::string(skin.root) + skin.name + std::to_string(guest) + ".png");
    }
    for (const auto& [bone, name] : kSharedSkins) {
        changeBoneSkin(bone, std::string(kSkinRoot) + name + ".png");
    }
    // The fourth guest has darker circles under her eyes.
    changeBoneSkin("spa_dark_circles1",
                   std::string(kSkinRoot) + "spa_dark_circles" + (guest == 4 ? "2" : "1") + ".png");
}

void SpaScene::preHideModel() {
    for (const char* bone : kHiddenAtStart) {
        hideBone(bone);
    }
    // Her eyes are open until a tool is in use.
    openEyes();
}

// --- Stage -----------------------------------------------------------------------------------------

void SpaScene::onEnter() {
    SpaLayer::onEnter();
    frame_.onEnter();
}

// --- Eyes ------------------------------------------------------------------------------------------

void SpaScene::shutEyes() {
    showBone(kClosedEyesBone);
    hideBone(kLashesBone);
}

void SpaScene::openEyes() {
    hideBone(kClosedEyesBone);
    showBone(kLashesBone);
}

// Works from opacity, not from a flag, so a mask that is fading out still counts as shown until
// its opacity reaches 0. A number other than 1 or 2 is refused before it can index past
// kMaskBones, and a bone without a display counts as not shown.
bool SpaScene::isMaskShown(int mask) const {
    if (mask < 1 || mask > 2) {
        return false;
    }
    Node* display = displayOf(model_, kMaskBones[mask - 1]);
    return display != nullptr && display->getOpacity() != 0;
}

// The eyes open at once while the masks are still fading, without asking isMaskShown, which would
// still report them as lying there.
void SpaScene::resetEyeMask() {
    for (const char* mask : kMaskBones) {
        fadeBoneSkinOut(mask, kMaskFadeSeconds);
    }
    openEyes();
    for (int index = 1; index <= kMaskTools; ++index) {
        // A position the table does not fill is passed over.
        Tool* tool = toolBar_ ? toolBar_->getTool(kMaskPage, index) : nullptr;
        if (tool == nullptr) {
            continue;
        }
        // A tool may lack either half, so each is looked up by itself. Both opacity and visibility
        // are restored, since a half that was faded or hidden would otherwise stay unseen.
        for (const char* half : kMaskHalves) {
            if (Node* node = tool->getChildByName(half)) {
                node->setOpacity(255);
                node->setVisible(true);
            }
        }
    }
}

// --- Tools -----------------------------------------------------------------------------------------

int SpaScene::indexOn(const Tool* tool, int page) const {
    // Without a tool bar the answer is 0 too. A match from 1 upwards therefore proves that
    // toolBar_ is set, which logicDone relies on when it fetches the sponge.
    return toolBar_ ? toolBar_->getToolIndex(tool, page) : 0;
}

// The click sound comes first, then at most one voice: the search stops at the first row that
// holds the tool. The eyes shut even for a tool without a voice.
void SpaScene::toolBegin(Tool* tool) {
    if (tool == nullptr) {
        return;
    }
    CareSceneFrame::playToolSound(tool->getToolBean()->soundClick);
    for (const BeginVoice& voice : kBeginVoices) {
        const int index = indexOn(tool, voice.page);
        if (index >= voice.first && index <= voice.last) {
            if (voice.drawn) {
                frame_.playRandomEffect(voice.lines);
            } else {
                playEffect(voice.lines.front(), CareSceneFrame::kVoiceGateSeconds);
            }
            break;
        }
    }
    shutEyes();
}

// A mask tool returns early so that the common openEyes at the end cannot open eyes that are still
// covered. With one mask on, isMaskShown is true for that eye and she keeps them shut; logicDone
// makes the same test when a mask logic reports.
void SpaScene::toolEnd(Tool* tool) {
    const int mask = indexOn(tool, kMaskPage);
    if (mask >= 1 && mask <= kMaskTools) {
        frame_.playRandomEffect(kMaskEndVoices);
        // She keeps her eyes shut while a mask lies on either of them.
        if (!isMaskShown(1) && !isMaskShown(2)) {
            openEyes();
        }
        return;
    }
    // Tool 2 of page 6 is the tweezers, the same test that logicDone uses to run their animation.
    if (indexOn(tool, 6) == 2) {
        playEffect(kBrowVoice, CareSceneFrame::kVoiceGateSeconds);
    }
    openEyes();
}

void SpaScene::toolClick(Tool* tool) {
    // The third tool of the last page leaves for the make-up room. leaving_ is set before the
    // change starts and is not cleared again, so further taps while the scene is on its way out do
    // not start a second change.
    if (indexOn(tool, 7) == 3 && !leaving_) {
        leaving_ = true;
        GameController::getInstance()->enterScene(GameController::kMakeUpScene, kAdsRewarded);
    }
}

void SpaScene::cancelCurrentTool(Tool* tool) {
    CareToolTray::hideCancelled(tool);
}

// An event without data or without a tool is dropped. The branches exclude one another, and the
// tool's page and index pick the one to run; tools outside them need nothing here.
void SpaScene::logicDone(EventCustom* event) {
    const auto* data = event ? static_cast<const LogicData*>(event->getUserData()) : nullptr;
    Tool* tool = data ? data->tool : nullptr;
    if (tool == nullptr) {
        return;
    }
    const int onFirstPage = indexOn(tool, 1);
    const int mask = indexOn(tool, kMaskPage);
    if (onFirstPage >= 1 && onFirstPage <= 3) {
        // The sponge takes the foam, scrub and cream the first three tools left.
        Tool* sponge = toolBar_->getTool(1, 4);
        // The cast gives null when the sponge's logic is of another kind, and the results are then
        // not handed over.
        auto* wipe = sponge ? dynamic_cast<Logic_2_ext*>(sponge->getLogic()) : nullptr;
        if (wipe && tool->getLogic()) {
            wipe->addNode(tool->getLogic()->getLogicResults());
        }
    } else if (indexOn(tool, 3) == 1) {
        treatPimple(data->name);
    } else if (mask >= 1 && mask <= kMaskTools) {
        // Both masks are read once, before anything is changed. The eyes open when neither mask is
        // left, but redness goes eye by eye: with mask 1 gone and mask 2 still on, red_eye1 is
        // hidden while red_eye2 stays and the eyes remain shut.
        const bool first = isMaskShown(1);
        const bool second = isMaskShown(2);
        if (!first && !second) {
            openEyes();
        }
        if (!first) {
            hideBone(kRedEyeBones[0]);
        }
        if (!second) {
            hideBone(kRedEyeBones[1]);
        }
    } else if (indexOn(tool, 6) == 2) {
        runTweezers(tool);
    }
}

void SpaScene::runTweezers(Tool* tool) {
    Sprite* use = tool->getUseSprite();
    if (use == nullptr) {
        return;
    }
    // A pluck while the last one runs starts over from the picture the sprite had before both.
    use->stopActionByTag(kTweezersActionTag);
    // Two pictures of 0.2 seconds make a loop of 0.4, and two loops a pluck of 0.8 seconds.
    Animation* animation = Animation::create(kTweezersFrameSeconds, kTweezersLoops);
    for (const char* frame : kTweezersFrames) {
        animation->addSpriteFrameWithFile(frame);
    }
    animation->setRestoreOriginalFrame(true);
    if (Animate* animate = Animate::create(animation)) {
        // The tag must be on the action before it runs, or the next pluck could not find it to
        // stop it.
        animate->setTag(kTweezersActionTag);
        use->runAction(animate);
    }
}

bool SpaScene::isPimpleDone(int number) const {
    return number >= 1 && number <= kPimpleCount && pimpleDone_[static_cast<std::size_t>(number - 1)];
}

// Reads the number after the last underscore and treats that pimple once. "pimple_03" gives 3,
// while a name without an underscore, without digits after it, or with a number outside 1 to 6
// changes nothing.
void SpaScene::treatPimple(const std::string& areaName) {
    const std::size_t underscore = areaName.rfind('_');
    if (underscore == std::string::npos) {
        return;
    }
    const std::string text = areaName.substr(underscore + 1);
    int number = 0;
    // The order matters: the range is tested before the number indexes pimpleDone_, so 0 or 7
    // never reaches the array. Only the error code is looked at, so characters after the digits
    // are ignored.
    if (std::from_chars(text.data(), text.data() + text.size(), number).ec != std::errc() || number < 1 ||
        number > kPimpleCount || pimpleDone_[static_cast<std::size_t>(number - 1)]) {
        return;
    }
    // Marked before the effects start, so a repeated report for this pimple does not restart the
    // fade or the voice.
    pimpleDone_[static_cast<std::size_t>(number - 1)] = true;
    // Named from the number, so "pimple_03" shows "pus_3".
    const std::string pus = "pus_" + std::to_string(number);
    showBone(pus);
    fadeBoneSkinOut(pus, kPusFadeSeconds);
    frame_.playRandomEffect(kPimpleVoices);
}

// --- Pages -----------------------------------------------------------------------------------------

void SpaScene::pageChange(long page) {
    // The base handles the change first. Masks are then cleared whatever the new page is, so none
    // is carried over with the eyes shut; the dullness stays only while the page is 1.
    SpaLayer::pageChange(page);
    resetEyeMask();
    if (page != 1) {
        fadeBoneSkinOut(kDullnessBone, kDullnessFadeSeconds);
    }
}

namespace {
// Initialising this constant at program start is what enters the scene in the registry under its
// name; the value itself is not read.
[[maybe_unused]] const bool kRegistered = SceneRegistry::getInstance()->add("SpaScene", &SpaScene::scene);
} // namespace
