/*
 * Draws a brush sprite onto a render texture, point by point or along a line, with a fragment
 * shader that also receives the target's texture. The setters write their values into the brush's
 * program state, so the shader has to be installed before the target and the anti-aliasing flag
 * are set: installing writes defaults for the other uniforms but not for these two. Painting turns
 * the points into canvas positions, drops those outside the canvas and stamps the rest one at a
 * time. Without a target nothing is painted.
 */
#include "Classes/components/scribble/Scribble.h"

#include "Classes/components/scribble/ScribbleShaders.h"
#include "Classes/components/scribble/ScribbleUtil.h"
#include "engine/2d/RenderTexture.h"
#include "engine/base/Log.h"
#include "engine/renderer/GLProgram.h"
#include "engine/renderer/GLProgramCache.h"
#include "engine/renderer/GLProgramState.h"
#include "engine/renderer/Texture2D.h"

#include <algorithm>

using namespace engine;

namespace {

// Unit 0 is the draw's own texture; the engine's extra samplers take the units above it.
constexpr int kBrushUnit = 1;
// A unit of its own keeps the target's texture from replacing the brush's.
constexpr int kTargetUnit = 2;

bool isAlphaValue(float value) {
    return value >= 0.0f && value <= 1.0f;
}

} // namespace

Scribble::Scribble(Sprite* brush) : brush(brush) {}

Scribble::~Scribble() {
    dropProgram();
}

// Removes the cached program only while the brush's own state still uses the one stored under this
// name. Otherwise only the name is forgotten. An empty name means there is nothing to drop, so
// repeated calls do no harm.
void Scribble::dropProgram() {
    if (programName.empty()) {
        return;
    }
    GLProgramCache* cache = GLProgramCache::getInstance();
    GLProgramState* state = brush && brush->hasOwnGLProgramState() ? brush->getGLProgramState() : nullptr;
    if (state != nullptr && cache->getGLProgram(programName) == state->getGLProgram()) {
        cache->removeGLProgram(programName);
    }
    programName.clear();
}

GLProgramState* Scribble::brushState() const {
    return brush ? brush->getGLProgramState() : nullptr;
}

// Returns true only if a new program was put on the brush; a failed load and a program already in
// use both give false. The old program leaves the cache first, while its name is still known.
bool Scribble::installProgram(const std::string& kind, const std::string& fragmentSource) {
    dropProgram();
    programName = ScribbleUtil::getInstance()->createUniqueGLProgramName(kind);
    GLProgram* program = ScribbleUtil::getInstance()->loadGLProgram(
        GLProgram::positionTextureColorNoMvpVertexSource(), fragmentSource, programName);
    if (program == nullptr) {
        // Cleared so that a later dropProgram does not look for a program that was not loaded.
        programName.clear();
        return false;
    }
    const bool inUse = brush->hasOwnGLProgramState() && brush->getGLProgramState()->getGLProgram() == program;
    if (inUse) {
        return false;
    }
    ScribbleUtil::getInstance()->setGLProgram(brush.get(), program);
    // These defaults go into the state that the brush has after setGLProgram, so they must follow
    // it.
    setBrushAlphaTestValue(0.0f);
    setTargetAlphaTestValue(0.0f);
    setTargetSolid(true, 1.0f);
    setBrushTexture();
    return true;
}

void Scribble::setBrushShader() {
    installProgram(kProgramKind, ScribbleShader_frag);
}

// An unknown type is remembered but leaves the blending as it was.
void Scribble::setBrushType(int type) {
    brushType = type;
    switch (type) {
    case kBrushReplace:
        // The flag is read at this moment, so a later setAntiAliasingBrush changes the blending
        // only when the type is set again.
        brush->setBlendFunc(antiAliasing ? BlendFunc::ALPHA_PREMULTIPLIED : BlendFunc::DISABLE);
        break;
    case kBrushPremultipliedOver:
        brush->setBlendFunc(BlendFunc::ALPHA_PREMULTIPLIED);
        break;
    case kBrushOver:
        brush->setBlendFunc(BlendFunc::ALPHA_NON_PREMULTIPLIED);
        break;
    case kBrushErase:
        // Adds nothing of the brush and multiplies the canvas by the brush's alpha: alpha 1 keeps
        // a pixel, 0.25 leaves a quarter of it and 0 clears it.
        brush->setBlendFunc({BlendFactor::ZERO, BlendFactor::SRC_ALPHA});
        break;
    case kBrushClear:
        // Clears whatever is drawn over, whatever the brush's alpha.
        brush->setBlendFunc({BlendFactor::ZERO, BlendFactor::ZERO});
        break;
    default:
        break;
    }
}

// A null sprite, or one with the current target's texture, changes nothing: the earlier sprite
// goes on supplying position and size.
void Scribble::setTarget(Sprite* sprite) {
    if (sprite == nullptr || (target && target->getTexture() == sprite->getTexture())) {
        return;
    }
    target = sprite;
    setTargetTexture();
}

Sprite* Scribble::getTarget() const {
    return target.get();
}

void Scribble::setBrush(Texture2D* texture) {
    if (texture == nullptr) {
        return;
    }
    brush->setTexture(texture);
    // The shader reads the brush through its own sampler and size, which must follow the sprite's
    // new texture.
    setBrushTexture();
}

void Scribble::setBrushTexture() {
    GLProgramState* state = brushState();
    if (state == nullptr || brush->getTexture() == nullptr) {
        return;
    }
    state->setUniformTexture("s_texture_brush", kBrushUnit, brush->getTexture());
    const Size size = brush->getContentSize();
    state->setUniformVec2("v_texSize_brush", {size.width, size.height});
}

void Scribble::setTargetTexture() {
    GLProgramState* state = brushState();
    if (state == nullptr || !target || target->getTexture() == nullptr) {
        return;
    }
    state->setUniformTexture("s_texture_target", kTargetUnit, target->getTexture());
    const Size size = target->getContentSize();
    state->setUniformVec2("v_texSize_target", {size.width, size.height});
}

void Scribble::setBrushAlphaTestValue(float value) {
    // The value is checked but not clamped, so the uniform gets it as given.
    Log::check(isAlphaValue(value), "Apha value must in [0.0,1.0]");
    if (GLProgramState* state = brushState()) {
        state->setUniformFloat("f_alpha_value_brush", value);
    }
}

void Scribble::setTargetAlphaTestValue(float value) {
    Log::check(isAlphaValue(value), "Apha value must in [0.0,1.0]");
    if (GLProgramState* state = brushState()) {
        state->setUniformFloat("f_alpha_value_target", value);
    }
}

void Scribble::setTargetSolid(bool solid, float rate) {
    if (GLProgramState* state = brushState()) {
        state->setUniformInt("v_solid_brush", solid ? 1 : 0);
        state->setUniformFloat("v_solid_rate", rate);
    }
}

void Scribble::setAntiAliasingBrush(bool value) {
    antiAliasing = value;
    if (GLProgramState* state = brushState()) {
        state->setUniformInt("anti_aliasing_brush", value ? 1 : 0);
    }
}

// Spaces stamps a quarter of the scaled brush width apart so that they overlap. Width 50 at scale
// 0.5 gives 6.25, cut to 6; width 3 gives 0, raised to 1 so the step cannot be zero.
float Scribble::stampStep() const {
    const int step = static_cast<int>(brush->getContentSize().width / 4.0f * brush->getScaleX());
    return static_cast<float>(std::max(step, 1));
}

void Scribble::paint(RenderTexture* canvas, const Vec2& point) {
    paint(canvas, std::vector<Vec2>{point});
}

void Scribble::paint(RenderTexture* canvas, const Vec2& from, const Vec2& to) {
    paint(canvas, ScribbleUtil::getInstance()->interpolate(from, to, stampStep()));
}

void Scribble::paint(RenderTexture* canvas, const std::vector<Vec2>& points) {
    // Tested here too, because the canvas is used for its transform before the next overload can
    // check it.
    if (canvas == nullptr) {
        return;
    }
    paint(canvas, points, canvas->getSprite()->getWorldToNodeAffineTransform());
}

void Scribble::paint(RenderTexture* canvas, const Vec2& from, const Vec2& to,
                     const AffineTransform& toCanvas) {
    paint(canvas, ScribbleUtil::getInstance()->interpolate(from, to, stampStep()), toCanvas);
}

void Scribble::paint(RenderTexture* canvas, const std::vector<Vec2>& points,
                     const AffineTransform& toCanvas) {
    if (canvas == nullptr || getTarget() == nullptr) {
        return;
    }
    const Rect bounds(0.0f, 0.0f, static_cast<float>(canvas->getPixelsWide()),
                      static_cast<float>(canvas->getPixelsHigh()));
    for (const Vec2& point : points) {
        const Vec2 canvasPoint = toCanvas.apply(point);
        // Tests the stamp's centre: on a canvas 512 pixels wide, a point at x 520 draws nothing,
        // however wide the brush.
        if (bounds.containsPoint(canvasPoint)) {
            stamp(canvas, canvasPoint);
        }
    }
}

// Finds the brush's upper left corner within the target, with y counted downwards and the target's
// position taken as its centre. For a 200 by 100 target at (100, 50), a 20 by 20 brush and point
// (60, 70), x is 60 - 100 + 100 - 10 = 50 and y is 100 - (70 - 50 + 50 + 10) = 20. Fractions are
// cut off. The target must be set, which paint has checked.
void Scribble::setPaintPosition(const Vec2& canvasPoint) {
    const Sprite* placed = getTarget();
    GLProgramState* state = brushState();
    if (state == nullptr) {
        return;
    }
    const Vec2 t = placed->getPosition();
    const Size targetSize = placed->getContentSize();
    const Size brushSize = brush->getContentSize();
    const float x = canvasPoint.x - t.x + targetSize.width / 2.0f - brushSize.width / 2.0f;
    const float y =
        targetSize.height - (canvasPoint.y - t.y + targetSize.height / 2.0f + brushSize.height / 2.0f);
    state->setUniformVec2("v_texCoord_target",
                          {static_cast<float>(static_cast<int>(x)), static_cast<float>(static_cast<int>(y))});
}

// The offset is set before the draw that uses it, and each stamp has its own begin and end,
// because the next stamp overwrites the same uniform.
void Scribble::stamp(RenderTexture* canvas, const Vec2& canvasPoint) {
    setPaintPosition(canvasPoint);
    brush->setPosition(canvasPoint);
    canvas->begin();
    canvas->visitNode(brush.get());
    canvas->end();
}
