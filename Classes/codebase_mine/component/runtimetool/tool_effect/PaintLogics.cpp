/*
 * Turns finger strokes into painting, wiping and erasing on canvases shown by armature bones. A
 * refresh resolves the bean's armature, a touch-down prepares the canvas and its brush, and the
 * moves then supply the segments to paint. A canvas already on the bone is adopted before a new
 * one is considered, so brush, target and transform are shared state that another logic may have
 * changed since the last stroke. The wipe differs from the rest: its moves only record a segment,
 * and a timer started at touch-down and stopped at release does the painting.
 */
#include "Classes/codebase_mine/component/runtimetool/tool_effect/PaintLogics.h"

#include "Classes/codebase_mine/component/runtimetool/tool_effect/LogicSupport.h"
#include "Classes/codebase_mine/core/utils/FrameWorkHelper.h"
#include "Classes/components/runtimetool/CreateDynamic.h"
#include "Classes/components/runtimetool/ToolBean.h"
#include "engine/2d/Director.h"
#include "engine/2d/Scheduler.h"
#include "engine/2d/Sprite.h"
#include "engine/2d/actions/CallFunc.h"
#include "engine/2d/actions/FadeOut.h"
#include "engine/2d/actions/Sequence.h"
#include "engine/2d/actions/Spawn.h"
#include "engine/2d/actions/TintTo.h"
#include "engine/armature/Armature.h"
#include "engine/armature/Bone.h"
#include "engine/base/Create.h"
#include "engine/base/Log.h"
#include "engine/base/WeakRef.h"
#include "engine/renderer/TextureCache.h"

#include <algorithm>
#include <cstdio>

using namespace engine;
using namespace logic_support;

namespace {

// Together with the logic as target this key identifies one timer per instance, so scheduling,
// querying and stopping must all use the same pair.
constexpr const char* kPassKey = "paintPass";
constexpr const char* kNoBone = "逻辑要操作的骨骼不存在：%s";
constexpr float kClearSeconds = 0.3f;

// The armature's bone named by the bean; null (quietly) without one.
Bone* beanBone(const Armature* armature, const OperateLogic* logic) {
    // The bean is read before boneOf can test the armature, so the logic must have a bean even
    // when its armature is null.
    return boneOf(armature, logic->getBean()->boneName);
}

// The armature's bean model, logging when it is none.
Armature* checkedArmature(const OperateLogic* logic) {
    Armature* armature = armatureOf(logic->getBean());
    if (armature == nullptr) {
        logError(kNotArmature);
    }
    return armature;
}

// Stamps the picture once at the armature's origin, which fills a canvas centred there.
void stampWhole(ScribbleArmatureNode* canvas, const Armature* armature, const std::string& picture) {
    // The picture itself serves as the brush and stays set afterwards, so callers set their stroke
    // brush after the stamp.
    canvas->useBrush(picture, Scribble::kBrushReplace, 1.0f);
    canvas->paint(armature->getPosition());
}

} // namespace

namespace paint_canvas {

ScribbleArmatureNode* shownBy(Bone* bone) {
    // The cast gives null for a bone showing an ordinary skin as well as for one showing nothing;
    // callers treat both as having no canvas yet.
    return dynamic_cast<ScribbleArmatureNode*>(displayOf(bone));
}

ScribbleArmatureNode* install(Armature* armature, Bone* bone, const std::string& target) {
    // The bone is not touched until the picture has loaded and the canvas exists, so a failed
    // install leaves its present display alone.
    Texture2D* picture = target.empty() ? nullptr : TextureCache::getInstance()->addImage(target);
    if (picture == nullptr || armature == nullptr || bone == nullptr) {
        return nullptr;
    }
    ScribbleArmatureNode* canvas = ScribbleArmatureNode::create(picture->getContentSize());
    if (canvas == nullptr) {
        return nullptr;
    }
    canvas->disable();
    bone->addDisplay(canvas, 0);
    bone->changeDisplayWithIndex(0, true);
    // This is a snapshot: when the armature moves later, strokes are still mapped with the old
    // transform until a logic sets it again, as those adopting a canvas do.
    canvas->setArmatureTransform(armature->getNodeToWorldAffineTransform());
    canvas->setBone(bone);
    canvas->antiAliasing();
    return canvas;
}

void fadeAndReset(ScribbleArmatureNode* canvas) {
    // Paired with the onExit that ends the sequence.
    canvas->onEnter();
    Sprite* sprite = canvas->getCanvas()->getSprite();
    sprite->runAction(Sequence::create(
        {Spawn::create({FadeOut::create(kClearSeconds), TintTo::create(kClearSeconds, 0, 0, 0)}),
         CallFunc::create([weak = WeakRef<ScribbleArmatureNode>(canvas)] {
             // The action holds only a weak reference, so a pending fade does not keep the canvas
             // alive and does nothing to one already freed.
             if (ScribbleArmatureNode* alive = weak.get()) {
                 alive->resetCanvas();
                 // The fade leaves the opacity at 0; without this, later strokes would be painted
                 // but stay invisible.
                 alive->getCanvas()->getSprite()->setOpacity(255);
                 alive->onExit();
             }
         })}));
}

} // namespace paint_canvas

OperateLogic* Logic_1::createRuntime() {
    return engine::create<Logic_1>();
}

// Only the armature is resolved here. The canvas waits for the first touch-down, so a bone that is
// never painted keeps its own skin.
void Logic_1::dataRefresh() {
    OperateLogic::dataRefresh();
    armature = checkedArmature(this);
}

void Logic_1::touchDown(const Vec2& point) {
    OperateLogic::touchDown(point);
    const ToolBean* bean = getBean();
    // The search runs only while no canvas is held; after a failed install the next touch tries
    // again.
    if (!canvas) {
        if (Bone* bone = beanBone(armature, this)) {
            canvas = paint_canvas::shownBy(bone);
            if (canvas) {
                canvas->setArmatureTransform(armature->getNodeToWorldAffineTransform());
            } else {
                canvas = paint_canvas::install(armature, bone, bean->targetPath);
            }
        }
    }
    if (!canvas) {
        return;
    }
    // Set again at each touch, because another logic working on the same canvas may have left its
    // own target and brush there.
    canvas->useTarget(bean->targetPath);
    canvas->useBrush(bean->brushPath, Scribble::kBrushReplace, 1.0f);
    canvas->setBrushSolid(true, 1.0f);
    canvas->setBrushAlphaTestValue(0.0f);
}

void Logic_1::touchMove(const Vec2& prev, const Vec2& cur) {
    OperateLogic::touchMove(prev, cur);
    if (canvas) {
        canvas->paint(prev, cur);
    }
}

void Logic_1::clearResults() {
    resultList().clear();
    if (canvas) {
        paint_canvas::fadeAndReset(canvas.get());
    }
}

OperateLogic* Logic_9::createRuntime() {
    return engine::create<Logic_9>();
}

void Logic_9::touchEnd(const Vec2& point) {
    OperateLogic::touchEnd(point);
    clearResults();
}

OperateLogic* MyLogic_e1::createRuntime() {
    return engine::create<MyLogic_e1>();
}

OperateLogic* Logic_2::createRuntime() {
    return engine::create<Logic_2>();
}

Logic_2::~Logic_2() {
    // The scheduled pass captures this without owning it, so it must be gone before the object is.
    scheduler()->unschedule(kPassKey, this);
}

void Logic_2::dataRefresh() {
    OperateLogic::dataRefresh();
    armature = checkedArmature(this);
    Bone* bone = beanBone(armature, this);
    if (bone == nullptr) {
        return;
    }
    const ToolBean* bean = getBean();
    ScribbleArmatureNode* shown = paint_canvas::shownBy(bone);
    // Without a loadable target there is nothing to fill with: the logic takes over a canvas
    // already shown, contents untouched, and installs none.
    if (bean->targetPath.empty() || TextureCache::getInstance()->addImage(bean->targetPath) == nullptr) {
        if (shown != nullptr) {
            canvas = shown;
        }
        return;
    }
    const bool adopted = shown != nullptr;
    canvas = adopted ? shown : paint_canvas::install(armature, bone, bean->targetPath);
    if (!canvas) {
        return;
    }
    // The transform has to be current before the stamp, which is placed by the armature's
    // position.
    canvas->setArmatureTransform(armature->getNodeToWorldAffineTransform());
    canvas->useTarget(bean->targetPath);
    stampWhole(canvas.get(), armature, bean->targetPath);
    canvas->setBone(bone);
    canvas->antiAliasing();
    // Replaces the brush left by the stamp. Touch-down switches to erasing in either case.
    canvas->useBrush(bean->brushPath, adopted ? Scribble::kBrushErase : Scribble::kBrushReplace, 1.0f);
}

void Logic_2::touchDown(const Vec2& point) {
    OperateLogic::touchDown(point);
    const bool existed = static_cast<bool>(canvas);
    if (!canvas) {
        if (ScribbleArmatureNode* shown = paint_canvas::shownBy(beanBone(armature, this))) {
            canvas = shown;
            canvas->setArmatureTransform(armature->getNodeToWorldAffineTransform());
        }
    }
    if (canvas) {
        canvas->useBrush(getBean()->brushPath, Scribble::kBrushErase, 1.0f);
        // At 0.1 per pass and 0.05 s between passes, a spot held under the brush for half a second
        // gets ten passes and keeps about 0.9^10, or 35 percent.
        canvas->setBrushSolid(false, kRate);
        canvas->setBrushAlphaTestValue(kAlphaTest);
        if (existed) {
            // Both ends start at the finger, so passes before the first move work on that point
            // and not on the previous stroke's last segment.
            from = point;
            to = point;
        }
        scheduler()->schedule([this](float dt) { paintPass(dt); }, this, kPassSeconds, false, kPassKey);
    }
    // Sent even without a canvas, as the done event is on release, so listeners get both ends of
    // the touch.
    sendLogicEvent(kBeginEvent);
}

void Logic_2::touchMove(const Vec2& prev, const Vec2& cur) {
    OperateLogic::touchMove(prev, cur);
    // Only the latest segment is kept: moves arriving between two passes overwrite each other, and
    // a resting finger has the same segment painted again at every pass.
    if (canvas) {
        from = prev;
        to = cur;
    }
}

void Logic_2::paintPass(float) {
    if (canvas) {
        canvas->paint(from, to);
    }
}

bool Logic_2::isPassing() const {
    return scheduler()->isScheduled(kPassKey, this);
}

void Logic_2::touchEnd(const Vec2& point) {
    OperateLogic::touchEnd(point);
    // Stopped before the event goes out, so a listener asking isPassing gets false.
    scheduler()->unschedule(kPassKey, this);
    sendLogicEvent(kDoneEvent);
}

OperateLogic* Logic_2_ext::createRuntime() {
    return engine::create<Logic_2_ext>();
}

void Logic_2_ext::touchDown(const Vec2& point) {
    // The wipe goes first, so its begin event is out before the foam removal starts; on release
    // the done event likewise precedes the stop.
    Logic_2::touchDown(point);
    removal.start(point);
}

void Logic_2_ext::touchMove(const Vec2& prev, const Vec2& cur) {
    Logic_2::touchMove(prev, cur);
    removal.moveTo(cur);
}

void Logic_2_ext::touchEnd(const Vec2& point) {
    Logic_2::touchEnd(point);
    removal.stop();
}

// Clears the foam side only; the canvas stays as far wiped as it was.
void Logic_2_ext::clearResults() {
    removal.clear();
}

void Logic_2_ext::addNode(const std::vector<Node*>& nodes) {
    removal.addNode(nodes);
}

OperateLogic* MyLogic_2::createRuntime() {
    return engine::create<MyLogic_2>();
}

OperateLogic* Logic_MakeUp::createRuntime() {
    return engine::create<Logic_MakeUp>();
}

OperateLogic* Logic_10::createRuntime() {
    return engine::create<Logic_10>();
}

void Logic_10::updateIndex(long value) {
    // The base stores the number first, because the path below is built from index and not from
    // value.
    Logic_MakeUp::updateIndex(value);
    // The bean's target is a folder name here: "lip" with index 3 gives "makeup/lip/3.png".
    // Without a bean the folder is empty, and the reference keeps the temporary string alive until
    // the method ends.
    const std::string& folder = getBean() != nullptr ? getBean()->targetPath : std::string();
    char path[512];
    // A path longer than 511 characters is cut off, not written past the buffer.
    std::snprintf(path, sizeof(path), "makeup/%s/%ld.png", folder.c_str(), index);
    targetPath = path;
}

void Logic_10::dataRefresh() {
    OperateLogic::dataRefresh();
    armature = checkedArmature(this);
    Bone* bone = beanBone(armature, this);
    // A missing armature has already been logged by checkedArmature, so the bone is reported only
    // when there was an armature to search.
    if (armature != nullptr && bone == nullptr) {
        logError(kNoBone, getBean()->boneName);
    }
    // The path must exist before makeCanvas loads it. The call is virtual, so in MyLogic_4 it also
    // retargets a canvas still held from an earlier refresh.
    updateIndex(index);
    if (bone == nullptr) {
        return;
    }
    if (ScribbleArmatureNode* shown = paint_canvas::shownBy(bone)) {
        // The adopted canvas keeps its paint; the new target reaches it at touch-down.
        canvas = shown;
        canvas->setArmatureTransform(armature->getNodeToWorldAffineTransform());
        return;
    }
    makeCanvas(bone);
}

void Logic_10::makeCanvas(Bone* bone) {
    canvas = paint_canvas::install(armature, bone, targetPath);
    if (canvas) {
        canvas->useTarget(targetPath);
        canvas->useBrush(getBean()->brushPath, Scribble::kBrushReplace, 1.0f);
    }
}

void Logic_10::touchDown(const Vec2& point) {
    OperateLogic::touchDown(point);
    // Unlike Logic_1, no canvas is looked for here, so after a failed install touches paint
    // nothing until another refresh succeeds.
    if (!canvas) {
        return;
    }
    canvas->useTarget(targetPath);
    const int reload = reloadedBrushType();
    // A negative value takes the overload without a path, leaving the brush picture on the canvas.
    // MyLogic_4 and its heirs return 0, 1 or 2 and load the bean's brush with that type.
    if (reload < 0) {
        canvas->useBrush(Scribble::kBrushReplace);
    } else {
        canvas->useBrush(getBean()->brushPath, reload, 1.0f);
    }
    canvas->setBrushSolid(true, 1.0f);
    addResult(canvas.get());
}

void Logic_10::touchMove(const Vec2& prev, const Vec2& cur) {
    OperateLogic::touchMove(prev, cur);
    if (canvas) {
        canvas->paint(prev, cur);
    }
}

void Logic_10::clearResults() {
    resultList().clear();
    if (canvas) {
        paint_canvas::fadeAndReset(canvas.get());
    }
}

OperateLogic* Logic_12::createRuntime() {
    return engine::create<Logic_12>();
}

// Reached only when the bone showed no canvas, so an adopted one is not refilled. The stroke brush
// comes last because the stamp leaves the whole picture as the brush.
void Logic_12::makeCanvas(Bone* bone) {
    canvas = paint_canvas::install(armature, bone, targetPath);
    if (canvas) {
        canvas->useTarget(targetPath);
        stampWhole(canvas.get(), armature, targetPath);
        canvas->useBrush(getBean()->brushPath, Scribble::kBrushReplace, 1.0f);
    }
}

OperateLogic* MyLogic_4::createRuntime() {
    return engine::create<MyLogic_4>();
}

void MyLogic_4::updateIndex(long value) {
    // Rebuilds targetPath, which the canvas then takes. Before the first refresh there is no
    // canvas and only the path changes.
    Logic_10::updateIndex(value);
    if (canvas) {
        canvas->useTarget(targetPath);
    }
}

OperateLogic* MyLogic_4_s::createRuntime() {
    return engine::create<MyLogic_4_s>();
}

OperateLogic* MyLogic_4_s_alpha::createRuntime() {
    return engine::create<MyLogic_4_s_alpha>();
}

OperateLogic* Logic_11::createRuntime() {
    return engine::create<Logic_11>();
}

void Logic_11::dataRefresh() {
    OperateLogic::dataRefresh();
    armature = checkedArmature(this);
    if (armature == nullptr) {
        return;
    }
    // Canvases adopted earlier stay listed across a refresh; forgetCanvases is what drops them.
    if (FrameWorkHelper::splitWithForm(getBean()->boneName, pendingBones)) {
        addScibbleNodeByName();
    }
}

void Logic_11::addScibbleNodeByName() {
    // Walks from the back because found names are erased on the way: of three names, erasing index
    // 2 leaves 0 and 1 in place for the next turns. The test comes before the decrement, so an
    // empty list is never entered.
    for (std::size_t i = pendingBones.size(); i-- > 0;) {
        const std::string name = pendingBones[i];
        Log::print(LogPriority::Debug, kTag, "bone name = %s", name.c_str());
        ScribbleArmatureNode* shown = paint_canvas::shownBy(boneOf(armature, name));
        if (shown == nullptr) {
            continue;
        }
        // Two names, or a later refresh, can lead to a canvas already listed; holding it once
        // keeps a move from erasing it twice.
        const bool known =
            std::any_of(canvases.begin(), canvases.end(),
                        [shown](const RefPtr<ScribbleArmatureNode>& c) { return c.get() == shown; });
        if (!known) {
            canvases.emplace_back(shown);
        }
        // The name is settled even when its canvas was already known.
        pendingBones.erase(pendingBones.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

void Logic_11::useEraser() {
    for (const RefPtr<ScribbleArmatureNode>& canvas : canvases) {
        canvas->useBrush(getBean()->brushPath, Scribble::kBrushErase, 1.0f);
        canvas->setBrushSolid(false, 1.0f);
    }
}

void Logic_11::touchDown(const Vec2& point) {
    OperateLogic::touchDown(point);
    // Pending canvases are adopted before the eraser is set; otherwise those found by this touch
    // would keep the brush of the logic that painted them.
    addScibbleNodeByName();
    useEraser();
    sendLogicEvent(kBeginEvent);
}

void Logic_11::touchMove(const Vec2& prev, const Vec2& cur) {
    OperateLogic::touchMove(prev, cur);
    for (const RefPtr<ScribbleArmatureNode>& canvas : canvases) {
        canvas->paint(prev, cur);
    }
}

void Logic_11::touchEnd(const Vec2& point) {
    OperateLogic::touchEnd(point);
    sendLogicEvent(kDoneEvent);
}

OperateLogic* MyLogic_11::createRuntime() {
    return engine::create<MyLogic_11>();
}

void MyLogic_11::touchEnd(const Vec2& point) {
    // Goes straight to OperateLogic, since Logic_11's version would send the done event a second
    // time.
    OperateLogic::touchEnd(point);
    useEraser();
    sendLogicEvent(kDoneEvent);
}

// Registered in this order when the library loads.
CreateDynamic* Logic_1::Logic_1gd = new CreateDynamic("Logic_1", &Logic_1::createRuntime);
// Statics in one source file are initialised from top to bottom, so moving one of these lines
// changes the registration order.
CreateDynamic* Logic_9::Logic_9gd = new CreateDynamic("Logic_9", &Logic_9::createRuntime);
CreateDynamic* Logic_2::Logic_2gd = new CreateDynamic("Logic_2", &Logic_2::createRuntime);
CreateDynamic* Logic_MakeUp::Logic_MakeUpgd = new CreateDynamic("Logic_MakeUp", &Logic_MakeUp::createRuntime);
CreateDynamic* Logic_10::Logic_10gd = new CreateDynamic("Logic_10", &Logic_10::createRuntime);
CreateDynamic* Logic_12::Logic_12gd = new CreateDynamic("Logic_12", &Logic_12::createRuntime);
CreateDynamic* Logic_11::Logic_11gd = new CreateDynamic("Logic_11", &Logic_11::createRuntime);
CreateDynamic* Logic_2_ext::Logic_2_extgd = new CreateDynamic("Logic_2_ext", &Logic_2_ext::createRuntime);
CreateDynamic* MyLogic_e1::MyLogic_e1gd = new CreateDynamic("MyLogic_e1", &MyLogic_e1::createRuntime);
CreateDynamic* MyLogic_2::MyLogic_2gd = new CreateDynamic("MyLogic_2", &MyLogic_2::createRuntime);
CreateDynamic* MyLogic_4::MyLogic_4gd = new CreateDynamic("MyLogic_4", &MyLogic_4::createRuntime);
CreateDynamic* MyLogic_4_s::MyLogic_4_sgd = new CreateDynamic("MyLogic_4_s", &MyLogic_4_s::createRuntime);
CreateDynamic* MyLogic_4_s_alpha::MyLogic_4_s_alphagd =
    new CreateDynamic("MyLogic_4_s_alpha", &MyLogic_4_s_alpha::createRuntime);
CreateDynamic* MyLogic_11::MyLogic_11gd = new CreateDynamic("MyLogic_11", &MyLogic_11::createRuntime);
