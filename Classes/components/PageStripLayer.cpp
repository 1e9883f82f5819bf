/*
 * Keeps two ways of moving pages apart. setPage, setIndicate and requestLayout only raise
 * layoutPending_, and the next visible draw puts everything in its resting place; drags and glides
 * shift the pages at once through scrollPages. A subclass feeds its touches to handleMoveLogic and
 * then handleReleaseLogic, which picks the target page and starts a glide that update carries out
 * frame by frame. At rest the current page lies at x 0, and the release and glide arithmetic
 * depends on that.
 */
#include "Classes/components/PageStripLayer.h"

#include "Classes/codebase_mine/core/utils/NodeHelper.h"
#include "engine/2d/Director.h"
#include "engine/2d/EventDispatcher.h"
#include "engine/2d/Layer.h"
#include "engine/2d/Sprite.h"
#include "engine/2d/Touch.h"
#include "engine/base/Log.h"
#include "engine/renderer/Texture2D.h"
#include "engine/renderer/TextureCache.h"

#include <algorithm>
#include <cmath>

using namespace engine;

PageStripLayer::~PageStripLayer() {
    // The listener's lambdas capture this, so it must not outlive the strip. It is null when
    // initStrip failed or was not called.
    if (touchListener_) {
        Director::getInstance()->getEventDispatcher()->removeEventListener(touchListener_.get());
    }
}

bool PageStripLayer::initStrip(float height, const char* logTag) {
    // Only the pointer is kept, so the tag must live as long as the strip, as a string literal
    // does.
    logTag_ = logTag;
    const float width = Director::getInstance()->getVisibleSize().width;
    if (!initWithColor(Color4B(255, 255, 0, 0), width, height)) {
        return false;
    }
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    setIgnoreAnchorPointForPosition(false);
    // Its fill is clear yellow; passed on, it would tint what the pages hold and hide it.
    NodeHelper::keepOwnColourAndOpacity(this);

    touchListener_ = EventListenerTouchOneByOne::create();
    touchListener_->setSwallowTouches(true);
    touchListener_->onTouchBegan = [this](Touch* touch, Event* event) {
        return stripTouchBegan(touch, event);
    };
    touchListener_->onTouchMoved = [this](Touch* touch, Event* event) { stripTouchMoved(touch, event); };
    touchListener_->onTouchEnded = [this](Touch* touch, Event* event) { stripTouchEnded(touch, event); };
    touchListener_->onTouchCancelled = [this](Touch* touch, Event* event) {
        stripTouchCancelled(touch, event);
    };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(
        touchListener_.get(), this);
    return true;
}

void PageStripLayer::onEnter() {
    LayerColor::onEnter();
    // Glides advance only in update, so without this a released strip would stay where the finger
    // left it.
    scheduleUpdate();
}

void PageStripLayer::visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) {
    // Must run before the base visit so this frame already draws the new places. Several changes
    // between two draws cost one layout, and a hidden strip keeps its request until it is shown.
    if (isVisible() && layoutPending_) {
        doLayout();
    }
    LayerColor::visit(renderer, parentTransform, parentFlags);
}

void PageStripLayer::doLayout() {
    // Takes back the clamped index, which is where a page set past the end becomes the last page.
    currentPage_ = page_strip::placePages(pages_, currentPage_, getContentSize());
    firstPage_ = pages_.empty() ? nullptr : pages_.front();
    lastPage_ = pages_.empty() ? nullptr : pages_.back();
    page_strip::placeDots(dots_, getContentSize().width, dotSize_, currentPage_);
    layoutPending_ = false;
}

void PageStripLayer::update(float dt) {
    if (!glideRunning_) {
        return;
    }
    bool finished = false;
    scrollPages(page_strip::glideStep(glideDistance_, glideSpeed_, dt, glideDirection_, finished));
    if (finished) {
        glideRunning_ = false;
        // The dots change only when the glide arrives, not when the page is chosen.
        markDot(currentPage_);
    }
}

void PageStripLayer::scrollPages(float dx) {
    // The end pages are cached by doLayout, so nothing scrolls before the first layout.
    if (pages_.empty() || firstPage_ == nullptr || lastPage_ == nullptr) {
        return;
    }
    // Edges read the pages' (0.5, 0.5) anchor although they sit by their corner, so a drag can
    // pull the first or last page half a width beyond its resting place.
    page_strip::movePages(
        pages_, page_strip::limitedDrag(firstPage_, lastPage_, dragDirection_, dx, leftLimit_, rightLimit_));
}

void PageStripLayer::handleMoveLogic(Touch* touch) {
    const float dx = touch->getLocation().x - touch->getPreviousLocation().x;
    // A purely vertical step has dx 0 and keeps the previous direction.
    if (dx < 0.0f) {
        dragDirection_ = 0;
    } else if (dx > 0.0f) {
        dragDirection_ = 1;
    }
    scrollPages(dx);
}

void PageStripLayer::handleReleaseLogic(Touch*, bool turn) {
    // A strip without pages has nothing to turn; a page set past the last waits for the next layout.
    if (pages_.empty()) {
        return;
    }
    if (!currentPageInRange()) {
        releaseOutOfRange();
        return;
    }
    const float x = pages_[static_cast<std::size_t>(currentPage_)]->getPositionX();
    // On a 640 strip the threshold is 64: a page let go at x -70 gives way to the next one, while
    // at -50 it glides back. The end pages have no neighbour to turn to, and turn false always
    // glides back.
    const float threshold = getContentSize().width / 10.0f;
    int target = currentPage_;
    if (turn && x <= -threshold && currentPage_ < getPageCount() - 1) {
        target = currentPage_ + 1;
    } else if (turn && x >= threshold && currentPage_ > 0) {
        target = currentPage_ - 1;
    }
    const bool turned = target != currentPage_;
    startGlide(target, kGlideSeconds);
    // Reported at release, before the glide has run, with currentPage_ already on the new page.
    if (turned) {
        pageTurned(target + 1);
    }
}

// The index must be valid and seconds above zero, since the speed divides by it. A page at x 570
// has -570 to go, which over 0.2 seconds is a speed of 2850 in direction 0. Starting again
// replaces a running glide.
void PageStripLayer::startGlide(int index, float seconds) {
    currentPage_ = index;
    glideDistance_ = -pages_[static_cast<std::size_t>(index)]->getPositionX();
    glideSpeed_ = std::fabs(glideDistance_) / seconds;
    glideDirection_ = glideDistance_ > 0.0f ? 1 : 0;
    glideRunning_ = true;
}

void PageStripLayer::callPageChange(const std::function<void(int)>& callback, int page) {
    if (callback) {
        auto copy = callback;
        copy(page);
    }
}

bool PageStripLayer::startScrollTo(int page, float seconds, const std::function<void(int)>& done) {
    if (page < 1 || page > getPageCount() || seconds < 0.0f) {
        return false;
    }
    // Zero must not reach startGlide, which would divide by it. The pages move only at the next
    // draw, so done runs before they do.
    if (seconds == 0.0f) {
        setPage(page);
        if (done) {
            done(page);
        }
        return false;
    }
    startGlide(page - 1, seconds);
    return true;
}

void PageStripLayer::markDot(int index) {
    page_strip::markDot(dots_, index);
}

void PageStripLayer::setPage(int page) {
    // Only the lower end is clamped here: with three pages, setPage(9) leaves index 8 until
    // doLayout makes it 2. Code that runs in between must check currentPageInRange.
    currentPage_ = std::max(0, page - 1);
    glideRunning_ = false;
    layoutPending_ = true;
}

void PageStripLayer::setIndicate(const std::string& dotPicture, const std::string& selectedDotPicture) {
    // Loaded first for its size; when it fails, the earlier dot settings stay as they were.
    Texture2D* texture = TextureCache::getInstance()->addImage(dotPicture);
    if (texture == nullptr) {
        Log::print(LogPriority::Error, logTag_, "not found img:%s", dotPicture.c_str());
        return;
    }
    dotPicture_ = dotPicture;
    selectedDotPicture_ = selectedDotPicture;
    dotSize_ = texture->getContentSize();
    if (!indicate_) {
        indicate_ = true;
        // Catches up for pages that already exist; from then on appendPage adds one dot with each
        // page, so both lists share their indexes.
        for (std::size_t i = 0; i < pages_.size(); ++i) {
            addDot();
        }
    }
    layoutPending_ = true;
}

void PageStripLayer::addDot() {
    Sprite* dot = page_strip::makeDot(dotPicture_, selectedDotPicture_, dotSize_, logTag_);
    addChild(dot, kDotZOrder);
    dots_.push_back(dot);
}

// The new page has no place in the row until a layout runs, so callers follow up with
// requestLayout.
Layer* PageStripLayer::appendPage() {
    Layer* page = page_strip::makePage(getContentSize());
    addChild(page);
    pages_.push_back(page);
    if (indicate_) {
        addDot();
    }
    return page;
}

void PageStripLayer::spreadPageChildren(Layer* page) const {
    const auto children = page->getChildren();
    const float count = static_cast<float>(children.size());
    const float width = getContentSize().width;
    for (std::size_t i = 0; i < children.size(); ++i) {
        Node* child = children[i];
        child->setAnchorPoint(Vec2::ANCHOR_MIDDLE_BOTTOM);
        child->setIgnoreAnchorPointForPosition(false);
        // Each child stands in the middle of its equal share: four children on a 640 strip go to x
        // 80, 240, 400 and 560. The count changes every place, so this is called again after each
        // added child, and a changed margin shows only then.
        child->setPosition((2.0f * static_cast<float>(i) + 1.0f) * width / (2.0f * count), marginBottom_);
    }
}
