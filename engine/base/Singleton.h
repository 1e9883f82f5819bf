#pragma once

#include "engine/base/Ref.h"

#include <type_traits>

namespace engine {

// The one singleton pattern of the engine and the game: `getInstance()` builds the instance on first
// use with its default constructor and does nothing else (set-up with side effects is an explicit
// call of its own); `peekInstance()` answers the instance or null without building one, for code
// such as destructors that must not bring a singleton to life. The instance lives for the whole
// run; only `destroyInstance()` (a bridge's native destroy entry, a test) ends it early: a Ref
// type is released, any other deleted.
// T derives from Singleton<T> and, when its constructor is private, befriends Singleton<T>.
// Main-thread only, like everything else in the engine.
template <class T> class Singleton {
public:
    static T* getInstance() {
        if (instance_ == nullptr) {
            instance_ = new T();
        }
        return instance_;
    }
    static T* peekInstance() { return instance_; }
    static void destroyInstance() {
        T* old = instance_;
        instance_ = nullptr;
        if constexpr (std::is_base_of_v<Ref, T>) {
            // Timers or listeners may still hold it for a moment; they let go in turn.
            if (old != nullptr) {
                old->release();
            }
        } else {
            delete old;
        }
    }

    Singleton(const Singleton&) = delete;
    Singleton& operator=(const Singleton&) = delete;

protected:
    Singleton() = default;
    ~Singleton() = default;

    // Puts `replacement` (or null) in the instance's place and hands back the one it replaces,
    // neither built nor destroyed: a test's stand-in answering for the real instance.
    static T* replaceInstance(T* replacement) {
        T* old = instance_;
        instance_ = replacement;
        return old;
    }

private:
    inline static T* instance_ = nullptr;
};

} // namespace engine
