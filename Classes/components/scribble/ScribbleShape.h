#pragma once

#include "Classes/components/scribble/Scribble.h"
#include "engine/base/Color.h"

// A brush engine with a shape mask: no paint lands where the shape sprite is fully transparent.
// The colour laid down is a picture target or a solid colour. Stamps are placed against the
// shape, and a picture target is read with the same offset, so it must share the shape's centre
// and size to line up.
class ScribbleShape : public Scribble {
public:
    static constexpr const char* kProgramKind = "kScribbleShapeShaderName";

    explicit ScribbleShape(engine::Sprite* brush);

    void setBrushShader() override;
    // A picture target.
    void setTarget(engine::Sprite* target) override;
    // The shape sprite.
    engine::Sprite* getTarget() const override;

    // A sprite with the current shape's texture changes nothing.
    void setShape(engine::Sprite* shape);
    void setShapeTexture(engine::Sprite* shape);
    // A solid colour target.
    void setTarget(const engine::Color4F& color);

    engine::Sprite* getShape() const { return shape.get(); }

private:
    engine::RefPtr<engine::Sprite> shape;
};
