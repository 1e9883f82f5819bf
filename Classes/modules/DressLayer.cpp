/*
 * Puts item pictures and scaled renderings on the bones of a model armature and hands out the
 * icons of each category. Set-up runs the subclass hooks in a fixed order, and only when the base
 * layout was built. Icons come from a cache that is filled on the first request for a category.
 * Make-up sprites go through changeSkinWithScale into display 0 of a bone, while clothes are
 * looked up by category and item number; both depend on model_, which the subclass provides.
 */
#include "Classes/modules/DressLayer.h"

#include "Classes/components/ItemParts.h"
#include "engine/2d/RenderTexture.h"
#include "engine/2d/Sprite.h"
#include "engine/2d/SpriteFrame.h"
#include "engine/armature/Armature.h"
#include "engine/armature/Bone.h"
#include "engine/armature/DisplayManager.h"
#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/renderer/Texture2D.h"
#include "engine/renderer/TextureCache.h"

using namespace engine;

namespace {
constexpr const char* kNoModel = "没有初始化dress界面的模特...";
constexpr const char* kNoDressModel = "dress model 未初始化...";
} // namespace

DressLayer::~DressLayer() = default;

bool DressLayer::initWithFile(const std::string& layoutPath) {
    const bool built = StudioLayer::initWithFile(layoutPath);
    if (built) {
        // The model comes first, so the two later hooks can rely on model_.
        initModel();
        replaceModel();
        initGridAndAdapter();
    }
    return built;
}

void DressLayer::itemClick(GridView*, long) {}

void DressLayer::changeGridData(const std::string&) {}

std::string DressLayer::getIconPath(const std::string& category) {
    return getDressRootPath() + "/" + category + "/icon";
}

std::string DressLayer::getDressRootPath() {
    return kDressRoot;
}

std::vector<Node*> DressLayer::getIconData(const std::string& category) {
    return isIconLoaded(category) ? getIconDataInMap(category) : loadIconData(category);
}

std::vector<Node*> DressLayer::getIconDataInMap(const std::string& category) {
    return icons_.cached(category);
}

bool DressLayer::isIconLoaded(const std::string& category) {
    return icons_.isLoaded(category);
}

std::vector<Node*> DressLayer::loadIconData(const std::string& category) {
    return icons_.load(category, getIconPath(category), "DressLayer");
}

void DressLayer::changeMakeUps(const std::map<std::string, Sprite*>& sprites, float scale) {
    // Checked once here, so a missing model is logged once and not for each sprite. A null sprite
    // or an unknown bone skips just its own entry.
    if (!Log::check(model_ != nullptr, kNoDressModel)) {
        return;
    }
    for (const auto& [bone, sprite] : sprites) {
        changeSkinWithScale(bone, sprite, scale);
    }
}

void DressLayer::changeClothes(const std::string& category, long item, bool hide) {
    if (!Log::check(model_ != nullptr, kNoModel)) {
        return;
    }
    ItemParts::dress(model_, getDressRootPath(), category, item,
                     hide ? ItemParts::Missing::HideAll : ItemParts::Missing::Keep);
}

std::string DressLayer::getIconName(const std::string& category, int index) {
    return "dress/" + category + "/icon/" + std::to_string(index) + ".png";
}

RefPtr<Sprite> DressLayer::renderScaled(const std::string& path, float scale) {
    Sprite* picture = Sprite::create(path);
    if (!Log::check(picture != nullptr, "DressLayer: the picture \"" + path + "\" does not load")) {
        return nullptr;
    }
    // With the corner as anchor the picture fills the texture from its origin. Anchored at its
    // centre, only the upper right quarter would land inside.
    picture->setAnchorPoint(Vec2::ZERO);
    picture->setPosition(Vec2::ZERO);
    const Size size = picture->getContentSize();
    picture->setScale(scale);
    // The casts cut fractions off: a picture 101 wide at scale 0.5 gives a texture 50 wide. A side
    // that comes out as 0 leaves nothing to draw into.
    RenderTexture* texture =
        RenderTexture::create(static_cast<int>(size.width * scale), static_cast<int>(size.height * scale));
    if (!Log::check(texture != nullptr, "DressLayer: no render texture for \"" + path + "\"")) {
        return nullptr;
    }
    texture->beginWithClear(0.0f, 0.0f, 0.0f, 0.0f);
    texture->visitNode(picture);
    texture->end();
    // This reference must be taken before the sprite leaves its parent, which gives up its own
    // reference on removal.
    RefPtr<Sprite> sprite(texture->getSprite());
    sprite->getTexture()->setAntiAliasTexParameters();
    // Taken out of the render texture; the sprite keeps the texture alive.
    sprite->removeFromParentAndCleanup(false);
    return sprite;
}

Sprite* DressLayer::getScaleSprite(const std::string& path, float scale) {
    RefPtr<Sprite> sprite = renderScaled(path, scale);
    if (!sprite) {
        return nullptr;
    }
    // The reference passes from the RefPtr to the autorelease pool, so a caller who wants to keep
    // the sprite must retain it or add it to a parent.
    Sprite* raw = sprite.detach();
    raw->autorelease();
    return raw;
}

Sprite* DressLayer::getScaleSkin(const std::string& path, float scale) {
    RefPtr<Sprite> rendered = renderScaled(path, scale);
    if (!rendered) {
        return nullptr;
    }
    Sprite* skin = Sprite::createWithSpriteFrame(rendered->getSpriteFrame());
    // The flip belongs to a sprite and not to its frame, so the new sprite has to set its own.
    if (skin != nullptr) {
        skin->setFlippedY(true);
    }
    return skin;
}

void DressLayer::changeSkinWithScale(const std::string& boneName, Node* node, float scale) {
    if (!Log::check(model_ != nullptr, kNoDressModel) ||
        !Log::check(node != nullptr, "DressLayer::changeSkinWithScale: no node")) {
        return;
    }
    Bone* bone = model_->getBone(boneName);
    if (bone == nullptr) {
        return;
    }
    const BoneData* data = bone->getBoneData();
    // The offset shrinks as the scale nears 1: a bone resting at x = 40 gives 10 at scale 0.75 and
    // 0 at full size.
    node->setPosition(data->x * (1.0f - scale), data->y * (1.0f - scale));
    node->setScale(scale);
    // The bone switches only once the node is in slot 0, so a refused display leaves the current
    // one showing.
    if (bone->addDisplay(node, 0)) {
        bone->changeDisplayWithIndex(0, true);
    }
}
