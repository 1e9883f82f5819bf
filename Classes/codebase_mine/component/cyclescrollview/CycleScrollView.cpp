/*
 * Builds a scrolling strip by laying pictures one after another along the scroll axis.
 * initWithImages creates the container and scroll view, then loadPictures feeds sprites to
 * addContainerBgChild, which places them at the running stitch point and sets the content size to
 * match. Later calls use the same container: added nodes ride on it, and the two end pictures sit
 * outside its size.
 */
#include "Classes/codebase_mine/component/cyclescrollview/CycleScrollView.h"

#include "Classes/codebase_mine/core/utils/KJVisibleRect.h"
#include "Classes/codebase_mine/core/utils/NodeHelper.h"
#include "engine/2d/Director.h"
#include "engine/2d/Sprite.h"
#include "engine/base/Create.h"
#include "engine/base/Log.h"
#include "engine/base/WeakRef.h"
#include "engine/renderer/TextureCache.h"
#include "engine/ui/ScrollViewNode.h"

using namespace engine;

CycleScrollView* CycleScrollView::create(const std::vector<std::string>& images, ScrollDirection direction,
                                         bool asyncLoad) {
    return engine::createWith<CycleScrollView>(&CycleScrollView::initWithImages, images, direction,
                                               asyncLoad);
}

CycleScrollView::~CycleScrollView() {
    // scrollView_ is still null when init failed early. A delegate set by others is left in place,
    // but this view must not stay registered once it is destroyed.
    if (scrollView_ != nullptr && scrollView_->getDelegate() == this) {
        scrollView_->setDelegate(nullptr);
    }
}

bool CycleScrollView::initWithImages(const std::vector<std::string>& images, ScrollDirection direction,
                                     bool asyncLoad) {
    // Light pink wherever no picture covers the screen.
    if (!initWithColor(Color4B(251, 187, 184, 255))) {
        return false;
    }
    // The pink is a fill behind the strip, not a tint for it.
    setCascadeColorEnabled(false);
    direction_ = direction;
    images_ = images;
    asyncLoad_ = asyncLoad;
    viewSize_ = Director::getInstance()->getVisibleSize();
    setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
    setContentSize(viewSize_);
    setPosition(Vec2::ZERO);
    // Has to run before loadPictures, since stitching needs the container, the scroll view and the
    // centre line computed there. It reads direction_ and the content size set above.
    buildScrollView();
    loadPictures();
    return true;
}

void CycleScrollView::onEnter() {
    LayerColor::onEnter();
}

void CycleScrollView::onExit() {
    LayerColor::onExit();
}

void CycleScrollView::buildScrollView() {
    const Size size = getContentSize();
    container_ = LayerColor::create(Color4B(155, 170, 170, 0));
    // An invisible fill: its colour and alpha must not reach the pictures.
    NodeHelper::keepOwnColourAndOpacity(container_);
    container_->setContentSize(size);
    container_->setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
    container_->setPosition(Vec2::ZERO);

    scrollView_ = ScrollViewNode::create(size, container_);
    scrollView_->setDelegate(this);
    scrollView_->setBounceable(true);
    scrollView_->setDirection(direction_);
    scrollView_->setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
    scrollView_->setContentSize(size);
    scrollView_->setPosition(Vec2::ZERO);
    // As every layer, the container places itself by its corner, so a later anchor change only
    // moves the pivot of scaling (the map zooms about a destination that way).
    container_->setIgnoreAnchorPointForPosition(true);
    addChild(scrollView_);

    // The stitch point starts at 0 along the scroll axis and on the centre line across it: a
    // horizontal view 640 high gives (0, 320).
    if (isHorizontal()) {
        stitchY_ = static_cast<int32_t>(container_->getContentSize().height / 2.0f);
    } else {
        stitchX_ = static_cast<int32_t>(container_->getContentSize().width / 2.0f);
    }
}

void CycleScrollView::loadPictures() {
    pictures_.clear();
    float placed = 0.0f;
    const float screenful = isHorizontal() ? viewSize_.width : viewSize_.height;
    for (const std::string& path : images_) {
        // With asyncLoad, pictures load at once until they fill the screen. In a view 1000 wide
        // with pictures of 600, the first two load here (placed becomes 600, then 1200) and the
        // third goes to the background.
        if (asyncLoad_ && placed >= screenful) {
            // A late load never reaches a destroyed view.
            TextureCache::getInstance()->addImageAsync(
                path, [self = WeakRef<CycleScrollView>(this)](Texture2D* texture) {
                    CycleScrollView* view = self.get();
                    if (view == nullptr || texture == nullptr) {
                        return;
                    }
                    if (Sprite* picture = Sprite::createWithTexture(texture)) {
                        // Joins the strip at the end it has when the load finishes; no place is
                        // kept at request time.
                        view->addContainerBgChild(picture);
                    }
                });
            continue;
        }
        Sprite* picture = Sprite::create(path);
        // A picture that cannot be made leaves no gap: the next one takes its place, and placed
        // does not grow.
        if (picture == nullptr) {
            continue;
        }
        const Size size = picture->getBoundingBox().size;
        placed += isHorizontal() ? size.width : size.height;
        addContainerBgChild(picture);
    }
}

void CycleScrollView::addContainerBgChild(Sprite* picture) {
    if (!Log::check(picture != nullptr, "Child node can not be none!")) {
        return;
    }
    // Anchored by its leading edge, so the picture begins at the stitch point and is centred
    // across the axis.
    picture->setAnchorPoint(isHorizontal() ? Vec2::ANCHOR_MIDDLE_LEFT : Vec2::ANCHOR_MIDDLE_BOTTOM);
    picture->setPosition(static_cast<float>(stitchX_), static_cast<float>(stitchY_));
    container_->addChild(picture);
    pictures_.push_back(picture);

    const Size pictureSize = picture->getBoundingBox().size;
    Size size = container_->getContentSize();
    // The running sum is whole points: a fractional width is lost at each step.
    if (isHorizontal()) {
        // With two pictures 500.7 wide, the first brings the sum to 500; the second starts there
        // and takes it from 1000.7 down to 1000.
        stitchX_ = static_cast<int32_t>(static_cast<float>(stitchX_) + pictureSize.width);
        size.width = static_cast<float>(stitchX_);
    } else {
        stitchY_ = static_cast<int32_t>(static_cast<float>(stitchY_) + pictureSize.height);
        size.height = static_cast<float>(stitchY_);
    }
    // Along the axis the size is now the stitched length instead of the view's from
    // buildScrollView; across it the size stays.
    container_->setContentSize(size);
    scrollView_->setContentSize(size);
}

void CycleScrollView::addChildToContainer(Node* node) {
    if (!Log::check(node != nullptr, "Child node can not be none!")) {
        return;
    }
    // In a horizontal view with an offset of (0, 40), a node at y 100 lands at y 140. The shift
    // applies to the position the node has now, so a position set after this call gets none.
    const Vec2 offset = KJVisibleRect::getDesignOffset();
    Vec2 position = node->getPosition();
    if (isHorizontal()) {
        position.y += offset.y;
    } else {
        position.x += offset.x;
    }
    node->setPosition(position);
    container_->addChild(node, 0);
}

void CycleScrollView::addExtraLeft(const std::string& path) {
    // Made on first use and kept: a later call swaps the texture of the same sprite.
    if (leftExtra_ == nullptr) {
        leftExtra_ = Sprite::create();
        container_->addChild(leftExtra_);
    }
    leftExtra_->setTexture(path);
    if (isHorizontal()) {
        // Ends where the first picture starts.
        leftExtra_->setAnchorPoint(Vec2::ANCHOR_MIDDLE_RIGHT);
        // A picture 200 wide spans x -200 to 0, outside the content size, which this method leaves
        // unchanged.
        leftExtra_->setPosition(0.0f, static_cast<float>(stitchY_));
    } else {
        leftExtra_->setAnchorPoint(Vec2::ANCHOR_MIDDLE_TOP);
        leftExtra_->setPosition(static_cast<float>(stitchX_), 0.0f);
    }
}

void CycleScrollView::addExtraRight(const std::string& path) {
    if (rightExtra_ == nullptr) {
        rightExtra_ = Sprite::create();
        rightExtra_->setAnchorPoint(isHorizontal() ? Vec2::ANCHOR_MIDDLE_LEFT : Vec2::ANCHOR_MIDDLE_BOTTOM);
        container_->addChild(rightExtra_);
    }
    rightExtra_->setTexture(path);
    // Starts where the strip ends now; pictures stitched later do not move it.
    const Size& size = container_->getContentSize();
    // With a strip stitched to 1000 the extra starts at x 1000. Calling this again after more
    // pictures moves it to the new end.
    if (isHorizontal()) {
        rightExtra_->setPosition(size.width, static_cast<float>(stitchY_));
    } else {
        rightExtra_->setPosition(static_cast<float>(stitchX_), size.height);
    }
}
