#pragma once

// What the more-games manager tells its listener; every method does nothing by default.
class TVKMoreGameDelegate {
public:
    virtual ~TVKMoreGameDelegate() = default;
    virtual void downloadImagesFinished() {}
    virtual void moreGameDidAppear() {}
    virtual void moreGameDidDisappear() {}
};
