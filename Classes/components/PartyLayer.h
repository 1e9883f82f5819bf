#pragma once

#include "Classes/GameController.h"
#include "Classes/components/PictureFrame.h"
#include "Classes/components/StudioLayer.h"
#include "Classes/components/VoiceGate.h"
#include "engine/base/Create.h"
#include "engine/ui/Widget.h"

#include <functional>
#include <string>

class UILayer;

// What the cake and table scenes share: the scene's record with the controller, the banner-aware
// button bar with a map button and one button of the scene's own above the content, the guide
// whose closing slides the bar in, the music and the guide voice of the first stage entry, the
// voice gate, the back key to the map, and the framed picture kept for the album.
class PartyLayer : public StudioLayer {
public:
    static constexpr const char* kLayoutFile = "studio/ui/empty.json";
    static constexpr const char* kMapPicture = "ui/public/btn_map.png";
    static constexpr float kVoiceSeconds = 4.0f;

    ~PartyLayer() override;
    void onEnter() override;
    void onEnterTransitionDidFinish() override;
    // Back to the map; always handled.
    bool onBackKeyDown() override;

    // The guide's close: the bar slides in, once.
    virtual void enterAction();
    // The bar's delegate; its own handling follows.
    virtual bool buttonClick(engine::Ref* sender, engine::Widget::TouchEventType type);
    void beforeExitScene(std::function<void()> done);
    void playEffect(const std::string& path, float seconds);

    UILayer* getBar() const { return uiLayer; }
    const PictureFrame& getPictureFrame() const { return pictureFrame_; }
    bool isVoiceReady() const { return voice_.isReady(); }

protected:
    struct Setup {
        GameController::SceneType type;
        const char* background;
        const char* music;
        const char* guideVoice;
        const char* screenName;
    };

    PartyLayer() = default;
    bool initParty(const Setup& setup);
    // The bar with the map button and the scene's own button, named and pictured.
    bool addBar(const char* picture, const char* name);
    void addGuide(int32_t guideType);

    bool firstEnter = true;
    UILayer* uiLayer = nullptr;
    bool firstGuideVoice = true;
    VoiceGate voice_;
    PictureFrame pictureFrame_;

private:
    Setup setup_{};
};
