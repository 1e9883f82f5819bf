#pragma once

#include "Classes/components/StudioLayer.h"
#include "Classes/platform/android/CallbackConnection.h"
#include "engine/2d/RenderTexture.h"
#include "engine/base/RefPtr.h"
#include "engine/base/Vec2.h"
#include "engine/ui/Widget.h"

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace engine {
class Armature;
class Node;
class ParticleSystemQuad;
class Sprite;
} // namespace engine

class PhotoUILayer;
class UILayer;

// The base of the photo booths: the dressed guest on stage, the button bar with a map and a next
// button, the booth's photo bar, and the picture road: the camera captures the booth into a frame
// hung on an elastic string; the frame's save button asks for the storage permission and saves
// the framed photo into the album, with a message; its other button leads on.
class BasePhoto : public StudioLayer {
public:
    static constexpr const char* kLayoutFile = "studio/ui/empty.json";
    static constexpr const char* kFrameFile = "studio/ui/show_photo.json";
    static constexpr const char* kMapPicture = "ui/public/btn_map.png";
    static constexpr const char* kNextPicture = "ui/public/btn_next.png";
    static constexpr const char* kNextName = "btn_next";
    static constexpr const char* kPhotoName = "photo";
    static constexpr const char* kPhotoBgName = "photo_bg";
    static constexpr const char* kSaveName = "btn_save";
    static constexpr const char* kFrameNextName = "btn_map";
    static constexpr const char* kStarFormat = "star_d_%d";
    static constexpr int kStarCount = 5;
    static constexpr const char* kStringPicture = "content/cake/string.png";
    static constexpr const char* kClosePicture = "content/cake/btn_cloes.png";
    static constexpr const char* kCameraSound = "sound/ui/public/button_camera.mp3";
    static constexpr const char* kAlbum = "Velvet Garden Fete";
    static constexpr const char* kSavedText = "Save Successfully!";
    static constexpr const char* kFailedText = "Save Failed!";
    static constexpr int kPermissionRequestCode = 2;
    static constexpr long long kStoragePermission = 0x800000;
    static constexpr int kModelZOrder = 51;
    static constexpr int kParticleZOrder = 32767;
    static constexpr int kPhotoZOrder = 5;
    static constexpr float kStringSeconds = 0.75f;
    static constexpr float kCloseSeconds = 0.45f;
    static const std::array<const char*, 6> kParticleFiles;

    ~BasePhoto() override;
    void onEnter() override;
    void onEnterTransitionDidFinish() override;
    void onExit() override;
    // Back to the map; always handled.
    bool onBackKeyDown() override;

    virtual void initModel();
    // The right panel's next button; each booth says where it leads.
    virtual void nextBtnClick(engine::Ref* sender, engine::Widget::TouchEventType type);
    using StudioLayer::initWithFile;
    // Kind 0 is the first booth, 1 the second, 2 the third.
    virtual bool initWithFile(const std::string& layoutFile, int32_t kind);

    void initParticle();
    void takePhoto(engine::Ref* sender, engine::Widget::TouchEventType type);
    void particleClick(engine::Ref* sender, engine::Widget::TouchEventType type);
    void showPhotoFrame(engine::Widget* frame, engine::RenderTexture* capture);
    static void showRope(engine::Node* frame);
    void onPermissionGrantedResult(int requestCode, bool granted);
    void saveImage();
    void enterAction();
    void beforeExitScene(std::function<void()> done);

    UILayer* getBar() const { return bar_; }
    PhotoUILayer* getPhotoBar() const { return photoBar_; }
    engine::Armature* getModel() const { return model_; }
    int32_t getKind() const { return kind_; }
    engine::RenderTexture* getPictureToSave() const { return pictureToSave_.get(); }
    const std::vector<std::string>& getParticleFiles() const { return particleFiles_; }
    const std::map<std::string, engine::ParticleSystemQuad*>& getShownParticles() const {
        return shownParticles_;
    }

protected:
    BasePhoto() = default;
    // True for the release of the right panel's next button, whose sound it then plays.
    bool nextButtonReleased(engine::Ref* sender, engine::Widget::TouchEventType type) const;
    // The booth's photo bar, from its layout, in the UI layer; null when it cannot be built.
    PhotoUILayer* addPhotoBar(const std::string& layoutFile, bool withModels);
    // Gives the photo bar the camera and the particle callbacks of this layer.
    void connectPhotoBar();
    // The booth's guide, whose closing slides the bars in.
    void addGuide(int32_t guideType);
    // A standee in the content layer at the adapted point, following the finger and mirrored on
    // every touch-down.
    void addStandee(engine::Sprite* standee, const engine::Vec2& place);

    bool firstEntry_ = true;
    UILayer* bar_ = nullptr;
    PhotoUILayer* photoBar_ = nullptr;
    std::vector<std::string> particleFiles_;
    std::map<std::string, engine::ParticleSystemQuad*> shownParticles_;
    engine::Armature* model_ = nullptr;
    int32_t kind_ = 0;
    engine::RefPtr<engine::RenderTexture> pictureToSave_;

private:
    void onFrameButton(engine::Widget* frame, engine::Ref* sender, engine::Widget::TouchEventType type);

    // Ends the permission answer's way into this booth with it.
    CallbackConnection permissionAnswer_;
};
