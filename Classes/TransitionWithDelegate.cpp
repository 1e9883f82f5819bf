/*
 * Plays a scene change as a snapshot with an animation driven by a delegate. Creation draws the
 * incoming scene into a texture and calls the delegate for the begin phase. Entering the stage
 * queues the end phase, where the delegate receives the function that finishes the transition;
 * without a delegate the transition finishes by itself at that step. Leaving the stage removes the
 * snapshot.
 */
#include "Classes/TransitionWithDelegate.h"

#include "Classes/codebase_mine/core/utils/NodeHelper.h"
#include "engine/2d/Director.h"
#include "engine/2d/LayerColor.h"
#include "engine/2d/RenderTexture.h"
#include "engine/2d/Scene.h"
#include "engine/2d/Sprite.h"
#include "engine/2d/actions/CallFunc.h"
#include "engine/2d/actions/Sequence.h"
#include "engine/base/Create.h"
#include "engine/base/Log.h"
#include "engine/base/WeakRef.h"

using namespace engine;

TransitionWithDelegate* TransitionWithDelegate::create(Scene* scene, Delegate delegate) {
    return engine::createWith<TransitionWithDelegate>(&TransitionWithDelegate::initWithDelegate, scene,
                                                      std::move(delegate));
}

TransitionWithDelegate::~TransitionWithDelegate() = default;

bool TransitionWithDelegate::initWithDelegate(Scene* scene, Delegate delegate) {
    // No length is given: the end comes from finish(), called in enterStep or through the
    // delegate.
    if (!initWithDuration(0.0f, scene)) {
        return false;
    }
    delegate_ = std::move(delegate);
    // The snapshot is in place before the delegate hears of the begin phase, so the delegate can
    // find it by kSnapshotTag and put nodes over it with a z-order above 1.
    addChild(renderScene(scene), kSnapshotZOrder, kSnapshotTag);
    // A copy is called, so setDelegate from inside the call cannot destroy the running function.
    if (auto begin = delegate_) {
        begin(this, kTransitionBegin, nullptr);
    }
    return true;
}

Node* TransitionWithDelegate::renderScene(Scene* scene) {
    LayerColor* layer = LayerColor::create(Color4B(0, 0, 0, 0));
    // Colour and opacity cascade in this engine: the transparent black holder must neither fade
    // nor darken the snapshot.
    NodeHelper::keepOwnColourAndOpacity(layer);
    const Size size = Director::getInstance()->getWinSize();
    // The packed 24-bit depth and 8-bit stencil buffer, so clipping nodes draw into the snapshot.
    RenderTexture* texture =
        RenderTexture::create(static_cast<int>(size.width), static_cast<int>(size.height), true);
    if (!texture) {
        Log::warn("TransitionWithDelegate", "no render texture: the transition shows no snapshot");
        return layer;
    }
    texture->getSprite()->setAnchorPoint(Vec2{0.5f, 0.5f});
    texture->setAnchorPoint(Vec2{0.5f, 0.5f});
    texture->setPosition(size.width / 2, size.height / 2);
    texture->beginWithClear(0.0f, 0.0f, 0.0f, 0.0f);
    texture->visitNode(scene);
    texture->end();
    // Adds the snapshot to what lies behind it: 0.5 over 0.25 gives 0.75, and over black it keeps
    // its own colours.
    texture->getSprite()->setBlendFunc(BlendFunc{BlendFactor::ONE, BlendFactor::ONE});
    layer->addChild(texture);
    texture->getSprite()->setOpacity(255);
    return layer;
}

void TransitionWithDelegate::onEnter() {
    TransitionScene::onEnter();
    // Queued as an action instead of called directly, which keeps the end phase out of the
    // entering itself.
    runAction(Sequence::create({CallFunc::create([this] { enterStep(); })}));
}

void TransitionWithDelegate::enterStep() {
    auto end = delegate_;
    if (!end) {
        finish();
        return;
    }
    // The finish function may outlive the transition harmlessly.
    end(this, kTransitionEnd, [self = engine::WeakRef<TransitionWithDelegate>(this)] {
        if (TransitionWithDelegate* transition = self.get()) {
            transition->finish();
        }
    });
}

void TransitionWithDelegate::onExit() {
    // The bare layer that renderScene falls back to carries the tag too, so this works with or
    // without a texture.
    removeChildByTag(kSnapshotTag, false);
    TransitionScene::onExit();
}

void TransitionWithDelegate::draw(Renderer*, const Mat4&, uint32_t) {
    // Only the children show: the snapshot and what the delegate put over it.
}
