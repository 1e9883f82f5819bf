/*
 * Turns touch moves over an armature's bones into picture changes and events for the scene.
 * dataRefresh has to run before the touches: it finds the armature and stores a world rectangle
 * for each matching bone in rects. A touchMove then asks isInRect which rectangle holds the point
 * where the move began, and the logics that change a picture fetch its bone through regionBone.
 * Logic_7 stands apart: it keeps no rectangles and passes touches on without looking at where they
 * fall. The static objects at the end register a factory for each class under its name.
 */
#include "Classes/codebase_mine/component/runtimetool/tool_effect/RegionLogics.h"

#include "Classes/codebase_mine/component/runtimetool/tool_effect/LogicSupport.h"
#include "Classes/codebase_mine/core/utils/FrameWorkHelper.h"
#include "Classes/components/runtimetool/CreateDynamic.h"
#include "Classes/components/runtimetool/ToolBean.h"
#include "engine/armature/Armature.h"
#include "engine/armature/Bone.h"
#include "engine/base/Create.h"
#include "engine/base/Log.h"
#include "engine/particle/ParticleSystemQuad.h"

#include <vector>

using namespace engine;
using namespace logic_support;

OperateLogic* OperateLogic_rect::createRuntime() {
    return engine::create<OperateLogic_rect>();
}

void OperateLogic_rect::dataRefresh() {
    OperateLogic::dataRefresh();
    buildRects(0.0f, 0.0f);
}

// The rectangle is written only on success, so callers must test the result before they use it.
bool OperateLogic_rect::displayRect(Bone* bone, Rect& rect) {
    Node* display = displayOf(bone);
    if (display == nullptr) {
        return false;
    }
    rect = Rect(display->convertToWorldSpace(Vec2::ZERO), display->getContentSize());
    return true;
}

void OperateLogic_rect::buildRects(float growLeftBottom, float growSize) {
    armature = armatureOf(getBean());
    if (armature == nullptr) {
        return;
    }
    rects.clear();
    const std::string& part = getBean()->boneName;
    for (const auto& [name, bone] : armature->getBones()) {
        Rect rect;
        // The match is by substring: "arm" selects both "arm_left" and "forearm". An empty bone
        // name is found in any string, so every bone with a display becomes a region.
        if (name.find(part) == std::string::npos || !displayRect(bone.get(), rect)) {
            continue;
        }
        // The corner moves out by the first value and the size grows by the second, so the right
        // and top edges gain the difference. With 20 and 50, a box from 100 to 200 becomes 80 to
        // 230.
        rect.origin -= Vec2(growLeftBottom, growLeftBottom);
        rect.size = Size(rect.size.width + growSize, rect.size.height + growSize);
        rects[name] = rect;
    }
}

std::string OperateLogic_rect::isInRect(const Vec2& point) const {
    for (const auto& [name, rect] : rects) {
        if (rect.containsPoint(point)) {
            return name;
        }
    }
    return kNoRect;
}

Bone* OperateLogic_rect::regionBone(const std::string& name) const {
    return name == kNoRect ? nullptr : boneOf(armature, name);
}

OperateLogic* Logic_5::createRuntime() {
    return engine::create<Logic_5>();
}

void Logic_5::touchMove(const Vec2& prev, const Vec2& cur) {
    OperateLogic::touchMove(prev, cur);
    // The test uses the point where the move started, so the point it reaches counts only once
    // another move starts from there.
    const std::string name = isInRect(prev);
    if (name == kNoRect) {
        return;
    }
    // The event needs a bone that can still be found, while the region is erased below in either
    // case.
    if (Bone* bone = regionBone(name)) {
        if (Node* display = displayOf(bone)) {
            display->setOpacity(255);
        }
        sendLogicEvent(kDoneEvent, name);
    }
    // Each region answers once until the next refresh.
    rects.erase(name);
}

OperateLogic* Logic_6::createRuntime() {
    return engine::create<Logic_6>();
}

void Logic_6::touchMove(const Vec2& prev, const Vec2& cur) {
    OperateLogic::touchMove(prev, cur);
    const std::string name = isInRect(prev);
    // A miss needs no test of its own, because regionBone turns "no_rect" into null. The region
    // stays in the map, so further moves inside it send the event again.
    if (Bone* bone = regionBone(name)) {
        if (Node* display = displayOf(bone)) {
            display->setOpacity(0);
        }
        sendLogicEvent(kDoneEvent, name);
    }
}

// Differs from Logic_6 only in the class it creates; the touch handling is inherited.
OperateLogic* MyLogic_e6::createRuntime() {
    return engine::create<MyLogic_e6>();
}

OperateLogic* Logic_7::createRuntime() {
    return engine::create<Logic_7>();
}

void Logic_7::touchDown(const Vec2& point) {
    OperateLogic::touchDown(point);
    sendLogicEvent(kBeginEvent);
}

void Logic_7::touchMove(const Vec2& prev, const Vec2& cur) {
    OperateLogic::touchMove(prev, cur);
    sendLogicEvent(kMoveEvent);
}

void Logic_7::touchEnd(const Vec2& point) {
    OperateLogic::touchEnd(point);
    sendLogicEvent(kDoneEvent);
}

void Logic_7::touchClick(const Vec2& point) {
    OperateLogic::touchClick(point);
    sendLogicEvent(kClickEvent);
}

OperateLogic* Logic_8::createRuntime() {
    return engine::create<Logic_8>();
}

void Logic_8::touchMove(const Vec2& prev, const Vec2&) {
    const std::string name = isInRect(prev);
    Bone* bone = regionBone(name);
    if (bone == nullptr) {
        return;
    }
    // The old count is compared, so with a threshold of 40 the first 41 moves only count and the
    // 42nd acts. One counter serves all regions, and moves outside them leave it unchanged.
    if (rubCount++ <= threshold()) {
        return;
    }
    rubCount = 0;
    Node* display = displayOf(bone);
    // Opacity must be at least 51 before the wear step, or the unsigned subtraction below would
    // wrap to a high value. A picture at 255 goes through 204, 153, 102 and 51 to 0, so it answers
    // five times.
    if (display == nullptr || display->getOpacity() <= 50) {
        return;
    }
    sendLogicEvent(kDoneEvent, name);
    // A particle file that cannot be read adds nothing; the wear goes on.
    ParticleSystemQuad* particle =
        getBean()->particle.empty() ? nullptr : ParticleSystemQuad::create(getBean()->particle);
    Node* node = getNode();
    if (particle != nullptr && node != nullptr) {
        // A finished particle system takes itself off the node; otherwise each wear step would
        // leave one behind.
        particle->setAutoRemoveOnFinish(true);
        particle->setPosition(prev);
        node->addChild(particle);
    }
    display->setOpacity(static_cast<uint8_t>(display->getOpacity() - kWearStep));
}

OperateLogic* MyLogic_e8::createRuntime() {
    return engine::create<MyLogic_e8>();
}

void MyLogic_e8::dataRefresh() {
    // Calls the base of OperateLogic_rect directly, which avoids building plain rectangles that
    // the grown ones would replace at once.
    OperateLogic::dataRefresh();
    buildRects(20.0f, 50.0f);
}

OperateLogic* MyLogic_3::createRuntime() {
    return engine::create<MyLogic_3>();
}

void MyLogic_3::dataRefresh() {
    armature = armatureOf(getBean());
    if (armature == nullptr) {
        logError(kNotArmature);
        return;
    }
    std::vector<std::string> names;
    // The bone name is a braced list here, and its items are exact names instead of substrings:
    // "{a,b}" asks for the bones "a" and "b". Text without such braces adds no regions.
    if (!FrameWorkHelper::splitWithForm(getBean()->boneName, names)) {
        return;
    }
    for (const std::string& name : names) {
        Log::print(LogPriority::Debug, kTag, "bone name = %s", name.c_str());
        Rect rect;
        if (displayRect(boneOf(armature, name), rect)) {
            rects.emplace(name, rect);
        }
    }
}

void MyLogic_3::touchMove(const Vec2& prev, const Vec2&) {
    const std::string name = isInRect(prev);
    if (name != kNoRect) {
        sendLogicEvent(kDoneEvent, name);
    }
}

// Registered in this order when the library loads.
CreateDynamic* OperateLogic_rect::OperateLogic_rectgd =
    new CreateDynamic("OperateLogic_rect", &OperateLogic_rect::createRuntime);
CreateDynamic* Logic_5::Logic_5gd = new CreateDynamic("Logic_5", &Logic_5::createRuntime);
CreateDynamic* Logic_6::Logic_6gd = new CreateDynamic("Logic_6", &Logic_6::createRuntime);
CreateDynamic* Logic_7::Logic_7gd = new CreateDynamic("Logic_7", &Logic_7::createRuntime);
CreateDynamic* Logic_8::Logic_8gd = new CreateDynamic("Logic_8", &Logic_8::createRuntime);
CreateDynamic* MyLogic_3::MyLogic_3gd = new CreateDynamic("MyLogic_3", &MyLogic_3::createRuntime);
CreateDynamic* MyLogic_e6::MyLogic_e6gd = new CreateDynamic("MyLogic_e6", &MyLogic_e6::createRuntime);
CreateDynamic* MyLogic_e8::MyLogic_e8gd = new CreateDynamic("MyLogic_e8", &MyLogic_e8::createRuntime);
