/*
 * Declares a studio layer whose choices come down to three values: a background path, a form
 * number and a length number. The hand armature, the item panel and the category tabs are the
 * views around those values. Construction is closed to outside code, so an instance comes from
 * create(), or already wrapped in a scene from scene(), while init() is a separate step that can
 * report failure. The hand, button bar, table and tabs are held by RefPtr and the getters give out
 * plain pointers, which callers borrow. A storage permission answer arrives through its own
 * method, apart from the call that starts a picture.
 */
#pragma once

#include "Classes/codebase_mine/core/utils/NodeHelper.h"
#include "Classes/components/ArmatureFiles.h"
#include "Classes/components/StudioLayer.h"
#include "Classes/components/UILayer.h"
#include "Classes/platform/android/CallbackConnection.h"
#include "Classes/scene/nail/FingerLayer.h"
#include "Classes/scene/nail/NailItemPanel.h"
#include "engine/base/Create.h"
#include "engine/base/RefPtr.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/Widget.h"

#include <functional>
#include <string>
#include <vector>

namespace engine {
class Armature;
class RenderTexture;
class Scene;
} // namespace engine

// The nail studio: a hand with five nail bones in front of a chosen background. The player picks
// a background, a nail form and a length, taps a nail to design it, and saves a picture of the hand.
// The five finger layers live in the nail controller for the scene's whole life. No scene leads
// here; it is started by name.
class NailPresetScene : public StudioLayer {
public:
    static constexpr const char* kLayoutFile = "studio/ui/nail_design_1.json";
    static constexpr const char* kFirstBackground = "content/nailpreset/bg/1.jpg";
    // Needs a long argument, the type of the index that itemClick receives; passing an int through
    // a variadic call would not match %ld. The number 1 gives content/nailpreset/bg/1.jpg, the
    // same path as kFirstBackground.
    static constexpr const char* kBackgroundPattern = "content/nailpreset/bg/%ld.jpg";
    // The %s needs a C string, so a std::string category has to go in through c_str().
    static constexpr const char* kIconFolderPattern = "content/nailpreset/%s/icon";
    // Takes two int values. With the starting form_ of 1 and length_ of 1 the path is
    // content/nailpreset/form&length/1_1.png, so numbering of these pictures has to include 1.
    static constexpr const char* kStencilPattern = "content/nailpreset/form&length/%d_%d.png";
    static constexpr const char* kHandFile = "studio/animation/nailpreset/nail.ExportJson";
    static constexpr const char* kHandArmature = "nail";
    static constexpr const char* kHandBone = "hand";
    static constexpr const char* kHandSkinPattern = "content/nailpreset/hands/hand_%d.png";
    static constexpr const char* kNailBonePattern = "f_nail_%d";
    static constexpr const char* kScrollName = "nail_scroll";
    static constexpr const char* kTableName = "table";
    static constexpr const char* kNextName = "next";
    static constexpr const char* kMapButtonName = "public_btn_map";
    static constexpr const char* kPhotoButtonName = "public_btn_photo";
    static constexpr const char* kNextButtonName = "btn_next";
    static constexpr const char* kPhotoPicture = "ui/public/btn_photo.png";
    static constexpr const char* kNextPicture = "ui/public/btn_next.png";
    static constexpr const char* kMusic = "sound/bg/HIDD&nail.mp3";
    static constexpr const char* kNoteSound = "sound/model/nail/nail_note.mp3";
    static constexpr const char* kTabSound = "sound/tool/select7.mp3";
    static constexpr const char* kCameraSound = "sound/ui/public/button_camera.mp3";
    static constexpr const char* kCommonSound = "sound/ui/public/button_common.mp3";
    static constexpr const char* kAlbum = "Star Lantern Ball";
    static constexpr const char* kSavedText = "Save Successfully!";
    static constexpr const char* kSaveFailedText = "Save Failed!";
    static constexpr int kPermissionRequestCode = 1;
    static constexpr long long kStoragePermission = 0x800000;
    static constexpr float kTableSeconds = 0.6f;
    // Only declared here: Vec2 is a class type and this constant is not constexpr, so it needs one
    // definition in a source file.
    static const engine::Vec2 kHandDesign;

    // A save is running (for every instance).
    static inline bool _saving = false;

    static NailPresetScene* create();
    static engine::Scene* scene();
    ~NailPresetScene() override;

    bool init() override;
    void onEnter() override;
    void onExit() override;
    // Back to the map; always handled.
    bool onBackKeyDown() override;

    void nailDesignCallBack(FingerLayer::FingerType finger, engine::RenderTexture* nail, bool applyAll);
    void beforeExitScene(std::function<void()> continuation);
    void enterAction();
    void menuClick(engine::Ref* sender, engine::CheckBox::EventType type);
    void showItemPanel(const std::string& category);
    void hideItemPanel();
    void itemClick(GridView* grid, long index);
    void changeNailFormsAndLength();
    void nailClick(NodeHelper::_EventParams event);
    void uiClick(engine::Ref* sender, engine::Widget::TouchEventType type);
    bool buttonClick(engine::Ref* sender, engine::Widget::TouchEventType type);
    void takePicture();
    void onPermissionGrantedResult(int requestCode, bool granted);
    void saveImage();

    const std::string& getBackgroundPath() const { return backgroundPath_; }
    UILayer* getButtonBar() const { return buttonBar_.get(); }
    engine::Armature* getHand() const { return hand_.get(); }
    // Gives out the member itself, not a copy, so changes act on this scene's panel and the
    // reference ends with the scene.
    NailItemPanel& getItemPanel() { return itemPanel_; }
    const std::vector<engine::RefPtr<engine::CheckBox>>& getCategoryTabs() const { return categoryTabs_; }
    engine::Widget* getTable() const { return table_.get(); }
    int getForm() const { return form_; }
    int getLength() const { return length_; }

protected:
    // The panel is a value member, so its style is fixed here, before init() runs, and it lives
    // exactly as long as the scene.
    NailPresetScene() : itemPanel_(NailItemPanel::Style{kIconFolderPattern, 0, 0.0f, false}) {}

private:
    // The constructor is protected, so the engine's create helper can reach it only through this
    // friend.
    friend struct engine::CreateAccess;

    void initWidgets();
    void initArmature();
    // Opens the design layer of the finger over the scene.
    void openDesign(FingerLayer::FingerType finger);
    // The nail picture on the bone's skin, upright.
    void showNailOnBone(const std::string& boneName, engine::RenderTexture* nail);

    // Lets onEnter tell the first entry of this object from later ones; a new scene object starts
    // with true again.
    bool firstEnter_ = true;
    std::string backgroundPath_;
    engine::RefPtr<UILayer> buttonBar_;
    std::vector<engine::RefPtr<engine::CheckBox>> categoryTabs_;
    NailItemPanel itemPanel_;
    engine::RefPtr<engine::Armature> hand_;
    engine::RefPtr<engine::Widget> table_;
    int form_ = 1;
    int length_ = 1;
    ArmatureFiles armatureFiles_;
    // Members are destroyed in reverse order, so as the last one this goes first, while the hand,
    // panel and tabs still exist. Keep it last if members are added.
    CallbackConnection permission_;
};
