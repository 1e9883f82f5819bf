/*
 * Runs the make-up room, where a model armature is painted with tools from a paged bar and dressed
 * from a popup grid. Tools are recognised by page and place in the bar, both counted from 1, and
 * toolBegin(), toolClick() and toolEnd() choose voices, colours or the grid from that position.
 * Grid picks go to the dressed armature that GameData shares between scenes, and most are recorded
 * there as well. The finishing tool bakes the painted bones into sprites, hangs them on that
 * shared armature and enters the dress-up scene.
 */
#include "Classes/scene/MakeUpScene.h"

#include "Classes/GameData.h"
#include "Classes/SceneRegistry.h"
#include "Classes/codebase_mine/component/runtimetool/tool_effect/PaintLogics.h"
#include "Classes/codebase_mine/core/utils/KJAudioUtil.h"
#include "Classes/codebase_mine/core/utils/KJVisibleRect.h"
#include "Classes/codebase_mine/core/utils/NodeHelper.h"
#include "Classes/components/GridView.h"
#include "Classes/components/ItemPopup.h"
#include "Classes/components/SceneWithLayer.h"
#include "Classes/components/runtimetool/Tool.h"
#include "Classes/components/runtimetool/ToolManager.h"
#include "Classes/components/runtimetool/ToolPageControl.h"
#include "Classes/platform/android/AnalyticsScreenNames.h"
#include "engine/2d/Scene.h"
#include "engine/2d/Sprite.h"
#include "engine/2d/actions/ScaleTo.h"
#include "engine/armature/Armature.h"
#include "engine/armature/Bone.h"
#include "engine/base/Log.h"
#include "engine/renderer/Texture2D.h"

#include <cstdio>

using namespace engine;

namespace {
constexpr const char* kTag = "MakeUpScene";
constexpr const char* kLayoutFile = "studio/ui/empty.json";
constexpr const char* kVoiceRoot = "sound/model/makeup/";
constexpr const char* kLashSelectFormat = "makeup/eye_lashes/eye_lashes%d_d.png";
constexpr const char* kLashUseFormat = "makeup/eye_lashes/eye_lashes%d.png";

// Turns short file names into full sound paths: "cool.mp3" becomes "sound/model/makeup/cool.mp3".
// The lists below call it during static initialisation, which works because kVoiceRoot is a
// compile-time constant and so is already set.
std::vector<std::string> voices(std::initializer_list<const char*> lines) {
    std::vector<std::string> paths;
    for (const char* line : lines) {
        const std::string text(line);
        // Lines of other rooms are given whole.
        paths.push_back(text.starts_with("sound/") ? text : kVoiceRoot + text);
    }
    return paths;
}

const std::vector<std::string> kBrowVoices = voices({"cool.mp3", "this is perfect for me.mp3"});
const std::vector<std::string> kLinerVoices = voices({"Great choice.mp3", "awesome.mp3"});
const std::vector<std::string> kShadowVoices =
    voices({"Great choice.mp3", "You are reading my mind.mp3", "Stunning color.mp3"});
const std::vector<std::string> kGlitterVoices =
    voices({"Great choice.mp3", "You are reading my mind.mp3", "glitters on my eyes.mp3"});
const std::vector<std::string> kLashVoices = voices({"make it more dramatic.mp3", "awesome.mp3"});
const std::vector<std::string> kBlusherVoices =
    voices({"this is my favorite.mp3", "Stunning color.mp3", "cool.mp3", "awesome.mp3"});
const std::vector<std::string> kBronzerVoices =
    voices({"this is my favorite.mp3", "Stunning color.mp3", "awesome.mp3", "cool.mp3"});
const std::vector<std::string> kLipVoices = voices({"fantastic.mp3", "Adorable.mp3", "i like the look.mp3"});
const std::vector<std::string> kLineEndVoices =
    voices({"fantastic.mp3", "cool.mp3", "make it more dramatic.mp3"});
const std::vector<std::string> kHairVoices =
    voices({"sound/model/dressup/Great choice.mp3", "sound/model/dressup/try another one.mp3",
            "sound/model/dressup/So cute.mp3", "sound/model/dressup/fantastic.mp3"});
const std::vector<std::string> kAccessoryVoices =
    voices({"this is perfect for me.mp3", "awesome.mp3", "sound/model/dressup/cool.mp3",
            "sound/model/dressup/i love those sparkles.mp3", "sound/model/dressup/i like the look.mp3"});
const std::vector<std::string> kLensVoices = voices({"twinkle.mp3", "fantastic.mp3"});

// Skins that take the guest's number, and skins all guests share: (bone, folder, stem).
struct Skin {
    const char* bone;
    const char* folder;
    const char* stem;
    // True when the guest's number goes between stem and ".png"; otherwise the stem is already the
    // whole name, as with "rouge_1".
    bool numbered;
};
// Walked by replaceModel() to dress the model in its plain state. Both eye shadow bones share the
// picture eye_shadow_1.png, and only h_model1 takes its picture from the bath folder.
const std::vector<Skin> kSkins = {
    {"h_model1", MakeUpScene::kBathSkinRoot, "h_model", true},
    {"h_white_eye", MakeUpScene::kSkinRoot, "h_white_eye", false},
    {"brow1_1", MakeUpScene::kSkinRoot, "brow1_", true},
    {"hair_1", MakeUpScene::kSkinRoot, "hair_", true},
    {"h_close_eye1", MakeUpScene::kSkinRoot, "h_close_eye", true},
    {"h_eyelash1", MakeUpScene::kSkinRoot, "h_eyelash", true},
    {"rouge_1", MakeUpScene::kSkinRoot, "rouge_1", false},
    {"lip_gross_1", MakeUpScene::kSkinRoot, "lip_gross_1", false},
    {"blusher_1", MakeUpScene::kSkinRoot, "blusher_1", false},
    {"eye_shadow_1", MakeUpScene::kSkinRoot, "eye_shadow_1", false},
    {"eye_shadow_2", MakeUpScene::kSkinRoot, "eye_shadow_1", false},
    {"h_eye_1", MakeUpScene::kSkinRoot, "contact_lens_1", false},
    {"eyelash_1", MakeUpScene::kSkinRoot, "eyelash_1", false},
    {"eyeliner_1", MakeUpScene::kSkinRoot, "eyeliner_1", false},
    {"earrings_1", MakeUpScene::kSkinRoot, "earings", false},
};
// Make-up and accessories not yet applied. headwear_1 and necklace_1 have no entry in kSkins, so
// they are hidden without getting a starting picture.
const std::vector<const char*> kHiddenAtStart = {"eyelash_1",  "eye_shadow_1", "eye_shadow_2", "lip_gross_1",
                                                 "rouge_1",    "blusher_1",    "h_close_eye1", "headwear_1",
                                                 "earrings_1", "necklace_1"};
// The categories whose recorded choice the model wears from the start.
const std::vector<const char*> kRecordedCategories = {"hair", "headwear", "necklace", "earrings"};
// (page, index) of the tools that open a grid.
const std::vector<std::pair<int, int>> kGridTools = {{1, 1}, {2, 1}, {2, 2},  {3, 1}, {3, 2},
                                                     {9, 1}, {9, 2}, {10, 1}, {10, 2}};

std::string formatted(const char* format, long number) {
    char text[128];
    std::snprintf(text, sizeof(text), format, number);
    return text;
}
} // namespace

const Vec2 MakeUpScene::kModelPosition{330.0f, 340.0f};
const Vec2 MakeUpScene::kRemoverPosition{15.0f, 180.0f};
// One entry for each page, read at page - 1, so page 3 gets the two eye shadow bones. Several
// bones go in one brace list with commas. Pages 5 and 6 both wipe the blusher, 7 and 8 the lips.
// If kPageCount grows, an entry must be added too: a missing one would be a null pointer, which
// removerBonesOf() cannot turn into a string.
const std::array<const char*, MakeUpScene::kPageCount> MakeUpScene::kRemoverBones = {
    "",
    "{brow1_1,eyeliner_1}",
    "{eye_shadow_1,eye_shadow_2}",
    "{eyelash_1}",
    "{blusher_1}",
    "{blusher_1}",
    "{lip_gross_1}",
    "{lip_gross_1}",
    "",
    ""};
// Baked together into the eye sprite by saveEyeShadow(); the bones for the face sprite are listed
// in initSaveBoneNames().
const std::vector<std::string> MakeUpScene::kEyeBones = {"eye_shadow_1", "eye_shadow_2", "eyelash_1",
                                                         "eyeliner_1"};

// The frame gets two callbacks, one that glides the tray in and one that puts the grid away. They
// use tray_ and the popup, so they must not be called while the constructor is still running.
MakeUpScene::MakeUpScene()
    : frame_(this,
             {.sceneType = GameController::kMakeUpScene,
              .guideType = GuideLayer::kGuideMakeUp,
              .guideVoice = kGuideVoice,
              .music = kMusic,
              .screenName = AnalyticsScreenNames::kCoreMakeUp},
             {[this] { tray_.glideIn(kTrayGlideSeconds); }, [this] { hideGrid(); }}),
      tray_(this) {}

MakeUpScene* MakeUpScene::create() {
    return engine::create<MakeUpScene>();
}

Scene* MakeUpScene::scene() {
    return sceneWithLayer(create());
}

// Counterpart of registerScene() in init(). The destructor also runs for a scene whose layout
// failed to load, so releaseScene() gets called without a registration before it.
MakeUpScene::~MakeUpScene() {
    frame_.releaseScene();
}

bool MakeUpScene::init() {
    // The map builds the dressed model; a room started on its own builds it here (once per game).
    GameData::getInstance()->initGameArmature();
    // Leaving here means nothing has been registered yet and no tray, tool or guide has been
    // added.
    if (!initWithFile(kLayoutFile)) {
        return false;
    }
    frame_.registerScene();
    setBackground(kBackground);
    frame_.addButtonBar();
    tray_.addTray();
    initToolPage();
    // The model has to exist by now, because initRemover() copies the model_ pointer into the
    // remover's data.
    initRemover();
    ToolManager::getInstance()->setToolClickCallback([this](Tool* tool) { toolClick(tool); });
    frame_.addGuide();
    tray_.addCancelListener([this](Tool* tool) { cancelCurrentTool(tool); });
    // A missing model does not make init() fail; the background, tray and tools are still there,
    // so model_ can be null for the whole life of the scene.
    if (model_) {
        model_->onEnter();
    }
    return true;
}

// --- Model -----------------------------------------------------------------------------------------

void MakeUpScene::initModel() {
    // The file has to be added before the armature can be created by name, and the short circuit
    // keeps that order: if add() fails, create() is not tried and model_ stays as it was.
    if (!armatureFiles_.add(kModelFile) || (model_ = Armature::create(kModelName)) == nullptr) {
        Log::error(kTag, "no make-up model; the room runs without a guest");
        return;
    }
    NodeHelper::getInstance()->setBonesBlendFuncAlpha(model_);
    KJVisibleRect::setPositionAdapted(model_, kModelPosition);
    addToContentLayer(model_, kModelZOrder);
}

void MakeUpScene::replaceModel() {
    // Model ids start at 0 but picture numbers at 1. With id 2 the guest is 3, so the brow skin is
    // "brow1_3.png", while an unnumbered skin such as "rouge_1.png" is the same for each guest.
    const int guest = GameData::getInstance()->getModelId() + 1;
    for (const Skin& skin : kSkins) {
        std::string path = std::string(skin.folder) + skin.stem;
        if (skin.numbered) {
            path += std::to_string(guest);
        }
        changeBoneSkin(skin.bone, path + ".png");
    }
    if (model_ == nullptr) {
        return;
    }
    NodeHelper* helper = NodeHelper::getInstance();
    helper->showBone(model_, "brow1_1");
    // Hiding comes after the skins are set, so changing a skin above cannot bring a bone back into
    // view. The bones keep their pictures for when make-up is applied.
    for (const char* bone : kHiddenAtStart) {
        helper->hideBone(model_, bone);
    }
}

// Replaces whatever the list held. The eye bones are left out on purpose, since they are baked
// into a sprite of their own and would otherwise end up on the face as well.
void MakeUpScene::initSaveBoneNames(std::vector<std::string>* names) {
    *names = {"blusher_1", "lip_gross_1"};
    setMakeUpSizeAndScale(Size(kBakeSide, kBakeSide), kBakeScale);
}

// --- Grid ------------------------------------------------------------------------------------------

void MakeUpScene::initGridAndAdapter() {
    if (!ItemPopup::addTo(
            getUILayer(), kPopupPicture, kPopupOverlayPicture, kPopupY,
            [this](GridView* grid, long index) { itemClick(grid, index); }, popup_, gridView_)) {
        return;
    }
    // Done once: a later call finds the adapter and leaves both the marks and the model's clothes
    // alone.
    if (!gridAdapter_) {
        gridAdapter_ = ItemGridAdapter::create(gridView_, kBorderPicture);
        GameData* data = GameData::getInstance();
        for (const char* category : kRecordedCategories) {
            const long chosen = data->getDressTypeIndex(category);
            // The mark is stored even for kNoItem, so each recorded category has an entry, but
            // only a real choice is put on the model.
            gridAdapter_->chosen[category] = chosen;
            if (chosen != GameData::kNoItem) {
                MakeUpLayer::changeClothes(category, chosen);
            }
        }
    }
}

void MakeUpScene::showGrid() {
    ItemPopup::slideIn(popup_, gridView_, kPopupY);
}

void MakeUpScene::hideGrid() {
    ItemPopup::slideOut(popup_, gridView_, kPopupY, 0.0f);
}

std::string MakeUpScene::itemPicture(const std::string& category, long index) const {
    // Category doubles as folder name: "hair" with index 3 gives "hair/3.png" below the make-up
    // root.
    return std::string(kMakeUpRoot) + "/" + category + "/" + std::to_string(index) + ".png";
}

void MakeUpScene::dressScaledItem(const std::string& boneName, const std::string& picturePath) {
    // Works on the shared dressed armature, not on this room's model_, so the item is still worn
    // in the next scene.
    Armature* dressed = GameData::getInstance()->getGameArmature();
    if (!Log::check(dressed != nullptr, "MakeUpScene: no dressed model for \"" + boneName + "\"")) {
        return;
    }
    // When the picture cannot be loaded or scaled, the bone keeps the skin it had. The same scale
    // is used to make the skin and to attach it; the two have to agree.
    if (Sprite* skin = getScaleSkin(picturePath, kAccessoryScale)) {
        NodeHelper::getInstance()->changeSkinWithScale(dressed, boneName, skin, kAccessoryScale);
    }
}

void MakeUpScene::itemClick(GridView* grid, long index) {
    // The clicked index means nothing without the tool that opened the grid, since that tool
    // supplies the category.
    if (currentGridTool_ == nullptr) {
        return;
    }
    CareSceneFrame::playToolSound(kItemSound);
    // One string serves as picture folder, GameData key and, with "_1" added, bone name, so a new
    // category has to use the same word in all three.
    const std::string category = currentGridTool_->getToolBean()->targetPath;
    GameData* data = GameData::getInstance();
    // Hair is handled completely here. It goes on model_ directly, is recorded both as an index
    // and as a name, and the early return skips the base class handler; that is why the grid's
    // mark has to be set by hand.
    if (category == "hair") {
        data->setDressTypeIndex(category, index);
        frame_.playRandomEffect(kHairVoices);
        data->setHairName(formatted("%ld", index));
        NodeHelper::getInstance()->changeBoneSkin(model_, "hair_1", itemPicture(category, index));
        if (gridAdapter_) {
            gridAdapter_->setChoose(index);
        }
        return;
    }
    if (category == "headwear" || category == "earrings" || category == "necklace") {
        data->setDressTypeIndex(category, index);
        frame_.playRandomEffect(kAccessoryVoices);
        // Item 1 is the choice for wearing nothing: headwear with index 1 hides headwear_1 on the
        // dressed model, while index 4 puts headwear/4.png on that bone.
        if (index == 1) {
            if (Armature* dressed = data->getGameArmature()) {
                NodeHelper::getInstance()->hideBone(dressed, category + "_1");
            }
        } else {
            dressScaledItem(category + "_1", itemPicture(category, index));
        }
    } else if (category == "h_eye") {
        frame_.playRandomEffect(kLensVoices);
        dressScaledItem(kLensBone, itemPicture(category, index));
    }
    // Runs for each category except hair, after the dressed model has been updated, so that the
    // base class can apply the same pick in this room.
    MakeUpLayer::itemClick(grid, index);
}

// Loads a picture, has it redrawn at the given scale and wraps the resulting frame in a new
// sprite. Any of these steps can fail and give null, so callers must check. The skin is flipped
// vertically just like the baked ones in gotoDressScene().
Sprite* MakeUpScene::getScaleSkin(const std::string& path, float scale) {
    Sprite* picture = Sprite::create(path);
    if (!Log::check(picture != nullptr,
                    "MakeUpScene::getScaleSkin: the picture \"" + path + "\" does not load")) {
        return nullptr;
    }
    Sprite* rendered = NodeHelper::getInstance()->getScaleSprite(picture, scale);
    if (rendered == nullptr) {
        return nullptr;
    }
    Sprite* skin = Sprite::createWithSpriteFrame(rendered->getSpriteFrame());
    if (skin != nullptr) {
        skin->setFlippedY(true);
    }
    return skin;
}

// --- Tools -----------------------------------------------------------------------------------------

void MakeUpScene::initToolPage() {
    // The table is read inside a lambda, so the tray decides when the tools are loaded. toolBar_
    // may stay null, which toolAt() allows for.
    toolBar_ = tray_.initToolPage([this] { return loadTools(kToolTable, kBarHeight, 0.0f); }, kPageCount);
}

void MakeUpScene::initRemover() {
    // The remover stands beside the bar instead of in it, so it has to be given its effects, logic
    // and registration one by one. The page and place tests further down look only at tools in the
    // bar.
    remover_ = Tool::create("makeup/makeup_remover.png", "makeup/cotton_s.png", "makeup/cotton_u.png");
    if (!Log::check(remover_ != nullptr, "MakeUpScene: no remover")) {
        return;
    }
    ToolManager* manager = ToolManager::getInstance();
    remover_->setDefaultState(manager->addDefaultEffect("DefaultShadow_2"));
    remover_->setBeforeState(manager->addBeforeEffect("none"));
    remover_->setUsingState(manager->addUsingEffect("UsingShadow_3"));
    remover_->setAfterState(manager->addAfterEffect("AfterShadow_4"));
    remover_->setClickState(manager->addClickEffect("ClickShadow_2"));
    // pageChange() casts this logic to Logic_11; with a logic of another type the cast gives null
    // and the remover would not be refreshed when the page changes.
    remover_->setLogicCode(manager->addLogic("Logic_11"));
    remover_->setResponsePoint(Vec2(0.39f, 0.29f));
    remover_->setDragPoint(Vec2(0.45f, 0.25f));
    manager->registerTool(remover_);
    // With the anchor at zero, kRemoverPosition is the tool's lower left corner instead of its
    // middle.
    remover_->setAnchorPoint(Vec2::ZERO);
    KJVisibleRect::setPositionAdapted(remover_, kRemoverPosition);
    addToContentLayer(remover_, 0);
    ToolBean bean;
    bean.model = model_;
    bean.brushPath = "content/brush_solid/solid_brush_48.png";
    bean.soundLoop = "sound/tool/cotton_use.mp3";
    bean.soundClick = "sound/tool/tweezers_pick.mp3";
    // Only the starting value; pageChange() rewrites it in the tool's own bean for each new page.
    bean.boneName = removerBonesOf(currentPage_);
    remover_->setLogicData(bean);
}

std::string MakeUpScene::removerBonesOf(int page) {
    // A page the bar does not have gives the remover no bones.
    return page >= 1 && page <= kPageCount ? kRemoverBones[static_cast<std::size_t>(page - 1)] : "";
}

Tool* MakeUpScene::toolAt(int page, int index) const {
    return toolBar_ ? toolBar_->getTool(page, index) : nullptr;
}

bool MakeUpScene::isToolAt(const Tool* tool, int page, int index) const {
    // The null test is needed because toolAt() gives null for an empty place, and a null tool
    // would otherwise match it.
    return tool != nullptr && toolAt(page, index) == tool;
}

// Both ends are included, so 5 to 8 covers four places. A null tool matches none of them.
bool MakeUpScene::isToolOnPage(const Tool* tool, int page, int first, int last) const {
    for (int index = first; index <= last; ++index) {
        if (isToolAt(tool, page, index)) {
            return true;
        }
    }
    return false;
}

// Gives the place from 1 to count, or 0 when the tool is not there. Callers use 0 as "no", which
// works only because places start at 1.
int MakeUpScene::indexOnPage(const Tool* tool, int page, int count) const {
    for (int index = 1; index <= count; ++index) {
        if (isToolAt(tool, page, index)) {
            return index;
        }
    }
    return 0;
}

bool MakeUpScene::isGridTool(const Tool* tool) const {
    for (const auto& [page, index] : kGridTools) {
        if (isToolAt(tool, page, index)) {
            return true;
        }
    }
    return false;
}

void MakeUpScene::toolBegin(Tool* tool) {
    if (tool == nullptr) {
        return;
    }
    CareSceneFrame::playToolSound(tool->getToolBean()->soundClick);
    // Grid tools come first and open the popup through the base class. Those on pages 1, 9 and 10
    // get no voice here; itemClick() plays one for hair, accessories and lenses once an item is
    // picked.
    if (isGridTool(tool)) {
        MakeUpLayer::toolClick(tool);
        if (isToolAt(tool, 2, 1)) {
            frame_.playRandomEffect(kBrowVoices);
        } else if (isToolAt(tool, 2, 2)) {
            frame_.playRandomEffect(kLinerVoices);
        } else if (isToolAt(tool, 3, 1)) {
            frame_.playRandomEffect(kShadowVoices);
        } else if (isToolAt(tool, 3, 2)) {
            frame_.playRandomEffect(kGlitterVoices);
        }
    } else if (isToolOnPage(tool, 4, 5, 8)) {
        frame_.playRandomEffect(kLashVoices);
    } else if (isToolOnPage(tool, 5, 1, 4)) {
        frame_.playRandomEffect(kBlusherVoices);
    } else if (isToolOnPage(tool, 6, 1, 4)) {
        // This condition also does work: it passes the tool's place on to its paint logic before
        // the voice plays. The lip page is tried only when the first call returns false.
        frame_.playRandomEffect(kBronzerVoices);
    } else if (changeRougeIndex(tool) || changeLipRougeIndex(tool)) {
        frame_.playRandomEffect(kLipVoices);
    }
}

// No null check is needed, as isToolAt() turns a null tool away.
void MakeUpScene::toolEnd(Tool* tool) {
    if (isToolOnPage(tool, 2, 1, 2)) {
        frame_.playRandomEffect(kLineEndVoices);
    } else if (isToolOnPage(tool, 5, 1, 4) || isToolOnPage(tool, 6, 1, 4)) {
        playEffect(kThanksVoice, CareSceneFrame::kVoiceGateSeconds);
    }
}

void MakeUpScene::toolClick(Tool* tool) {
    if (tool == nullptr) {
        return;
    }
    // Place 3 on page 10 ends the room. The flag lets a second tap pass without effect, so baking
    // and the scene change are not started twice.
    if (isToolAt(tool, 10, 3)) {
        if (!finishing_) {
            finishing_ = true;
            gotoDressScene();
        }
        return;
    }
    if (isGridTool(tool)) {
        MakeUpLayer::toolClick(tool);
        return;
    }
    // The first places on page 4 choose a lash style; the brushes that use it begin at place 5.
    // Places count from 1 and styles from 0, hence the subtraction.
    if (const int style = indexOnPage(tool, 4, kLashStyleCount); style != 0) {
        changeEyeLashes(tool, style - 1);
        return;
    }
    // A tool that is on neither colour page falls through both calls with nothing changed.
    if (!changeRougeIndex(tool)) {
        changeLipRougeIndex(tool);
    }
}

bool MakeUpScene::changeColourIndex(Tool* tool, int page) {
    // An index other than 0 proves that tool is not null, so getLogic() is called only after that.
    // The result is false both for a tool elsewhere and for one whose logic is not Logic_MakeUp.
    const int index = indexOnPage(tool, page, 8);
    auto* makeUp = index != 0 ? dynamic_cast<Logic_MakeUp*>(tool->getLogic()) : nullptr;
    if (makeUp == nullptr) {
        return false;
    }
    makeUp->updateIndex(index);
    return true;
}

bool MakeUpScene::changeRougeIndex(Tool* tool) {
    return changeColourIndex(tool, 7);
}

bool MakeUpScene::changeLipRougeIndex(Tool* tool) {
    return changeColourIndex(tool, 8);
}

// Gives all the lash brushes the chosen style, whichever of them is used next. The tool that was
// clicked is not needed.
void MakeUpScene::changeEyeLashes(Tool*, int style) {
    lashStyle_ = style;
    playEffect(kLashSound, CareSceneFrame::kVoiceGateSeconds);
    for (int i = 0; i < kLashStyleCount; ++i) {
        // A place the table leaves empty is skipped.
        Tool* brush = toolAt(4, 5 + i);
        if (brush == nullptr) {
            continue;
        }
        // The selected picture is the same for each brush of a style, but the picture in use
        // differs by brush: style 0 starts at number 1, style 1 at 5, and style 2 with i = 3 gives
        // 8 + 3 + 1 = 12. The numbers of two styles stay apart only while i is below 4.
        brush->updateSelectImg(formatted(kLashSelectFormat, style + 1));
        brush->updateUseImg(formatted(kLashUseFormat, 4L * style + i + 1));
        if (auto* makeUp = dynamic_cast<Logic_MakeUp*>(brush->getLogic())) {
            makeUp->updateIndex(style + 1);
        }
    }
}

void MakeUpScene::cancelCurrentTool(Tool* tool) {
    CareToolTray::hideCancelled(tool);
}

// --- Pages -----------------------------------------------------------------------------------------

void MakeUpScene::pageChange(int page) {
    MakeUpLayer::pageChange(page);
    if (model_) {
        // Exact values: a zoom still running is left to finish.
        if (page == kZoomPage && model_->getScale() == 1.0f) {
            model_->runAction(ScaleTo::create(kZoomSeconds, kZoomScale));
        } else if (page != kZoomPage && model_->getScale() == kZoomScale) {
            // Zooming back starts only when a page change finds the scale at exactly kZoomScale.
            // If the zoom page is left halfway through the zoom, the model first finishes growing
            // and returns on a later page change.
            model_->runAction(ScaleTo::create(kZoomSeconds, 1.0f));
        }
    }
    if (remover_ == nullptr) {
        return;
    }
    // The new bones must be in the bean before the logic is refreshed. The canvases of the
    // previous page are dropped first, so that wiping works on this page's bones.
    remover_->getToolBean()->boneName = removerBonesOf(page);
    if (auto* eraser = dynamic_cast<Logic_11*>(remover_->getLogic())) {
        eraser->forgetCanvases();
        eraser->dataRefresh();
    }
}

// --- Finish ----------------------------------------------------------------------------------------

Sprite* MakeUpScene::saveEyeShadow(float dx, float dy) {
    return bakeBones(kEyeBones, dx, dy);
}

// Carries the painted make-up over to the dressed armature as two flat sprites, one for the eyes
// and one for the face. Each is handled on its own, so a failed bake costs only that part, and the
// next scene is entered in any case.
void MakeUpScene::gotoDressScene() {
    Armature* dressed = GameData::getInstance()->getGameArmature();
    Sprite* eye = saveEyeShadow(0.0f, kBakeY);
    Sprite* face = saveMakeUpSprite(kFaceBakeX, kBakeY);
    NodeHelper* helper = NodeHelper::getInstance();
    for (const auto& [bone, baked] : {std::pair{kEyeBone, eye}, std::pair{kFaceBone, face}}) {
        if (baked == nullptr) {
            continue;
        }
        // Switches the texture to nearest-pixel sampling before it is scaled, so that the scaled
        // copy is not blurred by smoothing.
        baked->getTexture()->setAliasTexParameters();
        Sprite* scaled = helper->getScaleSprite(baked, kAccessoryScale);
        Sprite* skin = scaled ? Sprite::createWithSpriteFrame(scaled->getSpriteFrame()) : nullptr;
        // Without a dressed armature the target is null too, so that case ends in the logged check
        // below. A missing skin is skipped before the check and logs nothing.
        Bone* target = dressed ? dressed->getBone(bone) : nullptr;
        if (skin == nullptr ||
            !Log::check(target != nullptr, std::string("MakeUpScene: no dressed bone ") + bone)) {
            continue;
        }
        skin->setFlippedY(true);
        // The baked skin goes into display slot 1, leaving slot 0 alone, and the bone switches to
        // it only if it was really added.
        if (target->addDisplay(skin, 1)) {
            target->changeDisplayWithIndex(1, true);
        }
    }
    GameController::getInstance()->enterScene(GameController::kDressUpScene, kAdsRewarded);
}

// --- Stage -----------------------------------------------------------------------------------------

void MakeUpScene::onEnter() {
    // The base class goes first in both stage hooks, so the frame starts its part on a layer that
    // has already been entered.
    MakeUpLayer::onEnter();
    frame_.onEnter();
}

void MakeUpScene::onEnterTransitionDidFinish() {
    MakeUpLayer::onEnterTransitionDidFinish();
    frame_.onEnterTransitionDidFinish();
}

namespace {
// The initialiser runs when the program loads and files the scene under its name. Only a function
// pointer is stored, so no scene is built yet. Nothing reads the constant, hence maybe_unused; if
// this code is linked from a static library, the linker may drop an object file that nothing
// refers to, and the registration with it.
[[maybe_unused]] const bool kRegistered =
    SceneRegistry::getInstance()->add("MakeUpScene", &MakeUpScene::scene);
} // namespace
