#pragma once

#include "Classes/components/PageStripLayer.h"
#include "engine/base/Create.h"
#include "engine/base/RefPtr.h"

#include <functional>
#include <string>
#include <vector>

namespace engine {
class Event;
class Layer;
class Sprite;
class Touch;
} // namespace engine

// A horizontal strip of pages of evenly spread items, swiped page by page, with page dots below.
// A tap dims the item while pressed and reports it. Pages and items are numbered from 1 in the
// operations; the item-click delegate and getCurPageIndex count from 0.
class PageViewer : public PageStripLayer {
    friend struct engine::CreateAccess;

public:
    using ItemClickDelegate = std::function<void(engine::Node* item, int page, int itemIndex)>;

    static constexpr float kPressSlop = 10.0f;
    static constexpr float kSnapSeconds = kGlideSeconds;
    static constexpr uint8_t kPressedOpacity = 127;

    // Visible width x height, positioned by its centre.
    static PageViewer* create(float height);

    // setMarginBottom (the y of item bottoms inside their page), setIndicate, setPage (at once,
    // without a callback; the next draw moves the pages), getPageCount and getDots come with the
    // strip.
    void setItemClickDelegate(ItemClickDelegate delegate) { itemClickDelegate_ = std::move(delegate); }

    // Onto that page when it exists, else onto a new last page.
    void addItem(engine::Node* node, int page);
    // Always onto a new last page.
    void addItem(engine::Node* node);
    engine::Node* getItem(int page, int index) const;
    std::vector<engine::Node*> getPageItems(int page) const;

    // Slides to the page over the seconds, then calls done with the page.
    void scrollToPage(int page, float seconds, std::function<void(int)> done);
    int getCurPageIndex() const { return currentPage_; }

    // Reads the file; fills nothing.
    void loadItemConfig(const std::string& path, std::vector<std::string>& values);

    engine::Layer* getPage(int page) const;

    // Called with the new page (from 1) when a swipe turns the page. Owners assign it directly.
    std::function<void(int)> pageChangeCallback;

protected:
    PageViewer() = default;
    bool initWithHeight(float height);
    void pageTurned(int page) override;
    void releaseOutOfRange() override;

private:
    bool stripTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void stripTouchMoved(engine::Touch* touch, engine::Event* event) override;
    // A cancelled touch counts as a release.
    void stripTouchEnded(engine::Touch* touch, engine::Event* event) override;
    void appendItemPage();

    engine::Node* pressedItem_ = nullptr;
    ItemClickDelegate itemClickDelegate_;
    // Retained, so an item taken away by its owner never leaves a dangling entry.
    std::vector<engine::RefPtr<engine::Node>> items_;
    std::vector<std::vector<engine::RefPtr<engine::Node>>> pageItems_;
};
