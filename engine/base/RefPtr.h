#pragma once

#include <cstddef>
#include <utility>

namespace engine {

// Holds one reference to a Ref-derived object: retains on taking a pointer, releases when it lets
// go. `RefPtr<T>(T::create())` keeps an autoreleased object alive past the frame's end.
template <class T> class RefPtr {
public:
    RefPtr() = default;
    RefPtr(std::nullptr_t) {}
    RefPtr(T* object) : object_(object) { retainObject(); }
    RefPtr(const RefPtr& other) : object_(other.object_) { retainObject(); }
    RefPtr(RefPtr&& other) noexcept : object_(std::exchange(other.object_, nullptr)) {}
    template <class U> RefPtr(const RefPtr<U>& other) : object_(other.get()) { retainObject(); }
    ~RefPtr() { releaseObject(); }

    // Takes over the reference a freshly made object starts with (`new T`), without retaining.
    static RefPtr adopt(T* object) {
        RefPtr held;
        held.object_ = object;
        return held;
    }

    RefPtr& operator=(const RefPtr& other) {
        reset(other.object_);
        return *this;
    }
    RefPtr& operator=(RefPtr&& other) noexcept {
        if (this != &other) {
            releaseObject();
            object_ = std::exchange(other.object_, nullptr);
        }
        return *this;
    }
    RefPtr& operator=(T* object) {
        reset(object);
        return *this;
    }
    RefPtr& operator=(std::nullptr_t) {
        reset();
        return *this;
    }

    // Retains the new object before releasing the old one, so resetting to the same object is safe.
    void reset(T* object = nullptr) {
        if (object != nullptr) {
            object->retain();
        }
        releaseObject();
        object_ = object;
    }

    // Gives up the held reference to the caller without releasing it.
    T* detach() { return std::exchange(object_, nullptr); }

    T* get() const { return object_; }
    T* operator->() const { return object_; }
    T& operator*() const { return *object_; }
    explicit operator bool() const { return object_ != nullptr; }

    friend bool operator==(const RefPtr& a, const RefPtr& b) { return a.object_ == b.object_; }
    friend bool operator==(const RefPtr& a, const T* b) { return a.object_ == b; }
    friend bool operator==(const RefPtr& a, std::nullptr_t) { return a.object_ == nullptr; }

private:
    void retainObject() {
        if (object_ != nullptr) {
            object_->retain();
        }
    }
    void releaseObject() {
        if (object_ != nullptr) {
            T* old = std::exchange(object_, nullptr);
            old->release();
        }
    }

    T* object_ = nullptr;
};

} // namespace engine
