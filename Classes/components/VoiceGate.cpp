/*
 * Plays a sound effect and shuts a flag until a timed action on the given node opens it again.
 */
#include "Classes/components/VoiceGate.h"

#include "Classes/codebase_mine/core/utils/KJAudioUtil.h"
#include "engine/2d/Node.h"
#include "engine/2d/actions/CallFunc.h"
#include "engine/2d/actions/DelayTime.h"
#include "engine/2d/actions/Sequence.h"

using namespace engine;

bool VoiceGate::play(Node* owner, const std::string& path, float seconds) {
    if (!ready_ || owner == nullptr) {
        return false;
    }
    ready_ = false;
    KJAudioUtil::getInstance()->playEffect(path, false);
    // With seconds at 2.5, a request at 1.0 returns false and plays nothing.
    owner->runAction(
        Sequence::create({DelayTime::create(seconds), CallFunc::create([this] { ready_ = true; })}));
    return true;
}
