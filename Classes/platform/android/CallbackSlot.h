#pragma once

#include "Classes/platform/android/CallbackConnection.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>

// One callback that the platform side calls back into the game with (an ad event, a permission
// answer). It is invoked through a copy, so the callback may reset or replace its own slot while it
// runs; a callback given with connect() ends with the connection its owner keeps.
template <class... Args> class CallbackSlot {
public:
    using Function = std::function<void(Args...)>;

    CallbackSlot() : state_(std::make_shared<State>()) {}
    CallbackSlot(const CallbackSlot&) = delete;
    CallbackSlot& operator=(const CallbackSlot&) = delete;

    // For owners that live for the whole run.
    void set(Function function) {
        state_->function = std::move(function);
        ++state_->generation;
    }

    // For owners that may end first: the slot empties when the returned connection ends.
    [[nodiscard]] CallbackConnection connect(Function function) {
        set(std::move(function));
        std::weak_ptr<State> weak = state_;
        const uint64_t generation = state_->generation;
        return CallbackConnection([weak, generation] {
            if (auto state = weak.lock(); state && state->generation == generation) {
                state->function = nullptr;
                ++state->generation;
            }
        });
    }

    void reset() { set(nullptr); }
    explicit operator bool() const { return static_cast<bool>(state_->function); }

    // Calls the callback when one is set; answers whether one was.
    bool operator()(Args... args) const {
        Function copy = state_->function;
        if (!copy) {
            return false;
        }
        copy(args...);
        return true;
    }

private:
    struct State {
        Function function;
        uint64_t generation = 0;
    };
    std::shared_ptr<State> state_;
};
