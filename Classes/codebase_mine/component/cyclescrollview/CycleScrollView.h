#pragma once

#include "engine/2d/LayerColor.h"
#include "engine/base/Create.h"
#include "engine/ui/ScrollDirection.h"
#include "engine/ui/ScrollViewNodeDelegate.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class ScrollViewNode;
class Sprite;
} // namespace engine

// A full-screen scroller over a strip of pictures stitched edge to edge, with optional pictures
// just beyond both ends that show only while the view bounces past an end. Nodes added on top
// scroll with the pictures. The strip has two ends; it does not wrap around.
class CycleScrollView : public engine::LayerColor, public engine::ScrollViewNodeDelegate {
    friend struct engine::CreateAccess;

public:
    static CycleScrollView* create(const std::vector<std::string>& images,
                                   engine::ScrollDirection direction = engine::ScrollDirection::HORIZONTAL,
                                   bool asyncLoad = false);
    ~CycleScrollView() override;

    void onEnter() override;
    void onExit() override;

    virtual engine::ScrollViewNode* getScrollView() const { return scrollView_; }
    virtual void setScrollView(engine::ScrollViewNode* scrollView) { scrollView_ = scrollView; }
    virtual bool getAsyncLoad() const { return asyncLoad_; }
    virtual void setAsyncLoad(bool asyncLoad) { asyncLoad_ = asyncLoad; }
    virtual engine::ScrollDirection getScrollViewDirection() const { return direction_; }
    virtual void setScrollViewDirection(engine::ScrollDirection direction) { direction_ = direction; }

    // Onto the scrolling content, shifted by the design offset across the scroll axis so a node
    // placed in design coordinates keeps its place in the design box.
    void addChildToContainer(engine::Node* node);
    void addExtraLeft(const std::string& path);
    void addExtraRight(const std::string& path);
    // Stitches one more picture at the end of the strip.
    void addContainerBgChild(engine::Sprite* picture);

    engine::LayerColor* getContainer() const { return container_; }
    const std::vector<engine::Sprite*>& getPictures() const { return pictures_; }
    engine::Sprite* getLeftExtra() const { return leftExtra_; }
    engine::Sprite* getRightExtra() const { return rightExtra_; }

protected:
    CycleScrollView() = default;
    bool initWithImages(const std::vector<std::string>& images, engine::ScrollDirection direction,
                        bool asyncLoad);

private:
    bool isHorizontal() const { return direction_ != engine::ScrollDirection::VERTICAL; }
    void buildScrollView();
    void loadPictures();

    int32_t stitchX_ = 0;
    int32_t stitchY_ = 0;
    engine::Size viewSize_;
    std::vector<std::string> images_;
    std::vector<engine::Sprite*> pictures_;
    engine::LayerColor* container_ = nullptr;
    engine::ScrollViewNode* scrollView_ = nullptr;
    bool asyncLoad_ = false;
    engine::ScrollDirection direction_ = engine::ScrollDirection::HORIZONTAL;
    engine::Sprite* leftExtra_ = nullptr;
    engine::Sprite* rightExtra_ = nullptr;
};
