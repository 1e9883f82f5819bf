/*
 * Arranges nodes in a container layer, clips them to the view's rectangle and scrolls the
 * container along one axis. Changes to items, gaps or direction only set layoutPending_; visit()
 * then runs layoutItems before drawing, which sizes the container and refreshes lowerBound_ and
 * upperBound_. Drags and inertia may carry the container past those bounds, and handleReleaseLogic
 * then starts a scroll back. update() drives such bounces and the requested scrolls, while
 * decelerate runs on its own timer. The order of items_ decides both the cell an item gets and the
 * position reported for a tap.
 */
#include "Classes/components/GridView.h"

#include "engine/2d/Director.h"
#include "engine/2d/EventDispatcher.h"
#include "engine/2d/Touch.h"
#include "engine/base/Create.h"
#include "engine/base/Log.h"
#include "engine/renderer/Renderer.h"

#include <algorithm>
#include <cmath>
#include <memory>

using namespace engine;

namespace {
constexpr const char* kTag = "GridView";
constexpr const char* kDecelerateKey = "GridView.decelerate";

Size itemSize(const Node* node) {
    // The bounding box includes the node's own scale, so a cell is measured as large as its item
    // appears in the container.
    return node->getBoundingBox().size;
}

// The enclosing clip, kept between the two commands around the children.
struct ScissorState {
    bool restore = false;
    Rect parentRect;
};
} // namespace

GridView* GridView::create(const Size& size) {
    return engine::createWith<GridView>(&GridView::initWithSize, size);
}

GridView::~GridView() {
    // The adapter may have been attached to another grid since; only a link that still points here
    // is cut.
    if (adapter_ && adapter_->getGridView() == this) {
        adapter_->detachGrid();
    }
    if (touchListener_) {
        Director::getInstance()->getEventDispatcher()->removeEventListener(touchListener_.get());
    }
}

bool GridView::initWithSize(const Size& size) {
    if (!Layer::init()) {
        return false;
    }
    viewSize_ = size;
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    setIgnoreAnchorPointForPosition(false);
    setContentSize(size);

    container_ = Layer::create();
    // With a top left anchor placed at the view's top left corner, the container grows downwards
    // and to the right. At rest its y equals the view's height, and a larger y reveals lower rows.
    container_->setAnchorPoint(Vec2::ANCHOR_TOP_LEFT);
    container_->setIgnoreAnchorPointForPosition(false);
    container_->setContentSize(size);
    container_->setPosition(0.0f, size.height);
    addChild(container_, 1);
    // Needs the container, since the bounds come from its size.
    updateBounds();

    setTouchEnabled(true);
    scheduleUpdate();
    return true;
}

// --- Items ----------------------------------------------------------------------------------------

void GridView::setAdapter(Adapter* adapter) {
    if (adapter == adapter_.get()) {
        return;
    }
    // Cut the old adapter's link before the assignment below, which may release its last
    // reference.
    if (adapter_ && adapter_->getGridView() == this) {
        adapter_->detachGrid();
    }
    adapter_ = adapter;
}

void GridView::addGridChild(Node* node) {
    if (!Log::check(node != nullptr, "GridView::addGridChild: null node")) {
        return;
    }
    const auto found = std::find_if(items_.begin(), items_.end(),
                                    [node](const RefPtr<Node>& item) { return item.get() == node; });
    // A node already in the grid keeps its place; adding it again changes nothing.
    if (found != items_.end()) {
        return;
    }
    // Stored first, because items_ then holds a reference while the old parent lets go of the
    // node. Removing without cleanup keeps its running actions and timers.
    items_.emplace_back(node);
    if (node->getParent() != nullptr) {
        node->removeFromParentAndCleanup(false);
    }
    container_->addChild(node);
    layoutPending_ = true;
}

void GridView::addGridChildren(const std::vector<Node*>& nodes) {
    for (Node* node : nodes) {
        addGridChild(node);
    }
}

void GridView::removeItem(Node* node) {
    const auto found = std::find_if(items_.begin(), items_.end(),
                                    [node](const RefPtr<Node>& item) { return item.get() == node; });
    if (found == items_.end()) {
        return;
    }
    // Holds the node until this method returns, as both the container and items_ drop their
    // references below.
    RefPtr<Node> keep = *found;
    // pressedItem_ is a plain pointer, so it must not outlive the item's place in the grid.
    if (pressedItem_ == node) {
        pressedItem_ = nullptr;
    }
    node->removeFromParent();
    items_.erase(found);
    layoutPending_ = true;
}

Node* GridView::getItemNode(long position) const {
    if (position < 1 || position > static_cast<long>(items_.size())) {
        return nullptr;
    }
    return items_[position - 1].get();
}

void GridView::refresh() {
    // Layout is requested even without an adapter, for instance after an item changed its own
    // size.
    layoutPending_ = true;
    if (adapter_) {
        adapter_->refresh();
    }
}

// --- Shape ----------------------------------------------------------------------------------------

void GridView::setDirection(int direction, int count) {
    // layoutItems divides by this count, so zero must not get through.
    if (!Log::check(count >= 1, "GridView::setDirection: the count must be at least 1")) {
        return;
    }
    // A value other than kHorizontal counts as vertical. Only the fixed dimension is set here;
    // layoutItems derives the other from the number of items.
    direction_ = direction == kHorizontal ? kHorizontal : kVertical;
    if (direction_ == kHorizontal) {
        rows_ = count;
    } else {
        columns_ = count;
    }
    updateBounds();
    layoutPending_ = true;
}

void GridView::setMarginTop(float margin) {
    // Takes effect at the next visit, like the two gaps below, so several setters in a row cost
    // one layout.
    marginTop_ = margin;
    layoutPending_ = true;
}

void GridView::setHSpace(float space) {
    columnGap_ = space;
    layoutPending_ = true;
}

void GridView::setVSpace(float space) {
    rowGap_ = space;
    layoutPending_ = true;
}

void GridView::updateBounds() {
    const Size& size = container_->getContentSize();
    // Limits for axisPosition(). With a view of 300 and content of 900, a horizontal container's x
    // runs from -600 to 0, and a vertical one's y from 300 to 900.
    if (direction_ == kHorizontal) {
        lowerBound_ = viewSize_.width - size.width;
        upperBound_ = 0.0f;
    } else {
        lowerBound_ = viewSize_.height;
        upperBound_ = size.height;
    }
}

void GridView::layoutItems() {
    layoutPending_ = false;
    const int count = static_cast<int>(items_.size());
    const bool horizontal = direction_ == kHorizontal;
    if (horizontal) {
        // Division rounded up: 7 items in 3 rows give (7 + 2) / 3 = 3 columns. Without items the
        // result is 0 and the loops below do nothing.
        columns_ = (count + rows_ - 1) / rows_;
    } else {
        rows_ = (count + columns_ - 1) / columns_;
    }
    // Horizontal grids fill column by column, vertical ones row by row; measuring follows the
    // same order so every item is counted where it is placed.
    auto indexAt = [&](int row, int column) {
        // With 3 rows, row 1 of column 2 is index 7 in a horizontal grid. Given 7 items that cell
        // is empty, which the index checks below skip.
        return horizontal ? column * rows_ + row : row * columns_ + column;
    };

    std::vector<float> columnWidths(static_cast<std::size_t>(columns_), 0.0f);
    std::vector<float> rowHeights(static_cast<std::size_t>(rows_), 0.0f);
    for (int r = 0; r < rows_; ++r) {
        for (int c = 0; c < columns_; ++c) {
            const int index = indexAt(r, c);
            if (index >= count) {
                continue;
            }
            const Size size = itemSize(items_[index].get());
            columnWidths[c] = std::max(columnWidths[c], size.width);
            rowHeights[r] = std::max(rowHeights[r], size.height);
        }
    }
    float totalWidth = marginLeft_ + marginRight_;
    for (float w : columnWidths) {
        totalWidth += w;
    }
    // Gaps lie only between columns, so three columns have two; the outer space comes from the
    // margins.
    if (columns_ > 1) {
        totalWidth += columnGap_ * static_cast<float>(columns_ - 1);
    }
    float totalHeight = marginTop_ + marginBottom_;
    for (float h : rowHeights) {
        totalHeight += h;
    }
    if (rows_ > 1) {
        totalHeight += rowGap_ * static_cast<float>(rows_ - 1);
    }
    // Never smaller than the view, which keeps lowerBound_ at or below upperBound_. When the
    // content fits, the two are equal along the axis and a drag springs back to that point.
    container_->setContentSize(
        Size(std::max(totalWidth, viewSize_.width), std::max(totalHeight, viewSize_.height)));
    updateBounds();

    for (const RefPtr<Node>& item : items_) {
        // The positions below are centres, so the anchor has to be the middle whatever the item
        // came with.
        item->setAnchorPoint(Vec2::ANCHOR_MIDDLE);
        item->setIgnoreAnchorPointForPosition(false);
    }
    // Read after resizing, since y counts up from the bottom while rows are placed from the top.
    // In a container 300 high with a margin of 10, a first item 40 high is centred at 270.
    const float containerHeight = container_->getContentSize().height;
    if (!horizontal) {
        float rowTop = containerHeight - marginTop_;
        for (int r = 0; r < rows_; ++r) {
            float x = marginLeft_;
            for (int c = 0; c < columns_; ++c) {
                const int index = indexAt(r, c);
                if (index >= count) {
                    continue;
                }
                Node* item = items_[index].get();
                const Size size = itemSize(item);
                item->setPosition(x + size.width / 2.0f, rowTop - size.height / 2.0f);
                // Advances by the item's own width, not the column's, so a row packs to the left.
                // The measured column widths are at least as large, so the row still fits the
                // container.
                x += size.width + columnGap_;
            }
            rowTop -= rowHeights[r] + rowGap_;
        }
        return;
    }
    float columnLeft = marginLeft_;
    for (int c = 0; c < columns_; ++c) {
        float y = containerHeight - marginTop_;
        for (int r = 0; r < rows_; ++r) {
            const int index = indexAt(r, c);
            if (index >= count) {
                continue;
            }
            Node* item = items_[index].get();
            const Size size = itemSize(item);
            const Vec2 position(columnLeft + size.width / 2.0f, y - size.height / 2.0f);
            item->setPosition(position);
            // Down a column each item takes its own height; only the step to the next column uses
            // the widest item.
            y -= size.height + rowGap_;
            Log::print(LogPriority::Debug, kTag, "x = %f,y = %f", position.x, position.y);
        }
        columnLeft += columnWidths[c] + columnGap_;
    }
}

// --- Drawing --------------------------------------------------------------------------------------

Rect GridView::getViewRect() const {
    const Vec2 origin = convertToWorldSpace(Vec2::ZERO);
    const Vec2 scale = getScaleProduct();
    Rect rect(origin, Size(viewSize_.width * scale.x, viewSize_.height * scale.y));
    // A negative scale mirrors the view and gives a negative size, which containsPoint and the
    // clip cannot use. Origin 250 with width -200 becomes origin 50 with width 200.
    if (rect.size.width < 0.0f) {
        rect.origin.x += rect.size.width;
        rect.size.width = -rect.size.width;
    }
    if (rect.size.height < 0.0f) {
        rect.origin.y += rect.size.height;
        rect.size.height = -rect.size.height;
    }
    return rect;
}

void GridView::visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) {
    if (!isVisible()) {
        return;
    }
    // Before anything is drawn, so changes since the last frame show in this one. A hidden grid
    // returned above and keeps its layout pending.
    if (layoutPending_) {
        layoutItems();
    }
    if (renderer == nullptr) {
        Layer::visit(renderer, parentTransform, parentFlags);
        return;
    }
    const Rect viewRect = getViewRect();
    // Shared by both closures, because the first command fills it and the second reads it when the
    // renderer runs them, possibly after this method has returned.
    auto state = std::make_shared<ScissorState>();
    CustomCommand begin;
    begin.globalZ = getGlobalZOrder();
    begin.func = [renderer, viewRect, state] {
        // Asked when the command runs, not during the visit, since an enclosing clip may itself be
        // set by a queued command. A nested grid draws only where both rectangles overlap.
        if (renderer->isScissorEnabled()) {
            state->restore = true;
            state->parentRect = renderer->getScissorRect();
            renderer->setScissorRect(viewRect.intersection(state->parentRect));
        } else {
            state->restore = false;
            renderer->setScissorRect(viewRect);
        }
    };
    renderer->addCommand(begin);
    Layer::visit(renderer, parentTransform, parentFlags);
    CustomCommand end;
    end.globalZ = getGlobalZOrder();
    end.func = [renderer, state] {
        // Puts back the enclosing clip, so that siblings drawn after this grid are still cut by
        // it.
        if (state->restore) {
            renderer->setScissorRect(state->parentRect);
        } else {
            renderer->disableScissor();
        }
    };
    renderer->addCommand(end);
}

// --- Offsets and scrolling -------------------------------------------------------------------------

float GridView::axisPosition() const {
    return direction_ == kHorizontal ? container_->getPositionX() : container_->getPositionY();
}

void GridView::moveContainerAlongAxis(float delta) {
    Vec2 position = container_->getPosition();
    if (direction_ == kHorizontal) {
        position.x += delta;
    } else {
        position.y += delta;
    }
    container_->setPosition(position);
}

float GridView::getContentOffset() const {
    // Zero at the start on both axes, but the signs differ: with a view of 300 and content of 900,
    // the far end is -600 horizontally and 600 vertically.
    return direction_ == kHorizontal ? container_->getPositionX()
                                     : container_->getPositionY() - viewSize_.height;
}

void GridView::setContentOffset(float offset) {
    // Sets the offset without limiting it to the bounds, and puts the other axis back to its
    // resting place.
    if (direction_ == kHorizontal) {
        container_->setPosition(offset, viewSize_.height);
    } else {
        container_->setPosition(0.0f, viewSize_.height + offset);
    }
}

float GridView::getMaxOffset() const {
    const Size& size = container_->getContentSize();
    return direction_ == kHorizontal ? viewSize_.width - size.width : size.height - viewSize_.height;
}

bool GridView::isOutOfOffset() const {
    const float position = axisPosition();
    return position < lowerBound_ || position > upperBound_;
}

void GridView::scrollToLeftAndTop(float seconds, bool jumpFirst) {
    // Only records the request; update() carries it out. A second request before then replaces the
    // first.
    pendingScroll_ = true;
    scrollTime_ = seconds;
    jumpFirst_ = jumpFirst;
    scrollTarget_ = 0;
}

void GridView::scrollToRightAndBottom(float seconds, bool jumpFirst) {
    pendingScroll_ = true;
    scrollTime_ = seconds;
    jumpFirst_ = jumpFirst;
    scrollTarget_ = 1;
}

void GridView::runPendingScroll() {
    pendingScroll_ = false;
    const bool horizontal = direction_ == kHorizontal;
    const Size& size = container_->getContentSize();
    float distance = 0.0f;
    if (scrollTarget_ == 0) {
        // Jumping to the opposite end first makes the scroll cross the whole content wherever it
        // stood.
        if (jumpFirst_) {
            setContentOffset(getMaxOffset());
        }
        // Clamped so the move goes only towards the chosen end. With a view of 300, a vertical y
        // of 900 gives -600, while a y of 280, already past the top, gives 0.
        distance = horizontal ? std::max(0.0f, -container_->getPositionX())
                              : std::min(0.0f, viewSize_.height - container_->getPositionY());
    } else {
        if (jumpFirst_) {
            setContentOffset(0.0f);
        }
        distance = horizontal ? std::min(0.0f, viewSize_.width - size.width - container_->getPositionX())
                              : std::max(0.0f, size.height - container_->getPositionY());
    }
    startAutoScroll(distance, scrollTime_);
}

void GridView::startAutoScroll(float distance, float seconds) {
    if (seconds <= 0.0f) {
        // No time to spread it over: arrive at once instead of dividing by zero.
        autoScrollRunning_ = false;
        moveContainerAlongAxis(distance);
        return;
    }
    autoScrollDistance_ = distance;
    autoScrollSpeed_ = distance / seconds;
    // Kept as an absolute position because the per-frame steps add up with rounding; update() uses
    // it for the last step.
    autoScrollTarget_ = axisPosition() + distance;
    autoScrollRunning_ = true;
}

void GridView::stopMotion() {
    // Ends the timed scroll and the inertia. A recorded scroll request is not cleared and still
    // runs later.
    autoScrollRunning_ = false;
    unschedule(kDecelerateKey);
}

void GridView::update(float dt) {
    if (pendingScroll_) {
        // The first request runs on the third update. The counter is then left at 1, so later ones
        // run on the second. The wait gives visit() time to lay out new items, as the distance
        // depends on the container's size.
        if (frameCounter_ > 1) {
            runPendingScroll();
            frameCounter_ = 0;
        }
        ++frameCounter_;
    }
    if (!autoScrollRunning_) {
        return;
    }
    const float step = autoScrollSpeed_ * dt;
    autoScrollDistance_ -= step;
    // The sign of the step tells which side of zero means done. A distance of 0 gives a step of 0
    // and counts as arrived at once.
    const bool arrived = step > 0.0f ? autoScrollDistance_ <= 0.0f : autoScrollDistance_ >= 0.0f;
    if (arrived) {
        autoScrollRunning_ = false;
        // The rest of the way, onto the very point it set out for.
        moveContainerAlongAxis(autoScrollTarget_ - axisPosition());
    } else {
        moveContainerAlongAxis(step);
    }
}

void GridView::decelerate(float) {
    // Applied per call without regard to dt. A speed of 20 moves 18, then 16.2, and drops below 1
    // after 29 calls.
    velocity_ = velocity_ * kDeceleration;
    moveContainerAlongAxis(direction_ == kHorizontal ? velocity_.x : velocity_.y);
    // Stops when slow or as soon as a bound is crossed. handleReleaseLogic then starts the bounce
    // if one is needed, and does nothing inside the bounds.
    if ((std::fabs(velocity_.x) <= 1.0f && std::fabs(velocity_.y) <= 1.0f) || isOutOfOffset()) {
        unschedule(kDecelerateKey);
        handleReleaseLogic(nullptr);
    }
}

// --- Touch ----------------------------------------------------------------------------------------

void GridView::setTouchEnabled(bool enabled) {
    EventDispatcher* dispatcher = Director::getInstance()->getEventDispatcher();
    // The old listener goes first, so enabling twice does not leave two registered. A null
    // touchListener_ is also what isTouchEnabled reports as off.
    if (touchListener_) {
        dispatcher->removeEventListener(touchListener_.get());
        touchListener_ = nullptr;
    }
    if (!enabled) {
        return;
    }
    touchListener_ = EventListenerTouchOneByOne::create();
    touchListener_->setSwallowTouches(true);
    touchListener_->onTouchBegan = [this](Touch* touch, Event* event) { return touchBegin(touch, event); };
    touchListener_->onTouchMoved = [this](Touch* touch, Event* event) { touchMove(touch, event); };
    touchListener_->onTouchEnded = [this](Touch* touch, Event* event) { touchEnd(touch, event); };
    touchListener_->onTouchCancelled = [this](Touch* touch, Event* event) { touchCancel(touch, event); };
    dispatcher->addEventListenerWithSceneGraphPriority(touchListener_.get(), this);
}

bool GridView::isShownOnStage() const {
    return isVisibleWithAncestors();
}

bool GridView::touchBegin(Touch* touch, Event*) {
    // Items scrolled out of the view still exist beyond its edge, so the touch must lie in the
    // visible rectangle before items are tested.
    if (!isShownOnStage() || !getViewRect().containsPoint(touch->getLocation())) {
        return false;
    }
    // A finger put down catches content that is still moving.
    stopMotion();
    pressedItem_ = nullptr;
    for (const RefPtr<Node>& item : items_) {
        const Rect rect(item->convertToWorldSpace(Vec2::ZERO), item->getContentSize());
        // The first match in items_ order wins. A touch between items leaves pressedItem_ null but
        // is still claimed, so the grid can be dragged by its gaps.
        if (rect.containsPoint(touch->getLocation())) {
            pressedItem_ = item.get();
            break;
        }
    }
    pressTravel_ = 0.0f;
    velocity_ = Vec2::ZERO;
    dragStartPosition_ = container_->getPosition();
    if (adapter_ && pressedItem_ != nullptr) {
        adapter_->itemDown(pressedItem_);
    }
    return true;
}

void GridView::touchMove(Touch* touch, Event*) {
    const Vec2 delta = touch->getDelta();
    // Overwritten by each move, so inertia starts from the last step's speed, along the scroll
    // axis only.
    velocity_ = direction_ == kHorizontal ? Vec2(delta.x, 0.0f) : Vec2(0.0f, delta.y);
    if (getViewRect().containsPoint(touch->getLocation())) {
        handleMoveLogic(touch);
    } else {
        // Outside the view the content no longer follows the finger, and it springs back if it was
        // pulled past a bound.
        handleReleaseLogic(touch);
    }
    // The whole path counts, so a slow drag turns into a scroll as surely as a fast one.
    if (pressTravel_ <= kPressSlop) {
        pressTravel_ += delta.length();
        // Steps of 4, 4 and 3 add up to 11 and cancel the press. With pressedItem_ cleared,
        // touchEnd sends neither itemUp nor a click.
        if (pressTravel_ > kPressSlop) {
            if (adapter_ && pressedItem_ != nullptr) {
                adapter_->itemCancel(pressedItem_);
            }
            pressedItem_ = nullptr;
        }
    }
}

void GridView::touchEnd(Touch* touch, Event*) {
    handleReleaseLogic(touch);
    pressTravel_ = 0.0f;
    if (Node* item = pressedItem_) {
        // itemUp may remove the item from the grid, so it is kept alive here and pressedItem_ is
        // cleared before the call.
        RefPtr<Node> keep(item);
        pressedItem_ = nullptr;
        if (adapter_) {
            adapter_->itemUp(item);
        }
        const auto found = std::find_if(items_.begin(), items_.end(),
                                        [item](const RefPtr<Node>& entry) { return entry.get() == item; });
        // Looked up after itemUp, so a removed item is not reported and the position matches the
        // current order, counted from 1.
        if (itemClick_ && found != items_.end()) {
            // Called through a copy, so the callback may replace itself with setOnItemClick while
            // it runs.
            auto callback = itemClick_;
            callback(this, static_cast<long>(found - items_.begin()) + 1);
        }
    }
    if (inertia_) {
        // After a plain tap the velocity is zero, and the first call of decelerate ends the timer.
        schedule([this](float dt) { decelerate(dt); }, kDecelerateKey);
    }
}

void GridView::touchCancel(Touch* touch, Event*) {
    // Springs back like a normal release, but starts no inertia and reports no click.
    handleReleaseLogic(touch);
    if (adapter_ && pressedItem_ != nullptr) {
        adapter_->itemCancel(pressedItem_);
    }
    pressedItem_ = nullptr;
}

void GridView::handleMoveLogic(Touch* touch) {
    // The finger has the content again: a bounce started while it was outside gives way.
    autoScrollRunning_ = false;
    const Vec2 delta = touch->getDelta();
    // The bounds are not checked here: content may be pulled past its ends until the release.
    moveContainerAlongAxis(direction_ == kHorizontal ? delta.x : delta.y);
}

void GridView::handleReleaseLogic(Touch*) {
    const float position = axisPosition();
    // With bounds 300 and 900, a position of 260 scrolls by 40 and one of 950 by -50. Within the
    // bounds nothing starts, and a running scroll is left alone.
    if (position < lowerBound_) {
        startAutoScroll(lowerBound_ - position, kBounceSeconds);
    } else if (position > upperBound_) {
        startAutoScroll(upperBound_ - position, kBounceSeconds);
    }
}
