#pragma once

#include "Classes/components/ArmatureFiles.h"
#include "Classes/components/CareSceneFrame.h"
#include "Classes/components/CareToolTray.h"
#include "Classes/modules/MakeUpLayer.h"
#include "engine/base/Create.h"
#include "engine/base/Vec2.h"

#include <array>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace engine {
class Scene;
class Sprite;
} // namespace engine

// The make-up room: the chosen guest's face close up and ten pages of tools: contact lenses,
// brows and eyeliner, eye shadow and glitter, lashes in four styles, blusher, bronzer, lipstick,
// lip gloss, hair and headwear, earrings, necklace and the finish. A remover is always at hand.
// The finish bakes the painted eyes and face into two pictures on the dressed model and goes on
// to the dress-up room.
class MakeUpScene : public MakeUpLayer {
public:
    static constexpr const char* kModelFile = "studio/animation/make/model/make.ExportJson";
    static constexpr const char* kModelName = "make";
    static constexpr const char* kBathSkinRoot = "studio/animation/bath/model/replace/";
    static constexpr const char* kSkinRoot = "studio/animation/make/model/replace/";
    static constexpr const char* kToolTable = "content/makeup/MakeConfigs.csv";
    static constexpr const char* kBackground = "bg/make.jpg";
    static constexpr const char* kPopupPicture = "ui/make_popup.png";
    static constexpr const char* kPopupOverlayPicture = "ui/make_popup_sub.png";
    static constexpr const char* kBorderPicture = "ui/item_border.png";
    static constexpr const char* kGuideVoice = "sound/model/makeup/makeup_guide.mp3";
    static constexpr const char* kMusic = "sound/bg/make&cake.mp3";
    static constexpr const char* kItemSound = "sound/tool/button2.mp3";
    static constexpr const char* kLashSound = "sound/tool/select7.mp3";
    static constexpr const char* kThanksVoice = "sound/model/hidd/thanks.mp3";
    static constexpr const char* kEyeBone = "make_eyeShadow";
    static constexpr const char* kFaceBone = "make";
    static constexpr const char* kLensBone = "dress_contact_lens_1";
    static constexpr float kBarHeight = 200.0f;
    static constexpr int kPageCount = 10;
    static constexpr int kZoomPage = 10;
    static constexpr float kTrayGlideSeconds = 0.3f;
    static constexpr float kAccessoryScale = 0.3172f;
    static constexpr float kZoomScale = 0.75f;
    static constexpr float kZoomSeconds = 0.25f;
    static constexpr float kPopupY = 480.0f;
    static constexpr float kBakeSide = 512.0f;
    static constexpr float kBakeScale = 0.185f;
    static constexpr float kBakeY = 135.0f;
    static constexpr float kFaceBakeX = 3.0f;
    static constexpr int kModelZOrder = -1;
    static constexpr int kLashStyleCount = 4;
    static const engine::Vec2 kModelPosition;
    static const engine::Vec2 kRemoverPosition;
    // The remover's bone list per page, from page 1.
    static const std::array<const char*, kPageCount> kRemoverBones;
    static const std::vector<std::string> kEyeBones;
    // The remover's list for the page; none for a page the bar does not have.
    static std::string removerBonesOf(int page);

    static MakeUpScene* create();
    // A new scene holding a new MakeUpScene; null when the layer cannot be built.
    static engine::Scene* scene();

    ~MakeUpScene() override;
    bool init();
    void onEnter() override;
    void onEnterTransitionDidFinish() override;
    // To the map; ignored once the finish has begun.
    // During the finish the scene change under way already holds the back key.
    bool onBackKeyDown() override { return frame_.onBackKeyDown(); }

    // --- MakeUpLayer hooks -------------------------------------------------------------------------
    void initModel() override;
    void replaceModel() override;
    void initSaveBoneNames(std::vector<std::string>* names) override;
    void initGridAndAdapter() override;
    void showGrid() override;
    void hideGrid() override;
    void itemClick(GridView* grid, long index) override;
    void toolBegin(Tool* tool) override;
    void toolEnd(Tool* tool) override;
    void toolClick(Tool* tool) override;
    void pageChange(int page) override;

    // --- Own steps ---------------------------------------------------------------------------------
    void initToolPage();
    void initRemover();
    // Bakes the eyes and the face, puts them on the dressed model and leaves for the dress-up room.
    void gotoDressScene();
    engine::Sprite* saveEyeShadow(float dx, float dy);
    void changeEyeLashes(Tool* tool, int style);
    bool changeRougeIndex(Tool* tool);
    bool changeLipRougeIndex(Tool* tool);
    // The picture drawn at the scale into a texture of the scaled size, as an upright skin; null
    // (logged) when the picture does not load.
    engine::Sprite* getScaleSkin(const std::string& path, float scale);
    void cancelCurrentTool(Tool* tool);
    // The voice gate: false when the line was dropped.
    bool playEffect(const std::string& path, float seconds) { return frame_.playEffect(path, seconds); }
    void beforeExitScene(std::function<void()> done) { frame_.beforeExitScene(std::move(done)); }
    void enterAction() { frame_.enterAction(); }

    // --- What tests and the player look at -----------------------------------------------------------
    CareSceneFrame& getFrame() { return frame_; }
    CareToolTray& getTray() { return tray_; }
    engine::Sprite* getPopup() const { return popup_; }
    Tool* getRemover() const { return remover_; }
    bool isFinishing() const { return finishing_; }
    int getLashStyle() const { return lashStyle_; }
    // The tool at (page, index) of the bar, or null.
    Tool* toolAt(int page, int index) const;

protected:
    MakeUpScene();

private:
    friend struct engine::CreateAccess;

    bool isToolAt(const Tool* tool, int page, int index) const;
    bool isToolOnPage(const Tool* tool, int page, int first, int last) const;
    bool isGridTool(const Tool* tool) const;
    // The index k of the tool at (page, k) for k = 1 ... count; 0 when it is none of them.
    int indexOnPage(const Tool* tool, int page, int count) const;
    bool changeColourIndex(Tool* tool, int page);
    // The accessory or lens picture rendered at the accessory scale on the dressed model's bone.
    void dressScaledItem(const std::string& boneName, const std::string& picturePath);
    std::string itemPicture(const std::string& category, long index) const;

    CareSceneFrame frame_;
    CareToolTray tray_;
    ArmatureFiles armatureFiles_;
    bool finishing_ = false;
    int lashStyle_ = 0;
    engine::Sprite* popup_ = nullptr;
    Tool* remover_ = nullptr;
};
