#pragma once

#include "Classes/components/CareSceneFrame.h"
#include "Classes/modules/DressLayer.h"
#include "engine/armature/MovementEventType.h"
#include "engine/base/Create.h"
#include "engine/base/Rect.h"
#include "engine/base/RefPtr.h"
#include "engine/base/Vec2.h"
#include "engine/base/WeakRef.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/Widget.h"

#include <array>
#include <map>
#include <string>
#include <vector>

namespace engine {
class Armature;
class LayerColor;
class Scene;
class ScrollView;
class Sprite;
} // namespace engine

// The dress-up room: the shared dressed model with her hair movement, eleven categories on a
// check-box bar, a grid of items in a popup; an item is put on by a tap or by dragging its icon
// onto the part of the body its category belongs to. Every choice goes to GameData, so the photo
// booths show the same look. "next" leads to the first photo booth.
class DressUpScene : public DressLayer {
public:
    static constexpr const char* kLayoutFile = "studio/ui/dress.json";
    static constexpr const char* kBackground = "bg/dress.jpg";
    static constexpr const char* kPopupPicture = "content/dress/dress_popup.png";
    static constexpr const char* kPopupOverlayPicture = "content/dress/dress_popup_sub.png";
    static constexpr const char* kBorderPicture = "ui/item_border.png";
    static constexpr const char* kHandPicture = "content/public/hand_tips.png";
    static constexpr const char* kMarkerPicture = "ui/guide/translucent.png";
    static constexpr const char* kSelectedBackground = "ui/public/dress_alpha.png";
    static constexpr const char* kBoxBackgroundFolder = "studio/ui/studio_ui/dress/";
    static constexpr const char* kDressParticle = "particle/dress.plist";
    static constexpr const char* kCrossParticle = "particle/crossdownstar.plist";
    static constexpr const char* kMakeUpRoot = "content/makeup";
    static constexpr const char* kGuideVoice = "sound/model/dressup/dressup_guide.mp3";
    static constexpr const char* kMusic = "sound/bg/main&map&select&dress&photo1.mp3";
    static constexpr const char* kSelectSound = "sound/tool/select7.mp3";
    static constexpr const char* kMagicSound = "sound/tool/magic.mp3";
    static constexpr const char* kUpButton = "btn_up";
    static constexpr const char* kNextButton = "next";
    static constexpr const char* kScrollViewName = "dress_ScrollView";
    static constexpr const char* kTableName = "table";
    static constexpr float kAccessoryScale = 0.3172f;
    static constexpr float kPopupY = 450.0f;
    static constexpr float kFoldedTableHeight = 80.0f;
    static constexpr float kDressDelay = 0.55f;
    static constexpr float kTableSeconds = 0.35f;
    static constexpr float kFoldSeconds = 0.2f;
    static constexpr float kDragStep = 10.0f;
    static constexpr float kDragScale = 1.5f;
    static constexpr float kDragReturnSeconds = 0.15f;
    static constexpr float kTipsInterval = 5.0f;
    static constexpr float kTipsDelay = 2.0f;
    static constexpr float kTipsMoveSeconds = 1.5f;
    static constexpr int kParticleZOrder = 32767;
    static constexpr int kDressStepTag = 0x0D55;
    static constexpr const char* kTipsKey = "DressUpScene.showTips";
    static const engine::Vec2 kModelPosition;
    static const std::vector<std::string> kHairVoices;
    static const std::vector<std::string> kItemVoices;

    // One invisible marker on the model and the categories whose items land inside it.
    struct ResponseGroup {
        std::vector<std::string> categories;
        engine::Vec2 position;
        engine::Vec2 scale;
    };
    static const std::array<ResponseGroup, 5> kResponseGroups;

    // The drag hint shows for the first grid opened in the process only.
    static bool _hintPending;

    static DressUpScene* create();
    // A new scene holding a new DressUpScene; null when the layer cannot be built.
    static engine::Scene* scene();

    ~DressUpScene() override;
    bool init();
    void onEnter() override;
    void onEnterTransitionDidFinish() override;
    void onExit() override;
    // To the map; always handled.
    bool onBackKeyDown() override;

    // --- DressLayer hooks ---------------------------------------------------------------------
    void initModel() override;
    void replaceModel() override {}
    void initGridAndAdapter() override;
    void showGrid() override;
    void hideGrid() override;
    void itemClick(GridView* grid, long index) override;
    void changeGridData(const std::string& category) override;
    std::string getIconPath(const std::string& category) override;
    // Records the choice, plays its sound, particle and voice, and dresses the model.
    void changeClothes(const std::string& category, long item, bool hide) override;

    // --- Own steps ------------------------------------------------------------------------------
    void initUiWidget();
    void initEventMaskLayer();
    void initResponseRect();
    void itemDown(engine::Sprite* icon, int index);
    void dragToTargetArea();
    void uiTypeClick(engine::Ref* sender, engine::CheckBox::EventType type);
    void uiClick(engine::Ref* sender, engine::Widget::TouchEventType type);
    void hairAnimationEnd(engine::Armature* armature, engine::MovementEventType type,
                          const std::string& movement);
    void changeGridView(const std::string& category);
    void playParticleSystem();
    void changeCrossClothes(const std::string& category, long item, bool hide);
    void playCrossParticle();
    void showTips();
    void hideTips();
    // The centre of the current category's response rect, in world points.
    engine::Vec2 getTargetPosition() const;
    // The voice gate of the care scenes.
    bool playEffect(const std::string& path, float seconds);
    void beforeExitScene(std::function<void()> done);
    // The guide's delegate (the care-scene frame's entry).
    void enterAction();

    // --- What tests and the player look at ------------------------------------------------------
    CareSceneFrame& getFrame() { return frame_; }
    UILayer* getBar() const { return frame_.getBar(); }
    engine::Sprite* getPopup() const { return popup_; }
    engine::Sprite* getDragCopy() const { return dragCopy_; }
    engine::LayerColor* getDragMask() const { return dragMask_; }
    engine::Sprite* getHandHint() const { return handHint_.get(); }
    const std::vector<engine::CheckBox*>& getCategoryBoxes() const { return categoryBoxes_; }
    engine::CheckBox* getUpButton() const { return upButton_; }
    engine::Widget* getTable() const { return table_; }
    engine::Widget* getNextButton() const { return nextButton_; }
    engine::ScrollView* getScrollView() const { return scrollView_; }
    // The drop rect of a category in world points; an empty rect for one without.
    engine::Rect getResponseRect(const std::string& category) const;
    const std::vector<engine::RefPtr<engine::Node>>& getMarkers() const { return markers_; }
    bool isHairMovementDone() const { return hairMovementDone_; }
    int getDraggedItem() const { return draggedItem_; }

protected:
    DressUpScene();

private:
    friend struct engine::CreateAccess;

    // The guide's hand-over, once: the table slides in and the category bar scrolls into view.
    void entryAnimation();
    float tableHeight() const;
    // Moves "table" by dy (its margins follow); then re-enables "btn_up" when asked.
    void moveTable(float dy, float seconds, bool thenEnableUp);
    void lowerTableForShoes();
    void addStarBurst(const engine::Vec2& from, const engine::Vec2& by, float seconds);

    CareSceneFrame frame_;
    bool hairMovementDone_ = true;
    int draggedItem_ = 0;
    bool applyingDrag_ = false;
    engine::Sprite* popup_ = nullptr;
    std::vector<engine::CheckBox*> categoryBoxes_;
    engine::CheckBox* upButton_ = nullptr;
    engine::Widget* nextButton_ = nullptr;
    engine::Widget* table_ = nullptr;
    engine::ScrollView* scrollView_ = nullptr;
    engine::LayerColor* dragMask_ = nullptr;
    engine::Sprite* dragCopy_ = nullptr;
    engine::Vec2 dragStart_;
    std::map<std::string, engine::Rect> responseRects_;
    std::vector<engine::RefPtr<engine::Node>> markers_;
    // Cleared when the hint is removed for good.
    engine::WeakRef<engine::Sprite> handHint_;
    // The shared model as this scene found it, to let go of it safely when the scene goes.
    engine::WeakRef<engine::Armature> sharedModel_;
};
