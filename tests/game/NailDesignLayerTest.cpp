/*
 * Drives a NailDesignLayer with simulated touches and stepped time, and checks what reaches the
 * screen, the sound list and the finger. open() installs the delegate, adds the layer to the
 * fixture's scene and waits for its entry movement. chooseTab() then fills the item panel, so it
 * comes before chooseItem(), which looks its cell up in that panel. The buttons end the visit, and
 * the delegate copies their result into report. The fingers belong to NailController, so colour,
 * brush and paint state outlive one layer and last until the stage's TearDown destroys the
 * controller.
 */
#include "NailStage.h"

#include "Classes/components/ItemGridAdapter.h"
#include "Classes/components/PageViewer.h"
#include "Classes/components/UILayer.h"
#include "Classes/scene/nail/NailDesignLayer.h"
#include "engine/base/LogCapture.h"
#include "engine/base/WeakRef.h"
#include "engine/ui/CheckBox.h"

#include <vector>

namespace nailtest {
namespace {

using engine::Color4B;
using engine::TouchPhase;
using engine::Vec2;

class NailDesignLayerTest : public NailStage {
protected:
    // Holds the last delegate call; calls tells a single report from a repeated one.
    struct Report {
        FingerLayer::FingerType finger = FingerLayer::kFingerNone;
        // A counted reference, so the picture can still be read once the callback has returned and
        // the layer is gone.
        engine::RefPtr<engine::RenderTexture> nail;
        bool applyAll = false;
        int calls = 0;
        // Finger 1's sticker when the report came.
        std::string firstFingerSticker;
    };

    // The base SetUp comes first because it sets the asset root and the Java answers before the
    // controller loads its data.
    void SetUp() override {
        NailStage::SetUp();
        NailController::getInstance()->loadData();
        scene_ = engine::Scene::create();
        director->runWithScene(scene_.get());
        frames(1);
    }
    void TearDown() override {
        // The fixture's own reference goes first, so it does not keep the scene alive through the
        // director's reset and the controller's destruction.
        scene_ = nullptr;
        NailStage::TearDown();
    }

    // A design layer for the finger on the running scene, settled: tray up, pager on page 1.
    NailDesignLayer* open(FingerLayer::FingerType type) {
        NailDesignLayer* layer = NailDesignLayer::create(type);
        // EXPECT with an early return, because ASSERT_NE can't be used in a function that returns
        // a value.
        EXPECT_NE(layer, nullptr);
        if (!layer) {
            return nullptr;
        }
        layer->setDelegate([this](FingerLayer::FingerType finger, engine::RenderTexture* nail, bool all) {
            report.finger = finger;
            report.nail = nail;
            report.applyAll = all;
            ++report.calls;
            // Read inside the callback on purpose: looked up after the tap, the sticker couldn't
            // show whether the other fingers changed before or after the report.
            report.firstFingerSticker = NailController::getInstance()
                                            ->findFingerLayer(FingerLayer::kFinger1)
                                            ->getSticker()
                                            ->getName();
        });
        scene_->addChild(layer);
        seconds(1.5);
        return layer;
    }
    static engine::CheckBox* tab(NailDesignLayer* layer, const std::string& name) {
        for (const auto& tab : layer->getCategoryTabs()) {
            if (tab->getName() == name) {
                return tab.get();
            }
        }
        return nullptr;
    }
    // Taps a tab on the pager's page, then waits for the panel and its icons to settle.
    void chooseTab(NailDesignLayer* layer, const std::string& name) {
        engine::CheckBox* box = tab(layer, name);
        ASSERT_NE(box, nullptr);
        // Pages count from 1 here and in scrollToPage, while getCurPageIndex counts from 0. For
        // "gem" the page is 3, so the index compared below is 2.
        const int page = name == "sticker" ? 2 : (name == "gem" || name == "decorate" ? 3 : 1);
        if (layer->getPager()->getCurPageIndex() != page - 1) {
            layer->getPager()->scrollToPage(page, 0.1f, nullptr);
            // Longer than the 0.1 second glide, so the tab's centre is measured where it comes to
            // rest.
            seconds(0.3);
        }
        tap(centreOf(box));
        seconds(3.0);
    }
    // A failed ASSERT leaves this helper only; the calling test runs on and fails at its end.
    // Items are numbered from 1 in these tests: item 2 of the first polish gives kPalette[1].
    void chooseItem(NailDesignLayer* layer, long index) {
        engine::Node* cell = layer->getItemPanel().getAdapter()->getItem(index);
        ASSERT_NE(cell, nullptr) << "no item " << index;
        tap(centreOf(cell));
    }
    void tapButton(NailDesignLayer* layer, const std::string& name) {
        engine::Widget* button = nullptr;
        for (const auto& item : layer->getButtonBar()->getRightPanel()) {
            button = item->getName() == name ? item.get() : button;
        }
        ASSERT_NE(button, nullptr) << name;
        tap(centreOf(button));
    }
    FingerLayer* finger(FingerLayer::FingerType type) {
        return NailController::getInstance()->findFingerLayer(type);
    }

    engine::RefPtr<engine::Scene> scene_;
    Report report;
};

// The first half looks at the layer before it joins a scene, when nothing has moved yet; the
// second half follows the entry movement.
TEST_F(NailDesignLayerTest, SixTabsOnThreePagesThePaletteAndTheFingerOnTheLayer) {
    NailDesignLayer* layer = NailDesignLayer::create(FingerLayer::kFinger2);
    ASSERT_NE(layer, nullptr);
    const std::vector<std::pair<std::string, int>> tabs = {{"bottle_1", 1}, {"bottle_2", 1}, {"bottle_3", 1},
                                                           {"sticker", 2},  {"gem", 3},      {"decorate", 3}};
    ASSERT_EQ(layer->getCategoryTabs().size(), tabs.size());
    for (std::size_t i = 0; i < tabs.size(); ++i) {
        EXPECT_EQ(layer->getCategoryTabs()[i]->getName(), tabs[i].first);
        const std::vector<engine::Node*> page = layer->getPager()->getPageItems(tabs[i].second);
        EXPECT_NE(std::find(page.begin(), page.end(), layer->getCategoryTabs()[i].get()), page.end())
            << tabs[i].first;
    }
    // An ASSERT, since a shorter palette would make the index 35 below read past its end.
    ASSERT_EQ(layer->getPalette().size(), 36u);
    EXPECT_EQ(layer->getPalette()[0], Color4B(252, 125, 135, 255));
    EXPECT_EQ(layer->getPalette()[12], Color4B(23, 198, 156, 255));
    EXPECT_EQ(layer->getPalette()[35], Color4B(255, 210, 0, 255));
    // The layer shows the controller's own finger object as its child and not a copy, so changes
    // made through either one are the same change.
    EXPECT_EQ(layer->getFingerLayer(), finger(FingerLayer::kFinger2));
    EXPECT_EQ(layer->getFingerLayer()->getParent(), layer);
    EXPECT_EQ(layer->getFingerLayer()->getBrushPath(), NailDesignLayer::kBrush48);
    std::vector<std::string> buttons;
    for (const auto& item : layer->getButtonBar()->getRightPanel()) {
        buttons.push_back(item->getName());
    }
    EXPECT_EQ(buttons, (std::vector<std::string>{"public_btn_applyall", "public_btn_done"}));
    EXPECT_LT(layer->getTable()->getPositionY(), 0.0f) << "the tray waits below the screen";

    scene_->addChild(layer);
    frames(1);
    EXPECT_EQ(layer->getPager()->getCurPageIndex(), 2) << "page 3 at first";
    seconds(1.5);
    EXPECT_FLOAT_EQ(layer->getTable()->getPositionY(), 0.0f);
    EXPECT_EQ(layer->getPager()->getCurPageIndex(), 0) << "glided to page 1";
}

// The second polish has no item list of its own: its panel is of type "bottle_1" with the same 12
// items. What sets it apart here is the brush, kBrush20 after the choice where the layer began
// with kBrush48.
TEST_F(NailDesignLayerTest, TheSecondPolishShowsTheFirstOnesItemsAndPaintsWithTheThinBrush) {
    NailDesignLayer* layer = open(FingerLayer::kFinger2);
    const std::size_t mark = soundMark();
    chooseTab(layer, "bottle_2");
    EXPECT_TRUE(contains(soundsSince(mark), NailDesignLayer::kTabSound));
    EXPECT_TRUE(tab(layer, "bottle_2")->isSelected());
    EXPECT_FALSE(tab(layer, "bottle_1")->isSelected());
    EXPECT_EQ(layer->getItemPanel().getAdapter()->getType(), "bottle_1");
    EXPECT_EQ(layer->getItemPanel().getGrid()->getItemCount(), 12);
    EXPECT_TRUE(layer->getItemPanel().getPopup()->isVisible());
    // The expected height is 160 + 150 - 1 = 309.
    EXPECT_FLOAT_EQ(layer->getItemPanel().getPopup()->getPositionY(), 160.0f + 150.0f - 1.0f)
        << "one point into the tray's top";

    chooseItem(layer, 3);
    FingerLayer* two = finger(FingerLayer::kFinger2);
    EXPECT_EQ(two->getBrushPath(), NailDesignLayer::kBrush20);
    EXPECT_EQ(two->getTargetColor(), Color4B(255, 49, 121, 255));
    EXPECT_TRUE(two->getPaintEnable());
    EXPECT_NE(two->getSkin()->getChildByTag(FingerLayer::kHandTipsTag), nullptr) << "the first polish's tip";
}

TEST_F(NailDesignLayerTest, TheLastSixIconsHopTheFirstTimeAndCachedIconsDoNot) {
    NailDesignLayer* layer = open(FingerLayer::kFinger1);
    NailItemPanel& panel = layer->getItemPanel();
    panel.prepareItemData("decorate");
    // Short enough to catch the hops while they still run; the 3 seconds further down let them
    // finish.
    seconds(0.15);
    std::vector<engine::Node*> icons = panel.cachedIcons("decorate");
    ASSERT_EQ(icons.size(), 10u);
    for (std::size_t i = 0; i < icons.size(); ++i) {
        // With 10 icons the last six start at index 10 - 6 = 4, so icons 5 to 10 move and 1 to 4
        // stand still. "gem" has no more than six, so there each one hops.
        EXPECT_EQ(icons[i]->getNumberOfRunningActions() > 0, i >= 4) << "icon " << i + 1;
    }
    panel.prepareItemData("gem");
    seconds(0.15);
    for (engine::Node* icon : panel.cachedIcons("gem")) {
        EXPECT_GT(icon->getNumberOfRunningActions(), 0u) << "all six";
    }
    seconds(3.0);
    // Created only now, so the cache message must come from the second "decorate" request and not
    // from the first.
    engine::LogCapture log;
    panel.prepareItemData("decorate");
    seconds(0.15);
    for (engine::Node* icon : panel.cachedIcons("decorate")) {
        EXPECT_EQ(icon->getNumberOfRunningActions(), 0u);
    }
    EXPECT_TRUE(log.contains("load image resource from cache!"));
}

TEST_F(NailDesignLayerTest, TwoChoicesWithinFiveSecondsGiveOneVoiceLine) {
    NailDesignLayer* layer = open(FingerLayer::kFinger1);
    chooseTab(layer, "gem");
    // Counts only sounds found in kSparkleLines, so tap and tab sounds in the same stretch don't
    // matter.
    auto lines = [this](std::size_t mark) {
        std::size_t count = 0;
        for (const std::string& sound : soundsSince(mark)) {
            count += contains(NailDesignLayer::kSparkleLines, sound) ? 1 : 0;
        }
        return count;
    };
    const std::size_t mark = soundMark();
    chooseItem(layer, 1);
    seconds(4.0);
    chooseItem(layer, 2);
    EXPECT_EQ(lines(mark), 1u);
    EXPECT_FALSE(layer->isVoiceReady());
    // About 5.1 seconds after the first choice but only 1.1 after the second. The new line
    // therefore proves that the wait runs from the last spoken line and is not restarted by a
    // silent choice.
    seconds(1.1);
    chooseItem(layer, 3);
    EXPECT_EQ(lines(mark), 2u);
}

TEST_F(NailDesignLayerTest, AnItemBeyondThePaletteChoosesNoColour) {
    NailDesignLayer* layer = open(FingerLayer::kFinger1);
    chooseTab(layer, "bottle_1");
    // Called directly because the polish grid has 12 items, so no tap could reach item 37. Item 5
    // maps to kPalette[4]; item 37 would map to index 36, one past the last entry, 35.
    layer->itemClick(layer->getItemPanel().getGrid(), 5);
    ASSERT_EQ(finger(FingerLayer::kFinger1)->getTargetColor(), NailDesignLayer::kPalette[4]);
    layer->itemClick(layer->getItemPanel().getGrid(), 37);
    // The earlier colour stays, yet painting is off, so a stroke can't go on with a colour that
    // was not chosen.
    EXPECT_EQ(finger(FingerLayer::kFinger1)->getTargetColor(), NailDesignLayer::kPalette[4]);
    EXPECT_FALSE(finger(FingerLayer::kFinger1)->getPaintEnable());
}

TEST_F(NailDesignLayerTest, DoneReportsTheNailAloneAndRemovesTheLayerFromInsideItsButton) {
    NailDesignLayer* layer = open(FingerLayer::kFinger2);
    chooseTab(layer, "sticker");
    chooseItem(layer, 2);
    // Watches without owning, so it can't itself keep the layer alive.
    engine::WeakRef<NailDesignLayer> watch(layer);
    tapButton(layer, "public_btn_done");
    // Checked before another frame is run: the report must come during the tap itself, while the
    // layer's removal gets one more frame.
    EXPECT_EQ(report.calls, 1);
    EXPECT_EQ(report.finger, FingerLayer::kFinger2);
    EXPECT_FALSE(report.applyAll);
    ASSERT_NE(report.nail.get(), nullptr);
    // Column 60 is the middle of the 120 wide nail, and row 70 lies a little below half of its 160
    // height, counted from the root.
    EXPECT_TRUE(near(nailPixel(report.nail.get(), 60, 70), Color4B(61, 133, 198, 255), 6)) << "the sticker";
    EXPECT_TRUE(report.firstFingerSticker.empty()) << "the others unchanged";
    frames(1);
    EXPECT_FALSE(watch.alive());
    // The finger outlives its layer, but it must have no parent left, or the next layer could not
    // take it as a child.
    EXPECT_EQ(finger(FingerLayer::kFinger2)->getParent(), nullptr);
}

// Finger 4 is edited and finger 1 stands for the others. Its sticker name was taken during the
// callback, so a report sent before the change would have recorded an empty name.
TEST_F(NailDesignLayerTest, ApplyAllReportsAfterTheOtherFingersAreChanged) {
    NailDesignLayer* layer = open(FingerLayer::kFinger4);
    chooseTab(layer, "sticker");
    chooseItem(layer, 1);
    tapButton(layer, "public_btn_applyall");
    EXPECT_EQ(report.calls, 1);
    EXPECT_EQ(report.finger, FingerLayer::kFinger4);
    EXPECT_TRUE(report.applyAll);
    EXPECT_EQ(report.firstFingerSticker, "content/naildesign/sticker/1.png");
}

TEST_F(NailDesignLayerTest, AFingerOpenedASecondTimeStillPaintsAndItsCottonStillErases) {
    NailDesignLayer* first = open(FingerLayer::kFinger3);
    chooseTab(first, "bottle_1");
    chooseItem(first, 2);
    // Makes sure the hand tip is present when Done closes the layer; the checks on the second
    // visit depend on that interrupted action.
    ASSERT_NE(finger(FingerLayer::kFinger3)->getSkin()->getChildByTag(FingerLayer::kHandTipsTag), nullptr);
    tapButton(first, "public_btn_done");
    // Lets the first layer go before the same finger is placed on a new one.
    frames(2);

    NailDesignLayer* again = open(FingerLayer::kFinger3);
    FingerLayer* three = finger(FingerLayer::kFinger3);
    EXPECT_EQ(three->getParent(), again);
    // The hand tip that was running when the layer closed runs on to its end.
    seconds(2.0);
    EXPECT_EQ(three->getSkin()->getChildByTag(FingerLayer::kHandTipsTag), nullptr);
    EXPECT_TRUE(three->getPaintEnable()) << "painting was left on";
    // No tab or item is chosen on this visit, so the stroke relies on the colour and paint state
    // the finger kept from the first one.
    strokeAcrossNail();
    // Pixel (60, 80) is the centre of the 120 x 160 nail, which the stroke crosses at half height.
    // Item 2 was chosen, hence kPalette[1].
    EXPECT_TRUE(near(canvasPixel(three, 60, 80), NailDesignLayer::kPalette[1]));

    // Measured before the touch, because the cotton moves with the drag and each step below is
    // reckoned from this fixed start.
    const Vec2 rest = centreOf(three->getCotton());
    touch(TouchPhase::Began, rest);
    for (int step = 1; step <= 12; ++step) {
        // Twelve equal steps towards the nail's centre: step 6 is halfway and step 12 lands on it
        // exactly, the same pixel that was just painted.
        touch(TouchPhase::Moved, rest + (nailPoint(0.5f, 0.5f) - rest) * (static_cast<float>(step) / 12.0f));
    }
    touch(TouchPhase::Ended, nailPoint(0.5f, 0.5f));
    // Alpha 0 means the paint was removed, not covered with another colour.
    EXPECT_EQ(canvasPixel(three, 60, 80).a, 0) << "the cotton still answers";
    seconds(0.2);
    EXPECT_EQ(three->getCotton()->getPosition(), FingerLayer::kCottonRest) << "its return action ran";
    (void)again;
}

} // namespace
} // namespace nailtest
