#pragma once

namespace engine {

class ScrollViewNode;

// Told when a node scroll view's content moves or changes scale. Not retained by the view; an
// owner that dies first clears itself from the view.
class ScrollViewNodeDelegate {
public:
    virtual ~ScrollViewNodeDelegate() = default;
    virtual void scrollViewDidScroll(ScrollViewNode* view) {}
    virtual void scrollViewDidZoom(ScrollViewNode* view) {}
};

} // namespace engine
