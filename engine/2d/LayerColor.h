#pragma once

#include "engine/2d/Layer.h"
#include "engine/base/BlendFunc.h"
#include "engine/base/Color.h"
#include "engine/base/Create.h"

#include <array>

namespace engine {

// A layer filled with one colour. Its colour and opacity are the node's own (so they cascade and
// fade like any node's); alpha 0 is allowed. Ignores its anchor for positioning, like Layer.
class LayerColor : public Layer {
    friend struct engine::CreateAccess;

public:
    // Window-sized.
    static LayerColor* create();
    static LayerColor* create(const Color4B& color);
    static LayerColor* create(const Color4B& color, float width, float height);

    bool init() override;
    bool initWithColor(const Color4B& color);
    bool initWithColor(const Color4B& color, float width, float height);

    void changeWidth(float width);
    void changeHeight(float height);
    void changeWidthAndHeight(float width, float height);

    const BlendFunc& getBlendFunc() const { return blendFunc_; }
    void setBlendFunc(const BlendFunc& blendFunc) { blendFunc_ = blendFunc; }

    // The quad in node space: lower-left, lower-right, upper-left, upper-right.
    std::array<Vec2, 4> getQuadVertices() const;
    // Displayed colour and opacity as floats, for drawing.
    Color4F getDisplayedColor4F() const;

    // Drawing belongs to the renderer (see LayerColor.cpp).
    void draw(Renderer* renderer, const Mat4& transform, uint32_t flags) override;

protected:
    LayerColor() = default;

private:
    BlendFunc blendFunc_ = BlendFunc::ALPHA_NON_PREMULTIPLIED;
};

} // namespace engine
