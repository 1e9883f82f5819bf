#include "Classes/components/KeypadDispatchCenter.h"

#include "Classes/GameController.h"
#include "Classes/codebase_mine/core/utils/NodeHelper.h"
#include "Classes/components/KeypadDelegate.h"
#include "engine/2d/Director.h"
#include "engine/2d/EventDispatcher.h"
#include "engine/2d/EventKeyboard.h"
#include "engine/2d/EventListenerKeyboard.h"
#include "engine/base/Log.h"

#include <algorithm>

using namespace engine;

namespace {
const char* const kTag = "KeypadDispatchCenter";
constexpr int kKeyboardPriority = 1;
} // namespace

KeypadDispatchCenter::KeypadDispatchCenter() {
    Log::print(LogPriority::Debug, kTag, "%s", "KeypadDispatchCenter");
    listener_ = EventListenerKeyboard::create();
    listener_->onKeyPressed = [](int keyCode, Event*) {
        Log::print(LogPriority::Debug, kTag, "onKeyPressed keyCode = %d", keyCode);
    };
    listener_->onKeyReleased = [this](int keyCode, Event*) {
        Log::print(LogPriority::Debug, kTag, "onKeyReleased keyCode = %d", keyCode);
        if (keyCode == KeyCode::Back) {
            keyBackClicked();
        }
    };
}

void KeypadDispatchCenter::ensureListening() {
    // Someone clearing every listener (a test, a teardown) must not leave the back key dead.
    EventDispatcher* dispatcher = Director::getInstance()->getEventDispatcher();
    if (!dispatcher->hasEventListener(listener_.get())) {
        dispatcher->addEventListenerWithFixedPriority(listener_.get(), kKeyboardPriority);
    }
}

KeypadDispatchCenter::~KeypadDispatchCenter() {
    if (listener_) {
        Director::getInstance()->getEventDispatcher()->removeEventListener(listener_.get());
    }
}

void KeypadDispatchCenter::addDelegate(Ref* object) {
    if (!Log::check(object != nullptr, "addDelegate with a null object")) {
        return;
    }
    ensureListening();
    delegates_.emplace_back(object);
}

void KeypadDispatchCenter::removeDelegate(Ref* object) {
    std::erase_if(delegates_, [object](const RefPtr<Ref>& entry) { return entry.get() == object; });
}

bool KeypadDispatchCenter::isListed(const Ref* object) const {
    return std::any_of(delegates_.begin(), delegates_.end(),
                       [object](const RefPtr<Ref>& entry) { return entry.get() == object; });
}

void KeypadDispatchCenter::keyBackClicked() {
    // Nobody could answer a question opened now: the next scene is on its way, or the scene's own
    // animation holds the screen.
    const GameController* controller = GameController::peekInstance();
    if ((controller != nullptr && controller->isChangingScene()) ||
        NodeHelper::getInstance()->isScreenLocked()) {
        Log::print(LogPriority::Debug, kTag, "%s", "back key ignored while the screen is locked");
        return;
    }
    // A delegate may leave the list (a dialog closing itself) while it is asked; the copy keeps the
    // walk and every entry alive; an entry removed meanwhile is not asked.
    const std::vector<RefPtr<Ref>> snapshot = delegates_;
    for (auto it = snapshot.rbegin(); it != snapshot.rend(); ++it) {
        if (!isListed(it->get())) {
            continue;
        }
        if (auto* delegate = dynamic_cast<KeypadDelegate*>(it->get())) {
            if (delegate->onBackKeyDown()) {
                return;
            }
        }
    }
}

void KeypadDispatchCenter::keyMenuClicked() {}
