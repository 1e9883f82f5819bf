/*
 * Shows tools on the pages of a strip and decides, for each touch, whether the finger turns pages
 * or pulls out a tool. A touch starts undecided and is passed to ToolManager; once it has moved
 * past kDecideDistance, the direction of that step chooses the page or the tool, and a page drag
 * can still change to a tool drag by drifting upwards. The manager's scroll flag is on while the
 * choice is open, which keeps refusals silent. pages_ and pageTools_ run in parallel; addTool
 * counts pages from 0, while the lookups and scrollToPage count from 1.
 */
#include "Classes/components/runtimetool/ToolPageControl.h"

#include "Classes/codebase_mine/core/utils/NodeHelper.h"
#include "Classes/components/PageStrip.h"
#include "Classes/components/runtimetool/OperateLogic.h"
#include "Classes/components/runtimetool/Tool.h"
#include "Classes/components/runtimetool/ToolManager.h"
#include "engine/2d/Director.h"
#include "engine/2d/EventDispatcher.h"
#include "engine/2d/EventListenerTouchOneByOne.h"
#include "engine/2d/Layer.h"
#include "engine/2d/Sprite.h"
#include "engine/2d/Touch.h"
#include "engine/2d/actions/CallFunc.h"
#include "engine/2d/actions/DelayTime.h"
#include "engine/2d/actions/Sequence.h"
#include "engine/base/Create.h"
#include "engine/base/Log.h"
#include "engine/renderer/Texture2D.h"
#include "engine/renderer/TextureCache.h"

#include <algorithm>
#include <cmath>

using namespace engine;

namespace {
constexpr const char* kTag = "ToolPageControl";
} // namespace

ToolPageControl* ToolPageControl::create(float height) {
    return engine::create<ToolPageControl>(height);
}

bool ToolPageControl::init(float height) {
    return initStrip(height, kTag);
}

bool ToolPageControl::stripTouchBegan(Touch* touch, Event* event) {
    return maskTouchBegin(touch, event);
}

void ToolPageControl::stripTouchMoved(Touch* touch, Event* event) {
    maskTouchMove(touch, event);
}

void ToolPageControl::stripTouchEnded(Touch* touch, Event* event) {
    maskTouchEnd(touch, event);
}

void ToolPageControl::stripTouchCancelled(Touch* touch, Event* event) {
    maskTouchCancel(touch, event);
}

void ToolPageControl::pageTurned(int page) {
    callPageChange(pageChange_, page);
}

// touchId_ is -1 while no touch is held, and release resets it, so later events of a finished
// touch are ignored.
bool ToolPageControl::isBarTouch(const Touch* touch) const {
    return touch != nullptr && touch->getId() == touchId_;
}

bool ToolPageControl::maskTouchBegin(Touch* touch, Event*) {
    if (touchLock_ || !isVisibleWithAncestors()) {
        return false;
    }
    const Vec2 local = convertToNodeSpace(touch->getLocation());
    const Size& size = getContentSize();
    if (!Rect(0.0f, 0.0f, size.width, size.height).containsPoint(local)) {
        return false;
    }
    touchId_ = touch->getId();
    decidedDrag_ = false;
    verticalSum_ = 0.0f;
    moved_ = 0.0f;
    ToolManager* manager = ToolManager::getInstance();
    // Must be set before the manager sees the touch, since it may refuse the tool at once and
    // would otherwise tell the scene.
    manager->setToolInScroll(true);
    toolTouched_ = manager->toolTouchBegin(touch);
    // The touch is claimed even when it hit no tool, because it can still drag the pages.
    return true;
}

void ToolPageControl::maskTouchMove(Touch* touch, Event*) {
    if (!isBarTouch(touch)) {
        return;
    }
    ToolManager* manager = ToolManager::getInstance();
    if (!toolTouched_) {
        manager->setToolInScroll(false);
        if (hasManyPages()) {
            handleMoveLogic(touch);
        }
        return;
    }
    const Vec2 delta = touch->getDelta();
    // Past the decision. The manager ignores these moves while the page is being dragged, as
    // toolExitUse took the tool out of use.
    if (moved_ > kDecideDistance) {
        manager->toolTouchMove(touch);
        if (hasManyPages() && !decidedDrag_) {
            handleMoveLogic(touch);
            // The sum is signed and starts after the decision, so downward steps take away from
            // it: +6, -4 and +5 give 7.
            verticalSum_ += delta.y;
            if (verticalSum_ >= kUpwardDragDistance) {
                // A swipe drifting upwards pulls the tool out after all.
                decidedDrag_ = true;
                // The flag goes off before the tool returns to use, so that a refusal on a later
                // move reaches the scene. The strip is then let go, because from here on the moves
                // go to the manager alone.
                manager->setToolInScroll(false);
                manager->toolEnterUse();
                handleReleaseLogic(touch, false);
            }
        }
        return;
    }
    moved_ += delta.length();
    if (moved_ <= kDecideDistance) {
        manager->toolTouchMove(touch);
        return;
    }
    // This touch never enters its use by time once the bar has decided.
    manager->stopExecuteMoveEffect(false);
    // Judges the one step that crossed the distance, not the whole path. A step of (5, -3) or (4,
    // 4) is flat, (3, 5) is not, and neither is one with no sideways part.
    const bool flat = delta.x != 0.0f && std::fabs(delta.y) <= std::fabs(delta.x);
    // The page wins just when there are several pages and the use has not already begun by time; a
    // tool in use stays with the finger.
    if (!manager->isExecuteMove() && hasManyPages() && flat) {
        decidedDrag_ = false;
        manager->toolExitUse();
    } else {
        decidedDrag_ = true;
        manager->setToolInScroll(false);
        // The crossing step is handed on after the flag is off, so the manager counts it and can
        // report a refusal.
        manager->toolTouchMove(touch);
    }
}

void ToolPageControl::maskTouchEnd(Touch* touch, Event*) {
    release(touch, false);
}

void ToolPageControl::maskTouchCancel(Touch* touch, Event*) {
    release(touch, true);
}

void ToolPageControl::release(Touch* touch, bool cancelled) {
    if (!isBarTouch(touch)) {
        return;
    }
    touchId_ = -1;
    // Also a touch on no tool that never moved: a stale flag would keep later touches outside the
    // bar from telling the scene that it refused their tool.
    ToolManager* manager = ToolManager::getInstance();
    manager->setToolInScroll(false);
    if (!toolTouched_) {
        handleReleaseLogic(touch, true);
        return;
    }
    // The manager finishes the tool first; the strip is released afterwards, and just when the
    // touch did not become a tool drag. That includes a tap which never reached the decision.
    if (cancelled) {
        manager->toolTouchCancel(touch);
    } else {
        manager->toolTouchEnd(touch);
    }
    toolTouched_ = false;
    if (!decidedDrag_) {
        handleReleaseLogic(touch, true);
    }
}

void ToolPageControl::addTool(Tool* tool, int pageIndex) {
    if (!Log::check(tool != nullptr, "ToolPageControl::addTool: null tool")) {
        return;
    }
    int index = pageIndex;
    // An index past the end adds a single page: with 2 pages, index 7 puts the tool on a new page
    // at index 2. A negative index means the first page, once there is one.
    if (pages_.empty() || pageIndex >= getPageCount()) {
        appendPage();
        pageTools_.emplace_back();
        index = getPageCount() - 1;
    } else if (pageIndex < 0) {
        index = 0;
    }
    // Leaving the old parent may drop the last other reference, so the tool is held until the new
    // page and the lists own it.
    RefPtr<Tool> keep(tool);
    if (tool->getParent() != nullptr) {
        tool->removeFromParentAndCleanup(false);
    }
    pages_[index]->addChild(tool);
    tools_.push_back(keep);
    pageTools_[index].push_back(keep);
    spreadPageChildren(pages_[index]);
    requestLayout();
}

// Both numbers start at 1, so (1, 1) is the first tool of the first page; a number out of range
// gives null.
Tool* ToolPageControl::getTool(int page, int index) const {
    if (page < 1 || page > getPageCount()) {
        return nullptr;
    }
    const auto& list = pageTools_[static_cast<std::size_t>(page - 1)];
    if (index < 1 || index > static_cast<int>(list.size())) {
        return nullptr;
    }
    return list[static_cast<std::size_t>(index - 1)].get();
}

// Tags need not be unique, as tools without one share a default; the earliest added match on the
// page is returned.
Tool* ToolPageControl::getTool(int page, const std::string& tag) const {
    if (page < 1 || page > getPageCount()) {
        return nullptr;
    }
    for (const RefPtr<Tool>& tool : pageTools_[static_cast<std::size_t>(page - 1)]) {
        if (tool->getToolTag() == tag) {
            return tool.get();
        }
    }
    return nullptr;
}

Tool* ToolPageControl::getTool(const std::string& tag) const {
    for (int page = 1; page <= getPageCount(); ++page) {
        if (Tool* tool = getTool(page, tag)) {
            return tool;
        }
    }
    return nullptr;
}

// Returns 0 for a tool that is not on the page, and otherwise a number that getTool accepts for
// the same page.
int ToolPageControl::getToolIndex(const Tool* tool, int page) const {
    if (tool == nullptr || page < 1 || page > getPageCount()) {
        return 0;
    }
    const auto& list = pageTools_[static_cast<std::size_t>(page - 1)];
    const auto found = std::find_if(list.begin(), list.end(),
                                    [tool](const RefPtr<Tool>& entry) { return entry.get() == tool; });
    return found == list.end() ? 0 : static_cast<int>(found - list.begin()) + 1;
}

void ToolPageControl::clearPageResults(int page) const {
    if (page < 1 || page > getPageCount()) {
        return;
    }
    Layer* layer = pages_[static_cast<std::size_t>(page - 1)];
    // A logic's clearing may take nodes off the page.
    std::vector<RefPtr<Node>> children(layer->getChildren().begin(), layer->getChildren().end());
    // Goes through the layer's present children, not pageTools_, so a tool that has been moved off
    // the page is left alone and children that are not tools are skipped.
    for (const RefPtr<Node>& child : children) {
        auto* tool = dynamic_cast<Tool*>(child.get());
        if (tool && tool->getLogic()) {
            tool->getLogic()->clearResults();
        }
    }
}

void ToolPageControl::scrollToPage(int page, bool notify) {
    if (page < 1 || page > getPageCount()) {
        return;
    }
    // The glide counts pages from 0. The page change is reported right after the glide is started,
    // without waiting for it to arrive.
    startGlide(page - 1, kGlideSeconds);
    if (notify) {
        pageTurned(page);
    }
}

void ToolPageControl::scrollToPage(int page, float seconds, std::function<void(int)> done) {
    if (!startScrollTo(page, seconds, done)) {
        return;
    }
    // The callback is timed by its own delay of the same length and runs as an action on this
    // node; an empty one is allowed.
    Action* finish =
        Sequence::create({DelayTime::create(seconds), CallFunc::create([done = std::move(done), page] {
                              if (done) {
                                  done(page);
                              }
                          })});
    runAction(finish);
}
