#pragma once

#include "Classes/components/PageStrip.h"
#include "engine/2d/LayerColor.h"
#include "engine/base/RefPtr.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace engine {
class Event;
class EventListenerTouchOneByOne;
class Layer;
class Sprite;
class Touch;
struct CreateAccess;
} // namespace engine

class Tool;

// The paged tool bar of the care scenes: pages of tools side by side, one shown at a time, turned
// by swipe or by code, with page dots. A touch that begins on a tool in the bar is forwarded to the
// tool manager; the bar decides whether the finger turns pages or pulls the tool out.
class ToolPageControl : public engine::LayerColor {
public:
    using PageChangeCallback = std::function<void(int page)>;

    static constexpr int kDotZOrder = 100;
    static constexpr uint32_t kSelectedDotTag = page_strip::kSelectedDotTag;
    static constexpr float kDecideDistance = 10.0f;
    static constexpr float kUpwardDragDistance = 30.0f;
    static constexpr float kGlideSeconds = 0.2f;

    // Visible width x height, positioned by its centre.
    static ToolPageControl* create(float height);
    ~ToolPageControl() override;

    void onEnter() override;
    void visit(engine::Renderer* renderer, const engine::Mat4& parentTransform,
               uint32_t parentFlags) override;
    void update(float dt) override;

    virtual void scrollPages(float dx);
    virtual void handleMoveLogic(engine::Touch* touch);
    virtual void handleReleaseLogic(engine::Touch* touch, bool canTurn);
    virtual void doLayout();

    void setMarginBottom(float y) { marginBottom_ = y; }
    void setPageChaneCallback(PageChangeCallback callback) { pageChange_ = std::move(callback); }
    void setTouchLock(bool lock) { touchLock_ = lock; }
    bool isTouchLock() const { return touchLock_; }

    // Onto the 0-based page; past the last page (or on a bar without pages) onto a new page, and a
    // negative index onto the first.
    void addTool(Tool* tool, int pageIndex);
    Tool* getTool(int page, int index) const;
    Tool* getTool(int page, const std::string& tag) const;
    Tool* getTool(const std::string& tag) const;
    const std::vector<engine::RefPtr<Tool>>& getTools() const { return tools_; }
    int getPageCount() const { return static_cast<int>(pages_.size()); }
    const std::vector<engine::Layer*>& getPages() const { return pages_; }
    // 1-based.
    int getCurPageIndex() const { return currentIndex_ + 1; }
    bool isMultiPage() const { return multiPage_; }
    bool isAutoScrolling() const { return autoScrolling_; }

    // At once at the next draw; no glide, no callback. Below 1 is the first page.
    void setPage(int page);
    void scrollToPage(int page, bool notify);
    void scrollToPage(int page, float seconds, std::function<void(int)> done);
    void setIndicate(const std::string& dotImage, const std::string& selectedDotImage);
    void setSelected(int index);
    const std::vector<engine::Sprite*>& getDots() const { return dots_; }

    bool maskTouchBegin(engine::Touch* touch, engine::Event* event);
    void maskTouchMove(engine::Touch* touch, engine::Event* event);
    void maskTouchEnd(engine::Touch* touch, engine::Event* event);
    // Ends like a release, but the tool manager hears a cancel: a cancel never taps a tool.
    void maskTouchCancel(engine::Touch* touch, engine::Event* event);

protected:
    ToolPageControl() = default;
    friend struct engine::CreateAccess;
    bool init(float height);

private:
    engine::Layer* appendPage();
    void addDot();
    void layoutPageTools(engine::Layer* page);
    void startGlide(int index, float seconds);
    bool isBarTouch(const engine::Touch* touch) const;
    void release(engine::Touch* touch, bool cancelled);

    std::vector<engine::Sprite*> dots_;
    std::string dotImage_;
    std::string selectedDotImage_;
    bool indicatorOn_ = false;
    bool multiPage_ = false;
    float marginBottom_ = 0.0f;
    float moved_ = 0.0f;
    float dotWidth_ = 0.0f;
    float dotHeight_ = 0.0f;
    bool touchLock_ = false;
    bool toolTouched_ = false;
    bool decidedDrag_ = false;
    std::vector<engine::Layer*> pages_;
    std::vector<engine::RefPtr<Tool>> tools_;
    std::vector<std::vector<engine::RefPtr<Tool>>> pageTools_;
    float verticalSum_ = 0.0f;
    PageChangeCallback pageChange_;
    bool autoScrolling_ = false;
    float glideDistance_ = 0.0f;
    float glideSpeed_ = 0.0f;
    int glideDirection_ = 0;
    int currentIndex_ = 0;
    int dragDirection_ = 0;
    engine::Layer* firstPage_ = nullptr;
    engine::Layer* lastPage_ = nullptr;
    float leftLimit_ = 0.0f;
    float rightLimit_ = 0.0f;
    bool layoutDirty_ = false;
    int touchId_ = -1;
    engine::RefPtr<engine::EventListenerTouchOneByOne> listener_;
};
