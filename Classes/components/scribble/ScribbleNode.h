#pragma once

#include "Classes/components/scribble/Scribble.h"
#include "engine/2d/Node.h"
#include "engine/2d/RenderTexture.h"
#include "engine/base/AffineTransform.h"
#include "engine/base/Create.h"
#include "engine/base/RefPtr.h"
#include "engine/base/Size.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class Sprite;
}

// A painting canvas: a render texture centred on the node's origin and the brush engine that
// stamps into it, with the target pictures it used cached by path.
class ScribbleNode : public engine::Node {
public:
    static ScribbleNode* create(const engine::Size& size);
    ~ScribbleNode() override;

    // Points in world coordinates.
    virtual void paint(engine::Sprite* sprite);
    virtual void paint(const std::string& path);
    virtual void paint(const engine::Vec2& point);
    virtual void paint(const engine::Vec2& from, const engine::Vec2& to);
    virtual void paint(const std::vector<engine::Vec2>& points);
    using engine::Node::init;
    virtual bool init(const engine::Size& size);

    // The picture scaled by `scale` (rendered anew when the scale is not 1) becomes the brush, then
    // the type applies. False (the old brush stays) for an empty path, a picture that cannot be
    // loaded or a scale that leaves less than one pixel.
    bool useBrush(const std::string& path, int type, float scale);
    bool useBrush(int type);
    // Caches a sprite of the picture at the position (canvas pixels) unless the path is cached;
    // false when the picture cannot be loaded.
    bool addTarget(const std::string& path, const engine::Vec2& position);
    bool addTarget(const std::string& path);
    bool useTarget(const std::string& path);
    bool useTarget(const std::string& path, const engine::Vec2& position);
    bool useTarget(engine::Sprite* sprite);
    bool useTarget(engine::Sprite* sprite, const engine::Vec2& position);
    // Opaque white canvas sprite, transparent picture.
    bool resetCanvas();
    bool setBrushSolid(bool solid, float rate);
    void setBrushAlphaTestValue(float value);
    void setAntiAliasingBrush(bool antiAliasing);
    // Linear sampling of the canvas picture.
    void antiAliasing();

    engine::RenderTexture* getCanvas() const { return canvas.get(); }
    const engine::Size& getCanvasSize() const { return canvasSize; }
    Scribble* getScribble() const { return scribble.get(); }
    // The cached target for a path; null when the path was never used.
    engine::Sprite* getCachedTarget(const std::string& path) const;

protected:
    friend struct engine::CreateAccess;
    ScribbleNode() = default;

    // The brush engine this kind of canvas paints with.
    virtual std::unique_ptr<Scribble> createScribble() const;
    // Maps the points the paint operations take into the canvas picture's pixels.
    virtual engine::AffineTransform paintSpaceToCanvas() const;
    void replaceScribble(std::unique_ptr<Scribble> engine);

private:
    engine::Texture2D* loadBrushTexture(const std::string& path, float scale) const;

    std::map<std::string, engine::RefPtr<engine::Sprite>> targets;
    engine::RefPtr<engine::RenderTexture> canvas;
    engine::Size canvasSize;
    std::unique_ptr<Scribble> scribble;
};
