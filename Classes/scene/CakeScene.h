#pragma once

#include "Classes/components/ArmatureFiles.h"
#include "Classes/components/PartyLayer.h"
#include "Classes/platform/android/CallbackConnection.h"
#include "engine/base/Create.h"
#include "engine/base/Vec2.h"

#include <array>

namespace engine {
class LayerColor;
class Scene;
class Sprite;
} // namespace engine

class BaseCake;

// The cake scene: a pulsing blank cake opens a chooser of four cakes; the chosen cake's layer
// covers the screen while it is decorated, and its picture comes back in a frame on the rope with
// its stars, to be saved (with the storage permission), followed by the table or another cake.
class CakeScene : public PartyLayer {
    friend struct engine::CreateAccess;

public:
    static constexpr const char* kBackground = "bg/minigame1.jpg";
    static constexpr const char* kMusic = "sound/bg/make&cake.mp3";
    static constexpr const char* kGuideVoice = "sound/model/cake/cake_guide.mp3";
    static constexpr const char* kBlankCakePicture = "content/cake/baimo.png";
    static constexpr const char* kNextPicture = "ui/public/btn_next.png";
    static constexpr const char* kNextName = "btn_next";
    static constexpr const char* kFrameFile = "studio/ui/cake_photo.json";
    static constexpr const char* kCakeName = "btn_cake";
    static constexpr const char* kFinishedVoice = "sound/model/cake/Is this the best dessert.mp3";
    static constexpr const char* kChoicePictureFormat = "content/cake/%d.png";
    static constexpr int kPermissionRequestCode = 3;
    static constexpr float kStarSeconds = 0.85f;
    static constexpr uint8_t kDimOpacity = 160;
    static const engine::Vec2 kBlankCakePlace;
    static const std::array<engine::Vec2, 4> kChoicePlaces;

    static CakeScene* create();
    // A new scene holding a new CakeScene; null when the layer cannot be built.
    static engine::Scene* scene();
    // A new cake layer of the chooser's kind (0 to 3); null for another kind.
    static BaseCake* createCake(int kind);

    bool buttonClick(engine::Ref* sender, engine::Widget::TouchEventType type) override;
    void showChooseLayer();
    void closeChooseLayer();
    void typeCakeClick(engine::Node* choice);
    void afterMakeCake(engine::Sprite* picture, int stars);
    void onPermissionGrantedResult(int requestCode, bool granted);
    void saveImage();
    void showCaptureLayer() {}

    engine::Sprite* getBlankCake() const { return blankCake; }
    engine::LayerColor* getChooseLayer() const { return chooseLayer; }

protected:
    CakeScene() = default;
    bool init() override;

private:
    void onFrameButton(engine::Widget* frame, engine::Ref* sender, engine::Widget::TouchEventType type);
    void pulse(engine::Node* node);

    engine::LayerColor* chooseLayer = nullptr;
    engine::Sprite* blankCake = nullptr;
    // Ends the permission answer's way into this scene with it.
    CallbackConnection permissionAnswer_;
};
