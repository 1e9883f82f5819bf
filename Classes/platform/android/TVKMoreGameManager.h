#pragma once

#include "engine/base/Singleton.h"

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

class TVKMoreGameDelegate;

// Code handed to the Java side's panel; the game always passes 2.
using MoreGameAnimationType = int32_t;

// The native face of the Java more-games panel and of the pictures of the more-games button.
// A test may put a subclass in the instance's place (replaceInstance) to answer for the Java side.
class TVKMoreGameManager : public engine::Singleton<TVKMoreGameManager> {
    friend class engine::Singleton<TVKMoreGameManager>;

public:
    static constexpr MoreGameAnimationType kGameAnimationType = 2;

    virtual ~TVKMoreGameManager() = default;
    TVKMoreGameManager(const TVKMoreGameManager&) = delete;
    TVKMoreGameManager& operator=(const TVKMoreGameManager&) = delete;

    // Opens the panel with the type and the map's entries (none when null).
    virtual void show(MoreGameAnimationType type, const std::map<std::string, std::string>* values);
    // Asks the Java side to prepare the panel data.
    virtual void refresh();
    // Picture paths from the Java side; empty when unavailable.
    virtual std::vector<std::string> getIconsPath();
    virtual std::string getButtonImagePath();
    virtual std::string getSmallButtonImagePath();
    virtual std::string getFirstAppIconPath();
    virtual std::string getDefaultAppIconPath();

    void setDelegate(TVKMoreGameDelegate* delegate) { delegate_ = delegate; }
    TVKMoreGameDelegate* getDelegate() const { return delegate_; }
    // Clears the delegate only when it is this one, so a newer listener is kept.
    void forgetDelegate(TVKMoreGameDelegate* delegate);

    // The Java side's download notice, on the main thread.
    void onDownloadImagesFinished();
    // Ties the bridge's download notice to whichever manager is current when it comes (done when
    // the first manager is made; the game does it again at launch, taking back a slot another
    // owner let go).
    static void listenToBridge();

    std::function<void()> m_downloadFinished;
    std::function<void()> m_moreGameDidAppear;
    std::function<void()> m_moreGameDidDisappear;

protected:
    TVKMoreGameManager() { listenToBridge(); }

private:
    TVKMoreGameDelegate* delegate_ = nullptr;
};
