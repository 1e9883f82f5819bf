#pragma once

#include "engine/base/Singleton.h"

#include <cstddef>
#include <vector>

namespace engine {

class Ref;

// Holds the references handed over by `Ref::autorelease()` and drops them when cleared. The
// Director clears it once at the end of every frame and in `Director::reset()`.
// The pool is never destroyed, so releases made while the process exits are harmless.
class AutoreleasePool : public Singleton<AutoreleasePool> {
    friend class Singleton<AutoreleasePool>;

public:
    AutoreleasePool(const AutoreleasePool&) = delete;
    AutoreleasePool& operator=(const AutoreleasePool&) = delete;

    void addObject(Ref* object);
    // Releases every held reference, once per autorelease call. Objects autoreleased while the
    // pool is being cleared are released in the same call.
    void clear();
    bool contains(const Ref* object) const;
    std::size_t size() const { return objects_.size(); }
    bool isClearing() const { return clearing_; }

private:
    AutoreleasePool() = default;

    std::vector<Ref*> objects_;
    bool clearing_ = false;
};

} // namespace engine
