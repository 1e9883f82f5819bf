#pragma once

#include "Classes/components/BasePhoto.h"
#include "engine/base/Create.h"

namespace engine {
class Scene;
class Sprite;
} // namespace engine

// The first photo booth, the map's selfie destination: the guest in a flower garden, and one of
// three boy standees the player brings in with the model picker, drags and mirrors. Its next
// buttons lead to the second booth.
class PhotoScene : public BasePhoto {
public:
    static constexpr const char* kBackground = "bg/photo2.jpg";
    static constexpr const char* kPhotoBarFile = "studio/ui/show.json";
    static constexpr const char* kStandeeFormat = "content/photo/model_boy_%d.png";
    static constexpr const char* kStandeeLine = "sound/model/photo1/i wonder if.mp3";
    static constexpr const char* kStandeeInSound = "sound/ui/photo/man_show.mp3";
    static constexpr const char* kMusic = "sound/bg/main&map&select&dress&photo1.mp3";
    static constexpr const char* kGuideLine = "sound/model/photo/photo1_guide.mp3";
    static constexpr float kStandeeLineGap = 8.0f;
    static constexpr float kStandeeSeconds = 1.25f;
    static constexpr float kStandeeOut = 200.0f;
    static const engine::Vec2 kGuestPlace;
    static const engine::Vec2 kStandeePlace;

    // Whether the standee's line may play; it waits 8 s after each time it plays.
    static bool _standeeLineReady;

    static PhotoScene* create();
    // A new scene holding a new PhotoScene; null when the layer cannot be built.
    static engine::Scene* scene();

    // Lets the standee's line play again on a later visit.
    ~PhotoScene() override;
    void onEnter() override;
    void nextBtnClick(engine::Ref* sender, engine::Widget::TouchEventType type) override;
    // A model check box was released: its boy comes in, or goes when it was the chosen one.
    void modelClick(engine::Ref* sender, engine::Widget::TouchEventType type);
    void initNodeEvent();

    engine::Sprite* getStandee() const { return standee_; }

protected:
    friend struct engine::CreateAccess;
    PhotoScene() = default;
    bool init() override;

private:
    engine::Sprite* standee_ = nullptr;
    bool firstEnter_ = true;
};
