#pragma once

#include <functional>
#include <utility>

// Ties a callback stored in a slot to the life of its owner: the owner keeps the connection as a
// member, and when the owner goes, the connection empties the slot (unless the slot has been given
// another callback since).
class CallbackConnection {
public:
    CallbackConnection() = default;
    explicit CallbackConnection(std::function<void()> release) : release_(std::move(release)) {}
    ~CallbackConnection() { disconnect(); }

    CallbackConnection(const CallbackConnection&) = delete;
    CallbackConnection& operator=(const CallbackConnection&) = delete;
    CallbackConnection(CallbackConnection&& other) noexcept : release_(std::exchange(other.release_, {})) {}
    CallbackConnection& operator=(CallbackConnection&& other) noexcept {
        if (this != &other) {
            disconnect();
            release_ = std::exchange(other.release_, {});
        }
        return *this;
    }

    void disconnect() {
        if (auto release = std::exchange(release_, {})) {
            release();
        }
    }
    bool connected() const { return static_cast<bool>(release_); }

private:
    std::function<void()> release_;
};
