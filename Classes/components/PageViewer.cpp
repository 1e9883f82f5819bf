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
constexpr const char* kScrollDoneKey = "PageViewer.scrollToPage";
} // namespace

PageViewer* PageViewer::create(float height) {
    return engine::createWith<PageViewer>(&PageViewer::initWithHeight, height);
}

PageViewer::~PageViewer() {
    if (touchListener_) {
        Director::getInstance()->getEventDispatcher()->removeEventListener(touchListener_.get());
    }
}

bool PageViewer::initWithHeight(float height) {
    const float width = Director::getInstance()->getVisibleSize().width;
    if (!initWithColor(Color4B(255, 255, 0, 0), width, height)) {
        return false;
    }
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    setIgnoreAnchorPointForPosition(false);
    // Its fill is clear yellow; passed on, it would tint the items and hide them.
    NodeHelper::keepOwnColourAndOpacity(this);

    touchListener_ = EventListenerTouchOneByOne::create();
    touchListener_->setSwallowTouches(true);
    touchListener_->onTouchBegan = [this](Touch* touch, Event* event) { return onTouchBegan(touch, event); };
    touchListener_->onTouchMoved = [this](Touch* touch, Event* event) { onTouchMoved(touch, event); };
    // A cancelled touch counts as a release.
    touchListener_->onTouchEnded = [this](Touch* touch, Event* event) { onTouchEnded(touch, event); };
    touchListener_->onTouchCancelled = [this](Touch* touch, Event* event) { onTouchEnded(touch, event); };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(
        touchListener_.get(), this);
    return true;
}

void PageViewer::onEnter() {
    LayerColor::onEnter();
    scheduleUpdate();
}

void PageViewer::visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) {
    if (!isVisible()) {
        return;
    }
    if (layoutPending_) {
        doLayout();
    }
    LayerColor::visit(renderer, parentTransform, parentFlags);
}

void PageViewer::doLayout() {
    currentPage_ = page_strip::placePages(pages_, currentPage_, getContentSize());
    firstPage_ = pages_.empty() ? nullptr : pages_.front();
    lastPage_ = pages_.empty() ? nullptr : pages_.back();
    page_strip::placeDots(dots_, getContentSize().width, Size(dotWidth_, dotHeight_), currentPage_);
    layoutPending_ = false;
}

void PageViewer::update(float dt) {
    if (!snapRunning_) {
        return;
    }
    bool finished = false;
    scrollPages(page_strip::glideStep(snapDistance_, snapSpeed_, dt, snapDirection_, finished));
    if (finished) {
        snapRunning_ = false;
        page_strip::markDot(dots_, currentPage_);
    }
}

void PageViewer::scrollPages(float offset) {
    if (pages_.empty() || firstPage_ == nullptr || lastPage_ == nullptr) {
        return;
    }
    // Boundaries read the pages' (0.5, 0.5) anchor although they sit by their corner, so a drag
    // can pull the first or last page half a width beyond its resting place.
    page_strip::movePages(pages_, page_strip::limitedDrag(firstPage_, lastPage_, dragDirection_, offset,
                                                          leftLimit_, rightLimit_));
}

void PageViewer::handleMoveLogic(Touch* touch) {
    const float offset = touch->getLocation().x - touch->getPreviousLocation().x;
    if (offset < 0.0f) {
        dragDirection_ = 0;
    } else if (offset > 0.0f) {
        dragDirection_ = 1;
    }
    scrollPages(offset);
}

void PageViewer::handleReleaseLogic(Touch* touch, bool turn) {
    if (pages_.empty()) {
        return;
    }
    // setPage may name a page beyond the last until the next draw clamps it.
    if (!Log::check(currentPage_ >= 0 && currentPage_ < getPageCount(),
                    "PageViewer::handleReleaseLogic: current page out of range")) {
        return;
    }
    const float x = pages_[currentPage_]->getPositionX();
    const float threshold = getContentSize().width / 10.0f;
    const int last = getPageCount() - 1;
    if (x <= -threshold && turn) {
        const int next = currentPage_ < last ? currentPage_ + 1 : currentPage_;
        snapToPage(next, next != currentPage_);
    } else if (x >= threshold && turn) {
        const int previous = currentPage_ > 0 ? currentPage_ - 1 : currentPage_;
        snapToPage(previous, previous != currentPage_);
    } else {
        snapToPage(currentPage_, false);
    }
}

void PageViewer::snapToPage(int index, bool notify) {
    if (index < 0 || index >= getPageCount()) {
        return;
    }
    currentPage_ = index;
    snapDistance_ = -pages_[index]->getPositionX();
    snapSpeed_ = std::fabs(snapDistance_) / kSnapSeconds;
    snapDirection_ = snapDistance_ > 0.0f ? 1 : 0;
    snapRunning_ = true;
    if (notify && pageChangeCallback) {
        auto callback = pageChangeCallback;
        callback(index + 1);
    }
}

bool PageViewer::onTouchBegan(Touch* touch, Event*) {
    if (!isVisibleWithAncestors()) {
        return false;
    }
    const Vec2 local = convertToNodeSpace(touch->getLocation());
    const Size& size = getContentSize();
    if (!Rect(0.0f, 0.0f, size.width, size.height).containsPoint(local)) {
        return false;
    }
    pressedItem_ = nullptr;
    if (currentPage_ >= 0 && currentPage_ < getPageCount()) {
        for (const RefPtr<Node>& item : pageItems_[currentPage_]) {
            Node* parent = item->getParent();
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
    return true;
}

void PageViewer::onTouchMoved(Touch* touch, Event*) {
    if (pressedItem_ != nullptr) {
        // Only one event's own step counts, so a slow drag never turns a press into a swipe.
        if (std::fabs(touch->getDelta().x) > kPressSlop) {
            pressedItem_->setOpacity(255);
            pressedItem_ = nullptr;
            if (scrollEnabled_) {
                handleMoveLogic(touch);
            }
        }
        return;
    }
    if (scrollEnabled_) {
        handleMoveLogic(touch);
    }
}

void PageViewer::onTouchEnded(Touch* touch, Event*) {
    Node* item = pressedItem_;
    pressedItem_ = nullptr;
    if (item != nullptr) {
        // Restored even without a delegate, so an item never stays dimmed.
        item->setOpacity(255);
        if (itemClickDelegate_ && Log::check(currentPage_ >= 0 && currentPage_ < getPageCount(),
                                             "PageViewer: current page out of range at release")) {
            const auto& list = pageItems_[currentPage_];
            const auto found = std::find_if(
                list.begin(), list.end(), [item](const RefPtr<Node>& entry) { return entry.get() == item; });
            const int index = static_cast<int>(found - list.begin());
            auto delegate = itemClickDelegate_;
            delegate(item, currentPage_, index);
            return;
        }
    }
    handleReleaseLogic(touch, true);
}

void PageViewer::setIndicate(const std::string& dotPicture, const std::string& selectedDotPicture) {
    Texture2D* texture = TextureCache::getInstance()->addImage(dotPicture);
    if (texture == nullptr) {
        Log::print(LogPriority::Error, kTag, "not found img:%s", dotPicture.c_str());
        return;
    }
    dotPicture_ = dotPicture;
    selectedDotPicture_ = selectedDotPicture;
    dotWidth_ = texture->getContentSize().width;
    dotHeight_ = texture->getContentSize().height;
    const bool wasOn = indicate_;
    indicate_ = true;
    if (!wasOn) {
        for (std::size_t i = 0; i < pages_.size(); ++i) {
            addDot();
        }
    }
    layoutPending_ = true;
}

void PageViewer::addDot() {
    Sprite* dot = page_strip::makeDot(dotPicture_, selectedDotPicture_, Size(dotWidth_, dotHeight_), kTag);
    addChild(dot, kDotZOrder);
    dots_.push_back(dot);
}

Layer* PageViewer::appendPage() {
    Layer* page = page_strip::makePage(getContentSize());
    addChild(page);
    pages_.push_back(page);
    pageItems_.emplace_back();
    if (indicate_) {
        addDot();
    }
    return page;
}

void PageViewer::addItem(Node* node, int page) {
    if (!Log::check(node != nullptr, "PageViewer::addItem: null item")) {
        return;
    }
    int index = page - 1;
    if (page < 1 || page > getPageCount()) {
        appendPage();
        index = getPageCount() - 1;
    }
    if (auto* widget = dynamic_cast<Widget*>(node)) {
        widget->setTouchEnabled(false);
    }
    if (node->getParent() != nullptr) {
        RefPtr<Node> keep(node);
        node->removeFromParentAndCleanup(false);
        pages_[index]->addChild(node);
    } else {
        pages_[index]->addChild(node);
    }
    items_.emplace_back(node);
    pageItems_[index].emplace_back(node);
    spreadItems(pages_[index]);
    scrollEnabled_ = getPageCount() > 1;
    layoutPending_ = true;
}

void PageViewer::addItem(Node* node) {
    addItem(node, getPageCount() + 1);
}

void PageViewer::spreadItems(Layer* page) {
    const auto children = page->getChildren();
    if (children.empty()) {
        return;
    }
    const float slot = page->getContentSize().width / (2.0f * static_cast<float>(children.size()));
    for (std::size_t i = 0; i < children.size(); ++i) {
        Node* child = children[i];
        child->setAnchorPoint(Vec2::ANCHOR_MIDDLE_BOTTOM);
        child->setIgnoreAnchorPointForPosition(false);
        child->setPosition(2.0f * static_cast<float>(i) * slot + slot, marginBottom_);
    }
}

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

void PageViewer::setPage(int page) {
    currentPage_ = std::max(0, page - 1);
    snapRunning_ = false;
    layoutPending_ = true;
}

void PageViewer::scrollToPage(int page, float seconds, std::function<void(int)> done) {
    if (page < 1 || page > getPageCount() || seconds < 0.0f) {
        return;
    }
    if (seconds == 0.0f) {
        setPage(page);
        if (done) {
            done(page);
        }
        return;
    }
    currentPage_ = page - 1;
    snapDistance_ = -pages_[currentPage_]->getPositionX();
    snapSpeed_ = std::fabs(snapDistance_) / seconds;
    snapDirection_ = snapDistance_ > 0.0f ? 1 : 0;
    snapRunning_ = true;
    if (done) {
        // Bound to this viewer: it never fires once the viewer is gone.
        scheduleOnce([done = std::move(done), page](float) { done(page); }, seconds, kScrollDoneKey);
    } else {
        unschedule(kScrollDoneKey);
    }
}

void PageViewer::loadItemConfig(const std::string& path, std::vector<std::string>& values) {
    values.clear();
    // Read for its log line on a missing file; no caller needs the values.
    (void)FileUtils::getInstance()->getStringFromFile(path);
}
