#pragma once

#include "engine/base/Create.h"

#include "Classes/components/Adapter.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace engine {
class Sprite;
}

// The adapter of the game's item grids: each icon sits in a cell with a hidden selection border,
// the chosen position (from 1) is kept per category and shown by the border, and a press reports
// the cell's icon with its position from 0 (or -1), so the icon can be dragged out.
class ItemGridAdapter : public Adapter {
    friend struct engine::CreateAccess;

public:
    using ItemDownDelegate = std::function<void(engine::Sprite* icon, int position)>;

    static constexpr uint32_t kIconTag = 30;
    static constexpr uint32_t kBorderTag = 10;
    static constexpr int kIconZOrder = 10;
    static constexpr int kBorderZOrder = 0;

    static ItemGridAdapter* create(GridView* grid, const std::string& borderPicture);
    ~ItemGridAdapter() override;

    void itemDown(engine::Node* node) override;
    void itemView(engine::Node* node, long position) override;
    virtual void setData(const std::vector<engine::Node*>& icons, const std::string& category);

    void setItemDownDelegate(ItemDownDelegate delegate) { itemDownDelegate_ = std::move(delegate); }
    void setChoose(long position);
    void defaultChoose();
    // 1 when nothing was recorded for the category.
    long getChooseIndex(const std::string& category) const;
    // The cell at the position from 1; null out of range.
    engine::Node* getItem(long position) const;
    const std::string& getType() const { return category_; }

    // The chosen position per category. Scenes insert the positions they keep elsewhere.
    std::map<std::string, long> chosen;

protected:
    ItemGridAdapter(GridView* grid, const std::string& borderPicture);

private:
    void showBorderOnly(long position);

    std::string borderPicture_;
    std::string category_;
    ItemDownDelegate itemDownDelegate_;
};
