/*
 * Slides an item panel up from behind a tray and fills it with one category's icons. showItemPanel
 * queues the whole change as actions on the popup: lower if shown, return to rest, load, rise.
 * Loading goes through prepareItemData, which keeps icons in a cache and starts the hop on a
 * category's first load. build must have returned true before any of this, since the later methods
 * use the popup, grid and adapter unchecked.
 */
#include "Classes/scene/nail/NailItemPanel.h"

#include "Classes/codebase_mine/core/utils/FileUtility.h"
#include "Classes/codebase_mine/core/utils/KJVisibleRect.h"
#include "Classes/components/ItemGridAdapter.h"
#include "Classes/components/WynLayer.h"
#include "engine/2d/Director.h"
#include "engine/2d/Sprite.h"
#include "engine/2d/actions/CallFunc.h"
#include "engine/2d/actions/DelayTime.h"
#include "engine/2d/actions/Hide.h"
#include "engine/2d/actions/JumpBy.h"
#include "engine/2d/actions/MoveBy.h"
#include "engine/2d/actions/Sequence.h"
#include "engine/2d/actions/Show.h"
#include "engine/base/Log.h"

#include <cstdio>

using namespace engine;

namespace {
// Below the design layer's tray, which is added at 0, so the panel slides out from behind it.
constexpr int kPopupZOrder = -1;
constexpr float kGridRaise = 10.0f;
constexpr float kGridSpace = 15.0f;
constexpr float kGridTopMargin = 15.0f;
constexpr float kFirstHopDelay = 0.1f;
constexpr float kHopStep = 0.1f;
constexpr float kHopSeconds = 0.15f;
constexpr float kHopHeight = 40.0f;
constexpr float kGlideSeconds = 1.0f;

std::string formatted(const char* pattern, const std::string& value) {
    char text[256];
    std::snprintf(text, sizeof text, pattern, value.c_str());
    return text;
}
} // namespace

// The owner is kept as a plain pointer and later runs the hop's timer, so it must outlive the
// panel. A missing adapter also gives false.
bool NailItemPanel::build(WynLayer* owner, GridView::ItemClickCallback itemClick) {
    owner_ = owner;
    popup_ = Sprite::create(kPopupPicture);
    if (!Log::check(popup_ != nullptr, "NailItemPanel: no item panel picture")) {
        return false;
    }
    // Hung by its top edge, the panel lies wholly below its position, out of sight when at rest.
    popup_->setAnchorPoint(Vec2(0.5f, 1.0f));
    placeAtRest();
    owner->addToUILayer(popup_.get(), kPopupZOrder);
    popup_->setVisible(false);

    const Size panel = popup_->getContentSize();
    grid_ = GridView::create(Size(Director::getInstance()->getVisibleSize().width, panel.height));
    if (!Log::check(grid_ != nullptr, "NailItemPanel: no item grid")) {
        return false;
    }
    grid_->setIgnoreAnchorPointForPosition(false);
    grid_->setAnchorPoint(Vec2(0.5f, 0.5f));
    grid_->setPosition(panel.width * 0.5f, panel.height * 0.5f + kGridRaise);
    grid_->setDirection(GridView::kHorizontal, 1);
    grid_->setHSpace(kGridSpace);
    grid_->setMarginTop(kGridTopMargin);
    grid_->setOnItemClick(std::move(itemClick));
    popup_->addChild(grid_.get());
    adapter_ = ItemGridAdapter::create(grid_.get(), kBorderPicture);
    return adapter_ != nullptr;
}

void NailItemPanel::placeAtRest() {
    KJVisibleRect::setPositionAdapted(popup_.get(), 320.0f, 0.0f, kBorderDesign, kBorderBottom);
}

// The rise stops one unit short so that the panel tucks under the tray. With a tray 150 high and a
// panel 120 high, travel is 270: the top goes from 0 to 269 and the bottom edge ends at 149.
void NailItemPanel::showItemPanel(const std::string& category, float trayHeight) {
    const float travel = trayHeight + popup_->getContentSize().height;
    Sprite* popup = popup_.get();
    // Runs while the panel is hidden, so the icons change unseen. Going back to rest first removes
    // any offset left by an interrupted slide, as the moves are relative.
    FiniteTimeAction* load = CallFunc::create([this, category] {
        placeAtRest();
        prepareItemData(category);
    });
    FiniteTimeAction* show =
        Sequence::create({Show::create(), MoveBy::create(kSlideSeconds, Vec2(0.0f, travel - 1.0f))});
    // A quick second tap drops the slide in progress; otherwise both moves would add up.
    popup->stopAllActions();
    if (popup->isVisible()) {
        popup->runAction(Sequence::create(
            {MoveBy::create(kSlideSeconds, Vec2(0.0f, -travel)), Hide::create(), load, show}));
    } else {
        popup->runAction(Sequence::create({load, show}));
    }
}

void NailItemPanel::hideItemPanel() {
    popup_->runAction(
        Sequence::create({MoveBy::create(kSlideSeconds, Vec2(0.0f, -2.0f * popup_->getContentSize().height)),
                          Hide::create()}));
}

// A category is read from disk once, even if it yields no icons, because the empty list is cached
// too. The cache's references keep icons alive while the grid shows another category.
void NailItemPanel::prepareItemData(const std::string& category) {
    auto cached = iconCache_.find(category);
    if (cached == iconCache_.end()) {
        const std::string folder = formatted(style_.iconFolderPattern, category);
        const int count = FileUtility::getImgFileCount(folder);
        std::vector<RefPtr<Sprite>> icons;
        for (int i = 1; i <= count; ++i) {
            if (Sprite* icon = Sprite::create(folder + "/" + std::to_string(i) + ".png")) {
                icons.emplace_back(icon);
            }
        }
        cached = iconCache_.emplace(category, std::move(icons)).first;
        adapter_->setData(cachedIcons(category), category);
        playIconAnimation(cachedIcons(category));
    } else {
        if (style_.logCacheHits) {
            Log::print(LogPriority::Info, "NailItemPanel", "load image resource from cache!");
        }
        adapter_->setData(cachedIcons(category), category);
    }
    grid_->refresh();
}

std::vector<Node*> NailItemPanel::cachedIcons(const std::string& category) const {
    std::vector<Node*> icons;
    const auto found = iconCache_.find(category);
    if (found != iconCache_.end()) {
        for (const RefPtr<Sprite>& icon : found->second) {
            icons.push_back(icon.get());
        }
    }
    return icons;
}

// Starts at the grid's far end and hops backwards. With 10 icons and a limit of 6, first is 4:
// icon 9 waits 0.1 s, icon 4 waits 0.6 s. With 4 icons all hop. The timer runs on the owner, so
// stopping the popup's actions does not cancel it, and held keeps the icons alive until then.
void NailItemPanel::playIconAnimation(const std::vector<Node*>& icons) {
    std::vector<RefPtr<Node>> held(icons.begin(), icons.end());
    owner_->runAction(Sequence::create(
        {DelayTime::create(kFirstHopDelay), CallFunc::create([this, held] {
             grid_->setContentOffset(grid_->getMaxOffset());
             const int count = static_cast<int>(held.size());
             const int first =
                 style_.hoppingIcons > 0 && count >= style_.hoppingIcons ? count - style_.hoppingIcons : 0;
             for (int i = count - 1; i >= first; --i) {
                 std::vector<FiniteTimeAction*> steps = {
                     DelayTime::create(static_cast<float>(count - i) * kHopStep),
                     JumpBy::create(kHopSeconds, Vec2::ZERO, kHopHeight, 1)};
                 if (style_.hopPause > 0.0f) {
                     steps.push_back(DelayTime::create(style_.hopPause));
                 }
                 // The lowest index hops last, so its sequence carries the glide back to the
                 // start. An empty list has no such icon and no glide.
                 if (i == first) {
                     steps.push_back(
                         CallFunc::create([this] { grid_->scrollToLeftAndTop(kGlideSeconds, true); }));
                 }
                 held[static_cast<std::size_t>(i)]->runAction(Sequence::create(steps));
             }
         })}));
}
