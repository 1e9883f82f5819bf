/*
 * Runs the design session for one finger. Init builds the tray of tabs, the button bar and the
 * item panel, then borrows the finger from NailController. A tab tap sets the brush and opens a
 * category; an item tap reads the category back from the grid adapter and passes a colour or
 * picture path to the controller, which holds the finger. Apply-all or done renders the nail,
 * reports it to the delegate and removes the layer. The finger must be detached before the layer
 * is cleaned up.
 */
#include "Classes/scene/nail/NailDesignLayer.h"

#include "Classes/GameData.h"
#include "Classes/codebase_mine/core/utils/KJAudioUtil.h"
#include "Classes/codebase_mine/core/utils/KJVisibleRect.h"
#include "Classes/components/ItemGridAdapter.h"
#include "Classes/components/PageViewer.h"
#include "Classes/components/UILayer.h"
#include "Classes/platform/android/AdsManager.h"
#include "Classes/scene/nail/NailController.h"
#include "engine/2d/RenderTexture.h"
#include "engine/2d/Sprite.h"
#include "engine/2d/actions/CallFunc.h"
#include "engine/2d/actions/DelayTime.h"
#include "engine/2d/actions/MoveBy.h"
#include "engine/2d/actions/Sequence.h"
#include "engine/base/Log.h"
#include "engine/renderer/TextureCache.h"
#include "engine/ui/Button.h"
#include "engine/ui/CheckBox.h"

#include <cstdio>

using namespace engine;

namespace {
// These names do several jobs: tab node name, key of the panel's icon cache, and folder in the
// icon and item paths. Renaming one means renaming its folder too.
constexpr const char* kPolish1 = "bottle_1";
constexpr const char* kPolish2 = "bottle_2";
constexpr const char* kPattern = "bottle_3";
constexpr const char* kSticker = "sticker";
constexpr const char* kGem = "gem";
constexpr const char* kDecorate = "decorate";
constexpr int kFirstPage = 1;
constexpr int kLastPage = 3;
constexpr float kPagerGlideDelay = 0.1f;
constexpr float kPagerGlideSeconds = 1.0f;

std::string formatted(const char* pattern, const char* text) {
    char buffer[256];
    std::snprintf(buffer, sizeof buffer, pattern, text);
    return buffer;
}

bool isPolish(const std::string& type) {
    return type == kPolish1 || type == kPolish2 || type == kPattern;
}
} // namespace

const std::array<NailDesignLayer::Category, 6> NailDesignLayer::kCategories = {{
    {kPolish1, "nail_polish_1_", 1},
    {kPolish2, "nail_polish_2_", 1},
    {kPattern, "nail_polish_3_", 1},
    {kSticker, "fingernail_", 2},
    {kGem, "diamond_", 3},
    {kDecorate, "bowknot_", 3},
}};

// Order matters: item n of the polish grid paints with entry n - 1, so item 1 gives {252, 125,
// 135} and item 36 the last entry.
const std::array<Color4B, 36> NailDesignLayer::kPalette = {{
    {252, 125, 135, 255}, {245, 77, 65, 255},   {255, 49, 121, 255},  {255, 180, 215, 255},
    {239, 206, 255, 255}, {213, 141, 189, 255}, {199, 223, 142, 255}, {119, 50, 183, 255},
    {78, 95, 255, 255},   {28, 191, 203, 255},  {118, 242, 255, 255}, {173, 255, 221, 255},
    {23, 198, 156, 255},  {231, 107, 92, 255},  {255, 237, 81, 255},  {255, 138, 0, 255},
    {255, 80, 2, 255},    {172, 0, 0, 255},     {190, 0, 81, 255},    {26, 24, 135, 255},
    {247, 243, 207, 255}, {0, 72, 5, 255},      {255, 192, 145, 255}, {121, 69, 38, 255},
    {175, 110, 100, 255}, {196, 249, 104, 255}, {188, 214, 205, 255}, {106, 23, 68, 255},
    {139, 173, 79, 255},  {187, 213, 255, 255}, {255, 143, 76, 255},  {4, 132, 169, 255},
    {155, 155, 155, 255}, {28, 28, 28, 255},    {225, 227, 99, 255},  {255, 210, 0, 255},
}};

const std::vector<std::string> NailDesignLayer::kPolishLines = {
    "sound/model/nail/let's design.mp3", "sound/model/nail/fantastic.mp3",
    "sound/model/nail/this is so cute.mp3", "sound/model/nail/great choice.mp3"};
const std::vector<std::string> NailDesignLayer::kStickerLines = {
    "sound/model/nail/I love this color palette.mp3", "sound/model/nail/this is so cute.mp3",
    "sound/model/nail/fantastic.mp3", "sound/model/nail/great choice.mp3"};
const std::vector<std::string> NailDesignLayer::kSparkleLines = {
    "sound/model/nail/i love those sparkles.mp3", "sound/model/makeup/make it more dramatic.mp3",
    "sound/model/makeup/i like the look.mp3", "sound/model/nail/great choice.mp3"};

NailDesignLayer* NailDesignLayer::create(FingerLayer::FingerType type) {
    return engine::create<NailDesignLayer>(type);
}

// The finger leaves before the children are removed with cleanup, which would otherwise reach it
// too.
NailDesignLayer::~NailDesignLayer() {
    detachFinger();
    removeAllChildrenWithCleanup(true);
    TextureCache::getInstance()->removeUnusedTextures();
}

// Fails when the layout, button bar, item panel, tray or finger is missing. finger_ must be set
// before initFingerLayer, which looks the finger up by it.
bool NailDesignLayer::initWithFingerType(FingerLayer::FingerType type) {
    if (!initWithFile(kLayoutFile)) {
        return false;
    }
    initPageControl();
    finger_ = type;
    setBackground(kDefaultBackground);

    buttonBar_ = UILayer::create(true);
    if (!Log::check(buttonBar_ != nullptr, "NailDesignLayer: no button bar")) {
        return false;
    }
    buttonBar_->setDelegate(
        [this](Ref* sender, Widget::TouchEventType event) { return buttonClick(sender, event); });
    addToUILayer(buttonBar_.get(), 0);
    for (const auto& [picture, name] :
         {std::pair{kApplyAllPicture, kApplyAllName}, std::pair{kDonePicture, kDoneName}}) {
        Button* button = Button::create(picture);
        button->setName(name);
        buttonBar_->addRightPanelItem(button, UILayer::uiCustom);
    }

    if (!itemPanel_.build(this, [this](GridView* grid, long index) { itemClick(grid, index); })) {
        return false;
    }
    itemPanel_.getAdapter()->setChoose(1);
    initFingerLayer();
    // initPageControl returns nothing and leaves table_ null when the pager or the tray cannot be
    // made, so its failure shows up here.
    return fingerLayer_ != nullptr && table_ != nullptr;
}

void NailDesignLayer::initPageControl() {
    pager_ = PageViewer::create(kPagerHeight);
    if (!Log::check(pager_ != nullptr, "NailDesignLayer: no pager")) {
        return;
    }
    for (const Category& category : kCategories) {
        CheckBox* tab = CheckBox::create(formatted(kTabPattern, category.iconPrefix),
                                         formatted(kTabPattern, category.iconPrefix),
                                         formatted(kTabMarkPattern, category.iconPrefix));
        tab->setName(category.name);
        pager_->addItem(tab, category.page);
        categoryTabs_.emplace_back(tab);
    }
    pager_->setItemClickDelegate([this](Node* tab, int page, int index) { menuClick(tab, page, index); });
    pager_->setIndicate(kDotPicture, kSelectedDotPicture);
    pager_->setPage(kLastPage);

    table_ = Sprite::create(kTablePicture);
    if (!Log::check(table_ != nullptr, "NailDesignLayer: no tray")) {
        return;
    }
    table_->setAnchorPoint(Vec2(0.5f, 0.0f));
    KJVisibleRect::setPositionAdapted(table_.get(), 320.0f, 0.0f, kBorderDesign, kBorderBottom);
    addToUILayer(table_.get(), 0);
    const Size table = table_->getContentSize();
    pager_->setIgnoreAnchorPointForPosition(false);
    pager_->setAnchorPoint(Vec2(0.5f, 0.5f));
    pager_->setPosition(table.width * 0.5f, table.height * 0.5f);
    table_->addChild(pager_.get());
    // Off the screen until the layer comes on stage.
    table_->setPositionY(table_->getPositionY() - table.height);
}

// The controller keeps its own reference; this layer is the finger's parent just for the session.
void NailDesignLayer::initFingerLayer() {
    palette_.assign(kPalette.begin(), kPalette.end());
    fingerLayer_ = NailController::getInstance()->getFingerLayerByType(finger_);
    if (!fingerLayer_) {
        return;
    }
    // The picture number is the model id plus one: id 0 selects skin 1.
    char skin[128];
    std::snprintf(skin, sizeof skin, FingerLayer::kFingerSkinPattern,
                  GameData::getInstance()->getModelId() + 1);
    fingerLayer_->setFingerSkin(skin);
    if (fingerLayer_->getParent() != nullptr) {
        fingerLayer_->removeFromParentAndCleanup(false);
    }
    addChild(fingerLayer_.get());
    fingerLayer_->setUseBrush(kBrush48);
}

// Acts just while this layer is the finger's parent, so buttonClick, cleanup and the destructor
// can call it in turn, and a finger already moved elsewhere stays where it is.
void NailDesignLayer::detachFinger() {
    // The finger belongs to the controller and is shown again later: it leaves without cleanup,
    // so its cotton, decorations and painting keep answering touches next time.
    if (fingerLayer_ && fingerLayer_->getParent() == this) {
        fingerLayer_->removeFromParentAndCleanup(false);
    }
}

void NailDesignLayer::cleanup() {
    detachFinger();
    StudioLayer::cleanup();
}

// The entrance runs once per layer. The tray starts one height too low and its move is relative,
// so a second run would lift it one height too far.
void NailDesignLayer::onEnter() {
    StudioLayer::onEnter();
    if (!firstEnter_) {
        return;
    }
    firstEnter_ = false;
    buttonBar_->enterButton();
    table_->runAction(MoveBy::create(kTableSeconds, Vec2(0.0f, table_->getContentSize().height)));
    pager_->setPage(kLastPage);
    // After 0.1 s, while the tray is still rising, the pager glides from page 3 to page 1.
    runAction(Sequence::create({DelayTime::create(kPagerGlideDelay), CallFunc::create([this] {
                                    pager_->scrollToPage(kFirstPage, kPagerGlideSeconds, nullptr);
                                })}));
}

void NailDesignLayer::onExit() {
    StudioLayer::onExit();
    AdsManager::getInstance()->showAds(kAdsBanner);
}

void NailDesignLayer::menuClick(Node* node, int, int) {
    auto* tab = dynamic_cast<CheckBox*>(node);
    if (tab == nullptr) {
        return;
    }
    tab->setSelected(true);
    KJAudioUtil::getInstance()->playEffect(kTabSound, false);
    // This loop also clears the tapped tab, which is why it is selected again afterwards.
    for (const RefPtr<CheckBox>& other : categoryTabs_) {
        other->setSelected(false);
    }
    tab->setSelected(true);
    NailController* controller = NailController::getInstance();
    // Painting is off while a category is browsed; itemClick turns it on again for the bottles.
    controller->setPaintEnable(finger_, false);
    const std::string& name = tab->getName();
    // The first and third bottles use the 48 brush, the second the 20 brush. The other tabs leave
    // the brush as it was.
    if (name == kPolish1 || name == kPattern) {
        controller->setFingerUseBrush(finger_, kBrush48);
    } else if (name == kPolish2) {
        controller->setFingerUseBrush(finger_, kBrush20);
    }
    showItemPanel(name);
}

// Both polish tabs thus hand the adapter bottle_1 as the type and share one set of cached icons;
// what differs between them is the brush set in menuClick.
void NailDesignLayer::showItemPanel(const std::string& category) {
    // The second polish shows the first one's items.
    itemPanel_.showItemPanel(category == kPolish2 ? std::string(kPolish1) : category,
                             table_->getContentSize().height);
}

// A gate limits the speech: a tap at 0 s speaks, one at 3 s is dropped rather than queued, and the
// gate opens again at about 5 s. Gems and decorations share the sparkle lines.
void NailDesignLayer::playVoice(const std::string& type) {
    if (!voiceReady_) {
        return;
    }
    voiceReady_ = false;
    const std::vector<std::string>& lines =
        isPolish(type) ? kPolishLines : (type == kSticker ? kStickerLines : kSparkleLines);
    KJAudioUtil::getInstance()->playRandomEffect(lines);
    runAction(Sequence::create(
        {DelayTime::create(kVoiceGateSeconds), CallFunc::create([this] { voiceReady_ = true; })}));
}

void NailDesignLayer::itemClick(GridView*, long index) {
    ItemGridAdapter* adapter = itemPanel_.getAdapter();
    const std::string type = adapter->getType();
    playVoice(type);
    adapter->setChoose(index);
    char item[256];
    std::snprintf(item, sizeof item, kItemPattern, type.c_str(), index);
    NailController* controller = NailController::getInstance();
    // Painting goes off on every tap, and the polish and pattern branches switch it back on. A
    // sticker, gem or decoration, or a colour out of range, therefore leaves it off.
    controller->setPaintEnable(finger_, false);
    if (firstPolishTip_ && isPolish(type)) {
        firstPolishTip_ = false;
        fingerLayer_->showScribbleTips();
    }
    if (type == kPolish1 || type == kPolish2) {
        // An index beyond the palette (more icons than colours) chooses nothing.
        if (index < 1 || index > static_cast<long>(palette_.size())) {
            Log::print(LogPriority::Warn, "NailDesignLayer", "no polish colour %ld", index);
            return;
        }
        controller->setPaintEnable(finger_, true);
        // Items count from 1 and the palette from 0: index 36 reads entry 35, and 37 has been
        // turned away above.
        controller->setFingerUseTargetColor(finger_, palette_[static_cast<std::size_t>(index - 1)]);
    } else if (type == kPattern) {
        controller->setPaintEnable(finger_, true);
        controller->setFingerStickerScribble(finger_, item);
    } else if (type == kSticker) {
        controller->setFingerStickerSkin(finger_, item);
    } else if (type == kGem) {
        controller->addFingerGem(finger_, item);
    } else if (type == kDecorate) {
        controller->addFingerDecorate(finger_, item);
    }
}

bool NailDesignLayer::buttonClick(Ref* sender, Widget::TouchEventType type) {
    auto* button = dynamic_cast<Node*>(sender);
    if (type != Widget::TouchEventType::ENDED || button == nullptr) {
        return true;
    }
    const std::string& name = button->getName();
    if (name != kApplyAllName && name != kDoneName) {
        return true;
    }
    startRender(name == kApplyAllName);
    // The bar goes on handling this event after the removal: the layer lives to the frame's end.
    retain();
    autorelease();
    // Rendering is done by now, so the finger can go. It must go before the removal below, whose
    // cleanup would reach it.
    detachFinger();
    removeFromParentAndCleanup(true);
    return true;
}

// Renders this finger, copies its design to the others if asked, and reports last, so the delegate
// runs after the copying.
void NailDesignLayer::startRender(bool applyAll) {
    NailController* controller = NailController::getInstance();
    // Holds the texture until the delegate returns; a receiver that needs it longer must take its
    // own reference.
    RefPtr<RenderTexture> nail(controller->renderDesignNail(finger_));
    if (applyAll) {
        controller->applyToAllNail(finger_);
    }
    if (delegate_) {
        // Called through a copy, so a delegate that replaces or clears delegate_ while it runs
        // does not destroy itself mid-call.
        Delegate delegate = delegate_;
        delegate(finger_, nail.get(), applyAll);
    }
}
