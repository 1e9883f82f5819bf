/*
 * Shows items on swipeable pages and tells a tap on an item from a swipe. stripTouchBegan
 * remembers and dims the item under the finger; a quick enough sideways step drops that press and
 * hands the touch to the page dragging of PageStripLayer, and a release either clicks the item or
 * settles the pages. pageItems_ runs parallel to pages_, so pages are added through
 * appendItemPage. The public methods count pages and items from 1, while the click delegate gets
 * both from 0.
 */
#include "Classes/components/PageViewer.h"

#include "Classes/codebase_mine/core/utils/NodeHelper.h"
#include "Classes/components/PageStrip.h"
#include "engine/2d/Director.h"
#include "engine/2d/EventDispatcher.h"
#include "engine/2d/Layer.h"
#include "engine/2d/Sprite.h"
#include "engine/2d/Touch.h"
#include "engine/base/Create.h"
#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/renderer/Texture2D.h"
#include "engine/renderer/TextureCache.h"
#include "engine/ui/Widget.h"

#include <algorithm>
#include <cmath>

using namespace engine;

namespace {
constexpr const char* kTag = "PageViewer";
// One fixed key, so scrollToPage can withdraw a waiting done call.
constexpr const char* kScrollDoneKey = "PageViewer.scrollToPage";
} // namespace

PageViewer* PageViewer::create(float height) {
    return engine::createWith<PageViewer>(&PageViewer::initWithHeight, height);
}

bool PageViewer::initWithHeight(float height) {
    return initStrip(height, kTag);
}

void PageViewer::pageTurned(int page) {
    callPageChange(pageChangeCallback, page);
}

void PageViewer::releaseOutOfRange() {
    // setPage may name a page beyond the last until the next draw clamps it.
    Log::check(false, "PageViewer::handleReleaseLogic: current page out of range");
}

bool PageViewer::stripTouchBegan(Touch* touch, Event*) {
    if (!isVisibleWithAncestors()) {
        return false;
    }
    const Vec2 local = convertToNodeSpace(touch->getLocation());
    const Size& size = getContentSize();
    if (!Rect(0.0f, 0.0f, size.width, size.height).containsPoint(local)) {
        return false;
    }
    pressedItem_ = nullptr;
    // The index may still lie past the end after setPage, and it would then read outside
    // pageItems_.
    if (currentPageInRange()) {
        for (const RefPtr<Node>& item : pageItems_[currentPage_]) {
            Node* parent = item->getParent();
            // Bounding boxes are in the parent's space, and the pages shift while scrolling, so
            // the touch is converted for each item's own parent. The first match in order of
            // adding wins.
            const Vec2 point = parent != nullptr ? parent->convertToNodeSpace(touch->getLocation()) : local;
            if (item->getBoundingBox().containsPoint(point)) {
                pressedItem_ = item.get();
                break;
            }
        }
    }
    if (pressedItem_ != nullptr) {
        pressedItem_->setOpacity(kPressedOpacity);
    }
    // Accepted even when no item was hit, so a swipe can start on empty space.
    return true;
}

void PageViewer::stripTouchMoved(Touch* touch, Event*) {
    if (pressedItem_ != nullptr) {
        // Only one event's own step counts, so a slow drag never turns a press into a swipe.
        if (std::fabs(touch->getDelta().x) > kPressSlop) {
            pressedItem_->setOpacity(255);
            pressedItem_ = nullptr;
            // On a single page the press is still dropped, but nothing scrolls.
            if (hasManyPages()) {
                handleMoveLogic(touch);
            }
        }
        return;
    }
    if (hasManyPages()) {
        handleMoveLogic(touch);
    }
}

void PageViewer::stripTouchEnded(Touch* touch, Event*) {
    Node* item = pressedItem_;
    // Cleared before the delegate runs, so a delegate that reaches back into the viewer finds no
    // press pending.
    pressedItem_ = nullptr;
    if (item != nullptr) {
        // Restored even without a delegate, so an item never stays dimmed.
        item->setOpacity(255);
        if (itemClickDelegate_ &&
            Log::check(currentPageInRange(), "PageViewer: current page out of range at release")) {
            const auto& list = pageItems_[currentPage_];
            const auto found = std::find_if(
                list.begin(), list.end(), [item](const RefPtr<Node>& entry) { return entry.get() == item; });
            const int index = static_cast<int>(found - list.begin());
            // Called through a copy, so the delegate may replace itself.
            auto delegate = itemClickDelegate_;
            delegate(item, currentPage_, index);
            return;
        }
    }
    // Also settles the pages after a press that had no delegate to go to.
    handleReleaseLogic(touch, true);
}

// Both lists must grow together, since the same index is used for each.
void PageViewer::appendItemPage() {
    appendPage();
    pageItems_.emplace_back();
}

void PageViewer::addItem(Node* node, int page) {
    if (!Log::check(node != nullptr, "PageViewer::addItem: null item")) {
        return;
    }
    int index = page - 1;
    // Any number outside the range adds exactly one page at the end: with three pages, asking for
    // page 9 puts the item on page 4.
    if (page < 1 || page > getPageCount()) {
        appendItemPage();
        index = getPageCount() - 1;
    }
    if (auto* widget = dynamic_cast<Widget*>(node)) {
        // The strip does its own hit testing; a widget that took touches itself could keep them
        // from the strip.
        widget->setTouchEnabled(false);
    }
    if (node->getParent() != nullptr) {
        // Leaving the old parent drops that parent's reference, which may be the last one, so the
        // node is held until the page has it. Passing false keeps its actions and timers.
        RefPtr<Node> keep(node);
        node->removeFromParentAndCleanup(false);
        pages_[index]->addChild(node);
    } else {
        pages_[index]->addChild(node);
    }
    items_.emplace_back(node);
    pageItems_[index].emplace_back(node);
    spreadPageChildren(pages_[index]);
    requestLayout();
}

void PageViewer::addItem(Node* node) {
    // One past the last page is out of range, so each call opens a new page.
    addItem(node, getPageCount() + 1);
}

// getItem(2, 1) reads pageItems_[1][0]; a page or item number out of range gives null.
Node* PageViewer::getItem(int page, int index) const {
    if (page < 1 || page > getPageCount()) {
        return nullptr;
    }
    const auto& list = pageItems_[page - 1];
    if (index < 1 || index > static_cast<int>(list.size())) {
        return nullptr;
    }
    return list[index - 1].get();
}

// The pointers are not retained, so the caller must not keep them longer than the viewer keeps its
// items.
std::vector<Node*> PageViewer::getPageItems(int page) const {
    std::vector<Node*> result;
    if (page < 1 || page > getPageCount()) {
        return result;
    }
    for (const RefPtr<Node>& item : pageItems_[page - 1]) {
        result.push_back(item.get());
    }
    return result;
}

Layer* PageViewer::getPage(int page) const {
    if (page < 1 || page > getPageCount()) {
        return nullptr;
    }
    return pages_[page - 1];
}

// The done call is timed by seconds and does not wait for the glide's last frame.
// pageChangeCallback is not called here, since only a release turns a page through pageTurned.
void PageViewer::scrollToPage(int page, float seconds, std::function<void(int)> done) {
    if (!startScrollTo(page, seconds, done)) {
        return;
    }
    if (done) {
        // Bound to this viewer: it never fires once the viewer is gone.
        scheduleOnce([done = std::move(done), page](float) { done(page); }, seconds, kScrollDoneKey);
    } else {
        // A scroll without done replaces the earlier glide, so the call waiting for that one is
        // withdrawn.
        unschedule(kScrollDoneKey);
    }
}

void PageViewer::loadItemConfig(const std::string& path, std::vector<std::string>& values) {
    values.clear();
    // Read for its log line on a missing file; no caller needs the values.
    (void)FileUtils::getInstance()->getStringFromFile(path);
}
