#pragma once

#include "Classes/components/ArmatureFiles.h"
#include "engine/2d/LayerColor.h"
#include "engine/base/Color.h"
#include "engine/base/Create.h"
#include "engine/base/Rect.h"
#include "engine/base/RefPtr.h"
#include "engine/base/Size.h"
#include "engine/base/Vec2.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine {
class ClippingNode;
class Event;
class EventListenerTouchOneByOne;
class Node;
class RenderTexture;
class Sprite;
class Touch;
} // namespace engine

class NailDecoSprite;
class ScribbleShapeNode;

// One finger of the nail studio: the finger's picture with its nail above it. Inside the nail's
// outline lie the base, the polish canvas, a whole-nail sticker, the decorations and the shadow;
// the gems lie above, outside the outline. The layer paints while painting is on, offers a cotton
// pad that erases, takes another finger's design and renders its nail for the hand.
class FingerLayer : public engine::LayerColor {
public:
    enum FingerType : int32_t { kFinger1 = 0, kFinger2, kFinger3, kFinger4, kFinger5, kFingerNone };

    static constexpr const char* kDefaultSkin = "content/naildesign/fingers/finger_1.png";
    static constexpr const char* kFingerSkinPattern = "content/naildesign/fingers/finger_%d.png";
    static constexpr const char* kScribbleRect = "content/naildesign/scrrible_rect.png";
    static constexpr const char* kDefaultStencil = "content/naildesign/stencil.png";
    static constexpr const char* kShadow = "content/naildesign/nail_shadow.png";
    static constexpr const char* kStickerAlpha = "content/naildesign/sticker_alpha.png";
    static constexpr const char* kRemover = "content/naildesign/nail_remover_d.png";
    static constexpr const char* kCotton = "content/naildesign/nail_cotton.png";
    static constexpr const char* kSolidBrush = "content/brush_solid/solid_brush_old.png";
    static constexpr const char* kHandTips = "content/public/hand_tips.png";
    static constexpr const char* kSparkle = "particle/dress.plist";
    static constexpr const char* kZoomFile = "studio/animation/nailzoom/zoom_motion.ExportJson";
    static constexpr const char* kZoomArmature = "zoom_motion";
    static constexpr const char* kZoomMovement = "zoom";
    static constexpr uint32_t kStencilTag = 4387;
    static constexpr uint32_t kHandTipsTag = 11231;
    static constexpr int kZoomZOrder = 65534;
    static constexpr float kClipAlphaThreshold = 0.1f;
    static constexpr float kBrushAlphaTest = 0.5f;
    static constexpr float kDecoMaxScale = 2.0f;
    static constexpr float kDecoMinScale = 0.5f;
    // Where the cotton rests on the remover.
    static const engine::Vec2 kCottonRest;

    // The zoom-gesture tip has not been shown in this run.
    static inline bool _bFirstTips = true;

    static FingerLayer* create(FingerType type);
    ~FingerLayer() override;

    using engine::LayerColor::init;
    bool init(FingerType type) { return initWithFingerType(type); }
    virtual bool initWithFingerType(FingerType type);

    FingerType getFingerType() const { return fingerType_; }
    void setFingerSkin(const std::string& path);
    // The nail's outline: base picture, clipping stencil and active rect.
    void setFingerStencil(const std::string& path);
    void setUseBrush(const std::string& path);
    void setUseTargetColor(const engine::Color4B& color);
    // The patterned polish: paints the pattern picture.
    void setStickerScribble(const std::string& path);
    // The whole-nail sticker; the same path again takes it off.
    void setStickerSkin(const std::string& path);
    void addGem(const std::string& path);
    void addDecorate(const std::string& path);
    void showScribbleTips();

    // Copying another finger's design (apply to all).
    void changeScribbleNodeSkin(ScribbleShapeNode* source);
    void changeStickerSkin(engine::Sprite* source);
    void changeDecorates(const std::vector<engine::Node*>& decorations);
    void changeGems(const std::vector<engine::Node*>& gems);

    // The nail (clipped contents and the gems over them) at the clipping node's size, upside down
    // as render textures store it.
    engine::RenderTexture* renderDesignNail();

    void deleteSprite(NailDecoSprite* decoration);
    void setRemover();
    void backRemover();

    virtual bool getPaintEnable() const { return paintEnabled_; }
    virtual void setPaintEnable(bool enabled) { paintEnabled_ = enabled; }
    virtual engine::ClippingNode* getClipingNode() const { return clippingNode_; }
    virtual void setClipingNode(engine::ClippingNode* node) { clippingNode_ = node; }
    virtual ScribbleShapeNode* getScribbleShapeNode() const { return canvas_; }
    virtual void setScribbleShapeNode(ScribbleShapeNode* node) { canvas_ = node; }
    virtual engine::Sprite* getSticker() const { return sticker_; }
    virtual void setSticker(engine::Sprite* sticker) { sticker_ = sticker; }
    virtual engine::LayerColor* getDecorateLayer() const { return decorateLayer_; }
    virtual void setDecorateLayer(engine::LayerColor* layer) { decorateLayer_ = layer; }
    virtual engine::LayerColor* getGemLayer() const { return gemLayer_; }
    virtual void setGemLayer(engine::LayerColor* layer) { gemLayer_ = layer; }

    virtual bool onTouchBegan(engine::Touch* touch, engine::Event* event);
    virtual void onTouchMoved(engine::Touch* touch, engine::Event* event);
    void onEnter() override;
    void onExit() override;

    engine::Sprite* getSkin() const { return skin_; }
    engine::LayerColor* getContainer() const { return container_; }
    engine::Sprite* getCotton() const { return cotton_; }
    // The zoom tip while it shows.
    engine::Node* getZoomTip() const { return zoomTip_.get(); }
    const engine::Rect& getActiveRect() const { return activeRect_; }
    const std::string& getBrushPath() const { return brushPath_; }
    const engine::Color4B& getTargetColor() const { return targetColor_; }

protected:
    FingerLayer() = default;

private:
    friend struct engine::CreateAccess;

    void initFinger();
    void initRemover();
    // A decoration sprite of the picture that deletes itself when dropped outside the nail.
    NailDecoSprite* makeDecoration(const std::string& path);
    void flyIn(NailDecoSprite* decoration, engine::LayerColor* layer, const engine::Vec2& target, bool gem);
    void showZoomTip(NailDecoSprite* decoration, bool gem);
    void replaceDecorations(engine::LayerColor* layer, const std::vector<engine::Node*>& sources);

    bool paintEnabled_ = false;
    FingerType fingerType_ = kFingerNone;
    engine::Size visibleSize_;
    engine::Sprite* skin_ = nullptr;
    engine::LayerColor* container_ = nullptr;
    engine::ClippingNode* clippingNode_ = nullptr;
    ScribbleShapeNode* canvas_ = nullptr;
    engine::Sprite* sticker_ = nullptr;
    engine::LayerColor* decorateLayer_ = nullptr;
    engine::LayerColor* gemLayer_ = nullptr;
    engine::Sprite* cotton_ = nullptr;
    engine::RefPtr<engine::Node> zoomTip_;
    engine::Rect activeRect_;
    std::string brushPath_;
    engine::Color4B targetColor_{0, 0, 0, 0};
    ArmatureFiles armatureFiles_;
};
