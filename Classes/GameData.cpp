/*
 * Holds the look of the chosen guest and the one armature that wears it, so that scenes can pass
 * the same dressed model on. initGameArmature builds it from the guest's default row and runs
 * dressCategory for each category, which records the item and changes the skins of its bones.
 * showArmatureInNode then moves that same armature from parent to parent. The model id must be set
 * before the build, because setModelId does not touch an existing armature; clearAllData drops it
 * so that a new one can be built.
 */
#include "Classes/GameData.h"

#include "Classes/codebase_mine/core/utils/NodeHelper.h"
#include "engine/2d/Node.h"
#include "engine/2d/Sprite.h"
#include "engine/armature/Armature.h"
#include "engine/armature/ArmatureDataManager.h"
#include "engine/base/Log.h"
#include "engine/renderer/TextureCache.h"

#include <cstdio>

using namespace engine;

namespace {

constexpr const char* kReplaceFolder = "studio/animation/dress/replace/";

constexpr std::array<const char*, 14> kHiddenBones = {
    "suits_1", "suits_2", "suits_3", "bag_1",      "bag_2",      "glove_1",    "glove_2",
    "glove_3", "dress_1", "dress_2", "earrings_1", "headwear_1", "necklace_1", "close_eye",
};

// Guests 1 and 2 wear a dress over nothing else.
constexpr std::array<const char*, 4> kHiddenForDress = {"top_1", "top_2", "bottom_1", "bottom_2"};

template <class... Args> std::string format(const char* pattern, Args... args) {
    // Results longer than 511 characters are cut. The arguments pass through C varargs, so text
    // must be given as const char*, not as std::string.
    char text[512];
    std::snprintf(text, sizeof text, pattern, args...);
    return text;
}

// Bone names join category and part: "top" and 2 give "top_2".
std::string boneName(const std::string& category, int part) {
    return format("%s_%d", category.c_str(), part);
}

// Takes a held node out of the tree and lets it go.
template <class T> void dropHeld(engine::RefPtr<T>& field) {
    // Taken from its parent while the field still holds it, so the node stays alive until the call
    // is over.
    if (field) {
        field->removeFromParent();
        field = nullptr;
    }
}

} // namespace

const std::array<std::string, 11> GameData::kDressCategories = {
    "hair", "top", "bottom", "dress", "headwear", "necklace", "earrings", "bag", "shoes", "suits", "glove",
};

// Columns follow kDressCategories, so a category added or moved there must change here too. The
// first row reads hair 3, dress 3 and shoes 4, with -1 (kNoItem) elsewhere.
const std::array<std::array<int, 11>, GameData::kModelCount> GameData::kModelDefaultDress = {{
    {3, -1, -1, 3, -1, -1, -1, -1, 4, -1, -1},
    {2, -1, -1, 2, -1, -1, -1, -1, 2, -1, -1},
    {1, -1, -1, 1, -1, -1, -1, -1, 1, -1, -1},
    {4, -1, -1, 4, -1, -1, -1, -1, 3, -1, -1},
}};

GameData::GameData() {
    initAllDatas();
}

GameData::~GameData() = default;

void GameData::setSignSprite(Sprite* sprite) {
    signSprite_ = sprite;
}

void GameData::setGameArmature(Armature* armature) {
    gameArmature_ = armature;
}

void GameData::initGameArmature() {
    // An armature that exists keeps what it is wearing, so calling this again does not bring back
    // the default look.
    if (gameArmature_) {
        Log::debug("GameData", "===========================>Game Armature is exist!!");
        return;
    }
    // modelId_ picks the row of kModelDefaultDress below, and setModelId stores any number.
    if (!Log::check(modelId_ >= 0 && modelId_ < kModelCount, "GameData: model id out of range")) {
        return;
    }
    ArmatureDataManager::getInstance()->addArmatureFileInfo(kDressArmatureFile);
    Armature* armature = Armature::create(kDressArmatureName);
    if (!Log::check(armature != nullptr, "GameData: no dressed-model armature")) {
        return;
    }
    setGameArmature(armature);
    NodeHelper* helper = NodeHelper::getInstance();
    helper->setBonesBlendFuncAlpha(armature);

    // Guests count from 0 but their pictures from 1: guest 0 gets dress_in_model_1.png and
    // dress_in_head_1.png.
    const int n = modelId_ + 1;
    helper->changeBoneSkin(armature, "dress_in_model1_2",
                           format("%s%s%d.png", kReplaceFolder, "dress_in_model_", n));
    helper->changeBoneSkin(armature, "dress_in_model1_1",
                           format("%s%s%d.png", kReplaceFolder, "dress_in_head_", n));
    // Must come before the dressing loop, which shows the bones of each worn item again;
    // afterwards it would hide a default dress on dress_1.
    for (const char* bone : kHiddenBones) {
        helper->hideBone(armature, bone);
    }
    for (std::size_t c = 0; c < kDressCategories.size(); ++c) {
        dressCategory(kDressCategories[c], kModelDefaultDress[modelId_][c]);
    }
    if (modelId_ == 1 || modelId_ == 2) {
        for (const char* bone : kHiddenForDress) {
            helper->hideBone(armature, bone);
        }
    }
}

// Needs gameArmature_ to be set, as it is used without a check; initGameArmature sets it before
// the first call.
void GameData::dressCategory(const std::string& category, int item) {
    Armature* armature = gameArmature_.get();
    const char* name = category.c_str();
    if (item == kNoItem) {
        // Parts count up from 1 until a bone is missing, so a gap in the numbering would leave the
        // later parts untouched. The loop further down works the same way.
        for (int part = 1; Bone* bone = armature->getBone(boneName(category, part)); ++part) {
            bone->changeDisplayWithIndex(-1, true);
        }
        return;
    }
    setDressTypeIndex(category, item);
    const bool fromMakeUp = category == "earrings" || category == "headwear" || category == "necklace";
    const std::string fallback =
        format(fromMakeUp ? "content/makeup/%s/%d.png" : "content/dress/%s/%d.png", name, item);
    if (category == "hair") {
        // Each hair style is a movement named after its number, so hair 3 plays "3".
        hairName_ = std::to_string(item);
        armature->getAnimation()->play(hairName_);
    }
    NodeHelper* helper = NodeHelper::getInstance();
    for (int part = 1; armature->getBone(boneName(category, part)); ++part) {
        const std::string bone = boneName(category, part);
        helper->showBone(armature, bone);
        // Dress 3 looks for content/dress/dress/3_1.png, then 3_2.png and so on. Only part 1 falls
        // back to the single picture, content/dress/dress/3.png, so that it is not repeated on
        // every bone; for earrings the fallback lies under content/makeup.
        Sprite* sprite = Sprite::create(format("content/dress/%s/%d_%d.png", name, item, part));
        if (!sprite && part == 1) {
            sprite = Sprite::create(fallback);
        }
        helper->changeBoneSkin(armature, bone, sprite);
    }
}

void GameData::showArmatureInNode(Node* node) {
    if (!node || !gameArmature_) {
        return;
    }
    // Held here while it moves, so leaving its old parent does not destroy it.
    gameArmature_->removeFromParentAndCleanup(true);
    node->addChild(gameArmature_.get());
}

void GameData::setDressTypeIndex(const std::string& category, long index) {
    dressTypeIndex_[category] = index;
}

long GameData::getDressTypeIndex(const std::string& category) const {
    const auto found = dressTypeIndex_.find(category);
    return found == dressTypeIndex_.end() ? kNoItem : found->second;
}

void GameData::clearAllData() {
    modelId_ = 0;
    dressTypeIndex_.clear();
    // The held nodes go before the file info and the textures, because removeUnusedTextures frees
    // only pictures that nothing uses any more.
    dropHeld(signSprite_);
    dropHeld(gameArmature_);
    ArmatureDataManager::getInstance()->removeArmatureFileInfo(kDressArmatureFile);
    TextureCache::getInstance()->removeUnusedTextures();
}
