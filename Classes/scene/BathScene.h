/*
 * Declares the bath layer, which does its work when called: overridden BathLayer hooks bring in
 * tool, logic and page events, and armature movement events arrive through the private petal and
 * candle handlers. Back key, entry action, exit and voice lines go straight to the CareSceneFrame
 * member, so their outcome is decided there. Progress lives in plain members (busy flags, leaving,
 * close-up, last page, bomb index) that start false or zero and can be read through getters.
 * Paths, timings and z orders are constants at the top.
 */
#pragma once

#include "Classes/components/ArmatureFiles.h"
#include "Classes/components/CareSceneFrame.h"
#include "Classes/components/CareToolTray.h"
#include "Classes/modules/BathLayer.h"
#include "engine/armature/MovementEventType.h"
#include "engine/base/Create.h"
#include "engine/base/Rect.h"
#include "engine/base/RefPtr.h"
#include "engine/base/Vec2.h"

#include <array>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace engine {
class Armature;
class ParticleSystemQuad;
class Scene;
class Sprite;
} // namespace engine

// The bath: the chosen guest in the tub and five pages of tools: candles and petals, bath bombs
// that colour the water, washing and the shower, the softener and a second shower, the dryer, the
// towel and the exit to the spa. Page 5 shows her head close up.
class BathScene : public BathLayer {
public:
    static constexpr const char* kModelFile = "studio/animation/bath/model/bath.ExportJson";
    static constexpr const char* kPetalFile = "studio/animation/bath/petal/petal.ExportJson";
    static constexpr const char* kCandleFile = "studio/animation/bath/candle/candle.ExportJson";
    static constexpr const char* kSkinRoot = "studio/animation/bath/model/replace/";
    static constexpr const char* kToolTable = "content/bath/BathConfigs.csv";
    static constexpr const char* kBackground = "bg/bath.jpg";
    // Takes one int through %d: 3 gives a path ending in lush_bath_bomb_water3.png.
    static constexpr const char* kBombWaterFormat =
        "content/bath/lush_bath_bomb_water/lush_bath_bomb_water%d.png";
    static constexpr const char* kHotAirParticle = "particle/bath_hot_air.plist";
    static constexpr const char* kBubbleParticle = "particle/bath_bubble.plist";
    static constexpr const char* kGuideVoice = "sound/model/bath/bath_guide.mp3";
    static constexpr const char* kMusic = "sound/bg/bath&spa.mp3";
    static constexpr const char* kTowelSelect = "content/bath/5_2/towel_s.png";
    static constexpr const char* kTowelSelectOn = "content/bath/5_2/towel_s1.png";
    static constexpr const char* kHairWaterKey = "HairWater";
    static constexpr const char* kEyeAnimationKey = "Eye_Animation_Key";
    static constexpr const char* kBlowerKey = "BathScene.blowerUseFinish";
    static constexpr const char* kPetalBone = "Layer22";
    static constexpr float kBarHeight = 300.0f;
    static constexpr int kPageCount = 5;
    static constexpr float kTrayGlideSeconds = 0.4f;
    static constexpr float kBlowerSeconds = 1.5f;
    static constexpr float kBombFadeSeconds = 0.35f;
    static constexpr float kZoomSeconds = 0.4f;
    static constexpr float kZoomScale = 1.25f;
    static constexpr float kZoomDrop = 45.0f;
    static constexpr float kFirstBlinkSeconds = 3.0f;
    // Among siblings a lower z order is drawn first, so water at -3 lies behind decorations at -2,
    // and both lie behind the model at -1. Keep this order when adding a layer between them.
    static constexpr int kModelZOrder = -1;
    static constexpr int kDecorationZOrder = -2;
    static constexpr int kWaterZOrder = -3;
    // Sizes the candle positions, the candle pointers and the busy flags together. Raising it to 4
    // without a fourth entry in the definition of kCandlePositions still compiles and leaves that
    // candle with a default-constructed Vec2.
    static constexpr int kCandleCount = 3;
    static constexpr int kBombCount = 5;
    // These three are not constexpr, so unlike the constants above they are only declared here and
    // need one definition in a source file.
    static const engine::Vec2 kModelPosition;
    static const engine::Rect kTowelRect;
    static const std::array<engine::Vec2, kCandleCount> kCandlePositions;

    static BathScene* create();
    // A new scene holding a new BathScene; null when the layer cannot be built.
    static engine::Scene* scene();

    // Declared without a body, so the members are not destroyed from within this header, where
    // Sprite is only forward-declared while bombWaters_ holds counted references to it.
    ~BathScene() override;
    bool init();
    void onEnter() override;
    void onExit() override;
    bool onBackKeyDown() override { return frame_.onBackKeyDown(); }

    // --- BathLayer hooks ---------------------------------------------------------------------------
    void initModel() override;
    void replaceModel() override;
    void preHideModel() override;
    void toolBegin(Tool* tool) override;
    // Dragging a tool triggers nothing in this class; reactions hang on the begin, end and click
    // hooks.
    void toolMove(Tool*) override {}
    void toolEnd(Tool* tool) override;
    void toolClick(Tool* tool) override;
    void logicDone(engine::EventCustom* event) override;
    void logicBegin(engine::EventCustom* event) override;
    void logicMove(engine::EventCustom* event) override;
    void pageChange(int page) override;

    // --- Own steps ---------------------------------------------------------------------------------
    void enterAction() { frame_.enterAction(); }
    // The callback is taken by value and moved on, so the frame owns it and decides when it runs.
    void beforeExitScene(std::function<void()> done) { frame_.beforeExitScene(std::move(done)); }
    // The voice gate: false when the line was dropped.
    bool playEffect(const std::string& path, float seconds) { return frame_.playEffect(path, seconds); }
    void cancelCurrentTool(Tool* tool);
    void changeBombWater(int index);
    void changeCandle(int number);
    void blowerUseFinish();
    void playEyeAnimation();
    void stopEyeAnimation();

    // --- What tests and the player look at -----------------------------------------------------------
    CareSceneFrame& getFrame() { return frame_; }
    CareToolTray& getTray() { return tray_; }
    engine::Armature* getPetal() const { return petal_; }
    engine::Armature* getCandle(int number) const;
    engine::Sprite* getBathWater() const { return bathWater_; }
    engine::Sprite* getBombWater(int index) const;
    engine::ParticleSystemQuad* getHotAir() const { return hotAir_; }
    engine::ParticleSystemQuad* getBubbles() const { return bubbles_; }
    bool isCandleBusy(int number) const;
    bool isPetalBusy() const { return petalBusy_; }
    bool isLeaving() const { return leaving_; }
    bool isCloseUp() const { return closeUp_; }
    int getLastPage() const { return lastPage_; }
    int getBombIndex() const { return bombIndex_; }

protected:
    BathScene();

private:
    // The constructor is protected, so this friendship is what lets the engine's create helper
    // build the object.
    friend struct engine::CreateAccess;

    // Whether the tool sits at (page, index) of the bar.
    bool isToolAt(const Tool* tool, int page, int index) const;
    bool isToolOnPage(const Tool* tool, int page, int first, int last) const;
    void petalMovement(engine::MovementEventType type, const std::string& movement);
    // One handler serves all the candles, so the number has to come along with each event; the
    // single petal armature needs none.
    void candleMovement(int number, engine::MovementEventType type, const std::string& movement);
    void closeUpOn();
    void closeUpOff();
    void fadeOutIfShown(const std::string& bone, float seconds);

    // Members are built in this order and destroyed in reverse, so the tray goes before the frame.
    CareSceneFrame frame_;
    CareToolTray tray_;
    ArmatureFiles armatureFiles_;
    // The empty braces set every flag to false; without them the array would start with
    // indeterminate values.
    std::array<bool, kCandleCount> candleBusy_{};
    bool petalBusy_ = false;
    bool leaving_ = false;
    bool closeUp_ = false;
    int lastPage_ = 0;
    int bombIndex_ = 0;
    engine::Sprite* bathWater_ = nullptr;
    engine::Armature* petal_ = nullptr;
    std::array<engine::Armature*, kCandleCount> candles_{};
    // Counted references keep these sprites alive even while they have no parent. The raw node
    // pointers around this member hold no reference: they start null and stay valid only as long
    // as something else, such as a parent node, keeps the node.
    std::vector<engine::RefPtr<engine::Sprite>> bombWaters_;
    engine::ParticleSystemQuad* hotAir_ = nullptr;
    engine::ParticleSystemQuad* bubbles_ = nullptr;
};
