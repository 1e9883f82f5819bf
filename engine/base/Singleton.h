#pragma once

namespace engine {

// The one singleton pattern of the engine and the game: `getInstance()` builds the instance on first
// use with its default constructor and does nothing else (set-up with side effects is an explicit
// call of its own); `peekInstance()` answers the instance or null without building one, for code
// such as destructors that must not bring a singleton to life. The instance lives for the whole
// run; only `destroyInstance()` (a bridge's native destroy entry) ends it early.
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
        delete old;
    }

    Singleton(const Singleton&) = delete;
    Singleton& operator=(const Singleton&) = delete;

protected:
    Singleton() = default;
    ~Singleton() = default;

private:
    inline static T* instance_ = nullptr;
};

} // namespace engine
