#pragma once

#include "engine/base/Ref.h"

#include <memory>

namespace engine {

// Watches a Ref-derived object without owning it: `get()` gives the object while it lives and null
// once it has been destroyed. For callbacks and timers that must not call into a dead object.
template <class T> class WeakRef {
public:
    WeakRef() = default;
    WeakRef(T* object) : object_(object) {
        if (object_ != nullptr) {
            alive_ = object_->aliveFlag();
        }
    }

    T* get() const { return alive() ? object_ : nullptr; }
    bool alive() const { return alive_ && *alive_; }
    explicit operator bool() const { return alive(); }
    void reset() { *this = WeakRef(); }

private:
    T* object_ = nullptr;
    std::shared_ptr<const bool> alive_;
};

} // namespace engine
