#include "engine/base/Ref.h"

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"

namespace engine {

Ref::~Ref() = default;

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
    AutoreleasePool::getInstance().addObject(this);
    return this;
}

} // namespace engine
