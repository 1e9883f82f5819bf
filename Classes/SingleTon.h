#pragma once

// Base of the game's plain singletons: one function-local instance, built on first use (thread
// safe) and destroyed at program exit. T befriends SingleTon<T> when its constructor is private.
template <class T> class SingleTon {
public:
    static T* getInstance() {
        static T instance;
        return &instance;
    }

    SingleTon(const SingleTon&) = delete;
    SingleTon& operator=(const SingleTon&) = delete;

protected:
    SingleTon() = default;
    ~SingleTon() = default;
};
