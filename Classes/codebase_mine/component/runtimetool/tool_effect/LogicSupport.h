#pragma once

#include <string>

namespace engine {
class Armature;
class Scheduler;
class Bone;
class Node;
} // namespace engine

class ToolBean;

// What the game's tool logics share: their log tag and messages, and the bean's model and bones.
namespace logic_support {

constexpr const char* kTag = "ToolLogic";
constexpr const char* kNotArmature = "传入数据与逻辑处理类所需数据不符...";
constexpr const char* kBeginEvent = "logic_begin";
constexpr const char* kMoveEvent = "logic_move";
constexpr const char* kDoneEvent = "logic_done";
constexpr const char* kClickEvent = "logic_click";

// The bean's model when it is an armature; null otherwise (or without a bean).
engine::Armature* armatureOf(const ToolBean* bean);
// The armature's bone of that name; null without an armature, for an empty name or no such bone.
engine::Bone* boneOf(const engine::Armature* armature, const std::string& name);
// The node the bone shows now; null without a bone.
engine::Node* displayOf(const engine::Bone* bone);
// The engine's scheduler, which runs the logics' timed passes.
engine::Scheduler* scheduler();
// Logs the message at error priority under the logic tag.
void logError(const char* format, const std::string& value);
void logError(const char* message);

} // namespace logic_support
