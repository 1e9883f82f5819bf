#pragma once

#include "Classes/components/WynLayer.h"
#include "engine/base/Create.h"
#include "engine/ui/Widget.h"

#include <string>

namespace engine {
class ImageView;
class Sprite;
} // namespace engine

// A WynLayer with a widget tree from a layout file in its UI layer and a background picture in its
// background layer.
class StudioLayer : public WynLayer {
    friend struct engine::CreateAccess;

public:
    static StudioLayer* create(const std::string& layoutPath);

    // True also when the layout cannot be read (the root widget then stays null).
    virtual bool initWithFile(const std::string& layoutPath);
    // The first call adds a centred sprite; later calls change its picture.
    void setBackground(const std::string& picturePath);
    engine::Sprite* getBackground() const { return background_; }

    engine::Widget* getRoorWidget() const { return rootWidget_; }
    engine::Widget* getUIChildByName(const std::string& name) const;
    // The named check box switches all audio and plays the sound when toggled.
    void setMusicClick(const std::string& checkBoxName, const std::string& soundPath);
    // The first widget of that name under the root (root included) as an image view: null when
    // there is none or it is of another kind. A callback that is not empty is installed on the
    // widget of that name, whatever its kind.
    engine::ImageView* findViewByName(engine::Widget* root, const std::string& name,
                                      engine::Widget::TouchCallback callback = nullptr);
    // Installs the callback on every direct child of the node that is a button.
    void setBtnClickCall(engine::Node* node, engine::Widget::TouchCallback callback);

protected:
    StudioLayer() = default;

    engine::Widget* rootWidget_ = nullptr;
    engine::Sprite* background_ = nullptr;
};
