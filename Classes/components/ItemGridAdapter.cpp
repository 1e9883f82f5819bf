/*
 * Turns loose icons into grid cells and remembers which position is chosen in each category.
 * setData wraps the icons and sets the current category, which setChoose and defaultChoose then
 * act on; itemView adds the border to a cell separately, so the code that shows borders skips
 * cells without one. An empty border picture means no borders and stops setData and setChoose from
 * recording a choice.
 */
#include "Classes/components/ItemGridAdapter.h"

#include "Classes/components/GridView.h"
#include "engine/2d/Sprite.h"
#include "engine/base/Create.h"
#include "engine/base/Log.h"

using namespace engine;

ItemGridAdapter* ItemGridAdapter::create(GridView* grid, const std::string& borderPicture) {
    return engine::createPlain<ItemGridAdapter>(grid, borderPicture);
}

ItemGridAdapter::ItemGridAdapter(GridView* grid, const std::string& borderPicture)
    : Adapter(grid), borderPicture_(borderPicture) {}

ItemGridAdapter::~ItemGridAdapter() = default;

void ItemGridAdapter::setData(const std::vector<Node*>& icons, const std::string& category) {
    category_ = category;
    std::vector<Node*> cells;
    cells.reserve(icons.size());
    for (Node* icon : icons) {
        if (!Log::check(icon != nullptr, "ItemGridAdapter::setData: null icon")) {
            continue;
        }
        // Detaching may release the last reference, so this one holds the icon until its cell owns
        // it.
        RefPtr<Node> keep(icon);
        if (icon->getParent() != nullptr) {
            icon->removeFromParentAndCleanup(false);
        }
        Sprite* cell = Sprite::create();
        const Size& size = icon->getContentSize();
        cell->setContentSize(size);
        icon->setPosition(size.width / 2.0f, size.height / 2.0f);
        cell->addChild(icon, kIconZOrder, kIconTag);
        cells.push_back(cell);
    }
    setDatas(cells);
    // Only a category without a record gets position 1, so an earlier choice survives new data. No
    // border is shown here; that takes defaultChoose or setChoose.
    if (!borderPicture_.empty() && chosen.find(category_) == chosen.end()) {
        chosen[category_] = 1;
    }
}

void ItemGridAdapter::itemView(Node* node, long) {
    // The tag test keeps a cell viewed again from getting a second border.
    if (borderPicture_.empty() || node == nullptr || node->getChildByTag(kBorderTag) != nullptr) {
        return;
    }
    Sprite* border = Sprite::create(borderPicture_);
    if (border == nullptr) {
        return;
    }
    border->setPosition(node->getContentSize().width / 2.0f, node->getContentSize().height / 2.0f);
    border->setVisible(false);
    node->addChild(border, kBorderZOrder, kBorderTag);
}

void ItemGridAdapter::itemDown(Node* node) {
    Adapter::itemDown(node);
    if (!itemDownDelegate_ || node == nullptr) {
        return;
    }
    int position = -1;
    const auto& items = getItems();
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (items[i].get() == node) {
            position = static_cast<int>(i);
            break;
        }
    }
    // The copy stays valid if the callback sets another delegate.
    auto delegate = itemDownDelegate_;
    delegate(node->getChildByTag<Sprite>(kIconTag), position);
}

void ItemGridAdapter::showBorderOnly(long position) {
    const auto& items = getItems();
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (Node* border = items[i]->getChildByTag(kBorderTag)) {
            // Positions count from 1: 3 shows the border of items[2], and 0 matches no cell and
            // hides them all.
            border->setVisible(static_cast<long>(i + 1) == position);
        }
    }
}

void ItemGridAdapter::setChoose(long position) {
    if (borderPicture_.empty()) {
        return;
    }
    showBorderOnly(position);
    chosen[category_] = position;
}

void ItemGridAdapter::defaultChoose() {
    const auto found = chosen.find(category_);
    if (found == chosen.end()) {
        return;
    }
    showBorderOnly(found->second);
}

long ItemGridAdapter::getChooseIndex(const std::string& category) const {
    const auto found = chosen.find(category);
    return found == chosen.end() ? 1 : found->second;
}

Node* ItemGridAdapter::getItem(long position) const {
    const auto& items = getItems();
    // With an empty grid the size is 0, so every position is refused.
    if (position < 1 || position > static_cast<long>(items.size())) {
        return nullptr;
    }
    return items[position - 1].get();
}
