#pragma once

#include "engine/2d/Node.h"
#include "engine/base/Create.h"
#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"

#include <vector>

class GridView;

// Fills a GridView with items and gives a pressed item its feedback (dimmed to opacity 150).
// Positions handed to itemView and itemRefresh count from 1.
class Adapter : public engine::Ref {
    friend struct engine::CreateAccess;

public:
    static constexpr uint8_t kPressedOpacity = 150;

    // A plain adapter registered with the grid.
    static Adapter* create(GridView* grid);
    ~Adapter() override;

    virtual void setDatas(const std::vector<engine::Node*>& items);
    virtual void addDatas(const std::vector<engine::Node*>& items);
    virtual void addData(engine::Node* item);
    virtual void refresh();
    virtual long getCount() const;
    virtual bool isEmpty() const;
    virtual void itemDown(engine::Node* node);
    virtual void itemUp(engine::Node* node);
    virtual void itemCancel(engine::Node* node);
    virtual void itemView(engine::Node* node, long position);
    virtual void itemRefresh(engine::Node* node, long position);

    GridView* getGridView() const { return grid_; }
    const std::vector<engine::RefPtr<engine::Node>>& getItems() const { return items_; }

protected:
    // Registers itself with the grid (which retains it).
    explicit Adapter(GridView* grid);

private:
    friend class GridView;

    // The grid lets go of its adapter (replaced, or the grid is gone).
    void detachGrid() { grid_ = nullptr; }

    GridView* grid_ = nullptr;
    std::vector<engine::RefPtr<engine::Node>> items_;
};
