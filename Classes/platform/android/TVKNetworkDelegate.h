#pragma once

// Hears the Java side's notice that the network is ready. A delegate that goes is forgotten by the
// manager, so no later notice reaches it.
class TVKNetworkDelegate {
public:
    virtual ~TVKNetworkDelegate();

    // ready: the Java side's isNetworkIsReady at the time of the notice.
    virtual void onNetworkReady(bool ready) {}
};
