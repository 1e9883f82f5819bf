#pragma once

#include "Classes/components/ItemGridAdapter.h"
#include "Classes/components/ItemIconCache.h"
#include "Classes/components/StudioLayer.h"
#include "engine/base/RefPtr.h"
#include "engine/base/Size.h"

#include <map>
#include <string>
#include <vector>

namespace engine {
class Armature;
class Node;
class Sprite;
} // namespace engine

class GridView;
class Tool;
class ToolPageControl;

// The make-up base layer: the make-up model armature, the paged tool bar of the make-up table, an
// item grid in a popup filled by the tool that opened it, items put on the model's bones by
// category and number, the icons of each category loaded once, and the painted bones baked into
// one picture. The subclass builds the model, the popup and the grid through the hooks that
// initWithFile calls in order.
class MakeUpLayer : public StudioLayer {
public:
    static constexpr const char* kMakeUpRoot = "content/makeup";
    static constexpr const char* kNoModelForItems = "没有初始化MakeUp界面的模特...";
    static constexpr const char* kNoModelForSkin = "模特未初始化...";
    static constexpr const char* kNoModelForSprite = "makeup model 未初始化...";
    static constexpr const char* kNoAdapter = "数据适配器Apdapter未初始化";

    ~MakeUpLayer() override;

    // The StudioLayer step, then initModel, replaceModel, initSaveBoneNames and initGridAndAdapter.
    bool initWithFile(const std::string& layoutPath) override;
    // Hands the tool manager its six callbacks, bound to this layer's hooks.
    void onEnter() override;
    bool onBackKeyDown() override { return true; }

    virtual void initModel() = 0;
    virtual void replaceModel() = 0;
    virtual void initSaveBoneNames(std::vector<std::string>* names) = 0;
    virtual void initGridAndAdapter() = 0;
    virtual void showGrid() = 0;
    virtual void hideGrid() = 0;
    virtual void clickCallback(engine::Ref*, int) {}
    // A make-up tool takes the item as its picture number (and shows its click effect); any other
    // puts the item on the model. Nothing without an open grid.
    virtual void itemClick(GridView* grid, long index);
    // The item's parts on the category's bones; a first part without a picture hides its bone, the
    // others keep theirs. False without a model or without the category's first bone.
    virtual bool changeClothes(const std::string& category, long index);
    virtual void toolAdded(Tool*) {}
    virtual bool touchTool(Tool*) { return true; }
    virtual void toolCanNotUse(Tool*) {}
    virtual void toolBegin(Tool*) {}
    virtual void toolMove(Tool*) {}
    virtual void toolEnd(Tool*) {}
    // Opens the grid of the tool's category, switches it to another tool's, or closes it when the
    // same tool is tapped again; a tool without a category only closes it.
    virtual void toolClick(Tool* tool);
    // Closes the grid.
    virtual void pageChange(int page);
    virtual std::string getIconPath(const std::string& category);
    virtual std::string getMakeUpRootPath() { return kMakeUpRoot; }
    virtual std::vector<engine::Node*> getIconData(const std::string& category);
    // A copy of the cached list; empty for a category not loaded.
    virtual std::vector<engine::Node*> getIconDataInMap(const std::string& category);
    virtual bool isIconLoaded(const std::string& category);
    virtual std::vector<engine::Node*> loadIconData(const std::string& category);
    virtual void changeGridData(const std::string& category);
    virtual void setMakeUpSizeAndScale(const engine::Size& size, float scale);
    // The listed bones' displays drawn into one picture in armature space, the armature's origin
    // at (width / 2 + dx, dy); mipmapped when both sides are powers of two. Null without GL.
    virtual engine::Sprite* saveMakeUpSprite(float dx, float dy);
    // A sprite of the canvas painted on the bone; an empty sprite when the bone shows no canvas.
    virtual engine::Sprite* getMakeUpSprite(const std::string& boneName);
    // One canvas sprite per listed bone, under the bone's name.
    virtual void saveMakeUpInMap(std::map<std::string, engine::RefPtr<engine::Sprite>>& sprites, bool mipmap);

    // The make-up table as a bar: tags read, every tool's model set, toolAdded called per tool, page
    // changes reaching pageChange; the current page becomes the bar's.
    ToolPageControl* loadTools(const std::string& tablePath, float barHeight, float marginBottom);
    // A picture that does not load changes nothing more than the switch to display 0.
    void changeBoneSkin(const std::string& boneName, const std::string& picturePath);
    // The names' displays drawn into a new texture of the make-up size; see saveMakeUpSprite.
    engine::Sprite* bakeBones(const std::vector<std::string>& names, float dx, float dy);

    engine::Armature* getModel() const { return model_; }
    ToolPageControl* getToolBar() const { return toolBar_; }
    GridView* getGridView() const { return gridView_; }
    ItemGridAdapter* getGridAdapter() const { return gridAdapter_.get(); }
    Tool* getCurrentGridTool() const { return currentGridTool_; }
    int getCurrentPage() const { return currentPage_; }
    const engine::Size& getMakeUpSize() const { return makeUpSize_; }
    float getMakeUpScale() const { return makeUpScale_; }
    const std::vector<std::string>& getSaveBoneNames() const { return saveBoneNames_; }

protected:
    MakeUpLayer() = default;

    GridView* gridView_ = nullptr;
    engine::RefPtr<ItemGridAdapter> gridAdapter_;
    engine::Size makeUpSize_;
    float makeUpScale_ = 0.0f;
    std::vector<std::string> saveBoneNames_;
    ItemIconCache icons_;
    engine::Armature* model_ = nullptr;
    ToolPageControl* toolBar_ = nullptr;
    Tool* currentGridTool_ = nullptr;
    int currentPage_ = 1;
};
