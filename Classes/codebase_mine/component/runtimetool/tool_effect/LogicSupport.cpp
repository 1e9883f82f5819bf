/*
 * Lookups the tool logics chain from bean to armature to bone to shown node: a missing link passes
 * on as null, so a caller tests once at the end.
 */
#include "Classes/codebase_mine/component/runtimetool/tool_effect/LogicSupport.h"

#include "Classes/components/runtimetool/ToolBean.h"
#include "engine/2d/Director.h"
#include "engine/armature/Armature.h"
#include "engine/armature/Bone.h"
#include "engine/base/Log.h"

using namespace engine;

namespace logic_support {

Armature* armatureOf(const ToolBean* bean) {
    return bean != nullptr ? bean->model : nullptr;
}

Bone* boneOf(const Armature* armature, const std::string& name) {
    if (armature == nullptr || name.empty()) {
        return nullptr;
    }
    return armature->getBone(name);
}

Node* displayOf(const Bone* bone) {
    return bone != nullptr ? bone->getDisplayRenderNode() : nullptr;
}

Scheduler* scheduler() {
    return Director::getInstance()->getScheduler();
}

// The format is handed on with the value as its single argument, so it needs exactly one %s.
void logError(const char* format, const std::string& value) {
    Log::print(LogPriority::Error, kTag, format, value.c_str());
}

void logError(const char* message) {
    Log::error(kTag, message);
}

} // namespace logic_support
