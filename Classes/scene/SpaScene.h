#pragma once

#include "Classes/components/ArmatureFiles.h"
#include "Classes/components/CareSceneFrame.h"
#include "Classes/components/CareToolTray.h"
#include "Classes/modules/SpaLayer.h"
#include "engine/base/Create.h"
#include "engine/base/Vec2.h"

#include <array>
#include <functional>
#include <string>
#include <utility>

namespace engine {
class Scene;
} // namespace engine

// The spa: the chosen guest with a towel on her hair and seven pages of facial tools: foam, scrub
// and cream wiped off with the dullness, a scrub, pimples, a face mask, eye masks, dark circles and
// tweezers, and the finishing tool that leads to the make-up room. She shuts her eyes while a tool
// is in use and keeps them shut while a mask lies on either eye.
class SpaScene : public SpaLayer {
public:
    static constexpr const char* kModelFile = "studio/animation/spa/model/spa.ExportJson";
    static constexpr const char* kSkinRoot = "studio/animation/spa/model/replace/";
    static constexpr const char* kBodySkinRoot = "studio/animation/bath/model/replace/";
    static constexpr const char* kToolTable = "content/spa/SpaConfigs.csv";
    static constexpr const char* kBackground = "bg/spa.jpg";
    static constexpr const char* kGuideVoice = "sound/model/spa/spa_guide.mp3";
    static constexpr const char* kMusic = "sound/bg/bath&spa.mp3";
    static constexpr const char* kTweezersFrames[] = {"spa/6_2/tweezers_u1.png", "spa/6_2/tweezers_u2.png"};
    static constexpr const char* kClosedEyesBone = "h_close_eye1";
    static constexpr const char* kLashesBone = "h_eyelash";
    static constexpr const char* kMaskBones[] = {"eye_mask1_u_1", "eye_mask1_u_2"};
    static constexpr const char* kRedEyeBones[] = {"red_eye1", "red_eye2"};
    static constexpr const char* kMaskHalves[] = {"LeftEyeMask", "RightEyeMask"};
    static constexpr const char* kDullnessBone = "facial_dullness";
    static constexpr float kBarHeight = 300.0f;
    static constexpr int kPageCount = 7;
    static constexpr int kMaskPage = 5;
    static constexpr int kMaskTools = 3;
    static constexpr int kPimpleCount = 6;
    static constexpr float kTrayGlideSeconds = 0.3f;
    static constexpr float kTrayExitSeconds = 0.4f;
    static constexpr float kPusFadeSeconds = 2.0f;
    static constexpr float kMaskFadeSeconds = 0.5f;
    static constexpr float kDullnessFadeSeconds = 0.5f;
    static constexpr float kTweezersFrameSeconds = 0.2f;
    static constexpr int kTweezersLoops = 2;
    // The tweezers' frame animation on their use sprite, so that a new pluck replaces a running one.
    static constexpr int kTweezersActionTag = 0x5ba62;
    static constexpr int kModelZOrder = -1;
    static const engine::Vec2 kModelPosition;

    static SpaScene* create();
    // A new scene holding a new SpaScene; null when the layer cannot be built.
    static engine::Scene* scene();

    ~SpaScene() override;
    bool init();
    void onEnter() override;
    bool onBackKeyDown() override { return frame_.onBackKeyDown(); }

    // --- SpaLayer hooks ----------------------------------------------------------------------------
    void initModel() override;
    void replaceModel() override;
    void preHideModel() override;
    void pageChange(long page) override;
    void toolBegin(Tool* tool) override;
    void toolMove(Tool*) override {}
    void toolEnd(Tool* tool) override;
    void logicDone(engine::EventCustom* event) override;
    void logicBegin(engine::EventCustom*) override {}
    void logicMove(engine::EventCustom*) override {}

    // --- Own steps ---------------------------------------------------------------------------------
    void toolClick(Tool* tool);
    void enterAction() { frame_.enterAction(); }
    void beforeExitScene(std::function<void()> done) { frame_.beforeExitScene(std::move(done)); }
    // The voice gate: false when the line was dropped.
    bool playEffect(const std::string& path, float seconds) { return frame_.playEffect(path, seconds); }
    void cancelCurrentTool(Tool* tool);
    // Both masks fade off her eyes, she opens them, and the mask tools get both halves back.
    void resetEyeMask();
    void shutEyes();
    void openEyes();
    // Mask 1 or 2 lies on an eye: its bone's display is not transparent.
    bool isMaskShown(int mask) const;
    // The done report of the pimple tool names the pimple's area, ending in "_" and its number.
    void treatPimple(const std::string& areaName);

    // --- What tests and the player look at -----------------------------------------------------------
    CareSceneFrame& getFrame() { return frame_; }
    CareToolTray& getTray() { return tray_; }
    bool isLeaving() const { return leaving_; }
    bool isPimpleDone(int number) const;

protected:
    SpaScene();

private:
    friend struct engine::CreateAccess;

    // The tool's index on the page, 0 when it is not there.
    int indexOn(const Tool* tool, int page) const;
    void runTweezers(Tool* tool);

    CareSceneFrame frame_;
    CareToolTray tray_;
    ArmatureFiles armatureFiles_;
    bool leaving_ = false;
    std::array<bool, kPimpleCount> pimpleDone_{};
};
