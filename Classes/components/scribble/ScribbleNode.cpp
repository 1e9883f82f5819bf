/*
 * Turns paint calls into marks on a render texture that is the node's child. Points are mapped by
 * paintSpaceToCanvas into the canvas picture's pixels and stamped by the brush engine, while whole
 * sprites and picture files are drawn straight in, bypassing the brush. Brush, blend and target
 * are state of that one engine, so a choice holds for later strokes until it is changed. init must
 * have succeeded first, since the other methods use the canvas and the engine without checking
 * them.
 */
#include "Classes/components/scribble/ScribbleNode.h"

#include "engine/2d/Sprite.h"
#include "engine/base/Log.h"
#include "engine/renderer/Texture2D.h"
#include "engine/renderer/TextureCache.h"

#include <cmath>

using namespace engine;

namespace {

constexpr const char* kTag = "Scribble";

} // namespace

ScribbleNode* ScribbleNode::create(const Size& size) {
    return engine::create<ScribbleNode>(size);
}

ScribbleNode::~ScribbleNode() = default;

std::unique_ptr<Scribble> ScribbleNode::createScribble() const {
    return std::make_unique<Scribble>(Sprite::create());
}

// The program has to come first, because the solid mode is a uniform in the brush's program state.
// The previous engine is destroyed with its brush and target, so pointers from getScribble go
// stale and both must be chosen again.
void ScribbleNode::replaceScribble(std::unique_ptr<Scribble> engine) {
    scribble = std::move(engine);
    scribble->setBrushShader();
    scribble->setBrushType(Scribble::kBrushReplace);
    scribble->setTargetSolid(true, 1.0f);
}

bool ScribbleNode::init(const Size& size) {
    if (!Node::init()) {
        return false;
    }
    // Called here rather than in the constructor so that a subclass's createScribble is the one
    // that runs.
    replaceScribble(createScribble());
    // An empty name means the brush got no program, and without one nothing could be stamped.
    if (scribble->getProgramName().empty()) {
        return false;
    }
    canvasSize = size;
    // Fractions are cut off for the texture only: a width of 100.7 gives 100 pixels, while
    // canvasSize keeps 100.7.
    canvas = RenderTexture::create(static_cast<int>(size.width), static_cast<int>(size.height));
    if (!canvas) {
        return false;
    }
    canvas->setPosition(Vec2::ZERO);
    addChild(canvas.get());
    setContentSize(size);
    return true;
}

// Worked out anew for each paint call, so strokes still land correctly after the node has moved,
// turned or been scaled.
AffineTransform ScribbleNode::paintSpaceToCanvas() const {
    return canvas->getSprite()->getWorldToNodeAffineTransform();
}

void ScribbleNode::paint(Sprite* sprite) {
    if (sprite == nullptr) {
        return;
    }
    canvas->begin();
    canvas->visitNode(sprite);
    canvas->end();
}

void ScribbleNode::paint(const std::string& path) {
    Sprite* sprite = Sprite::create(path);
    if (sprite == nullptr) {
        return;
    }
    // Puts the picture's bottom-left corner on the canvas's own, at its natural size.
    sprite->setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
    sprite->setPosition(Vec2::ZERO);
    paint(sprite);
}

void ScribbleNode::paint(const Vec2& point) {
    // Passed as a list of one, since the engine's overloads that take a transform accept only a
    // segment or a list.
    scribble->paint(canvas.get(), std::vector<Vec2>{point}, paintSpaceToCanvas());
}

void ScribbleNode::paint(const Vec2& from, const Vec2& to) {
    scribble->paint(canvas.get(), from, to, paintSpaceToCanvas());
}

void ScribbleNode::paint(const std::vector<Vec2>& points) {
    scribble->paint(canvas.get(), points, paintSpaceToCanvas());
}

Texture2D* ScribbleNode::loadBrushTexture(const std::string& path, float scale) const {
    // A scale within 0.001 of 1 takes the cached texture as it is and skips the extra render pass.
    if (std::fabs(scale - 1.0f) <= 0.001f) {
        return TextureCache::getInstance()->addImage(path);
    }
    Sprite* picture = Sprite::create(path);
    if (picture == nullptr) {
        return nullptr;
    }
    const Size size = picture->getContentSize();
    // Truncation decides what is too small: 15 pixels at 0.5 become 7, but 1 pixel at 0.5 becomes
    // 0 and is refused below.
    const int width = static_cast<int>(size.width * scale);
    const int height = static_cast<int>(size.height * scale);
    if (width <= 0 || height <= 0) {
        return nullptr;
    }
    RenderTexture* scaled = RenderTexture::create(width, height, true);
    if (scaled == nullptr) {
        return nullptr;
    }
    // Drawn upside down into the bottom-up texture, so the brush's row 0 is its top like a file's.
    picture->setFlippedY(true);
    picture->setScale(scale);
    // Centres the sprite in the new texture: 40 pixels at 0.5 put the middle at 10 of 20.
    picture->setPosition(size.width * scale / 2.0f, size.height * scale / 2.0f);
    scaled->beginWithClear(0.0f, 0.0f, 0.0f, 0.0f);
    scaled->visitNode(picture);
    scaled->end();
    scaled->getTexture()->setAliasTexParameters();
    return scaled->getTexture();
}

bool ScribbleNode::useBrush(const std::string& path, int type, float scale) {
    Log::warn(kTag, "Warning: Dot use this function frequently");
    if (path.empty()) {
        return false;
    }
    Texture2D* texture = loadBrushTexture(path, scale);
    if (texture == nullptr) {
        Log::check(false, "brush is null");
    } else {
        scribble->setBrush(texture);
    }
    // Applied even when the picture failed to load, so a false result can still change the blend;
    // only an empty path changes nothing.
    scribble->setBrushType(type);
    return texture != nullptr;
}

bool ScribbleNode::useBrush(int type) {
    scribble->setBrushType(type);
    return true;
}

bool ScribbleNode::addTarget(const std::string& path, const Vec2& position) {
    // A cached sprite keeps its old position; the one passed in is ignored.
    if (targets.contains(path)) {
        return true;
    }
    Sprite* sprite = Sprite::create(path);
    if (sprite == nullptr) {
        return false;
    }
    sprite->setPosition(position);
    targets.emplace(path, sprite);
    return true;
}

bool ScribbleNode::addTarget(const std::string& path) {
    return addTarget(path, Vec2{canvasSize.width / 2.0f, canvasSize.height / 2.0f});
}

Sprite* ScribbleNode::getCachedTarget(const std::string& path) const {
    auto found = targets.find(path);
    return found == targets.end() ? nullptr : found->second.get();
}

bool ScribbleNode::useTarget(const std::string& path) {
    if (!addTarget(path)) {
        return false;
    }
    scribble->setTarget(getCachedTarget(path));
    return true;
}

bool ScribbleNode::useTarget(const std::string& path, const Vec2& position) {
    if (!addTarget(path, position)) {
        return false;
    }
    Sprite* sprite = getCachedTarget(path);
    // Needed for a path that was already cached, which addTarget leaves where it was.
    sprite->setPosition(position);
    scribble->setTarget(sprite);
    return true;
}

bool ScribbleNode::useTarget(Sprite* sprite) {
    if (sprite == nullptr) {
        return false;
    }
    scribble->setTarget(sprite);
    return true;
}

bool ScribbleNode::useTarget(Sprite* sprite, const Vec2& position) {
    if (sprite == nullptr) {
        return false;
    }
    sprite->setPosition(position);
    scribble->setTarget(sprite);
    return true;
}

bool ScribbleNode::resetCanvas() {
    Sprite* sprite = canvas->getSprite();
    // Opacity and colour belong to the sprite that shows the canvas, so clearing the pixels alone
    // would leave a faded canvas faded.
    sprite->setOpacity(255);
    sprite->setColor(Color3B::WHITE);
    canvas->clear(0.0f, 0.0f, 0.0f, 0.0f);
    return true;
}

bool ScribbleNode::setBrushSolid(bool solid, float rate) {
    scribble->setTargetSolid(solid, rate);
    return true;
}

void ScribbleNode::setBrushAlphaTestValue(float value) {
    scribble->setBrushAlphaTestValue(value);
}

void ScribbleNode::setAntiAliasingBrush(bool value) {
    scribble->setAntiAliasingBrush(value);
}

void ScribbleNode::antiAliasing() {
    // Affects how the finished canvas is sampled when shown, not the edges of the stamps.
    canvas->getSprite()->getTexture()->setAntiAliasTexParameters();
}
