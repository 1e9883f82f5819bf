/*
 * Deletes an object when its last reference goes; the count is a plain integer, so threads must
 * not share it unguarded.
 */
#include "engine/base/Ref.h"

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"

namespace engine {

Ref::~Ref() {
    // Holders of the flag share its ownership, so they can read it after the object is gone.
    if (alive_) {
        *alive_ = false;
    }
}

void Ref::retain() {
    ++referenceCount_;
}

void Ref::release() {
    if (!Log::check(referenceCount_ > 0, "release of an object with no reference left")) {
        return;
    }
    if (--referenceCount_ == 0) {
        delete this;
    }
}

Ref* Ref::autorelease() {
    AutoreleasePool::getInstance()->addObject(this);
    return this;
}

std::shared_ptr<const bool> Ref::aliveFlag() const {
    if (!alive_) {
        alive_ = std::make_shared<bool>(true);
    }
    return alive_;
}

} // namespace engine
