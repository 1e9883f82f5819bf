/*
 * Makes foam under a rubbing tool and takes it away again. On a data refresh a foam maker draws
 * the body part into an image; each touch move then looks up the previous point in that image and,
 * on a pixel that is not transparent, adds a bubble to the logic's result list. The remover works
 * on the same kind of list: a timer started at touch down walks it and shrinks away bubbles near
 * the finger until touch end stops it. Without an image from a refresh the pixel test fails, so no
 * move makes foam.
 */
#include "Classes/codebase_mine/component/runtimetool/tool_effect/BubbleLogics.h"

#include "Classes/codebase_mine/component/runtimetool/tool_effect/LogicSupport.h"
#include "Classes/components/runtimetool/CreateDynamic.h"
#include "Classes/components/runtimetool/ToolBean.h"
#include "engine/2d/Director.h"
#include "engine/2d/RenderTexture.h"
#include "engine/2d/Scheduler.h"
#include "engine/2d/Sprite.h"
#include "engine/2d/actions/FadeOut.h"
#include "engine/2d/actions/RemoveSelf.h"
#include "engine/2d/actions/ScaleTo.h"
#include "engine/2d/actions/Sequence.h"
#include "engine/armature/Armature.h"
#include "engine/armature/Bone.h"
#include "engine/base/Create.h"
#include "engine/base/Log.h"
#include "engine/renderer/Image.h"

#include <algorithm>
#include <cstdlib>

using namespace engine;
using namespace logic_support;

namespace {

// The throttle timer is scheduled and unscheduled under this key; both calls must use the same
// text or the destructor would leave the timer running.
constexpr const char* kThrottleKey = "canCreateBubbles";
// Bubbles are born at this scale and the removal pass shrinks them back to it.
constexpr float kBubbleStartScale = 0.1f;

// The sprite drawn at its origin into a render texture of that size and read back, rows from the
// top; null for a size of no pixel.
RefPtr<Image> readBack(Sprite* sprite, int width, int height) {
    if (sprite == nullptr || width <= 0 || height <= 0) {
        return nullptr;
    }
    RefPtr<RenderTexture> texture(RenderTexture::create(width, height));
    if (!texture) {
        return nullptr;
    }
    // Puts the sprite's lower left corner on the texture's origin. With a middle anchor only its
    // upper right quarter would land inside the texture.
    sprite->setAnchorPoint(Vec2::ZERO);
    sprite->setPosition(Vec2::ZERO);
    texture->beginWithClear(0.0f, 0.0f, 0.0f, 0.0f);
    texture->visitNode(sprite);
    texture->end();
    return texture->newImage();
}

} // namespace

OperateLogic* Logic_3::createRuntime() {
    return engine::create<Logic_3>();
}

Logic_3::~Logic_3() {
    // The timer's callback holds a bare this, so it must not fire after the logic is gone.
    scheduler()->unschedule(kThrottleKey, this);
}

bool Logic_3::init() {
    canCreate = true;
    return true;
}

void Logic_3::dataRefresh() {
    OperateLogic::dataRefresh();
    bubblePath = getBean()->targetPath;
    armature = armatureOf(getBean());
    // The early returns from here on come before the image is reset, so a refresh that finds no
    // armature, bone or sprite keeps the picture and area read earlier, though the bubble path is
    // already the new one.
    if (armature == nullptr) {
        return;
    }
    Bone* bone = boneOf(armature, getBean()->boneName);
    if (bone == nullptr) {
        Log::print(LogPriority::Error, kTag, "操作逻辑的中的骨骼名称有误 (%s:%d)", __func__, __LINE__);
        return;
    }
    auto* part = dynamic_cast<Sprite*>(displayOf(bone));
    if (part == nullptr) {
        return;
    }
    image = nullptr;
    imageWidth = 0;
    imageHeight = 0;
    area = Rect(part->convertToWorldSpace(Vec2::ZERO), part->getContentSize());
    const Size& size = part->getContentSize();
    Sprite* copy = nullptr;
    switch (reading()) {
    case Reading::Texture:
        if (Texture2D* texture = part->getTexture()) {
            copy = Sprite::createWithTexture(texture);
            imageWidth = texture->getPixelsWide();
            imageHeight = texture->getPixelsHigh();
        }
        break;
    case Reading::ScaledFrame: {
        const BoneData* data = bone->getBoneData();
        // The area takes the bone's scale and so does the image, which keeps one unit of the area
        // equal to one pixel. A 100 by 80 part with scales 1.5 and 0.5 gives an area and an image
        // of 150 by 40.
        area.size = Size(size.width * data->scaleX, size.height * data->scaleY);
        copy = Sprite::createWithSpriteFrame(part->getSpriteFrame());
        if (copy != nullptr) {
            copy->setScale(data->scaleX, data->scaleY);
        }
        imageWidth = static_cast<int>(size.width * data->scaleX);
        imageHeight = static_cast<int>(size.height * data->scaleY);
        break;
    }
    case Reading::Frame:
        copy = Sprite::createWithSpriteFrame(part->getSpriteFrame());
        imageWidth = static_cast<int>(size.width);
        imageHeight = static_cast<int>(size.height);
        break;
    }
    // A copy that could not be made arrives here as null and comes back as a null image, so the
    // cases above need no failure path of their own.
    image = readBack(copy, imageWidth, imageHeight);
    if (!image) {
        // A picture of no pixel is no picture: nothing passes the test.
        imageWidth = 0;
        imageHeight = 0;
    }
}

bool Logic_3::isInRect(const Vec2& point) const {
    if (!image || imageWidth <= 0 || imageHeight <= 0 || !area.containsPoint(point)) {
        return false;
    }
    // Both indices stay inside the image: the area's borders read its last row and column.
    const int x = std::clamp(static_cast<int>(point.x - area.getMinX()), 0, imageWidth - 1);
    // World y grows upwards while image rows count from the top, hence the flip. With a height of
    // 100, a point 30 above the area's bottom reads row 70; one on the bottom edge gives 100,
    // which is clamped to 99.
    const int y = std::clamp(static_cast<int>(imageHeight - (point.y - area.getMinY())), 0, imageHeight - 1);
    return image->getPixel(x, y).a != 0;
}

void Logic_3::touchMove(const Vec2& prev, const Vec2& cur) {
    OperateLogic::touchMove(prev, cur);
    // The point tested is the one the finger has just left, so foam trails one move behind it.
    if (isInRect(prev)) {
        createBubbles(prev);
    }
}

void Logic_3::touchEnd(const Vec2& point) {
    OperateLogic::touchEnd(point);
    // Sent on every release, whether or not the rub made a bubble.
    sendLogicEvent(kDoneEvent);
}

Sprite* Logic_3::addBubble(const Vec2& point, int zOrder) {
    Node* node = getNode();
    Sprite* bubble = node != nullptr ? Sprite::create(bubblePath) : nullptr;
    if (bubble == nullptr) {
        return nullptr;
    }
    bubble->setPosition(point);
    bubble->setScale(kBubbleStartScale);
    node->addChild(bubble, zOrder);
    // Joining the results is what lets the clearing find the bubble later and what the size cap
    // counts.
    addResult(bubble);
    return bubble;
}

// Lets through one bubble, then shuts the gate until a timer opens it again, so fast moves make at
// most about 50 bubbles a second.
void Logic_3::createBubbles(const Vec2& point) {
    if (!canCreate) {
        return;
    }
    Sprite* bubble = addBubble(point, 0);
    if (bubble == nullptr) {
        canCreate = true;
        return;
    }
    bubble->runAction(ScaleTo::create(0.3f, 1.0f));
    canCreate = false;
    // Repeat count 0 with a delay makes this a single call after 0.02 seconds.
    scheduler()->schedule([this](float dt) { canCreateBubbles(dt); }, this, 0.0f, 0, kThrottleSeconds, false,
                          kThrottleKey);
}

void Logic_3::canCreateBubbles(float) {
    canCreate = true;
}

void Logic_3::clearResults() {
    // The temporary remover is used for its fade time only. Its destructor stops a pass under its
    // own address, so no other remover's timer is touched.
    FoamRemoval(this, resultList(), {0.0f, 0, 0.0f, 0.3f}).clear();
}

OperateLogic* Logic_1_ext::createRuntime() {
    return engine::create<Logic_1_ext>();
}

void Logic_1_ext::addGrowingBubble(const Vec2& point) {
    Sprite* bubble = addBubble(point, -1);
    if (bubble == nullptr) {
        canCreate = true;
        return;
    }
    const long r = lrand48();
    // The last digit of the random number picks one of ten final sizes from 0.5 to 1.4: 37 gives 7
    // and so 1.2.
    bubble->runAction(ScaleTo::create(0.1f, 0.5f + static_cast<float>(r % 10) / 10.0f));
}

void Logic_1_ext::createBubbles(const Vec2& point) {
    // The cap is tested before adding, so 150 results still let one more in and 151 do not. The
    // gate is read but not shut here, which is why each qualifying move gets its bubble.
    if (!canCreate || (capped() && resultList().size() > kMaxResultsBeforeAdding)) {
        return;
    }
    addGrowingBubble(point);
}

OperateLogic* MyLogic_1::createRuntime() {
    return engine::create<MyLogic_1>();
}

OperateLogic* Logic_5_ext::createRuntime() {
    return engine::create<Logic_5_ext>();
}

OperateLogic* MyLogic_5::createRuntime() {
    return engine::create<MyLogic_5>();
}

void FoamRemoval::start(const Vec2& point) {
    point_ = point;
    scheduler()->schedule([this](float) { pass(); }, this, numbers_.interval, false, kPassKey);
}

void FoamRemoval::stop() {
    scheduler()->unschedule(kPassKey, this);
}

bool FoamRemoval::isRunning() const {
    return scheduler()->isScheduled(kPassKey, this);
}

bool FoamRemoval::crossed(const Node* node) const {
    const Rect rect(node->convertToWorldSpaceAR(Vec2::ZERO), node->getContentSize());
    for (int i = 1; i <= numbers_.samples; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(numbers_.samples);
        // The samples lie on a line of slope 1 that reaches the finger at t = 1. For a finger at
        // (200, 300) and 20 samples, i = 10 tests (100, 200) and i = 20 tests (200, 300);
        // neighbouring samples are 10 apart in x.
        if (rect.containsPoint({t * point_.x, t * point_.x + point_.y - point_.x})) {
            return true;
        }
    }
    return false;
}

void FoamRemoval::pass() {
    std::vector<RefPtr<Node>>& results = results_;
    int removed = 0;
    // After a removal the index moves on: the result that slid into the freed place waits.
    for (std::size_t i = 0; i < results.size() && removed < kMaxRemovalsPerPass; ++i) {
        if (!crossed(results[i].get())) {
            continue;
        }
        results[i]->runAction(Sequence::create(
            {ScaleTo::create(numbers_.shrinkSeconds, kBubbleStartScale), RemoveSelf::create()}));
        // Leaving the list at once keeps a later pass from picking the shrinking bubble again; its
        // parent holds it until RemoveSelf runs. With A, B and C all crossed, A goes at index 0
        // and C at index 1, while B stays for the next pass.
        results.erase(results.begin() + static_cast<std::ptrdiff_t>(i));
        ++removed;
    }
}

void FoamRemoval::addNode(const std::vector<Node*>& nodes) {
    for (Node* node : nodes) {
        owner_->addResult(node);
    }
}

void FoamRemoval::clear() {
    std::vector<RefPtr<Node>>& results = results_;
    for (const RefPtr<Node>& result : results) {
        result->runAction(Sequence::create({FadeOut::create(numbers_.fadeSeconds), RemoveSelf::create()}));
    }
    // The list is empty at once, although the nodes stay on screen until their fade ends.
    results.clear();
}

OperateLogic* Logic_4::createRuntime() {
    return engine::create<Logic_4>();
}

void Logic_4::touchDown(const Vec2& point) {
    OperateLogic::touchDown(point);
    removal.start(point);
}

void Logic_4::touchMove(const Vec2& prev, const Vec2& cur) {
    OperateLogic::touchMove(prev, cur);
    // Moves only update the point; the timer does the removing, so the number of passes does not
    // depend on how often the finger moves.
    removal.moveTo(cur);
}

void Logic_4::touchEnd(const Vec2& point) {
    OperateLogic::touchEnd(point);
    removal.stop();
}

void Logic_4::clearResults() {
    removal.clear();
}

void Logic_4::addNode(const std::vector<Node*>& nodes) {
    removal.addNode(nodes);
}

void Logic_4::checkBubbles(float) {
    removal.pass();
}

// With 0.1 instead of 0.3 seconds between passes and ten removals a pass, this one can clear about
// 100 bubbles a second against about 33.
OperateLogic* MyLogic_e4::createRuntime() {
    return engine::create<MyLogic_e4>();
}

// Registered in this order when the library loads.
CreateDynamic* Logic_3::Logic_3gd = new CreateDynamic("Logic_3", &Logic_3::createRuntime);
CreateDynamic* Logic_1_ext::Logic_1_extgd = new CreateDynamic("Logic_1_ext", &Logic_1_ext::createRuntime);
CreateDynamic* Logic_5_ext::Logic_5_extgd = new CreateDynamic("Logic_5_ext", &Logic_5_ext::createRuntime);
CreateDynamic* Logic_4::Logic_4gd = new CreateDynamic("Logic_4", &Logic_4::createRuntime);
CreateDynamic* MyLogic_1::MyLogic_1gd = new CreateDynamic("MyLogic_1", &MyLogic_1::createRuntime);
CreateDynamic* MyLogic_5::MyLogic_5gd = new CreateDynamic("MyLogic_5", &MyLogic_5::createRuntime);
CreateDynamic* MyLogic_e4::MyLogic_e4gd = new CreateDynamic("MyLogic_e4", &MyLogic_e4::createRuntime);
