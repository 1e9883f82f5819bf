#pragma once

#include "Classes/components/PageStrip.h"
#include "engine/2d/EventListenerTouchOneByOne.h"
#include "engine/2d/LayerColor.h"
#include "engine/base/RefPtr.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace engine {
class Event;
class Layer;
class Sprite;
class Touch;
} // namespace engine

// The page mechanics the item pager and the tool bar share: pages side by side, page dots, a drag
// held at the end pages' edges, a release that turns at a tenth of the width, the glide in update
// and the layout on the next draw. Subclasses own the touches and what lives on the pages.
class PageStripLayer : public engine::LayerColor {
public:
    static constexpr int kDotZOrder = 100;
    static constexpr uint32_t kSelectedDotTag = page_strip::kSelectedDotTag;
    static constexpr float kDotSpacing = page_strip::kDotSpacing;
    static constexpr float kGlideSeconds = 0.2f;

    ~PageStripLayer() override;

    void onEnter() override;
    void visit(engine::Renderer* renderer, const engine::Mat4& parentTransform,
               uint32_t parentFlags) override;
    void update(float dt) override;

    virtual void scrollPages(float dx);
    virtual void handleMoveLogic(engine::Touch* touch);
    virtual void handleReleaseLogic(engine::Touch* touch, bool turn);
    virtual void doLayout();

    void setMarginBottom(float margin) { marginBottom_ = margin; }
    void setIndicate(const std::string& dotPicture, const std::string& selectedDotPicture);
    // At once at the next draw; no glide, no callback. Below 1 is the first page.
    void setPage(int page);
    int getPageCount() const { return static_cast<int>(pages_.size()); }
    const std::vector<engine::Sprite*>& getDots() const { return dots_; }

protected:
    PageStripLayer() = default;
    // Visible width x height, positioned by its centre, with a swallowing touch listener that
    // calls the strip's touch handlers below.
    bool initStrip(float height, const char* logTag);
    virtual bool stripTouchBegan(engine::Touch* touch, engine::Event* event) = 0;
    virtual void stripTouchMoved(engine::Touch* touch, engine::Event* event) = 0;
    virtual void stripTouchEnded(engine::Touch* touch, engine::Event* event) = 0;
    // A cancelled touch counts as a release unless the subclass says otherwise.
    virtual void stripTouchCancelled(engine::Touch* touch, engine::Event* event) {
        stripTouchEnded(touch, event);
    }

    engine::Layer* appendPage();
    // Spreads the page's children evenly over the strip's width, bottoms at the margin.
    void spreadPageChildren(engine::Layer* page) const;
    // Glides from where the pages are to the 0-based page over the seconds.
    void startGlide(int index, float seconds);
    // Starts a timed scroll to the page from 1: false when there is nothing left to wait for (a
    // page out of range or negative seconds do nothing; zero seconds sets the page and calls done
    // at once), true when a glide started and the caller arranges the done call.
    bool startScrollTo(int page, float seconds, const std::function<void(int)>& done);
    void markDot(int index);
    void requestLayout() { layoutPending_ = true; }
    bool isGliding() const { return glideRunning_; }
    bool hasManyPages() const { return getPageCount() > 1; }
    bool currentPageInRange() const { return currentPage_ >= 0 && currentPage_ < getPageCount(); }
    // Called when a release turns the page, with the new page from 1.
    virtual void pageTurned(int page) = 0;
    // Calls a page-change callback through a copy, so it may reassign itself.
    static void callPageChange(const std::function<void(int)>& callback, int page);
    // Called when a release finds the current page out of range (set past the last page).
    virtual void releaseOutOfRange() {}

    std::vector<engine::Layer*> pages_;
    // 0-based.
    int currentPage_ = 0;

private:
    void addDot();

    const char* logTag_ = "";
    std::vector<engine::Sprite*> dots_;
    std::string dotPicture_;
    std::string selectedDotPicture_;
    engine::Size dotSize_;
    bool indicate_ = false;
    float marginBottom_ = 0.0f;
    bool glideRunning_ = false;
    float glideDistance_ = 0.0f;
    float glideSpeed_ = 0.0f;
    int glideDirection_ = 0;
    int dragDirection_ = 0;
    engine::Layer* firstPage_ = nullptr;
    engine::Layer* lastPage_ = nullptr;
    float leftLimit_ = 0.0f;
    float rightLimit_ = 0.0f;
    bool layoutPending_ = false;
    engine::RefPtr<engine::EventListenerTouchOneByOne> touchListener_;
};
