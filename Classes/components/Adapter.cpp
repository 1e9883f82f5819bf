/*
 * Keeps the item list and the grid's children in step: an added item is stored, shown to itemView
 * with its position and then handed to the grid, while setDatas takes the old items out first.
 */
#include "Classes/components/Adapter.h"

#include "Classes/components/GridView.h"
#include "engine/base/Create.h"
#include "engine/base/Log.h"

using namespace engine;

Adapter* Adapter::create(GridView* grid) {
    return engine::createPlain<Adapter>(grid);
}

Adapter::Adapter(GridView* grid) : grid_(grid) {
    if (Log::check(grid_ != nullptr, "Adapter needs a grid")) {
        grid_->setAdapter(this);
    }
}

Adapter::~Adapter() = default;

void Adapter::setDatas(const std::vector<Node*>& items) {
    if (grid_ != nullptr) {
        // Runs before items_ is cleared, while the list still holds a reference to each node the
        // grid is asked to remove.
        for (const RefPtr<Node>& old : items_) {
            grid_->removeItem(old.get());
        }
    }
    items_.clear();
    addDatas(items);
}

void Adapter::addDatas(const std::vector<Node*>& items) {
    for (Node* item : items) {
        addData(item);
    }
}

void Adapter::addData(Node* item) {
    if (!Log::check(item != nullptr, "Adapter::addData: null item")) {
        return;
    }
    items_.emplace_back(item);
    // The size after the insertion is the position counted from 1: with two items held, the next
    // one gets 3.
    itemView(item, static_cast<long>(items_.size()));
    if (grid_ != nullptr) {
        grid_->addGridChild(item);
    }
}

void Adapter::refresh() {
    // Loops over a copy, so an itemRefresh override may change the list without breaking the loop.
    const auto items = items_;
    for (std::size_t i = 0; i < items.size(); ++i) {
        itemRefresh(items[i].get(), static_cast<long>(i + 1));
    }
}

long Adapter::getCount() const {
    return static_cast<long>(items_.size());
}

bool Adapter::isEmpty() const {
    return items_.empty();
}

void Adapter::itemDown(Node* node) {
    if (node != nullptr) {
        node->setOpacity(kPressedOpacity);
    }
}

void Adapter::itemUp(Node* node) {
    if (node != nullptr) {
        node->setOpacity(255);
    }
}

void Adapter::itemCancel(Node* node) {
    if (node != nullptr) {
        node->setOpacity(255);
    }
}

void Adapter::itemView(Node*, long) {}

void Adapter::itemRefresh(Node*, long) {}
