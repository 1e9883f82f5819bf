#pragma once

#include "engine/2d/EventListenerCustom.h"
#include "engine/base/RefPtr.h"

#include <functional>
#include <vector>

namespace engine {
class EventCustom;
}

// The logic events "logic_done", "logic_begin" and "logic_move" routed to a layer's hooks for as
// long as this member lives (the bath and spa base layers hold one).
class LogicEventListeners {
public:
    using Hook = std::function<void(engine::EventCustom*)>;

    LogicEventListeners() = default;
    LogicEventListeners(const LogicEventListeners&) = delete;
    LogicEventListeners& operator=(const LogicEventListeners&) = delete;
    ~LogicEventListeners();

    void listen(Hook done, Hook begin, Hook move);
    // The layer's logicDone, logicBegin and logicMove.
    template <class Layer> void listenTo(Layer* layer) {
        listen([layer](engine::EventCustom* event) { layer->logicDone(event); },
               [layer](engine::EventCustom* event) { layer->logicBegin(event); },
               [layer](engine::EventCustom* event) { layer->logicMove(event); });
    }

private:
    std::vector<engine::RefPtr<engine::EventListenerCustom>> listeners_;
};
