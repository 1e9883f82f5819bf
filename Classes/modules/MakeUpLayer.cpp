/*
 * Links a tool bar, an item grid and a model armature, then turns the painted bones into sprites.
 * A tapped tool becomes currentGridTool_ and its target path picks the category shown in the grid;
 * a tapped item then goes either to that tool's make-up logic or onto the model's bones. The names
 * gathered in saveBoneNames_ during set-up decide which bones are later drawn into one picture or
 * handed out one by one. The bake size has to be set before a bake, since it starts out empty.
 */
#include "Classes/modules/MakeUpLayer.h"

#include "Classes/codebase_mine/component/runtimetool/tool_effect/PaintLogics.h"
#include "Classes/components/GridView.h"
#include "Classes/components/ItemParts.h"
#include "Classes/components/runtimetool/Tool.h"
#include "Classes/components/runtimetool/ToolHooks.h"
#include "Classes/components/runtimetool/ToolManager.h"
#include "Classes/components/runtimetool/ToolPageControl.h"
#include "Classes/components/runtimetool/ToolTableLoader.h"
#include "Classes/components/scribble/ScribbleArmatureNode.h"
#include "engine/2d/RenderTexture.h"
#include "engine/2d/Sprite.h"
#include "engine/armature/Armature.h"
#include "engine/armature/Bone.h"
#include "engine/armature/DisplayManager.h"
#include "engine/base/Log.h"
#include "engine/base/Mat4.h"
#include "engine/renderer/Texture2D.h"

#include <GLES2/gl2.h>

using namespace engine;

namespace {
constexpr const char* kTag = "MakeUpLayer";

void mipmapped(Texture2D* texture) {
    // The mipmap filter is set only when the levels exist; a texture without them would be
    // incomplete for that filter and sample as black.
    if (texture != nullptr && texture->generateMipmap()) {
        texture->setTexParameters(GL_LINEAR_MIPMAP_LINEAR, GL_LINEAR, GL_CLAMP_TO_EDGE, GL_CLAMP_TO_EDGE);
    }
}

// A sprite of the whole texture, upright and blended as premultiplied alpha.
Sprite* uprightSprite(Texture2D* texture) {
    Sprite* sprite = Sprite::createWithTexture(texture);
    if (sprite != nullptr) {
        // Rows of a rendered texture run from the bottom up, so an unflipped sprite would show it
        // upside down.
        sprite->setFlippedY(true);
        // Drawing into the texture has already multiplied the colours by alpha; ordinary blending
        // would do so again and darken soft edges.
        sprite->setBlendFunc(BlendFunc::ALPHA_PREMULTIPLIED);
    }
    return sprite;
}
} // namespace

MakeUpLayer::~MakeUpLayer() = default;

bool MakeUpLayer::initWithFile(const std::string& layoutPath) {
    const bool built = StudioLayer::initWithFile(layoutPath);
    if (built) {
        initModel();
        replaceModel();
        // The list is filled once the model is in place, so the hook can look at its bones.
        initSaveBoneNames(&saveBoneNames_);
        initGridAndAdapter();
    }
    return built;
}

void MakeUpLayer::onEnter() {
    // The hooks are bound on each entry, so the layer on stage takes over the tool callbacks again
    // after another one has held them.
    StudioLayer::onEnter();
    ToolHooks::bindUse(this);
    ToolHooks::bindClick(this);
    ToolHooks::bindTouch(this);
}

ToolPageControl* MakeUpLayer::loadTools(const std::string& tablePath, float barHeight, float marginBottom) {
    return ToolTableLoader::loadTaggedTools(this, tablePath, barHeight, marginBottom, currentPage_);
}

// --- Grid ------------------------------------------------------------------------------------------

void MakeUpLayer::toolClick(Tool* tool) {
    if (tool == nullptr) {
        return;
    }
    const std::string& category = tool->getToolBean()->targetPath;
    if (category.empty()) {
        hideGrid();
    } else if (tool == currentGridTool_) {
        hideGrid();
        currentGridTool_ = nullptr;
    } else {
        // The data is changed before the grid is shown, so it opens with the new category and not
        // with the previous tool's items.
        currentGridTool_ = tool;
        changeGridData(category);
        showGrid();
    }
}

void MakeUpLayer::pageChange(int) {
    // Forgetting the tool matters: otherwise the first tap on it after coming back would count as
    // a second tap and close the grid instead of opening it.
    currentGridTool_ = nullptr;
    hideGrid();
}

void MakeUpLayer::itemClick(GridView*, long index) {
    if (currentGridTool_ == nullptr) {
        return;
    }
    // Holds the tool for the whole call, since the effect or an overridden hook may change
    // currentGridTool_ or drop the tool.
    RefPtr<Tool> tool(currentGridTool_);
    if (auto* makeUp = dynamic_cast<Logic_MakeUp*>(tool->getLogic())) {
        makeUp->updateIndex(index);
        // A locked tool still takes the new picture number and only skips the click effect.
        if (!tool->isActionLock()) {
            ToolManager* manager = ToolManager::getInstance();
            manager->executeEffect(tool.get(), tool->getClickState(), manager->getClickNames(), true);
        }
    } else {
        changeClothes(tool->getToolBean()->targetPath, index);
    }
    // The choice is marked on both paths, also when a locked tool skipped its effect.
    if (gridAdapter_) {
        gridAdapter_->setChoose(index);
    }
}

std::string MakeUpLayer::getIconPath(const std::string& category) {
    return getMakeUpRootPath() + "/" + category + "/icon";
}

std::vector<Node*> MakeUpLayer::getIconData(const std::string& category) {
    return isIconLoaded(category) ? getIconDataInMap(category) : loadIconData(category);
}

std::vector<Node*> MakeUpLayer::getIconDataInMap(const std::string& category) {
    return icons_.cached(category);
}

bool MakeUpLayer::isIconLoaded(const std::string& category) {
    return icons_.isLoaded(category);
}

std::vector<Node*> MakeUpLayer::loadIconData(const std::string& category) {
    return icons_.load(category, getIconPath(category), kTag);
}

void MakeUpLayer::changeGridData(const std::string& category) {
    if (!Log::check(gridAdapter_ != nullptr, kNoAdapter)) {
        return;
    }
    // The default choice comes after the new data, since it applies to the list now in the grid.
    gridAdapter_->setData(getIconData(category), category);
    gridAdapter_->defaultChoose();
}

// --- Model -----------------------------------------------------------------------------------------

bool MakeUpLayer::changeClothes(const std::string& category, long index) {
    if (!Log::check(model_ != nullptr, kNoModelForItems)) {
        return false;
    }
    return ItemParts::dress(model_, getMakeUpRootPath(), category, index, ItemParts::Missing::HideFirst);
}

void MakeUpLayer::changeBoneSkin(const std::string& boneName, const std::string& picturePath) {
    if (!Log::check(model_ != nullptr, kNoModelForSkin)) {
        return;
    }
    Bone* bone = model_->getBone(boneName);
    if (bone == nullptr) {
        return;
    }
    DisplayManager* displays = bone->getDisplayManager();
    // A bone without displays has nothing to switch to; it gets its first one from addDisplay
    // below.
    if (displays->getDisplayCount() > 0) {
        bone->changeDisplayWithIndex(0, true);
    }
    Sprite* picture = Sprite::create(picturePath);
    if (picture == nullptr) {
        return;
    }
    // An existing skin just takes the new frame and stays in its slot. Any other display, or none,
    // calls for a new sprite in slot 0, which then has to be selected.
    if (displays->isSkin(0)) {
        displays->setSkinSpriteFrame(0, picture->getSpriteFrame());
    } else if (bone->addDisplay(picture, 0)) {
        bone->changeDisplayWithIndex(0, true);
    }
}

// --- Bake ------------------------------------------------------------------------------------------

void MakeUpLayer::setMakeUpSizeAndScale(const Size& size, float scale) {
    makeUpSize_ = size;
    makeUpScale_ = scale;
}

Sprite* MakeUpLayer::saveMakeUpSprite(float dx, float dy) {
    return bakeBones(saveBoneNames_, dx, dy);
}

Sprite* MakeUpLayer::bakeBones(const std::vector<std::string>& names, float dx, float dy) {
    // Fractions are cut off, and the centre below is worked out from these whole numbers. With
    // width 400 and dx = 10, the armature's origin lands at x = 210.
    const int width = static_cast<int>(makeUpSize_.width);
    const int height = static_cast<int>(makeUpSize_.height);
    RenderTexture* texture = RenderTexture::create(width, height);
    if (!Log::check(texture != nullptr, "MakeUpLayer: no render texture for the bake")) {
        return nullptr;
    }
    // The displays are drawn in armature space, wherever the model stands on screen.
    const Mat4 shift = Mat4::createTranslation(static_cast<float>(width) / 2.0f + dx, dy);
    texture->beginWithClear(0.0f, 0.0f, 0.0f, 0.0f);
    for (const std::string& name : names) {
        // Names are drawn in list order, so later bones cover earlier ones. An unknown bone or one
        // without a display is skipped; with no model at all the result is a blank picture, not
        // null.
        Bone* bone = model_ ? model_->getBone(name) : nullptr;
        Node* display = bone ? bone->getDisplayRenderNode() : nullptr;
        if (display != nullptr) {
            // The bone's transform applies first and the shift second, so dx and dy move the
            // picture in texture pixels whatever the bone's rotation or scale.
            texture->visitNode(display, shift * bone->getNodeToArmatureTransform());
        }
    }
    texture->end();
    // Done after end, so the smaller levels are made from the finished picture.
    mipmapped(texture->getTexture());
    return uprightSprite(texture->getTexture());
}

Sprite* MakeUpLayer::getMakeUpSprite(const std::string& boneName) {
    if (!Log::check(model_ != nullptr, kNoModelForSprite)) {
        return Sprite::create();
    }
    Bone* bone = model_->getBone(boneName);
    auto* canvas = bone ? dynamic_cast<ScribbleArmatureNode*>(bone->getDisplayRenderNode()) : nullptr;
    // Covers a missing bone, a display of another kind and a canvas not yet created; the cast
    // gives null for the first two.
    if (canvas == nullptr || canvas->getCanvas() == nullptr) {
        return Sprite::create();
    }
    // The sprite uses the canvas's own texture and not a copy, so painting on the canvas
    // afterwards shows in the sprite too.
    return uprightSprite(canvas->getCanvas()->getTexture());
}

void MakeUpLayer::saveMakeUpInMap(std::map<std::string, RefPtr<Sprite>>& sprites, bool mipmap) {
    sprites.clear();
    for (const std::string& name : saveBoneNames_) {
        Sprite* sprite = getMakeUpSprite(name);
        // The texture is shared with the canvas, so this changes how the bone itself is filtered
        // as well. An empty sprite may have no texture, which the helper accepts.
        if (mipmap && sprite != nullptr) {
            mipmapped(sprite->getTexture());
        }
        // The map's RefPtr keeps the sprite alive after this frame. A bone without a canvas still
        // gets an entry, holding an empty sprite.
        sprites[name] = sprite;
    }
}
