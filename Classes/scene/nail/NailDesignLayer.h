/*
 * Ties the layer's fixed tables and picture paths to the state of one design session. Category
 * names link the tabs, the item panel and the item paths, so one string follows a choice from tab
 * to finger. The views are held by counted references beside the node tree, and the finger is
 * shared with the controller. Init has to succeed before the layer enters the stage, because
 * onEnter uses the bar, tray and pager unchecked.
 */
#pragma once

#include "Classes/components/PageViewer.h"
#include "Classes/components/StudioLayer.h"
#include "Classes/components/UILayer.h"
#include "Classes/scene/nail/FingerLayer.h"
#include "Classes/scene/nail/NailItemPanel.h"
#include "engine/base/Color.h"
#include "engine/base/Create.h"
#include "engine/base/RefPtr.h"
#include "engine/ui/Widget.h"

#include <array>
#include <functional>
#include <string>
#include <vector>

namespace engine {
class CheckBox;
class RenderTexture;
class Sprite;
} // namespace engine

// The screen on which one finger's nail is designed: the finger large (borrowed from the nail
// controller), a tray with a pager of six category tabs, a pop-up item grid, and the apply-all and
// done buttons, which render the nail, report it to the preset scene and close the layer.
class NailDesignLayer : public StudioLayer {
public:
    using Delegate = std::function<void(FingerLayer::FingerType, engine::RenderTexture*, bool applyAll)>;

    // One tab: the name also serves as the category's folder, the prefix fills the two tab
    // patterns ("diamond_" gives diamond_s.png and diamond_d.png), and pages count from 1.
    struct Category {
        const char* name;
        const char* iconPrefix;
        int page;
    };

    static constexpr const char* kLayoutFile = "studio/ui/empty.json";
    static constexpr const char* kDefaultBackground = "content/nailpreset/bg/2.jpg";
    static constexpr const char* kTablePicture = "content/naildesign/ui/table.png";
    static constexpr const char* kTabPattern = "content/naildesign/ui/%ss.png";
    static constexpr const char* kTabMarkPattern = "content/naildesign/ui/%sd.png";
    static constexpr const char* kDotPicture = "content/public/point_1.png";
    static constexpr const char* kSelectedDotPicture = "content/public/point_2.png";
    static constexpr const char* kIconFolderPattern = "content/naildesign/%s/icon";
    // Takes the category and a long item number from 1: "gem" and 3 give
    // content/naildesign/gem/3.png.
    static constexpr const char* kItemPattern = "content/naildesign/%s/%ld.png";
    static constexpr const char* kBrush48 = "content/brush_solid/solid_brush_48.png";
    static constexpr const char* kBrush20 = "content/brush_solid/solid_brush_20.png";
    static constexpr const char* kApplyAllPicture = "ui/public/btn_applyall.png";
    // Node name that buttonClick compares, as is kDoneName; the picture path plays no part there.
    static constexpr const char* kApplyAllName = "public_btn_applyall";
    static constexpr const char* kDonePicture = "ui/public/btn_done.png";
    static constexpr const char* kDoneName = "public_btn_done";
    static constexpr const char* kTabSound = "sound/tool/select7.mp3";
    static constexpr float kPagerHeight = 137.0f;
    static constexpr float kVoiceGateSeconds = 5.0f;
    static constexpr float kTableSeconds = 0.6f;

    static const std::array<Category, 6> kCategories;
    static const std::array<engine::Color4B, 36> kPalette;
    static const std::vector<std::string> kPolishLines;
    static const std::vector<std::string> kStickerLines;
    static const std::vector<std::string> kSparkleLines;

    static NailDesignLayer* create(FingerLayer::FingerType type);
    ~NailDesignLayer() override;

    using StudioLayer::init;
    bool init(FingerLayer::FingerType type) { return initWithFingerType(type); }
    virtual bool initWithFingerType(FingerLayer::FingerType type);

    // Set it before a button is tapped: the report is made once per render, and without a delegate
    // the render goes unreported.
    void setDelegate(Delegate delegate) { delegate_ = std::move(delegate); }
    // Renders and reports but leaves the layer open; closing is buttonClick's part.
    void startRender(bool applyAll);

    void onEnter() override;
    void onExit() override;
    // The borrowed finger leaves first, without cleanup.
    void cleanup() override;
    void onEnterTransitionDidFinish() override {}
    bool onBackKeyDown() override { return true; }

    void menuClick(engine::Node* tab, int page, int index);
    void showItemPanel(const std::string& category);
    // The index counts from 1, as the item pictures do.
    void itemClick(GridView* grid, long index);
    bool buttonClick(engine::Ref* sender, engine::Widget::TouchEventType type);

    FingerLayer::FingerType getFingerType() const { return finger_; }
    FingerLayer* getFingerLayer() const { return fingerLayer_.get(); }
    UILayer* getButtonBar() const { return buttonBar_.get(); }
    PageViewer* getPager() const { return pager_.get(); }
    engine::Sprite* getTable() const { return table_.get(); }
    NailItemPanel& getItemPanel() { return itemPanel_; }
    const std::vector<engine::RefPtr<engine::CheckBox>>& getCategoryTabs() const { return categoryTabs_; }
    const std::vector<engine::Color4B>& getPalette() const { return palette_; }
    bool isVoiceReady() const { return voiceReady_; }

protected:
    // At most six icons hop, with a 0.2 s wait after each hop, and cache hits are logged.
    NailDesignLayer() : itemPanel_(NailItemPanel::Style{kIconFolderPattern, 6, 0.2f, true}) {}

private:
    friend struct engine::CreateAccess;

    void initPageControl();
    void initFingerLayer();
    void playVoice(const std::string& type);
    void detachFinger();

    // False from the start of a spoken line until the gate time has passed; taps in between stay
    // silent.
    bool voiceReady_ = true;
    bool firstEnter_ = true;
    // Cleared by the first bottle item tapped, so the scribble tip shows once per layer.
    bool firstPolishTip_ = true;
    engine::RefPtr<UILayer> buttonBar_;
    std::vector<engine::RefPtr<engine::CheckBox>> categoryTabs_;
    NailItemPanel itemPanel_;
    FingerLayer::FingerType finger_ = FingerLayer::kFingerNone;
    std::vector<engine::Color4B> palette_;
    Delegate delegate_;
    // Parent of the pager; its height also tells the item panel how far to rise.
    engine::RefPtr<engine::Sprite> table_;
    engine::RefPtr<PageViewer> pager_;
    engine::RefPtr<FingerLayer> fingerLayer_;
};
