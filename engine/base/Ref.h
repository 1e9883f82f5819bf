#pragma once

#include <memory>

namespace engine {

// Reference-counted base of every engine object shared between owners.
// A new object starts with one reference, held by whoever created it. `release()` drops one and
// deletes the object at zero; `autorelease()` hands one reference to the AutoreleasePool, which
// drops it at the end of the current frame.
//
// Objects are made with `engine::create<T>(args...)` (Create.h): allocate, `init(args...)`,
// autorelease, or null when init fails. `WeakRef<T>` answers "is it still alive?" without owning.
class Ref {
public:
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;
    virtual ~Ref();

    void retain();
    void release();
    // Hands one reference to the pool; returns this for chaining.
    Ref* autorelease();
    unsigned int getReferenceCount() const { return referenceCount_; }

    // The flag weak references share: true until this object is destroyed. Made on first request,
    // so objects nobody watches pay for one empty pointer only.
    std::shared_ptr<const bool> aliveFlag() const;

protected:
    Ref() = default;

private:
    unsigned int referenceCount_ = 1;
    mutable std::shared_ptr<bool> alive_;
};

} // namespace engine
