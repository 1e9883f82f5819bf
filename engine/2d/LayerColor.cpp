/*
 * Fills a rectangle with a flat colour, submitted to the renderer as one quad. The creation paths
 * end in the three-argument initWithColor(), which stores the colour, opacity and size in the
 * node's own properties. draw() reads them back in their displayed form, so cascaded fades and
 * later size changes show up without extra state here.
 */
#include "engine/2d/LayerColor.h"

#include "engine/2d/Director.h"
#include "engine/2d/Sprite.h"
#include "engine/base/Create.h"
#include "engine/renderer/QuadCommand.h"
#include "engine/renderer/Renderer.h"

namespace engine {

LayerColor* LayerColor::create() {
    return engine::create<LayerColor>();
}

LayerColor* LayerColor::create(const Color4B& color) {
    return engine::createWith<LayerColor>([&](LayerColor* layer) { return layer->initWithColor(color); });
}

LayerColor* LayerColor::create(const Color4B& color, float width, float height) {
    return engine::createWith<LayerColor>(
        [&](LayerColor* layer) { return layer->initWithColor(color, width, height); });
}

bool LayerColor::init() {
    return initWithColor(Color4B{0, 0, 0, 0});
}

bool LayerColor::initWithColor(const Color4B& color) {
    const Size win = Director::getInstance()->getWinSize();
    return initWithColor(color, win.width, win.height);
}

bool LayerColor::initWithColor(const Color4B& color, float width, float height) {
    // The call names Layer::init because the virtual init() leads back here and would recurse
    // without end. It also sets the window size, so the size passed in has to be stored
    // afterwards.
    if (!Layer::init()) {
        return false;
    }
    setColor(Color3B{color.r, color.g, color.b});
    setOpacity(color.a);
    setContentSize({width, height});
    return true;
}

void LayerColor::changeWidth(float width) {
    setContentSize({width, getContentSize().height});
}

void LayerColor::changeHeight(float height) {
    setContentSize({getContentSize().width, height});
}

void LayerColor::changeWidthAndHeight(float width, float height) {
    setContentSize({width, height});
}

std::array<Vec2, 4> LayerColor::getQuadVertices() const {
    const Size& s = getContentSize();
    return {Vec2{0.0f, 0.0f}, Vec2{s.width, 0.0f}, Vec2{0.0f, s.height}, Vec2{s.width, s.height}};
}

Color4F LayerColor::getDisplayedColor4F() const {
    return Color4F(getDisplayedColor(), getDisplayedOpacity() / 255.0f);
}

// ---- Drawing: owned by the renderer. --------------------------------------------------------
void LayerColor::draw(Renderer* renderer, const Mat4& transform, uint32_t) {
    if (renderer == nullptr) {
        return;
    }
    const uint8_t opacity = getDisplayedOpacity();
    BlendFunc blend = blendFunc_;
    // Straight-alpha blending of a flat colour equals premultiplied blending of the premultiplied
    // colour, and only the latter keeps a render texture's alpha right, so it is drawn that way.
    const bool premultiply = blend == BlendFunc::ALPHA_NON_PREMULTIPLIED;
    if (premultiply) {
        // At zero opacity the premultiplied quad would add nothing, so it is skipped. Other blend
        // functions may still change the target at alpha 0, so they go on.
        if (opacity == 0) {
            return;
        }
        blend = BlendFunc::ALPHA_PREMULTIPLIED;
    }
    GLProgramState* state = Sprite::getSharedProgramState(GLProgram::SHADER_POSITION_COLOR);
    if (state == nullptr) {
        return;
    }
    const Color3B& color = getDisplayedColor();
    const auto channel = [&](uint8_t c) {
        // Adding 127 rounds to the nearest value: 200 at opacity 127 gives (25400 + 127) / 255 =
        // 100, where plain division gives 99.
        return premultiply ? static_cast<uint8_t>((c * opacity + 127) / 255) : c;
    };
    const Color4B vertexColor{channel(color.r), channel(color.g), channel(color.b), opacity};
    const std::array<Vec2, 4> corners = getQuadVertices();
    Quad quad;
    // Same order as getQuadVertices(), so that corner i lands on its own vertex; change both
    // together.
    QuadVertex* vertices[4] = {&quad.bottomLeft, &quad.bottomRight, &quad.topLeft, &quad.topRight};
    for (size_t i = 0; i < 4; ++i) {
        vertices[i]->x = corners[i].x;
        vertices[i]->y = corners[i].y;
        vertices[i]->color = vertexColor;
    }
    renderer->addCommand(QuadCommand::of(getGlobalZOrder(), 0, state, blend, &quad, 1, transform));
}

} // namespace engine
