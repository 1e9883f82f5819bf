/*
 * Fits the base canvas with a brush confined to a shape: createScribble supplies a ScribbleShape,
 * the type getScribble casts back to without a check, and the setters hand it a shape sprite or a
 * target colour.
 */
#include "Classes/components/scribble/ScribbleShapeNode.h"

#include "engine/2d/Sprite.h"

using namespace engine;

ScribbleShapeNode* ScribbleShapeNode::create(const Size& size) {
    return engine::create<ScribbleShapeNode>(size);
}

std::unique_ptr<Scribble> ScribbleShapeNode::createScribble() const {
    return std::make_unique<ScribbleShape>(Sprite::create());
}

bool ScribbleShapeNode::init(const Size& size) {
    if (!ScribbleNode::init(size)) {
        return false;
    }
    // Colours on the canvas already carry their alpha, so the blend must not multiply by it again.
    getCanvas()->getSprite()->setBlendFunc(BlendFunc::ALPHA_PREMULTIPLIED);
    return true;
}

bool ScribbleShapeNode::setShape(const std::string& path, const Vec2& position) {
    Sprite* shape = Sprite::create(path);
    if (shape == nullptr) {
        return false;
    }
    shape->setPosition(position);
    getScribble()->setShape(shape);
    return true;
}

bool ScribbleShapeNode::setShape(const std::string& path) {
    // Half the canvas size on both axes: a 200 by 100 canvas puts the shape at (100, 50).
    return setShape(path, Vec2{getCanvasSize().width / 2.0f, getCanvasSize().height / 2.0f});
}

bool ScribbleShapeNode::useTargetColor(const Color4F& color) {
    getScribble()->setTarget(color);
    return true;
}
