#pragma once

#include "Classes/components/scribble/ScribbleNode.h"
#include "Classes/components/scribble/ScribbleShape.h"
#include "engine/base/Color.h"

#include <string>

// A canvas that takes paint only inside a shape picture (a nail's outline), in a solid colour or
// from a picture target.
class ScribbleShapeNode : public ScribbleNode {
public:
    static ScribbleShapeNode* create(const engine::Size& size);

    using ScribbleNode::init;
    bool init(const engine::Size& size) override;

    // A sprite of the picture at the position (canvas pixels; the canvas centre without one)
    // becomes the shape. False when the picture cannot be loaded.
    bool setShape(const std::string& path, const engine::Vec2& position);
    bool setShape(const std::string& path);
    bool useTargetColor(const engine::Color4F& color);

    ScribbleShape* getScribble() const { return static_cast<ScribbleShape*>(ScribbleNode::getScribble()); }

protected:
    friend struct engine::CreateAccess;
    ScribbleShapeNode() = default;

    std::unique_ptr<Scribble> createScribble() const override;
};
