#pragma once

#include "Classes/platform/android/CallbackSlot.h"

#include <string>

// What the ad kinds share on the event side: the Java side's events (always on the main thread) go
// first to the event functions, then to the delegate.
template <class Delegate> class AdEvents {
public:
    void setDelegate(Delegate* delegate) { delegate_ = delegate; }
    Delegate* getDelegate() const { return delegate_; }
    // Only the delegate still set is dropped, so a late goodbye cannot drop a newer one.
    void forgetDelegate(Delegate* delegate) {
        if (delegate_ == delegate) {
            delegate_ = nullptr;
        }
    }

    CallbackSlot<> onLoaded;
    CallbackSlot<std::string> onLoadFailed;
    CallbackSlot<> onClicked;
    CallbackSlot<> onExpanded;
    CallbackSlot<> onCollapsed;

protected:
    AdEvents() = default;
    ~AdEvents() = default;

    // The event function first; the delegate is read after it, since the function may change it.
    template <class Slot, class Handler, class... Args>
    void deliver(const Slot& slot, Handler handler, const Args&... args) {
        slot(args...);
        if (delegate_) {
            (delegate_->*handler)(args...);
        }
    }

private:
    Delegate* delegate_ = nullptr;
};
