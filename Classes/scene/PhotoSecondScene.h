#pragma once

#include "Classes/components/BasePhoto.h"
#include "engine/base/Create.h"

namespace engine {
class Scene;
class Sprite;
} // namespace engine

// The second photo booth, the map's garden door: the guest before a garden with a girl standee
// the player drags and mirrors; no model picker. Its next buttons lead to the cake.
class PhotoSecondScene : public BasePhoto {
public:
    static constexpr const char* kBackground = "bg/photo1.jpg";
    static constexpr const char* kPhotoBarFile = "studio/ui/show_2.json";
    static constexpr const char* kStandeePicture = "content/photo/model_girl.png";
    static constexpr const char* kMusic = "sound/bg/table&photo2.mp3";
    static constexpr const char* kNoteLine = "sound/model/photo2/photo1_note.mp3";
    static constexpr const char* kGuideLine = "sound/model/photo/photo2_guide.mp3";
    static const engine::Vec2 kGuestPlace;
    static const engine::Vec2 kStandeePlace;

    static PhotoSecondScene* create();
    // A new scene holding a new PhotoSecondScene; null when the layer cannot be built.
    static engine::Scene* scene();

    // Every time: the note line at once and, the first time, the guide line one frame later.
    void onEnter() override;
    void nextBtnClick(engine::Ref* sender, engine::Widget::TouchEventType type) override;
    void initNodeEvent();

    engine::Sprite* getStandee() const { return standee_; }

protected:
    friend struct engine::CreateAccess;
    PhotoSecondScene() = default;
    bool init() override;

private:
    engine::Sprite* standee_ = nullptr;
    bool firstEnter_ = true;
};
