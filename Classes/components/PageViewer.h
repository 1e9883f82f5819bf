#pragma once

#include "engine/2d/EventListenerTouchOneByOne.h"
#include "engine/2d/LayerColor.h"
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
class PageViewer : public engine::LayerColor {
    friend struct engine::CreateAccess;

public:
    using ItemClickDelegate = std::function<void(engine::Node* item, int page, int itemIndex)>;

    static constexpr int kDotZOrder = 100;
    static constexpr uint32_t kSelectedDotTag = 1001;
    static constexpr float kDotSpacing = 20.0f;
    static constexpr float kPressSlop = 10.0f;
    static constexpr float kSnapSeconds = 0.2f;
    static constexpr uint8_t kPressedOpacity = 127;

    // Visible width x height, positioned by its centre.
    static PageViewer* create(float height);
    ~PageViewer() override;

    void onEnter() override;
    void visit(engine::Renderer* renderer, const engine::Mat4& parentTransform,
               uint32_t parentFlags) override;
    void update(float dt) override;

    virtual void scrollPages(float offset);
    virtual void handleMoveLogic(engine::Touch* touch);
    virtual void handleReleaseLogic(engine::Touch* touch, bool turn);
    virtual void doLayout();

    // The y of item bottoms inside their page.
    void setMarginBottom(float margin) { marginBottom_ = margin; }
    void setIndicate(const std::string& dotPicture, const std::string& selectedDotPicture);
    void setItemClickDelegate(ItemClickDelegate delegate) { itemClickDelegate_ = std::move(delegate); }

    // Onto that page when it exists, else onto a new last page.
    void addItem(engine::Node* node, int page);
    // Always onto a new last page.
    void addItem(engine::Node* node);
    engine::Node* getItem(int page, int index) const;
    std::vector<engine::Node*> getPageItems(int page) const;

    // At once, without a callback; the next draw moves the pages.
    void setPage(int page);
    // Slides to the page over the seconds, then calls done with the page.
    void scrollToPage(int page, float seconds, std::function<void(int)> done);
    int getCurPageIndex() const { return currentPage_; }
    int getPageCount() const { return static_cast<int>(pages_.size()); }

    // Reads the file; fills nothing.
    void loadItemConfig(const std::string& path, std::vector<std::string>& values);

    const std::vector<engine::Sprite*>& getDots() const { return dots_; }
    engine::Layer* getPage(int page) const;

    // Called with the new page (from 1) when a swipe turns the page. Owners assign it directly.
    std::function<void(int)> pageChangeCallback;

protected:
    PageViewer() = default;
    bool initWithHeight(float height);

private:
    bool onTouchBegan(engine::Touch* touch, engine::Event* event);
    void onTouchMoved(engine::Touch* touch, engine::Event* event);
    void onTouchEnded(engine::Touch* touch, engine::Event* event);
    engine::Layer* appendPage();
    void addDot();
    void spreadItems(engine::Layer* page);
    void snapToPage(int index, bool notify);

    std::vector<engine::Sprite*> dots_;
    std::string dotPicture_;
    std::string selectedDotPicture_;
    float dotWidth_ = 0.0f;
    float dotHeight_ = 0.0f;
    bool indicate_ = false;
    bool scrollEnabled_ = false;
    float marginBottom_ = 0.0f;
    engine::Node* pressedItem_ = nullptr;
    ItemClickDelegate itemClickDelegate_;
    std::vector<engine::Layer*> pages_;
    // Retained, so an item taken away by its owner never leaves a dangling entry.
    std::vector<engine::RefPtr<engine::Node>> items_;
    std::vector<std::vector<engine::RefPtr<engine::Node>>> pageItems_;
    bool snapRunning_ = false;
    float snapDistance_ = 0.0f;
    float snapSpeed_ = 0.0f;
    int snapDirection_ = 0;
    int currentPage_ = 0;
    int dragDirection_ = 0;
    engine::Layer* firstPage_ = nullptr;
    engine::Layer* lastPage_ = nullptr;
    float leftLimit_ = 0.0f;
    float rightLimit_ = 0.0f;
    bool layoutPending_ = false;
    engine::RefPtr<engine::EventListenerTouchOneByOne> touchListener_;
};
