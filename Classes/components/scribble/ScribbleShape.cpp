/*
 * Feeds the shape mask and either a picture or a flat colour to the brush's fragment program
 * through uniforms, with one integer flag choosing between the two; the latest setTarget call
 * wins.
 */
#include "Classes/components/scribble/ScribbleShape.h"

#include "Classes/components/scribble/ScribbleShaders.h"
#include "engine/renderer/GLProgramState.h"

using namespace engine;

namespace {

constexpr int kShapeUnit = 3;

} // namespace

ScribbleShape::ScribbleShape(Sprite* brush) : Scribble(brush) {}

void ScribbleShape::setBrushShader() {
    installProgram(kProgramKind, ScribbleShapeShader_frag);
}

void ScribbleShape::setTarget(Sprite* target) {
    Scribble::setTarget(target);
    if (GLProgramState* state = brushState()) {
        // Set even if the base ignored a sprite with an unchanged texture, so going from a colour
        // back to the same picture works.
        state->setUniformInt("v_taret_type_color", 0);
    }
}

Sprite* ScribbleShape::getTarget() const {
    // Makes the shape what stamps are placed against; the picture target stays reachable through
    // getTargetSprite.
    return shape.get();
}

void ScribbleShape::setShape(Sprite* sprite) {
    if (sprite == nullptr || (shape && shape->getTexture() == sprite->getTexture())) {
        return;
    }
    shape = sprite;
    setShapeTexture(sprite);
}

void ScribbleShape::setShapeTexture(Sprite* sprite) {
    GLProgramState* state = brushState();
    if (sprite == nullptr || state == nullptr || sprite->getTexture() == nullptr) {
        return;
    }
    const Size size = sprite->getContentSize();
    // The shader divides the pixel position by this size to get the mask coordinate.
    state->setUniformVec2("v_texSize_shape", {size.width, size.height});
    state->setUniformTexture("s_texture_shape", kShapeUnit, sprite->getTexture());
}

void ScribbleShape::setTarget(const Color4F& color) {
    if (GLProgramState* state = brushState()) {
        state->setUniformVec4("v_color_target", color.r, color.g, color.b, color.a);
        state->setUniformInt("v_taret_type_color", 1);
    }
}
