#pragma once

#include "engine/2d/Sprite.h"
#include "engine/base/AffineTransform.h"
#include "engine/base/RefPtr.h"
#include "engine/base/Vec2.h"

#include <string>
#include <vector>

namespace engine {
class GLProgramState;
class RenderTexture;
class Texture2D;
} // namespace engine

// The brush engine of a canvas: a brush sprite drawn with a fragment program of its own over a
// target picture, stamped point by point into the canvas's render texture, one render pass a stamp.
class Scribble {
public:
    // The blend of the brush over the canvas (fragment as source, canvas as destination).
    enum BrushType : int {
        kBrushReplace = 0, // (ONE, ZERO); with anti-aliasing set before it, (ONE, ONE_MINUS_SRC_ALPHA)
        kBrushPremultipliedOver = 1, // (ONE, ONE_MINUS_SRC_ALPHA)
        kBrushOver = 2,              // (SRC_ALPHA, ONE_MINUS_SRC_ALPHA)
        kBrushErase = 3,             // (ZERO, SRC_ALPHA): the canvas times the fragment's alpha
        kBrushClear = 4,             // (ZERO, ZERO): transparent black
    };

    static constexpr const char* kProgramKind = "kScribbleShaderName";

    explicit Scribble(engine::Sprite* brush);
    virtual ~Scribble();
    Scribble(const Scribble&) = delete;
    Scribble& operator=(const Scribble&) = delete;

    // Gives the brush a program of its own, compiled for this engine only and leaving the program
    // cache with it; resets the alpha tests to 0 and the mode to solid.
    virtual void setBrushShader();
    // Any other value is stored and leaves the blend as it was.
    virtual void setBrushType(int type);
    // A sprite with the texture of the current target changes nothing.
    virtual void setTarget(engine::Sprite* target);
    // The sprite stamps are placed against.
    virtual engine::Sprite* getTarget() const;

    // The whole texture becomes the brush picture.
    void setBrush(engine::Texture2D* texture);
    void setBrushTexture();
    void setTargetTexture();
    void setBrushAlphaTestValue(float value);
    void setTargetAlphaTestValue(float value);
    void setTargetSolid(bool solid, float rate);
    void setAntiAliasingBrush(bool antiAliasing);

    // Points in world coordinates.
    void paint(engine::RenderTexture* canvas, const engine::Vec2& point);
    void paint(engine::RenderTexture* canvas, const engine::Vec2& from, const engine::Vec2& to);
    void paint(engine::RenderTexture* canvas, const std::vector<engine::Vec2>& points);
    // Points in a space of the caller's, mapped into the canvas picture's pixels by `toCanvas`.
    void paint(engine::RenderTexture* canvas, const engine::Vec2& from, const engine::Vec2& to,
               const engine::AffineTransform& toCanvas);
    void paint(engine::RenderTexture* canvas, const std::vector<engine::Vec2>& points,
               const engine::AffineTransform& toCanvas);

    // The distance between stamps along a segment: a quarter of the brush's scaled width, at least 1.
    float stampStep() const;

    engine::Sprite* getBrush() const { return brush.get(); }
    int getBrushType() const { return brushType; }
    bool isAntiAliasing() const { return antiAliasing; }
    const std::string& getProgramName() const { return programName; }

protected:
    // The brush sprite's program state, where every uniform lives.
    engine::GLProgramState* brushState() const;
    // Compiles the fragment source under a name of the kind; true when the brush took a new program.
    bool installProgram(const std::string& kind, const std::string& fragmentSource);
    // The target field itself, whatever getTarget answers.
    engine::Sprite* getTargetSprite() const { return target.get(); }

private:
    void stamp(engine::RenderTexture* canvas, const engine::Vec2& canvasPoint);
    void setPaintPosition(const engine::Vec2& canvasPoint);
    void dropProgram();

    engine::RefPtr<engine::Sprite> brush;
    int brushType = kBrushReplace;
    engine::RefPtr<engine::Sprite> target;
    bool antiAliasing = false;
    std::string programName;
};
