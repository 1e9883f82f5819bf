#pragma once

#include "engine/base/Create.h"
#include "engine/ui/Widget.h"

#include <string>

namespace engine {

class Sprite;

// A widget showing one picture. The size follows the picture unless a size is set by hand; the
// picture is stretched over the widget's rectangle.
class ImageView : public Widget {
    friend struct engine::CreateAccess;

public:
    static ImageView* create();
    static ImageView* create(const std::string& path);

    // Replaces the picture; an empty path removes it; a missing file leaves none (logged).
    void loadTexture(const std::string& path);
    const std::string& getTexturePath() const { return path_; }
    // Null without a picture.
    Sprite* getRenderer() const { return image_; }

protected:
    ImageView() = default;

    void onSizeChanged() override;
    Size pictureSize() const override;

private:
    Sprite* image_ = nullptr;
    std::string path_;
};

} // namespace engine
