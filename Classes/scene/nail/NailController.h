#pragma once

#include "Classes/scene/nail/FingerLayer.h"
#include "engine/base/Color.h"
#include "engine/base/RefPtr.h"
#include "engine/base/Singleton.h"

#include <map>
#include <string>
#include <vector>

namespace engine {
class RenderTexture;
}

// The nail studio's model: one finger layer per finger, kept from the preset scene's start to its
// end however often the design layer opens and closes. The design layer and the preset scene reach
// the fingers only through it.
class NailController : public engine::Singleton<NailController> {
public:
    virtual ~NailController() = default;

    FingerLayer* getFingerLayerByType(FingerLayer::FingerType type) { return findFingerLayer(type); }
    // The first finger of the type; a missing one is created and kept.
    FingerLayer* findFingerLayer(FingerLayer::FingerType type);

    // The five fingers, in order; whatever an earlier call left is cleared first.
    void loadData();
    void clearData();

    void addFingerGem(FingerLayer::FingerType type, const std::string& path);
    void addFingerDecorate(FingerLayer::FingerType type, const std::string& path);
    void setFingerStickerScribble(FingerLayer::FingerType type, const std::string& path);
    void setFingerStickerSkin(FingerLayer::FingerType type, const std::string& path);
    void setFingerUseBrush(FingerLayer::FingerType type, const std::string& path);
    void setFingerUseTargetColor(FingerLayer::FingerType type, const engine::Color4B& color);
    void setPaintEnable(FingerLayer::FingerType type, bool enabled);
    engine::RenderTexture* renderDesignNail(FingerLayer::FingerType type);

    void setFingersStencil(const std::string& path);
    // Every finger's nail by its type; a type listed twice keeps its first picture.
    std::map<FingerLayer::FingerType, engine::RefPtr<engine::RenderTexture>> renderAllDesignNail();
    // The finger's painting, sticker, decorations and gems onto every other finger.
    void applyToAllNail(FingerLayer::FingerType type);

    const std::vector<engine::RefPtr<FingerLayer>>& getFingers() const { return fingers_; }

protected:
    friend class engine::Singleton<NailController>;
    NailController() = default;

private:
    std::vector<engine::RefPtr<FingerLayer>> fingers_;
};
