#pragma once

#include "engine/2d/LayerColor.h"
#include "engine/base/Create.h"
#include "engine/base/Size.h"
#include "engine/base/Vec2.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>

namespace engine {
class Armature;
class Sprite;
} // namespace engine

// The overlay that opens an activity: the activity's map model slides in from the left, a speech
// panel from the right, the screen dims. A tap after 2 s, or 5 s, ends it; after its exit slide
// it calls the delegate and removes itself.
class GuideLayer : public engine::LayerColor {
    friend struct engine::CreateAccess;

public:
    enum GuideType : int32_t {
        kGuideBath = 0,
        kGuideCake = 1,
        kGuideMakeUp = 2,
        kGuideSpa = 3,
        kGuideDressUp = 4,
        kGuidePhoto = 5,
        kGuideTable = 6,
        kGuidePhotoSecond = 7,
    };
    static constexpr int kGuideTypeCount = 8;

    struct GuideEntry {
        const char* armatureFile;
        engine::Vec2 modelPosition;
        float modelScale;
        const char* picture;
    };
    static const std::array<GuideEntry, kGuideTypeCount>& guideTable();
    // The armature's name: the export's file name without folder and extension.
    static std::string armatureNameOf(const std::string& exportPath);

    static constexpr const char* kPanelPicture = "ui/guide/bg.png";
    static constexpr const char* kDimPicture = "ui/guide/translucent.png";
    static constexpr const char* kMovement = "Animation1";
    static constexpr float kTapDelay = 2.0f;
    static constexpr float kAutoExitDelay = 5.0f;

    // Null for a value outside 0..7.
    static GuideLayer* create(GuideType type);

    ~GuideLayer() override;
    void onEnter() override;
    void onExit() override;
    // Ends the timers with the guide's life on stage.
    void cleanup() override;

    void setDelegate(std::function<void()> delegate) { delegate_ = std::move(delegate); }
    void exitAnimation();

    bool isExiting() const { return exiting_; }
    bool isTapAllowed() const { return tapAllowed_; }
    engine::Sprite* getPanel() const { return panel_; }
    engine::Armature* getModel() const { return model_; }
    engine::Sprite* getDim() const { return dim_; }

protected:
    GuideLayer() = default;
    bool initWithType(GuideType type);

private:
    void cancelTimers();

    bool exiting_ = false;
    bool tapAllowed_ = false;
    engine::Size size_;
    std::string armatureFile_;
    engine::Sprite* panel_ = nullptr;
    engine::Armature* model_ = nullptr;
    engine::Sprite* dim_ = nullptr;
    engine::Vec2 modelPosition_;
    std::function<void()> delegate_;
    std::string tapTimerKey_;
    std::string exitTimerKey_;
    bool entered_ = false;
};
