/*
 * Builds and moves a popup with its grid without keeping any state; the caller holds both pointers
 * and passes them back. addTo makes the pair, then slideIn and slideOut animate it. The grid is a
 * child of the popup, so its position is in the popup's space and it travels with the popup as
 * well as by its own moves. slideIn begins, and slideOut ends, at the places given by popupStart
 * and gridStart.
 */
#include "Classes/components/ItemPopup.h"

#include "Classes/codebase_mine/core/utils/KJVisibleRect.h"
#include "engine/2d/Director.h"
#include "engine/2d/Sprite.h"
#include "engine/2d/actions/CallFunc.h"
#include "engine/2d/actions/DelayTime.h"
#include "engine/2d/actions/Hide.h"
#include "engine/2d/actions/MoveBy.h"
#include "engine/2d/actions/Sequence.h"
#include "engine/2d/actions/Show.h"
#include "engine/base/Log.h"

using namespace engine;

Sprite* ItemPopup::createPopup(const std::string& picture, const std::string& overlay, float designY) {
    Sprite* popup = Sprite::create(picture);
    if (!Log::check(popup != nullptr, "ItemPopup: no popup picture \"" + picture + "\"")) {
        return nullptr;
    }
    popup->setAnchorPoint(Vec2::ANCHOR_MIDDLE_LEFT);
    const float visibleWidth = Director::getInstance()->getVisibleSize().width;
    KJVisibleRect::setPositionAdapted(popup, visibleWidth, designY, kBorderRight, kBorderDesign);
    popup->setVisible(false);
    const Size size = popup->getContentSize();
    // The overlay is optional: without its picture the popup is returned uncovered.
    if (Sprite* cover = Sprite::create(overlay)) {
        cover->setPosition(size.width / 2.0f, size.height / 2.0f);
        popup->addChild(cover, kOverlayZOrder);
    }
    return popup;
}

GridView* ItemPopup::createGrid(Sprite* popup, GridView::ItemClickCallback onClick) {
    if (popup == nullptr) {
        return nullptr;
    }
    const Size size = popup->getContentSize();
    // A popup of 235 by 435 gives a grid of 200 by 400.
    GridView* grid = GridView::create(Size(size.width - kGridMargin, size.height - kGridMargin));
    if (!Log::check(grid != nullptr, "ItemPopup: no grid")) {
        return nullptr;
    }
    grid->setAnchorPoint(Vec2::ANCHOR_MIDDLE_LEFT);
    grid->setPosition(gridStart(popup));
    grid->setVisible(false);
    grid->setDirection(GridView::kVertical, 1);
    grid->setVSpace(kGridSpacing);
    grid->setOnItemClick(std::move(onClick));
    popup->addChild(grid, kGridZOrder);
    return grid;
}

bool ItemPopup::addTo(Node* parent, const std::string& picture, const std::string& overlay, float designY,
                      GridView::ItemClickCallback onClick, Sprite*& popup, GridView*& grid) {
    popup = createPopup(picture, overlay, designY);
    if (popup == nullptr || parent == nullptr) {
        return false;
    }
    parent->addChild(popup, 0);
    // An existing grid is kept along with its own click callback, and onClick is then unused.
    if (grid == nullptr) {
        grid = createGrid(popup, std::move(onClick));
    }
    return grid != nullptr;
}

Vec2 ItemPopup::popupStart(float designY) {
    return KJVisibleRect::getPositionAdapted(Vec2(KJVisibleRect::getDesignSize().width, designY),
                                             kBorderRight, kBorderDesign);
}

Vec2 ItemPopup::gridStart(const Sprite* popup) {
    const Size size = popup->getContentSize();
    return Vec2(size.width, size.height / 2.0f);
}

void ItemPopup::slideIn(Sprite* popup, GridView* grid, float designY) {
    if (popup == nullptr || grid == nullptr) {
        return;
    }
    // The moves are relative, so running ones are stopped and both nodes put back at their starts;
    // otherwise a call during a slide would add to the distance already covered.
    popup->stopAllActions();
    grid->stopAllActions();
    popup->setPosition(popupStart(designY));
    grid->setPosition(gridStart(popup));
    const float popupWidth = popup->getContentSize().width;
    const float gridWidth = grid->getContentSize().width;
    popup->setVisible(true);
    popup->runAction(MoveBy::create(kSlideSeconds, Vec2(-popupWidth, 0.0f)));
    // The popup settles after 0.15 s and the grid waits 0.3 s, so the grid moves only once the
    // popup stands still. A grid 200 wide in a popup 235 wide goes from x 235 to 35, which lines
    // its right edge up with the popup's.
    grid->runAction(
        Sequence::create({DelayTime::create(kGridDelay), Show::create(),
                          MoveBy::create(kSlideSeconds, Vec2(-gridWidth, 0.0f)), CallFunc::create([grid] {
                              // The jump to the maximum offset gives the scroll back a distance to
                              // cover.
                              grid->setContentOffset(grid->getMaxOffset());
                              grid->scrollToLeftAndTop(0.5f, true);
                          })}));
}

void ItemPopup::slideOut(Sprite* popup, GridView* grid, float designY, float popupDelay) {
    if (popup == nullptr || grid == nullptr) {
        return;
    }
    popup->stopAllActions();
    grid->stopAllActions();
    const float popupWidth = popup->getContentSize().width;
    const float gridWidth = grid->getContentSize().width;
    const Vec2 gridBack = gridStart(popup);
    grid->runAction(Sequence::create({MoveBy::create(kSlideSeconds, Vec2(popupWidth, 0.0f)), Hide::create(),
                                      CallFunc::create([grid, gridBack] { grid->setPosition(gridBack); })}));
    const Vec2 popupBack = popupStart(designY);
    // Hide comes before the reset, so the jump back to the start is not seen.
    popup->runAction(Sequence::create(
        {DelayTime::create(popupDelay), MoveBy::create(kSlideSeconds, Vec2(gridWidth, 0.0f)), Hide::create(),
         CallFunc::create([popup, popupBack] { popup->setPosition(popupBack); })}));
}
