#pragma once

#include "engine/2d/EventListenerCustom.h"
#include "engine/base/RefPtr.h"
#include "engine/base/WeakRef.h"

#include <functional>

namespace engine {
class Node;
class Sprite;
} // namespace engine

class Tool;
class ToolPageControl;
class WynLayer;

// The tool parts the bath, spa and make-up scenes share on top of their CareSceneFrame: the tray
// that carries the tool bar, the tool manager set up under the content layer, the bar shown on its
// last page until the entry glides it to page 1 under its touch lock, and the listener of a
// cancelled tool. A scene holds one beside its frame.
class CareToolTray {
public:
    static constexpr const char* kTrayPicture = "content/public/table.png";
    static constexpr const char* kDotPicture = "content/public/point_1.png";
    static constexpr const char* kSelectedDotPicture = "content/public/point_2.png";
    static constexpr int kManagerZOrder = 50;
    static constexpr float kGlideSeconds = 1.0f;

    using Loader = std::function<ToolPageControl*()>;

    explicit CareToolTray(WynLayer* scene) : scene_(scene) {}
    CareToolTray(const CareToolTray&) = delete;
    CareToolTray& operator=(const CareToolTray&) = delete;
    // Removes the cancel listener.
    ~CareToolTray();

    // The tray just below the screen, on the UI layer; null (logged) without its picture.
    engine::Sprite* addTray();
    // Empties the tool manager, registers it under the content layer, loads the bar through the
    // scene's loader and puts it in the tray on `firstPage` (no page-change callback).
    ToolPageControl* initToolPage(const Loader& load, int firstPage);
    // The entry's tool part, once: the bar glides to page 1 under its touch lock and the tray rises
    // by its height with a sine ease-in over `traySeconds`.
    void glideIn(float traySeconds);
    // An exit's tool part: the tray sinks by its height with a sine ease-in over `traySeconds`.
    void glideOut(float traySeconds);
    // "cancel_current_tool" calls `onCancel` with the interrupted tool (the scene's cancelCurrentTool,
    // which starts with hideCancelled).
    void addCancelListener(std::function<void(Tool*)> onCancel);
    // A cancelled tool's particle system is hidden and every sound effect stops; false (nothing
    // done) when its logic has none.
    static bool hideCancelled(Tool* tool);

    engine::Sprite* getTray() const { return tray_; }
    ToolPageControl* getToolBar() const { return bar_; }

private:
    WynLayer* scene_;
    engine::Sprite* tray_ = nullptr;
    ToolPageControl* bar_ = nullptr;
    engine::RefPtr<engine::EventListenerCustom> cancelListener_;
};
