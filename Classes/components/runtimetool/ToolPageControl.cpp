#include "Classes/components/runtimetool/ToolPageControl.h"

#include "Classes/codebase_mine/core/utils/NodeHelper.h"
#include "Classes/components/PageStrip.h"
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

ToolPageControl::~ToolPageControl() {
    if (listener_) {
        Director::getInstance()->getEventDispatcher()->removeEventListener(listener_.get());
    }
}

bool ToolPageControl::init(float height) {
    const float width = Director::getInstance()->getVisibleSize().width;
    if (!initWithColor(Color4B(255, 255, 0, 0), width, height)) {
        return false;
    }
    setIgnoreAnchorPointForPosition(false);
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    // A clear fill passed down would make every tool in the bar invisible.
    NodeHelper::keepOwnColourAndOpacity(this);

    listener_ = EventListenerTouchOneByOne::create();
    listener_->setSwallowTouches(true);
    listener_->onTouchBegan = [this](Touch* touch, Event* event) { return maskTouchBegin(touch, event); };
    listener_->onTouchMoved = [this](Touch* touch, Event* event) { maskTouchMove(touch, event); };
    listener_->onTouchEnded = [this](Touch* touch, Event* event) { maskTouchEnd(touch, event); };
    listener_->onTouchCancelled = [this](Touch* touch, Event* event) { maskTouchCancel(touch, event); };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener_.get(),
                                                                                          this);
    return true;
}

void ToolPageControl::onEnter() {
    LayerColor::onEnter();
    scheduleUpdate();
}

void ToolPageControl::visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) {
    if (isVisible() && layoutDirty_) {
        doLayout();
    }
    LayerColor::visit(renderer, parentTransform, parentFlags);
}

void ToolPageControl::doLayout() {
    currentIndex_ = page_strip::placePages(pages_, currentIndex_, getContentSize());
    firstPage_ = pages_.empty() ? nullptr : pages_.front();
    lastPage_ = pages_.empty() ? nullptr : pages_.back();
    page_strip::placeDots(dots_, getContentSize().width, Size(dotWidth_, dotHeight_), currentIndex_);
    layoutDirty_ = false;
}

void ToolPageControl::setSelected(int index) {
    page_strip::markDot(dots_, index);
}

void ToolPageControl::update(float dt) {
    if (!autoScrolling_) {
        return;
    }
    bool finished = false;
    scrollPages(page_strip::glideStep(glideDistance_, glideSpeed_, dt, glideDirection_, finished));
    if (finished) {
        autoScrolling_ = false;
        setSelected(currentIndex_);
    }
}

void ToolPageControl::scrollPages(float dx) {
    if (firstPage_ == nullptr || lastPage_ == nullptr) {
        return;
    }
    // Edges read the pages' (0.5, 0.5) anchor although they sit by their corner, so the end pages
    // can be pulled half a bar width past their place.
    page_strip::movePages(
        pages_, page_strip::limitedDrag(firstPage_, lastPage_, dragDirection_, dx, leftLimit_, rightLimit_));
}

void ToolPageControl::handleMoveLogic(Touch* touch) {
    const float dx = touch->getLocation().x - touch->getPreviousLocation().x;
    if (dx < 0.0f) {
        dragDirection_ = 0;
    } else if (dx > 0.0f) {
        dragDirection_ = 1;
    }
    scrollPages(dx);
}

void ToolPageControl::handleReleaseLogic(Touch*, bool canTurn) {
    // A bar without pages has nothing to turn; a page set past the last waits for the next layout.
    if (pages_.empty() || currentIndex_ < 0 || currentIndex_ >= getPageCount()) {
        return;
    }
    const float x = pages_[currentIndex_]->getPositionX();
    const float threshold = getContentSize().width / 10.0f;
    if (canTurn && x <= -threshold && currentIndex_ < getPageCount() - 1) {
        scrollToPage(currentIndex_ + 2, true);
    } else if (canTurn && x >= threshold && currentIndex_ > 0) {
        scrollToPage(currentIndex_, true);
    } else {
        scrollToPage(currentIndex_ + 1, false);
    }
}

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
    manager->setToolInScroll(true);
    toolTouched_ = manager->toolTouchBegin(touch);
    return true;
}

void ToolPageControl::maskTouchMove(Touch* touch, Event*) {
    if (!isBarTouch(touch)) {
        return;
    }
    ToolManager* manager = ToolManager::getInstance();
    if (!toolTouched_) {
        manager->setToolInScroll(false);
        if (multiPage_) {
            handleMoveLogic(touch);
        }
        return;
    }
    const Vec2 delta = touch->getDelta();
    if (moved_ > kDecideDistance) {
        manager->toolTouchMove(touch);
        if (multiPage_ && !decidedDrag_) {
            handleMoveLogic(touch);
            verticalSum_ += delta.y;
            if (verticalSum_ >= kUpwardDragDistance) {
                // A swipe drifting upwards pulls the tool out after all.
                decidedDrag_ = true;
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
    const bool flat = delta.x != 0.0f && std::fabs(delta.y) <= std::fabs(delta.x);
    if (!manager->isExecuteMove() && multiPage_ && flat) {
        decidedDrag_ = false;
        manager->toolExitUse();
    } else {
        decidedDrag_ = true;
        manager->setToolInScroll(false);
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
    if (!toolTouched_) {
        handleReleaseLogic(touch, true);
        return;
    }
    ToolManager* manager = ToolManager::getInstance();
    manager->setToolInScroll(false);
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

Layer* ToolPageControl::appendPage() {
    Layer* page = page_strip::makePage(getContentSize());
    addChild(page);
    pages_.push_back(page);
    pageTools_.emplace_back();
    if (indicatorOn_) {
        addDot();
    }
    return page;
}

void ToolPageControl::addTool(Tool* tool, int pageIndex) {
    if (!Log::check(tool != nullptr, "ToolPageControl::addTool: null tool")) {
        return;
    }
    int index = pageIndex;
    if (pages_.empty() || pageIndex >= getPageCount()) {
        appendPage();
        index = getPageCount() - 1;
    } else if (pageIndex < 0) {
        index = 0;
    }
    RefPtr<Tool> keep(tool);
    if (tool->getParent() != nullptr) {
        tool->removeFromParentAndCleanup(false);
    }
    pages_[index]->addChild(tool);
    tools_.push_back(keep);
    pageTools_[index].push_back(keep);
    layoutPageTools(pages_[index]);
    multiPage_ = multiPage_ || getPageCount() > 1;
    layoutDirty_ = true;
}

void ToolPageControl::layoutPageTools(Layer* page) {
    const auto children = page->getChildren();
    const float count = static_cast<float>(children.size());
    const float width = getContentSize().width;
    for (std::size_t i = 0; i < children.size(); ++i) {
        Node* child = children[i];
        child->setIgnoreAnchorPointForPosition(false);
        child->setAnchorPoint(Vec2::ANCHOR_MIDDLE_BOTTOM);
        child->setPosition((2.0f * static_cast<float>(i) + 1.0f) * width / (2.0f * count), marginBottom_);
    }
}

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

void ToolPageControl::setPage(int page) {
    currentIndex_ = std::max(0, page - 1);
    autoScrolling_ = false;
    layoutDirty_ = true;
}

void ToolPageControl::startGlide(int index, float seconds) {
    currentIndex_ = index;
    glideDistance_ = -pages_[static_cast<std::size_t>(index)]->getPositionX();
    glideSpeed_ = std::fabs(glideDistance_) / seconds;
    glideDirection_ = glideDistance_ < 0.0f ? 0 : 1;
    autoScrolling_ = true;
}

void ToolPageControl::scrollToPage(int page, bool notify) {
    if (page < 1 || page > getPageCount()) {
        return;
    }
    startGlide(page - 1, kGlideSeconds);
    if (notify && pageChange_) {
        auto callback = pageChange_;
        callback(page);
    }
}

void ToolPageControl::scrollToPage(int page, float seconds, std::function<void(int)> done) {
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
    startGlide(page - 1, seconds);
    Action* finish =
        Sequence::create({DelayTime::create(seconds), CallFunc::create([done = std::move(done), page] {
                              if (done) {
                                  done(page);
                              }
                          })});
    runAction(finish);
}

void ToolPageControl::setIndicate(const std::string& dotImage, const std::string& selectedDotImage) {
    Texture2D* texture = TextureCache::getInstance()->addImage(dotImage);
    if (texture == nullptr) {
        Log::print(LogPriority::Error, kTag, "not found img:%s", dotImage.c_str());
        return;
    }
    dotImage_ = dotImage;
    selectedDotImage_ = selectedDotImage;
    dotWidth_ = texture->getContentSize().width;
    dotHeight_ = texture->getContentSize().height;
    if (!indicatorOn_) {
        indicatorOn_ = true;
        for (std::size_t i = 0; i < pages_.size(); ++i) {
            addDot();
        }
    }
    layoutDirty_ = true;
}

void ToolPageControl::addDot() {
    Sprite* dot = page_strip::makeDot(dotImage_, selectedDotImage_, Size(dotWidth_, dotHeight_), kTag);
    addChild(dot, kDotZOrder);
    dots_.push_back(dot);
}
