#pragma once

#include "Classes/components/VoiceGate.h"
#include "engine/base/Rect.h"
#include "engine/base/Vec2.h"

#include <functional>
#include <string>
#include <vector>

namespace engine {
class CheckBox;
class Layer;
class Node;
class RenderTexture;
class Sprite;
} // namespace engine

class ArmatureFiles;
class NailDecoSprite;
class PageViewer;

// What the cake layer and the table scene decorate with: the folding panel at the bottom with its
// pager of item pages, the item markers, the score over distinct (page, item) taps and its stars,
// the one voice line at a time, the free decorations dropped from an item and the zoom hint.
class DecorationBoard {
public:
    static constexpr float kPagerHeight = 150.0f;
    static constexpr float kPagerMarginBottom = 20.0f;
    static constexpr uint32_t kMarkerTag = 10002;
    static constexpr float kFoldSeconds = 0.2f;
    static constexpr float kFoldKeep = 80.0f;
    static constexpr float kGlideDelay = 0.1f;
    static constexpr float kGlideSeconds = 1.0f;
    static constexpr float kDropSeconds = 0.45f;
    static constexpr float kDeleteSeconds = 0.2f;
    static constexpr float kDecorationMaxScale = 2.0f;
    static constexpr float kDecorationMinScale = 0.5f;
    static constexpr int kDecorationZOrder = 65534;
    static constexpr float kCaptureWidth = 386.0f;
    static constexpr float kCaptureHeight = 578.0f;
    static constexpr const char* kPanelPicture = "content/public/table.png";
    static constexpr const char* kMarkerPicture = "ui/select_state.png";
    static constexpr const char* kDotPicture = "content/public/point_1.png";
    static constexpr const char* kSelectedDotPicture = "content/public/point_2.png";
    static constexpr const char* kFoldDownPicture = "studio/ui/studio_ui/public/btn_down.png";
    static constexpr const char* kFoldUpPicture = "studio/ui/studio_ui/public/btn_up.png";
    static constexpr const char* kFoldSound = "sound/tool/select7.mp3";
    static constexpr const char* kItemSound = "sound/tool/button2.mp3";
    static constexpr const char* kCameraSound = "sound/ui/public/button_camera.mp3";
    static constexpr const char* kZoomFile = "studio/animation/zoom/zoom_motion.ExportJson";
    static constexpr const char* kZoomArmature = "zoom_motion";
    static constexpr const char* kZoomMovement = "zoom";
    static const engine::Vec2 kFoldPlace;

    // The icon picture of an item, both numbered from 1.
    using IconPath = std::function<std::string(int page, int number)>;
    // The folder whose "icon" folder holds a page's icons (numbered from 1).
    using IconFolder = std::function<std::string(int page)>;
    // An item tapped: its node and its page and item, both from 0.
    using ItemTap = std::function<void(engine::Node* item, int page, int index)>;

    // The pager with every page's items, opened on its last page, in its panel with the fold box,
    // both in the UI layer. An icon that does not load is left out: it is never shown nor counted.
    bool build(engine::Layer* uiLayer, int pageCount, const IconFolder& iconFolder, const IconPath& iconPath,
               ItemTap tap);
    // After the blip, the pager glides from its last page to the first.
    void glideToFirstPage(engine::Node* owner);

    // The picture number (from 1) of the pager's item; 0 when there is none.
    int pictureNumber(int page0, int item0) const;
    // Shows the marker of that item alone on its page (both from 1).
    void mark(int page, int item);
    // Counts a (page, item) pair, both from 0, once.
    void computeScore(int page0, int item0);
    float percent() const;
    int stars() const;
    static int starsFor(float percent);

    // The voice gate: plays the line unless another played less than its seconds ago.
    bool playVoice(engine::Node* owner, const std::string& path, float seconds) {
        return voice_.play(owner, path, seconds);
    }

    // A free decoration of the picture on `parent`, rising from the tapped item to `target` (in
    // the parent's space); it shrinks away when let go outside `active` (world space). Null when
    // the picture cannot be loaded.
    static NailDecoSprite* dropDecoration(const std::string& picture, engine::Node* parent,
                                          const engine::Rect& active, engine::Node* item,
                                          const engine::Vec2& target);
    static void deleteSprite(NailDecoSprite* decoration);
    // The one zoom hint, named `name`, at the world point in the UI layer; a touch on it takes it away.
    static void showZoomTips(engine::Layer* uiLayer, ArmatureFiles& files, const std::string& name,
                             const engine::Vec2& worldPoint);
    // The background and content layers, in that order, into the picture size.
    static engine::RenderTexture* capture(engine::Node* background, engine::Node* content);
    // A new sprite of the capture's picture, sampled smoothly.
    static engine::Sprite* pictureOf(engine::RenderTexture* capture);

    PageViewer* getPageViewer() const { return pageViewer_; }
    engine::Sprite* getPagePanel() const { return pagePanel_; }
    engine::CheckBox* getFoldBox() const { return foldBox_; }
    int getItemCount() const { return itemCount_; }
    const std::vector<engine::Vec2>& getChosenItems() const { return chosenItems_; }
    bool isVoiceReady() const { return voice_.isReady(); }

private:
    void fold(bool selected);

    PageViewer* pageViewer_ = nullptr;
    engine::Sprite* pagePanel_ = nullptr;
    engine::CheckBox* foldBox_ = nullptr;
    int itemCount_ = 0;
    // The picture number of each of the pager's items, page by page.
    std::vector<std::vector<int>> numbers_;
    std::vector<engine::Vec2> chosenItems_;
    VoiceGate voice_;
};
