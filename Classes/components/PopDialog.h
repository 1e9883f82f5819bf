#pragma once

#include "Classes/components/WynLayer.h"
#include "engine/base/Create.h"
#include "engine/ui/Widget.h"

#include <cstdint>
#include <functional>
#include <string>

// The modal yes/no question box, loaded from a layout file. One at a time.
class PopDialog : public WynLayer {
    friend struct engine::CreateAccess;

public:
    static constexpr const char* kLayoutFile = "studio/ui/popup.json";
    static constexpr const char* kOpenSound = "sound/ui/button_common1.mp3";
    static constexpr uint32_t kDialogTag = 1124;
    static constexpr int kDialogZOrder = 65535;
    static constexpr int kRootZOrder = 10;

    // Opens a dialog in the parent unless one is open; returns the open one (null when it could not
    // be built). The text is remembered either way; an open dialog keeps its text and callback.
    static PopDialog* showInNode(engine::Node* parent, const std::string& text,
                                 std::function<void(bool)> callback);
    static PopDialog* create();
    // The open dialog, null when none.
    static PopDialog* getCurrent() { return s_current; }

    ~PopDialog() override;
    void onEnter() override;
    void onExit() override;
    bool init() override;
    // Closes without an answer; the key counts as handled.
    bool onBackKeyDown() override;

    void pop(engine::Node* parent);
    void close();
    engine::Widget* getRoot() const { return root_; }

protected:
    PopDialog() = default;

private:
    void btnCallback(engine::Ref* sender, engine::Widget::TouchEventType type);

    static PopDialog* s_current;
    static std::string s_text;

    engine::Widget* root_ = nullptr;
    std::function<void(bool)> callback_;
};
