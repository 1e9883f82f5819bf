#pragma once

#include "Classes/components/WynLayer.h"
#include "engine/base/Create.h"
#include "engine/ui/Widget.h"

#include <string>

namespace engine {
class Sprite;
}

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
    // Installs the callback on every direct child of the node that is a button.
    void setBtnClickCall(engine::Node* node, engine::Widget::TouchCallback callback);

protected:
    StudioLayer() = default;

    engine::Widget* rootWidget_ = nullptr;
    engine::Sprite* background_ = nullptr;
};
