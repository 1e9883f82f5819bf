/*
 * Builds a foldable panel of item pages, remembers which items were tapped and turns that into
 * stars, and makes the decorations, hints and pictures that go with it. The build step comes
 * first, since folding, gliding, marking and number lookup all work on the pager, panel and lists
 * it fills. Taps leave through the delegate given to it; the scene then asks for the picture
 * number, marks the item and counts it. The static helpers use no board state and can be called
 * without a built board.
 */
#include "Classes/components/DecorationBoard.h"

#include "Classes/codebase_mine/core/utils/FileUtility.h"
#include "Classes/codebase_mine/core/utils/KJAudioUtil.h"
#include "Classes/codebase_mine/core/utils/KJVisibleRect.h"
#include "Classes/codebase_mine/core/utils/NodeHelper.h"
#include "Classes/components/ArmatureFiles.h"
#include "Classes/components/NailDecoSprite.h"
#include "Classes/components/PageViewer.h"
#include "engine/2d/Layer.h"
#include "engine/2d/RenderTexture.h"
#include "engine/2d/Sprite.h"
#include "engine/2d/actions/CallFunc.h"
#include "engine/2d/actions/DelayTime.h"
#include "engine/2d/actions/FadeIn.h"
#include "engine/2d/actions/MoveBy.h"
#include "engine/2d/actions/MoveTo.h"
#include "engine/2d/actions/RemoveSelf.h"
#include "engine/2d/actions/ScaleBy.h"
#include "engine/2d/actions/Sequence.h"
#include "engine/2d/actions/Spawn.h"
#include "engine/armature/Armature.h"
#include "engine/armature/ArmatureAnimation.h"
#include "engine/base/Log.h"
#include "engine/renderer/Texture2D.h"
#include "engine/ui/CheckBox.h"

#include <cmath>
#include <cstdio>

using namespace engine;

const Vec2 DecorationBoard::kFoldPlace{53.44f, 150.7f};

// Returns false without a UI layer, pager or panel picture. A fold box that can't be created is
// tolerated, and the panel then simply stays open.
bool DecorationBoard::build(Layer* uiLayer, int pageCount, const IconFolder& iconFolder,
                            const IconPath& iconPath, ItemTap tap) {
    pageViewer_ = PageViewer::create(kPagerHeight);
    if (!Log::check(uiLayer != nullptr && pageViewer_ != nullptr, "DecorationBoard: no pager")) {
        return false;
    }
    pageViewer_->setMarginBottom(kPagerMarginBottom);
    numbers_.assign(static_cast<std::size_t>(pageCount > 0 ? pageCount : 0), {});
    for (int page = 1; page <= pageCount; ++page) {
        const int count = FileUtility::getImgFileCount(iconFolder(page) + "/icon");
        std::vector<int>& numbers = numbers_[static_cast<std::size_t>(page - 1)];
        // The icon number and the place in the pager drift apart once an icon fails to load. With
        // icons 1 to 4 and the third missing, the page's list becomes {1, 2, 4}, so the item at
        // index 2 is picture 4.
        for (int number = 1; number <= count; ++number) {
            Sprite* icon = Sprite::create(iconPath(page, number));
            if (icon == nullptr) {
                Log::debug("DecorationBoard",
                           "an icon that does not load is left out: " + iconPath(page, number));
                continue;
            }
            Node* cell = Node::create();
            const Size size = icon->getContentSize();
            cell->setContentSize(size);
            icon->setPosition(size.width / 2, size.height / 2);
            if (Sprite* marker = Sprite::create(kMarkerPicture)) {
                marker->setTag(kMarkerTag);
                marker->setVisible(false);
                marker->setAnchorPoint(Vec2(0.5f, 0.0f));
                marker->setPosition(size.width / 2, 0.0f);
                cell->addChild(marker);
            }
            cell->addChild(icon);
            pageViewer_->addItem(cell, page);
            // Kept in step with addItem above: pictureNumber relies on one entry for each item, in
            // the same order.
            numbers.push_back(number);
            ++itemCount_;
        }
        // A page without items stays a page of its own: an empty cell, never hit, holds its place.
        if (pageViewer_->getPageCount() < page) {
            pageViewer_->addItem(Node::create(), page);
        }
    }
    pageViewer_->setItemClickDelegate(std::move(tap));
    pageViewer_->setIndicate(kDotPicture, kSelectedDotPicture);
    // Opening on the last page gives glideToFirstPage the whole row of pages to scroll through.
    pageViewer_->setPage(pageCount);

    foldBox_ = CheckBox::create(kFoldDownPicture, kFoldDownPicture, kFoldUpPicture);
    if (foldBox_ != nullptr) {
        KJVisibleRect::setPosition(foldBox_, kFoldPlace, kBorderLeft, kBorderBottom);
        foldBox_->addEventListener(
            [this](Ref*, CheckBox::EventType type) { fold(type == CheckBox::EventType::SELECTED); });
        uiLayer->addChild(foldBox_);
    }
    pagePanel_ = Sprite::create(kPanelPicture);
    if (!Log::check(pagePanel_ != nullptr, "DecorationBoard: no panel")) {
        return false;
    }
    pagePanel_->setAnchorPoint(Vec2(0.5f, 0.0f));
    KJVisibleRect::setPositionAdapted(pagePanel_, 320.0f, 0.0f, kBorderDesign, kBorderBottom);
    uiLayer->addChild(pagePanel_);
    const Size panel = pagePanel_->getContentSize();
    pageViewer_->setAnchorPoint(Vec2(0.5f, 0.5f));
    pageViewer_->setPosition(panel.width / 2, panel.height / 2 - 20.0f);
    pagePanel_->addChild(pageViewer_);
    return true;
}

void DecorationBoard::fold(bool selected) {
    KJAudioUtil::getInstance()->playEffect(kFoldSound, false);
    if (foldBox_ == nullptr || pagePanel_ == nullptr) {
        return;
    }
    // The box is locked until its own move ends. Both moves are relative, so a second tap midway
    // would start another shift from an unfinished position.
    foldBox_->setEnabled(false);
    // Folding leaves kFoldKeep of the panel showing: one 230 high goes down by 150, and unfolding
    // brings it up by the same 150. The box travels the same distance in the same time, so it
    // stays attached to the panel's edge.
    const float distance = (pagePanel_->getContentSize().height - kFoldKeep) * (selected ? -1.0f : 1.0f);
    CheckBox* box = foldBox_;
    foldBox_->runAction(Sequence::create({MoveBy::create(kFoldSeconds, Vec2(0.0f, distance)),
                                          CallFunc::create([box] { box->setEnabled(true); })}));
    pagePanel_->runAction(MoveBy::create(kFoldSeconds, Vec2(0.0f, distance)));
}

// The owner runs the delay, but the callback holds a plain pointer to the pager, which must still
// exist when the delay ends.
void DecorationBoard::glideToFirstPage(Node* owner) {
    PageViewer* pager = pageViewer_;
    if (owner == nullptr || pager == nullptr) {
        return;
    }
    owner->runAction(Sequence::create({DelayTime::create(kGlideDelay), CallFunc::create([pager] {
                                           pager->scrollToPage(1, kGlideSeconds, nullptr);
                                       })}));
}

// Out-of-range pages and items give 0, which can't be mistaken for a picture because those start
// at 1. This also covers the empty cell that holds a page without icons.
int DecorationBoard::pictureNumber(int page0, int item0) const {
    if (page0 < 0 || page0 >= static_cast<int>(numbers_.size())) {
        return 0;
    }
    const std::vector<int>& numbers = numbers_[static_cast<std::size_t>(page0)];
    return item0 >= 0 && item0 < static_cast<int>(numbers.size()) ? numbers[static_cast<std::size_t>(item0)]
                                                                  : 0;
}

// Expects positions from 1, while taps report them from 0. An item of 0 matches nothing and so
// hides all markers on the page; other pages keep theirs.
void DecorationBoard::mark(int page, int item) {
    if (pageViewer_ == nullptr) {
        return;
    }
    const std::vector<Node*> items = pageViewer_->getPageItems(page);
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (Node* marker = items[i]->getChildByTag(kMarkerTag)) {
            marker->setVisible(static_cast<int>(i) + 1 == item);
        }
    }
}

// Tapping an item again leaves the score unchanged. The pairs are stored as floats, which hold
// small whole numbers exactly, so the equality test is reliable.
void DecorationBoard::computeScore(int page0, int item0) {
    const Vec2 point(static_cast<float>(page0), static_cast<float>(item0));
    for (const Vec2& chosen : chosenItems_) {
        if (chosen == point) {
            return;
        }
    }
    chosenItems_.push_back(point);
}

// With 3 different items chosen out of 20 this gives 15, which starsFor turns into 2 stars. A
// board with no items and no choices divides zero by zero and yields NaN.
float DecorationBoard::percent() const {
    return static_cast<float>(chosenItems_.size()) / static_cast<float>(itemCount_) * 100.0f;
}

int DecorationBoard::stars() const {
    return starsFor(percent());
}

// Upper bounds are inclusive: exactly 10 is still 1 star, 50 is 3 and 70 is 4. NaN is tested first
// because it fails every comparison and would otherwise fall through to 5 stars.
int DecorationBoard::starsFor(float pct) {
    if (std::isnan(pct) || pct <= 10.0f) {
        return 1;
    }
    if (pct <= 17.0f) {
        return 2;
    }
    if (pct <= 50.0f) {
        return 3;
    }
    return pct <= 70.0f ? 4 : 5;
}

NailDecoSprite* DecorationBoard::dropDecoration(const std::string& picture, Node* parent, const Rect& active,
                                                Node* item, const Vec2& target) {
    if (parent == nullptr) {
        return nullptr;
    }
    NailDecoSprite* decoration = NailDecoSprite::create(picture);
    if (decoration == nullptr) {
        return nullptr;
    }
    // Captures nothing, so a decoration can still be removed this way after the board is gone.
    decoration->dropOutsideCallback = [](NailDecoSprite* dropped) { deleteSprite(dropped); };
    decoration->setactiveRect(active);
    decoration->setMaxScale(kDecorationMaxScale);
    decoration->setMinScale(kDecorationMinScale);
    decoration->setTouchEnable(true);
    decoration->setLocalZOrder(kDecorationZOrder);
    parent->addChild(decoration);
    if (item != nullptr) {
        const Size size = item->getContentSize();
        // The item sits in the pager and the decoration under another parent, so the item's centre
        // goes through world space to reach the parent's coordinates. Without an item the
        // decoration starts from its default position.
        decoration->setPosition(
            parent->convertToNodeSpace(item->convertToWorldSpace(Vec2(size.width / 2, size.height / 2))));
    }
    decoration->runAction(MoveTo::create(kDropSeconds, target));
    return decoration;
}

// The scale is multiplied, not set, so a decoration enlarged to 2.0 ends at 0.02. Removal is the
// last step of the sequence, after the shrinking has played out.
void DecorationBoard::deleteSprite(NailDecoSprite* decoration) {
    if (decoration == nullptr) {
        return;
    }
    decoration->runAction(Sequence::create({
        Spawn::create({ScaleBy::create(kDeleteSeconds, 0.01f), FadeIn::create(kDeleteSeconds)}),
        RemoveSelf::create(),
    }));
}

void DecorationBoard::showZoomTips(Layer* uiLayer, ArmatureFiles& files, const std::string& name,
                                   const Vec2& worldPoint) {
    if (uiLayer == nullptr) {
        return;
    }
    // An earlier hint of the same name goes first, so repeated calls don't stack hints on top of
    // each other.
    if (Node* shown = uiLayer->getChildByName(name)) {
        shown->removeFromParent();
    }
    // The armature is created by name from this export file, so the file has to be registered
    // beforehand.
    files.add(kZoomFile);
    Armature* hint = Armature::create(kZoomArmature);
    if (!Log::check(hint != nullptr, "DecorationBoard: no zoom hint")) {
        return;
    }
    hint->setName(name);
    hint->setPosition(uiLayer->convertToNodeSpace(worldPoint));
    uiLayer->addChild(hint, 0);
    hint->getAnimation()->play(kZoomMovement);
    NodeHelper::getInstance()->addNodeEvent(hint, [](NodeHelper::_EventParams params) {
        if (params.isTouchBegan() && params.isTouchInSide()) {
            if (Node* node = params.getRef<Node>()) {
                node->removeFromParent();
            }
        }
    });
}

RenderTexture* DecorationBoard::capture(Node* background, Node* content) {
    return NodeHelper::getInstance()->captureScreen({background, content},
                                                    Size(kCaptureWidth, kCaptureHeight));
}

// The new sprite shares the capture's texture instead of copying its pixels, so the smoothing set
// here applies to the capture as well. A missing capture, or one without a sprite, gives null.
Sprite* DecorationBoard::pictureOf(RenderTexture* capture) {
    if (capture == nullptr || capture->getSprite() == nullptr) {
        return nullptr;
    }
    if (Texture2D* texture = capture->getTexture()) {
        texture->setAntiAliasTexParameters();
    }
    return Sprite::createWithSpriteFrame(capture->getSprite()->getSpriteFrame());
}
