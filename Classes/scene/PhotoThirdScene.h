#pragma once

#include "Classes/components/BasePhoto.h"
#include "engine/base/Create.h"

namespace engine {
class Scene;
}

// A third photo booth that no scene leads to: it has no scene type, no row in the scene table
// and no guide, so its bars never slide in. It can still be started by its class name
// (SceneRegistry, the player's --scene).
class PhotoThirdScene : public BasePhoto {
public:
    static constexpr const char* kBackground = "bg/photo3.jpg";
    static constexpr const char* kPhotoBarFile = "studio/ui/show_2.json";
    static constexpr const char* kNoteLine = "sound/model/photo3/photo3_note.mp3";
    static constexpr const char* kBoothLine = "sound/model/photo3/photo booth.mp3";
    static constexpr const char* kWowLine = "sound/model/makeup/wow.mp3";
    static constexpr float kGuestScale = 1.5f;
    static constexpr float kLineDelay = 5.0f;
    static const engine::Vec2 kGuestPlace;

    static PhotoThirdScene* create();
    // A new scene holding a new PhotoThirdScene; null when the layer cannot be built.
    static engine::Scene* scene();

    void onEnter() override;
    // Only the button's sound: the booth leads nowhere.
    void nextBtnClick(engine::Ref* sender, engine::Widget::TouchEventType type) override;
    void initNodeEvent();

protected:
    friend struct engine::CreateAccess;
    PhotoThirdScene() = default;
    bool init() override;
};
