/*
 * Shows one picture by owning a single sprite slot, resizing the widget to it and stretching it to
 * the widget's rectangle.
 */
#include "engine/ui/ImageView.h"

#include "engine/2d/Sprite.h"
#include "engine/base/Create.h"

namespace engine {

ImageView* ImageView::create() {
    return engine::create<ImageView>();
}

ImageView* ImageView::create(const std::string& path) {
    ImageView* view = create();
    if (view != nullptr) {
        view->loadTexture(path);
    }
    return view;
}

void ImageView::loadTexture(const std::string& path) {
    path_ = path;
    replacePicture(image_, path);
    adaptSizeToPicture();
    // Fits the new sprite explicitly, because the size may not have changed, as when it was set by
    // hand.
    fitRenderer(image_);
}

Size ImageView::pictureSize() const {
    return image_ != nullptr ? image_->getContentSize() : Size::ZERO;
}

void ImageView::onSizeChanged() {
    fitRenderer(image_);
}

} // namespace engine
