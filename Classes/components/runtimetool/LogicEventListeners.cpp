/*
 * Subscribes a layer's hooks to the three logic events and holds the listeners, so that destroying
 * this object unsubscribes them.
 */
#include "Classes/components/runtimetool/LogicEventListeners.h"

#include "engine/2d/Director.h"
#include "engine/2d/EventDispatcher.h"

using namespace engine;

LogicEventListeners::~LogicEventListeners() {
    EventDispatcher* dispatcher = Director::getInstance()->getEventDispatcher();
    for (const RefPtr<EventListenerCustom>& listener : listeners_) {
        dispatcher->removeEventListener(listener.get());
    }
}

// A second call adds three more listeners beside the earlier ones; the destructor removes them
// all.
void LogicEventListeners::listen(Hook done, Hook begin, Hook move) {
    EventDispatcher* dispatcher = Director::getInstance()->getEventDispatcher();
    listeners_.emplace_back(dispatcher->addCustomEventListener("logic_done", std::move(done)));
    listeners_.emplace_back(dispatcher->addCustomEventListener("logic_begin", std::move(begin)));
    listeners_.emplace_back(dispatcher->addCustomEventListener("logic_move", std::move(move)));
}
