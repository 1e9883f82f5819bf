#pragma once

#include "Classes/components/PageStripLayer.h"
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
struct CreateAccess;
} // namespace engine

class Tool;

// The paged tool bar of the care scenes: pages of tools side by side, one shown at a time, turned
// by swipe or by code, with page dots. A touch that begins on a tool in the bar is forwarded to the
// tool manager; the bar decides whether the finger turns pages or pulls the tool out.
class ToolPageControl : public PageStripLayer {
public:
    using PageChangeCallback = std::function<void(int page)>;

    static constexpr float kDecideDistance = 10.0f;
    static constexpr float kUpwardDragDistance = 30.0f;

    // Visible width x height, positioned by its centre.
    static ToolPageControl* create(float height);

    // setMarginBottom, setIndicate, setPage (at once at the next draw; no glide, no callback;
    // below 1 is the first page), getPageCount and getDots come with the strip.
    void setPageChaneCallback(PageChangeCallback callback) { pageChange_ = std::move(callback); }
    void setTouchLock(bool lock) { touchLock_ = lock; }
    bool isTouchLock() const { return touchLock_; }

    // Onto the 0-based page; past the last page (or on a bar without pages) onto a new page, and a
    // negative index onto the first.
    void addTool(Tool* tool, int pageIndex);
    Tool* getTool(int page, int index) const;
    Tool* getTool(int page, const std::string& tag) const;
    Tool* getTool(const std::string& tag) const;
    // The tool's 1-based index on the 1-based page; 0 when it is not there (or is null).
    int getToolIndex(const Tool* tool, int page) const;
    // The tools of the 1-based page clear what their logics made; a page the bar does not have
    // clears nothing.
    void clearPageResults(int page) const;
    const std::vector<engine::RefPtr<Tool>>& getTools() const { return tools_; }
    const std::vector<engine::Layer*>& getPages() const { return pages_; }
    // 1-based.
    int getCurPageIndex() const { return currentPage_ + 1; }
    bool isMultiPage() const { return hasManyPages(); }
    bool isAutoScrolling() const { return isGliding(); }

    void scrollToPage(int page, bool notify);
    void scrollToPage(int page, float seconds, std::function<void(int)> done);
    void setSelected(int index) { markDot(index); }

    bool maskTouchBegin(engine::Touch* touch, engine::Event* event);
    void maskTouchMove(engine::Touch* touch, engine::Event* event);
    void maskTouchEnd(engine::Touch* touch, engine::Event* event);
    // Ends like a release, but the tool manager hears a cancel: a cancel never taps a tool.
    void maskTouchCancel(engine::Touch* touch, engine::Event* event);

protected:
    ToolPageControl() = default;
    friend struct engine::CreateAccess;
    bool init(float height);
    void pageTurned(int page) override;
    bool stripTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void stripTouchMoved(engine::Touch* touch, engine::Event* event) override;
    void stripTouchEnded(engine::Touch* touch, engine::Event* event) override;
    void stripTouchCancelled(engine::Touch* touch, engine::Event* event) override;

private:
    bool isBarTouch(const engine::Touch* touch) const;
    void release(engine::Touch* touch, bool cancelled);

    float moved_ = 0.0f;
    bool touchLock_ = false;
    bool toolTouched_ = false;
    bool decidedDrag_ = false;
    std::vector<engine::RefPtr<Tool>> tools_;
    std::vector<std::vector<engine::RefPtr<Tool>>> pageTools_;
    float verticalSum_ = 0.0f;
    PageChangeCallback pageChange_;
    int touchId_ = -1;
};
