#pragma once

namespace engine {

// Reference-counted base of every engine object shared between owners.
// A new object starts with one reference, held by whoever created it. `release()` drops one and
// deletes the object at zero; `autorelease()` hands one reference to the AutoreleasePool, which
// drops it at the end of the current frame.
//
// Two-step creation convention for subclasses:
//     static T* create(args) { auto* t = new T; if (!t->init(args)) { delete t; return nullptr; }
//                              t->autorelease(); return t; }
// so `create` gives an object that dies at frame end unless someone retains it.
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

protected:
    Ref() = default;

private:
    unsigned int referenceCount_ = 1;
};

} // namespace engine
