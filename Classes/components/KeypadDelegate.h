#pragma once

// Something that may handle the device's back key.
class KeypadDelegate {
public:
    virtual ~KeypadDelegate() = default;
    // True when the key was handled; the default declines.
    virtual bool onBackKeyDown() { return false; }
};
