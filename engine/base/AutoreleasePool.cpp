#include "engine/base/AutoreleasePool.h"

#include "engine/base/Ref.h"

#include <algorithm>

namespace engine {

void AutoreleasePool::addObject(Ref* object) {
    if (object != nullptr) {
        objects_.push_back(object);
    }
}

void AutoreleasePool::clear() {
    clearing_ = true;
    // A destructor run here may autorelease more objects; keep going until nothing is left.
    while (!objects_.empty()) {
        std::vector<Ref*> batch;
        batch.swap(objects_);
        for (Ref* object : batch) {
            object->release();
        }
    }
    clearing_ = false;
}

bool AutoreleasePool::contains(const Ref* object) const {
    return std::find(objects_.begin(), objects_.end(), object) != objects_.end();
}

} // namespace engine
