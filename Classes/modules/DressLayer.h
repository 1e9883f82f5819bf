#pragma once

#include "Classes/components/ItemGridAdapter.h"
#include "Classes/components/ItemIconCache.h"
#include "Classes/components/StudioLayer.h"
#include "engine/base/RefPtr.h"

#include <map>
#include <string>
#include <vector>

namespace engine {
class Armature;
class Node;
class Sprite;
} // namespace engine

class GridView;

// The dress-up base layer: a model armature dressed from item pictures found by name, an item grid
// with its adapter, the icons of each category loaded once, and pictures rendered at a reduced
// scale to be used as bone skins. The subclass creates the model, the popup and the grid through
// the hooks that initWithFile calls in order.
//
// An item's part k of category c is the picture "<root>/c/<item>_k.png" (part 1 also
// "<root>/c/<item>.png") on the bone "c_k".
class DressLayer : public StudioLayer {
public:
    static constexpr const char* kDressRoot = "content/dress";

    ~DressLayer() override;

    // The StudioLayer step, then initModel, replaceModel and initGridAndAdapter.
    bool initWithFile(const std::string& layoutPath) override;

    virtual void initModel() = 0;
    virtual void replaceModel() = 0;
    virtual void initGridAndAdapter() = 0;
    virtual void showGrid() = 0;
    virtual void hideGrid() = 0;
    virtual void itemClick(GridView* grid, long index);
    virtual void changeGridData(const std::string& category);
    virtual std::string getIconPath(const std::string& category);
    virtual std::string getDressRootPath();
    // The cached icons, loading them on first use.
    virtual std::vector<engine::Node*> getIconData(const std::string& category);
    // A copy of the cached list; empty for a category not loaded.
    virtual std::vector<engine::Node*> getIconDataInMap(const std::string& category);
    virtual bool isIconLoaded(const std::string& category);
    // Counts the icon folder's pictures, creates "<folder>/1.png" ... and caches them; pictures that
    // do not load are skipped.
    virtual std::vector<engine::Node*> loadIconData(const std::string& category);
    // Each sprite goes on the model bone of its name through changeSkinWithScale.
    virtual void changeMakeUps(const std::map<std::string, engine::Sprite*>& sprites, float scale);
    // Dresses the parts of the item on the category's bones; with `hide` a part without a picture
    // is taken off, without it the part keeps what it showed.
    virtual void changeClothes(const std::string& category, long item, bool hide);
    virtual std::string getIconName(const std::string& category, int index);

    // The picture drawn at `scale` into a texture of the scaled size, as that texture's sprite.
    // Null (logged) when the picture does not load.
    engine::Sprite* getScaleSprite(const std::string& path, float scale);
    // The same rendering as a new sprite on the texture's frame, flipped vertically.
    engine::Sprite* getScaleSkin(const std::string& path, float scale);
    // The node at the bone's rest position times (1 - scale), at that scale, as display 0, shown.
    void changeSkinWithScale(const std::string& boneName, engine::Node* node, float scale);

    engine::Armature* getModel() const { return model_; }
    GridView* getGridView() const { return gridView_; }
    ItemGridAdapter* getGridAdapter() const { return gridAdapter_.get(); }
    const std::string& getCategoryName() const { return categoryName_; }

protected:
    DressLayer() = default;

    // Not owned: the subclass's model (the dress-up scene's is the shared one).
    engine::Armature* model_ = nullptr;
    GridView* gridView_ = nullptr;
    engine::RefPtr<ItemGridAdapter> gridAdapter_;
    std::string categoryName_;

private:
    engine::RefPtr<engine::Sprite> renderScaled(const std::string& path, float scale);

    ItemIconCache icons_;
};
