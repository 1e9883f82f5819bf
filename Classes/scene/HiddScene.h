#pragma once

#include "Classes/codebase_mine/core/utils/NodeHelper.h"
#include "Classes/components/StudioLayer.h"
#include "engine/base/Create.h"
#include "engine/base/Rect.h"
#include "engine/base/RefPtr.h"
#include "engine/base/Vec2.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace engine {
class ImageView;
class Layout;
class ProgressTimer;
class Scene;
class Sprite;
class Widget;
} // namespace engine

class UILayer;

// The random source of the search order's shuffle: one lrand48 draw modulo n.
int myrandom(int n);

// The hidden-object game: a picture hides up to fourteen items; the tip bubble shows one target
// at a time and the player drags it into the bag. Nine finds make a game; then the bags fly to the
// middle and a dialog offers another game or the map. No scene leads here; it is started by name.
class HiddScene : public StudioLayer {
public:
    static constexpr const char* kLayoutFile = "studio/ui/hidd.json";
    static constexpr const char* kPopLayoutFile = "studio/ui/hidd_pop.json";
    static constexpr const char* kBackground = "bg/hidd.jpg";
    static constexpr const char* kPanelName = "hidd_abs_02";
    static constexpr const char* kBag1Name = "bag_1";
    static constexpr const char* kBag2Name = "bag_2";
    static constexpr const char* kPopRaysName = "hidd_pop2";
    static constexpr const char* kResetButtonName = "btn_reset";
    static constexpr const char* kMapButtonName = "btn_map";
    static constexpr const char* kBubblePicture = "content/hidd/bubble.png";
    static constexpr const char* kProgressFramePicture = "content/hidd/progress_bar1.png";
    static constexpr const char* kProgressBarPicture = "content/hidd/progress_bar2.png";
    static constexpr const char* kItemNamePattern = "%d_1";
    static constexpr const char* kCopyNamePattern = "%d_1_move";
    static constexpr const char* kRestPicturePattern = "studio/ui/studio_ui/hidd/stuff/%d_1.png";
    static constexpr const char* kDragPicturePattern = "content/hidd/stuff/%d_3.png";
    static constexpr const char* kTargetPicturePattern = "content/hidd/stuff/%d_2.png";
    static constexpr const char* kBlingParticle = "particle/hidd_bling.plist";
    static constexpr const char* kMusic = "sound/bg/HIDD&nail.mp3";
    static constexpr const char* kMagicSound = "sound/tool/magic.mp3";
    static constexpr const char* kThanksLine = "sound/model/hidd/thanks.mp3";
    static constexpr const char* kBigStarsSound = "sound/ui/hidd/bigstars.mp3";
    // Relative, so that the asset root finds them.
    static const std::array<const char*, 2> kNagLines;
    static const std::array<const char*, 4> kRightLines;

    static constexpr int kMaxItem = 14;
    static constexpr int kTargetsPerGame = 9;
    static constexpr uint32_t kTargetTag = 128;
    static constexpr int kCopyZOrder = -1;
    static constexpr int kHeldZOrder = 65532;
    static constexpr int kBlingZOrder = 65534;
    static constexpr float kNagSeconds = 7.0f;
    static constexpr float kBagDrop = 250.0f;
    static constexpr float kSlideSeconds = 0.5f;
    static constexpr float kProgressEdgeGap = 65.0f;
    static constexpr float kProgressSeconds = 0.5f;

    static HiddScene* create();
    // A new scene holding a new HiddScene; null when the layer cannot be built.
    static engine::Scene* scene();
    // N when the name is "N_1_move" for N from 1 to 14, otherwise -1.
    static int isHiddItem(const std::string& name);

    bool init() override;
    void onEnter() override;
    void onEnterTransitionDidFinish() override;
    void onExit() override;
    // Straight to the map; always handled.
    bool onBackKeyDown() override;

    // Starts a game: bags back, every item in place, a new search order, the first target.
    void resume();
    // The exit animation: everything slides off, then the change goes on.
    void beforeExitScene(std::function<void()> continuation);

    void initHiddItem();
    void initCloudTip();
    void initProgressTimer();
    void showCloudTip();
    void changeTipSkin();
    void schedulePlaySounds(float seconds);
    void hiddItemClick(NodeHelper::_EventParams event);
    void dragRight(engine::Sprite* item);
    void dragError(engine::Sprite* item);
    void taskDone();
    void bagFlyToCenter();
    void bagClose();
    void popDoneDialog();
    void enterAction();

    // The finds that end a game: nine, or every item of a smaller panel.
    int targetCount() const;
    // The item to find now; -1 once the game's finds are made.
    int currentTarget() const;

    UILayer* getBar() const { return uiLayer_.get(); }
    engine::Sprite* getTipBubble() const { return tipBubble_.get(); }
    engine::Sprite* getProgressFrame() const { return progressFrame_.get(); }
    engine::ProgressTimer* getProgressBar() const { return progressBar_.get(); }
    engine::Layout* getPanel() const { return panel_.get(); }
    engine::Widget* getBag1() const { return bag1_.get(); }
    engine::Widget* getBag2() const { return bag2_.get(); }
    // The end-of-game dialog while it is open.
    engine::Widget* getDoneDialog() const { return doneDialog_.get(); }
    int getFoundCount() const { return foundCount_; }
    const std::vector<int>& getSearchOrder() const { return searchOrder_; }
    const engine::Rect& getDropZone() const { return dropZone_; }
    const engine::Vec2& getBag1Origin() const { return bag1Origin_; }
    const engine::Vec2& getBag2Origin() const { return bag2Origin_; }

protected:
    HiddScene() = default;

private:
    friend struct engine::CreateAccess;

    static std::string itemPath(const char* pattern, int item);
    // Back to the hidden widget's place with the rest picture, under everything in the panel.
    void backToPlace(engine::Sprite* item);
    // The end of a right item's flight: it is in the bag.
    void itemInBag(engine::Sprite* item);
    void slideBags(float dy);

    bool firstEnter_ = true;
    engine::RefPtr<UILayer> uiLayer_;
    engine::RefPtr<engine::Sprite> tipBubble_;
    engine::RefPtr<engine::Sprite> progressFrame_;
    engine::RefPtr<engine::ProgressTimer> progressBar_;
    int foundCount_ = 0;
    std::vector<int> searchOrder_;
    engine::Rect dropZone_;
    engine::Vec2 bag1Origin_;
    engine::Vec2 bag2Origin_;
    engine::RefPtr<engine::Layout> panel_;
    engine::RefPtr<engine::Widget> bag1_;
    engine::RefPtr<engine::Widget> bag2_;
    engine::RefPtr<engine::Widget> doneDialog_;
};
