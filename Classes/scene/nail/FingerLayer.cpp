/*
 * Builds one editable nail as a tree of nodes and lets touches, polish tools and pictures change
 * it. Creation hangs a container on the finger picture, puts the clipping node in it and fills
 * that from the base up to the shadow, with the gem layer beside it. Strokes reach the canvas from
 * the touch handlers or from the dragged cotton. The brush and colour in use are remembered here,
 * so the cotton can borrow the canvas and hand it back. The change methods copy another finger's
 * design into this finger's own nodes.
 */
#include "Classes/scene/nail/FingerLayer.h"

#include "Classes/codebase_mine/core/utils/KJVisibleRect.h"
#include "Classes/codebase_mine/core/utils/NodeHelper.h"
#include "Classes/components/NailDecoSprite.h"
#include "Classes/components/scribble/ScribbleShapeNode.h"
#include "engine/2d/ClippingNode.h"
#include "engine/2d/Director.h"
#include "engine/2d/EventDispatcher.h"
#include "engine/2d/EventListenerTouchOneByOne.h"
#include "engine/2d/RenderTexture.h"
#include "engine/2d/Sprite.h"
#include "engine/2d/Touch.h"
#include "engine/2d/actions/CallFunc.h"
#include "engine/2d/actions/DelayTime.h"
#include "engine/2d/actions/MoveBy.h"
#include "engine/2d/actions/MoveTo.h"
#include "engine/2d/actions/RemoveSelf.h"
#include "engine/2d/actions/Repeat.h"
#include "engine/2d/actions/ScaleBy.h"
#include "engine/2d/actions/Sequence.h"
#include "engine/armature/Armature.h"
#include "engine/armature/ArmatureAnimation.h"
#include "engine/base/Log.h"
#include "engine/base/WeakRef.h"
#include "engine/particle/ParticleSystemQuad.h"
#include "engine/renderer/Texture2D.h"
#include "engine/renderer/TextureCache.h"

using namespace engine;

namespace {
constexpr const char* kTag = "FingerLayer";
// Alpha 0 keeps the holders invisible; they serve to group and place their children.
const Color4B kHolderColour(255, 255, 0, 0);
const Color4B kDecorationHolderColour(255, 0, 0, 0);
// Where the finger picture and the remover sit, in design points.
const Vec2 kSkinDesign(320.0f, 300.0f);
const Vec2 kRemoverDesign(80.0f, 350.0f);
// The container stands this far into the finger picture, and this much taller than the nail.
constexpr float kContainerShift = -7.0f;
constexpr float kContainerY = 545.0f;
// A nail 300 points high gets a container of 500, whose middle lies at 250 while the nail's own
// middle is at 150. Gems aim near the first, decorations near the second.
constexpr float kContainerExtra = 200.0f;
// Decorations and gems start this far below the middle and fly up to it.
constexpr float kFlyStartDrop = 200.0f;
constexpr float kFlySeconds = 0.2f;
constexpr float kDeleteSeconds = 0.2f;
constexpr float kDeleteScale = 0.01f;
constexpr float kCottonBackSeconds = 0.15f;
constexpr float kTipTravel = 300.0f;
constexpr float kTipMoveSeconds = 0.75f;
constexpr float kTipPauseSeconds = 0.05f;
constexpr float kTipTopGap = 25.0f;
constexpr unsigned int kTipRuns = 2;

// The centre in a node's own space: a size of 120 by 300 gives (60, 150).
Vec2 half(const Size& size) {
    return Vec2(size.width * 0.5f, size.height * 0.5f);
}

// A holder layer of that colour whose alpha 0 does not fade what it holds.
LayerColor* holder(const Color4B& colour) {
    LayerColor* layer = LayerColor::create(colour);
    NodeHelper::keepOwnColourAndOpacity(layer);
    return layer;
}
} // namespace

const Vec2 FingerLayer::kCottonRest(87.44f, 107.09f);

FingerLayer* FingerLayer::create(FingerType type) {
    return engine::create<FingerLayer>(type);
}

// The children go first, so that textures held by them alone count as unused when the cache is
// swept at the end.
FingerLayer::~FingerLayer() {
    removeAllChildrenWithCleanup(true);
    armatureFiles_.removeAll();
    TextureCache::getInstance()->removeUnusedTextures();
}

// Fails when there is no canvas, which covers a missing finger picture too, because initFinger
// returns before making the canvas in that case. A missing remover does not fail it; the finger
// then has no cotton to drag.
bool FingerLayer::initWithFingerType(FingerType type) {
    if (!initWithColor(kHolderColour)) {
        return false;
    }
    NodeHelper::keepOwnColourAndOpacity(this);
    visibleSize_ = Director::getInstance()->getVisibleSize();
    fingerType_ = type;
    setAnchorPoint(Vec2(0.5f, 0.5f));
    setPosition(visibleSize_.width / 2.0f, visibleSize_.height / 2.0f);
    // With the anchor respected, the position set above places the layer's centre rather than its
    // lower left corner.
    setIgnoreAnchorPointForPosition(false);
    initFinger();
    initRemover();
    return canvas_ != nullptr;
}

// Siblings of equal z order draw in the order they are added, so the sequence of addChild calls
// here is the stacking of the nail. Moving a step changes what covers what.
void FingerLayer::initFinger() {
    Size nail;
    // This picture is loaded for its size alone, which then sets the size of the clipping node,
    // the canvas and both decoration holders.
    if (Sprite* rect = Sprite::create(kScribbleRect)) {
        nail = rect->getContentSize();
    }
    setFingerSkin(kDefaultSkin);
    if (!Log::check(skin_ != nullptr, "FingerLayer: no finger picture")) {
        return;
    }

    container_ = holder(kHolderColour);
    container_->setIgnoreAnchorPointForPosition(false);
    container_->setContentSize(Size(nail.width, nail.height + kContainerExtra));
    container_->setAnchorPoint(Vec2(0.5f, 0.0f));
    // Anchored at its bottom middle, the container grows upwards from this point of the finger
    // picture. On a picture 640 wide, x is 320 - 7 = 313.
    container_->setPosition(skin_->getContentSize().width * 0.5f + kContainerShift, kContainerY);
    skin_->addChild(container_);

    clippingNode_ = ClippingNode::create();
    clippingNode_->setAlphaThreshold(kClipAlphaThreshold);
    clippingNode_->setContentSize(nail);
    clippingNode_->setAnchorPoint(Vec2(0.5f, 0.0f));
    clippingNode_->setPosition(container_->getContentSize().width * 0.5f, 0.0f);
    container_->addChild(clippingNode_);

    // The clipping node must already hang in the container at its final place, because this call
    // turns the outline's box into world coordinates.
    setFingerStencil(kDefaultStencil);

    canvas_ = ScribbleShapeNode::create(nail);
    if (!Log::check(canvas_ != nullptr, "FingerLayer: no polish canvas")) {
        return;
    }
    canvas_->antiAliasing();
    canvas_->setBrushAlphaTestValue(kBrushAlphaTest);
    canvas_->setPosition(half(nail));
    canvas_->setShape(kScribbleRect);
    // Records a transparent target, so backRemover has a defined colour to restore even before one
    // is chosen.
    setUseTargetColor(Color4B(0, 0, 0, 0));
    clippingNode_->addChild(canvas_);

    // Has no picture until setStickerSkin or changeStickerSkin gives it one.
    sticker_ = Sprite::create();
    sticker_->setPosition(half(nail));
    clippingNode_->addChild(sticker_);

    // As a child of the clipping node, this holder has its decorations cut at the outline.
    decorateLayer_ = holder(kDecorationHolderColour);
    decorateLayer_->setContentSize(nail);
    decorateLayer_->setAnchorPoint(Vec2::ZERO);
    decorateLayer_->setPosition(Vec2::ZERO);
    clippingNode_->addChild(decorateLayer_);

    gemLayer_ = holder(kDecorationHolderColour);
    gemLayer_->setContentSize(nail);
    gemLayer_->setAnchorPoint(Vec2::ZERO);
    gemLayer_->setPosition(Vec2::ZERO);
    // Added to the container after the clipping node, so gems draw over the shadow as well and are
    // not cut at the outline.
    container_->addChild(gemLayer_);

    // Optional: without the picture the nail just goes unshaded. Added last, it darkens the
    // polish, the sticker and the decorations alike.
    if (Sprite* shadow = Sprite::create(kShadow)) {
        shadow->setAnchorPoint(Vec2(0.5f, 0.0f));
        shadow->setPosition(nail.width * 0.5f, 0.0f);
        clippingNode_->addChild(shadow);
    }

    auto* listener = EventListenerTouchOneByOne::create();
    // A touch that onTouchBegan accepts goes no further to listeners behind this one, even while
    // painting is off.
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [this](Touch* touch, Event* event) { return onTouchBegan(touch, event); };
    listener->onTouchMoved = [this](Touch* touch, Event* event) { onTouchMoved(touch, event); };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, clippingNode_);
}

void FingerLayer::initRemover() {
    Sprite* remover = Sprite::create(kRemover);
    cotton_ = Sprite::create(kCotton);
    if (!Log::check(remover && cotton_, "FingerLayer: no polish remover")) {
        return;
    }
    KJVisibleRect::setPositionAdapted(remover, kRemoverDesign.x, kRemoverDesign.y, kBorderLeft,
                                      kBorderDesign);
    addChild(remover);
    cotton_->setPosition(kCottonRest);
    remover->addChild(cotton_);
    // Dragging the cotton erases whether or not painting is enabled, since paintEnabled_ is not
    // consulted here. Began switches the canvas to erasing, moved rubs along the path, and
    // whatever else arrives ends the drag, so the brush is given back before the pad glides home.
    NodeHelper::getInstance()->addNodeMoveEvent(cotton_, [this](NodeHelper::_EventParams event) {
        if (event.isTouchBegan()) {
            setRemover();
        } else if (event.isTouchMoved()) {
            canvas_->paint(event.touch->getPreviousLocation(), event.touch->getLocation());
        } else {
            backRemover();
            cotton_->runAction(MoveTo::create(kCottonBackSeconds, kCottonRest));
        }
    });
}

// The first call makes the sprite; later ones swap its texture. The sprite itself has to stay,
// because the container with the whole nail is its child.
void FingerLayer::setFingerSkin(const std::string& path) {
    if (skin_ != nullptr) {
        skin_->setTexture(path);
        return;
    }
    skin_ = Sprite::create(path);
    if (skin_ == nullptr) {
        return;
    }
    KJVisibleRect::setPositionAdapted(skin_, kSkinDesign.x, kSkinDesign.y);
    addChild(skin_);
}

// Does nothing before the clipping node exists, and keeps the present outline when the picture
// cannot be loaded.
void FingerLayer::setFingerStencil(const std::string& path) {
    if (clippingNode_ == nullptr) {
        return;
    }
    Sprite* stencil = Sprite::create(path);
    if (!Log::check(stencil != nullptr, "FingerLayer: no nail outline " + path)) {
        return;
    }
    stencil->setPosition(half(clippingNode_->getContentSize()));
    // On a later call the base sprite already exists and takes over the new picture, while the new
    // sprite serves as stencil alone. On the first call one sprite plays both parts.
    if (auto* base = clippingNode_->getChildByTag<Sprite>(kStencilTag)) {
        base->setSpriteFrame(stencil->getSpriteFrame());
    } else {
        clippingNode_->addChild(stencil, 0, kStencilTag);
        // The base is drawn first, under the polish.
        clippingNode_->reorderChild(stencil, -1);
    }
    clippingNode_->setStencil(stencil);
    const Rect box = stencil->getBoundingBox();
    // Measured at the moment of the call, from where the finger then stands. makeDecoration hands
    // this rectangle to each sprite it builds.
    activeRect_ = Rect(clippingNode_->convertToWorldSpace(box.origin), box.size);
}

// The path is kept because the cotton replaces the canvas's brush while it is dragged, and
// backRemover needs to know what to put back.
void FingerLayer::setUseBrush(const std::string& path) {
    brushPath_ = path;
    canvas_->useBrush(path, 0, 1.0f);
}

void FingerLayer::setUseTargetColor(const Color4B& color) {
    targetColor_ = color;
    // Bytes become fractions of one: 255 gives 1.0 and 51 gives 0.2.
    const Color4F target(color.r / 255.0f, color.g / 255.0f, color.b / 255.0f, color.a / 255.0f);
    canvas_->useTargetColor(target);
    Log::print(LogPriority::Info, kTag, "target color %d %d %d %d", color.r, color.g, color.b, color.a);
    Log::print(LogPriority::Info, kTag, "target color %f %f %f %f", target.r, target.g, target.b, target.a);
}

void FingerLayer::setStickerScribble(const std::string& path) {
    // The solid brush is recorded as the current one too, so backRemover returns to it after the
    // cotton. This holds even if the pattern then fails to load.
    brushPath_ = kSolidBrush;
    canvas_->useBrush(kSolidBrush, 0, 1.0f);
    Sprite* pattern = Sprite::create(path);
    if (!Log::check(pattern != nullptr, "FingerLayer: no pattern " + path)) {
        return;
    }
    pattern->setAnchorPoint(Vec2(0.5f, 0.5f));
    pattern->setPosition(half(canvas_->getContentSize()));
    canvas_->useTarget(pattern);
    showScribbleTips();
}

void FingerLayer::setStickerSkin(const std::string& path) {
    // The sticker's name holds the path of the picture shown, which makes this a toggle. With
    // "a.png" showing, choosing "a.png" selects the kStickerAlpha picture; choosing it once more
    // finds a different name and shows "a.png" again.
    const std::string shown = sticker_->getName() == path ? std::string(kStickerAlpha) : path;
    // The name changes only when the texture did, so a failed load leaves name and picture in
    // agreement.
    if (sticker_->setTexture(shown)) {
        sticker_->setName(shown);
    }
}

// The tag allows one hand at a time: a call while it is still moving changes nothing.
void FingerLayer::showScribbleTips() {
    if (skin_ == nullptr || skin_->getChildByTag(kHandTipsTag) != nullptr) {
        return;
    }
    Sprite* hand = Sprite::create(kHandTips);
    if (hand == nullptr) {
        return;
    }
    hand->setAnchorPoint(Vec2(0.0f, 1.0f));
    const Size skin = skin_->getContentSize();
    hand->setPosition(skin.width * 0.5f, skin.height - kTipTopGap);
    skin_->addChild(hand, 0, kHandTipsTag);
    // One run takes 0.75 + 0.05 + 0.75 = 1.55 seconds and ends where it began, so the repeat does
    // not drift. Two runs take 3.1 seconds, after which the hand removes itself.
    FiniteTimeAction* once = Sequence::create({MoveBy::create(kTipMoveSeconds, Vec2(0.0f, -kTipTravel)),
                                               DelayTime::create(kTipPauseSeconds),
                                               MoveBy::create(kTipMoveSeconds, Vec2(0.0f, kTipTravel))});
    hand->runAction(Sequence::create({Repeat::create(once, kTipRuns), RemoveSelf::create()}));
}

NailDecoSprite* FingerLayer::makeDecoration(const std::string& path) {
    NailDecoSprite* decoration = NailDecoSprite::create(path);
    if (!Log::check(decoration != nullptr, "FingerLayer: no decoration " + path)) {
        return nullptr;
    }
    decoration->setactiveRect(activeRect_);
    // The weak reference keeps the callback from prolonging the finger's life, and lets it do
    // nothing once the finger is gone.
    decoration->dropOutsideCallback = [finger = WeakRef<FingerLayer>(this)](NailDecoSprite* dropped) {
        if (FingerLayer* alive = finger.get()) {
            alive->deleteSprite(dropped);
        }
    };
    decoration->setMaxScale(kDecoMaxScale);
    decoration->setMinScale(kDecoMinScale);
    decoration->setTouchEnable(true);
    return decoration;
}

void FingerLayer::addGem(const std::string& path) {
    NailDecoSprite* gem = makeDecoration(path);
    if (gem == nullptr) {
        return;
    }
    // The gem layer sits at the container's origin, so the container's coordinates hold in it.
    // With a nail 300 high, the gem starts at y = 250 - 200 = 50 and lands between 210 and 250.
    const Vec2 middle = half(container_->getContentSize());
    gem->setPosition(middle.x, middle.y - kFlyStartDrop);
    gemLayer_->addChild(gem);
    NodeHelper* helper = NodeHelper::getInstance();
    const Vec2 target = middle + Vec2(static_cast<float>(helper->randomI(-20, 20)),
                                      static_cast<float>(helper->randomI(-40, 0)));
    flyIn(gem, gemLayer_, target, true);
}

void FingerLayer::addDecorate(const std::string& path) {
    NailDecoSprite* decoration = makeDecoration(path);
    if (decoration == nullptr) {
        return;
    }
    const Vec2 clipMiddle = half(clippingNode_->getContentSize());
    // For a nail 300 high this is y = 150 - 200 = -50, below the outline, so the decoration comes
    // into view as it rises.
    decoration->setPosition(clipMiddle.x, clipMiddle.y - kFlyStartDrop);
    decorateLayer_->addChild(decoration);
    NodeHelper* helper = NodeHelper::getInstance();
    // Around the nail's own middle: the container's middle lies above the outline, where a
    // decoration would be clipped away entirely.
    const Vec2 target = clipMiddle + Vec2(static_cast<float>(helper->randomI(-10, 10)),
                                          static_cast<float>(helper->randomI(-10, 10)));
    flyIn(decoration, decorateLayer_, target, false);
}

void FingerLayer::flyIn(NailDecoSprite* decoration, LayerColor* layer, const Vec2& target, bool gem) {
    decoration->runAction(
        Sequence::create({MoveTo::create(kFlySeconds, target),
                          CallFunc::create([this, decoration, gem] { showZoomTip(decoration, gem); })}));
    // The sparkle waits at the landing point and shares the layer with the decorations, so a walk
    // over that layer's children can meet it. It removes itself when it has finished.
    if (ParticleSystemQuad* sparkle = ParticleSystemQuad::create(kSparkle)) {
        sparkle->setAutoRemoveOnFinish(true);
        sparkle->setPosition(target);
        layer->addChild(sparkle);
    }
}

void FingerLayer::showZoomTip(NailDecoSprite* decoration, bool gem) {
    if (!_bFirstTips) {
        return;
    }
    // The flag is static and shared by all fingers. It is spent before the armature is loaded, so
    // a failed load is not tried again with the next decoration.
    _bFirstTips = false;
    armatureFiles_.add(kZoomFile);
    Armature* zoom = Armature::create(kZoomArmature);
    if (!Log::check(zoom != nullptr, "FingerLayer: no zoom tip")) {
        return;
    }
    const Vec2 world = decoration->convertToWorldSpace(half(decoration->getContentSize()));
    zoom->setPosition(world);
    // A scale of -1 flips the tip on both axes for a gem.
    zoom->setScale(gem ? -1.0f : 1.0f);
    addChild(zoom, kZoomZOrder);
    zoom->getAnimation()->play(kZoomMovement);
    zoomTip_ = zoom;
    NodeHelper::getInstance()->addNodeEvent(zoom, [this](NodeHelper::_EventParams event) {
        if (event.isTouchBegan() && zoomTip_) {
            // The local reference keeps the tip alive while it is detached, after the member has
            // let go of it. The cleared member also makes a further touch do nothing.
            RefPtr<Node> tip = zoomTip_;
            zoomTip_ = nullptr;
            tip->removeFromParent();
        }
    });
}

// Shrinks the sprite to a hundredth of its size over 0.2 seconds, then removes it from its layer.
void FingerLayer::deleteSprite(NailDecoSprite* decoration) {
    decoration->runAction(
        Sequence::create({ScaleBy::create(kDeleteSeconds, kDeleteScale), RemoveSelf::create()}));
}

void FingerLayer::setRemover() {
    canvas_->setAntiAliasingBrush(false);
    canvas_->useBrush(kSolidBrush, 0, 1.0f);
    // Goes straight to the canvas instead of through setUseTargetColor, which would overwrite the
    // remembered colour that backRemover restores.
    canvas_->useTargetColor(Color4F(0.0f, 0.0f, 0.0f, 0.0f));
}

void FingerLayer::backRemover() {
    canvas_->setAntiAliasingBrush(true);
    canvas_->useBrush(brushPath_, 0, 1.0f);
    setUseTargetColor(targetColor_);
}

// Redraws the other canvas into this one's texture, so the two fingers share no pixels afterwards
// and can be painted apart. A null source or this finger's own canvas is ignored, as clearing
// first would wipe the very picture to be copied.
void FingerLayer::changeScribbleNodeSkin(ScribbleShapeNode* source) {
    if (source == nullptr || source == canvas_) {
        return;
    }
    const Vec2 kept = source->getPosition();
    // The source is centred on this canvas for the drawing and put back below, so its own finger
    // looks unchanged.
    source->setPosition(half(canvas_->getContentSize()));
    RenderTexture* picture = canvas_->getCanvas();
    picture->clear(0.0f, 0.0f, 0.0f, 0.0f);
    picture->begin();
    picture->visitNode(source);
    picture->end();
    picture->render();
    source->setPosition(kept);
}

void FingerLayer::changeStickerSkin(Sprite* source) {
    if (source != nullptr && source != sticker_) {
        sticker_->setSpriteFrame(source->getSpriteFrame());
        // The name travels with the picture, so choosing that sticker here again takes it off.
        sticker_->setName(source->getName());
    }
}

void FingerLayer::changeDecorates(const std::vector<Node*>& decorations) {
    replaceDecorations(decorateLayer_, decorations);
}

void FingerLayer::changeGems(const std::vector<Node*>& gems) {
    replaceDecorations(gemLayer_, gems);
}

void FingerLayer::replaceDecorations(LayerColor* layer, const std::vector<Node*>& sources) {
    // The sources may be this layer's own children; they are held until the copies are made.
    std::vector<RefPtr<Node>> held(sources.begin(), sources.end());
    layer->removeAllChildrenWithCleanup(true);
    for (const RefPtr<Node>& node : held) {
        auto* source = dynamic_cast<NailDecoSprite*>(node.get());
        // The layer may also hold sparkles from flyIn; whatever is not a decoration is passed
        // over.
        if (source == nullptr) {
            continue;
        }
        // A fresh sprite carries this finger's active rect and drop callback, so the copy answers
        // to this finger and not to the one it came from.
        NailDecoSprite* copy = makeDecoration(source->imagePath);
        if (copy == nullptr) {
            continue;
        }
        copy->setSpriteFrame(source->getSpriteFrame());
        copy->setAnchorPoint(source->getAnchorPoint());
        copy->setPosition(source->getPosition());
        layer->addChild(copy);
    }
}

// The texture has the nail's size, so the container's extra 200 points at the top fall outside it,
// along with any part of a gem up there.
RenderTexture* FingerLayer::renderDesignNail() {
    const Size nail = clippingNode_->getContentSize();
    RenderTexture* picture =
        RenderTexture::create(static_cast<int>(nail.width), static_cast<int>(nail.height), true);
    if (!Log::check(picture != nullptr, "FingerLayer: no render texture for the nail")) {
        return nullptr;
    }
    const Vec2 anchor = container_->getAnchorPoint();
    const Vec2 position = container_->getPosition();
    // With anchor and position at zero, the container's lower left corner meets the texture's.
    // Both are put back after the visit, or the nail would leave its place on the finger.
    container_->setAnchorPoint(Vec2::ZERO);
    container_->setPosition(Vec2::ZERO);
    picture->begin();
    picture->visitNode(container_);
    picture->end();
    container_->setPosition(position);
    container_->setAnchorPoint(anchor);
    picture->render();
    picture->getSprite()->getTexture()->setAntiAliasTexParameters();
    return picture;
}

bool FingerLayer::onTouchBegan(Touch* touch, Event*) {
    Node* parent = getParent();
    // The bounding box is in the parent's space, so the touch is converted to it; without a parent
    // the location is used as it is.
    const Vec2 point = parent ? parent->convertToNodeSpace(touch->getLocation()) : touch->getLocation();
    if (!getBoundingBox().containsPoint(point)) {
        return false;
    }
    if (paintEnabled_) {
        // A stroke from a point to itself leaves a dab, so a tap without movement paints too.
        canvas_->paint(touch->getLocation(), touch->getLocation());
    }
    return true;
}

void FingerLayer::onTouchMoved(Touch* touch, Event*) {
    if (paintEnabled_) {
        // Joining the previous location to the present one keeps a fast stroke unbroken.
        canvas_->paint(touch->getPreviousLocation(), touch->getLocation());
    }
}

void FingerLayer::onEnter() {
    LayerColor::onEnter();
}

void FingerLayer::onExit() {
    LayerColor::onExit();
}
