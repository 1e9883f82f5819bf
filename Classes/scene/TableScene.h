#pragma once

#include "Classes/components/ArmatureFiles.h"
#include "Classes/components/DecorationBoard.h"
#include "Classes/components/PartyLayer.h"
#include "engine/base/Create.h"
#include "engine/base/WeakRef.h"

#include <array>
#include <string>

namespace engine {
class Scene;
class Sprite;
} // namespace engine

// The party table: the first two pages swap the table and its tablecloth front, the other four
// drop free decorations on it. The bar's done button frames a picture of the table with its stars,
// saved at once into the album (no permission asked) or left for the map.
class TableScene : public PartyLayer {
    friend struct engine::CreateAccess;

public:
    static constexpr const char* kBackground = "bg/desk.jpg";
    static constexpr const char* kMusic = "sound/bg/table&photo2.mp3";
    static constexpr const char* kGuideVoice = "sound/model/table/table_guide.mp3";
    static constexpr const char* kFolder = "content/table";
    static constexpr const char* kDonePicture = "ui/public/btn_done.png";
    static constexpr const char* kDoneName = "btn_save";
    static constexpr const char* kFrameFile = "studio/ui/show_photo.json";
    static constexpr const char* kMapName = "btn_map";
    static constexpr const char* kZoomName = "Table_Zoom";
    static constexpr const char* kFinishedVoice = "sound/model/table/Wow, it's really a grand feast.mp3";
    static constexpr float kStarSeconds = 0.65f;
    static const std::array<const char*, 6> kTableCategories;
    static const std::array<const char*, 6> kVoiceLines;

    static TableScene* create();
    // A new scene holding a new TableScene; null when the layer cannot be built.
    static engine::Scene* scene();

    // The blip, the pager's glide to page 1 and the bar, once.
    void enterAction() override;
    bool buttonClick(engine::Ref* sender, engine::Widget::TouchEventType type) override;
    virtual void pageItemClick(engine::Node* item, int page, int itemIndex);
    void takePicture();
    void showPhotoFrame(engine::Sprite* picture, int stars);

    engine::Sprite* getDesk() const { return desk; }
    engine::Sprite* getAntependium() const { return antependium; }
    const DecorationBoard& getBoard() const { return board_; }
    engine::Widget* getFrame() const { return frame_.get(); }

protected:
    TableScene() = default;
    bool init() override;

private:
    void initDefaultDeskMask();
    void initPageViewer();
    void onFrameButton(engine::Widget* frame, engine::Ref* sender, engine::Widget::TouchEventType type);
    static std::string folderOf(int page);

    engine::Sprite* desk = nullptr;
    engine::Sprite* antependium = nullptr;
    DecorationBoard board_;
    ArmatureFiles armatureFiles_;
    // The frame shown, so a second one never goes over it.
    engine::WeakRef<engine::Widget> frame_;
};
