#include "Classes/components/StudioLayer.h"

#include "Classes/codebase_mine/core/utils/KJAudioUtil.h"
#include "Classes/codebase_mine/core/utils/KJVisibleRect.h"
#include "Classes/codebase_mine/core/utils/NodeHelper.h"
#include "engine/2d/Sprite.h"
#include "engine/base/Create.h"
#include "engine/base/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/Helper.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/LayoutReader.h"

using namespace engine;

StudioLayer* StudioLayer::create(const std::string& layoutPath) {
    return engine::createWith<StudioLayer>(&StudioLayer::initWithFile, layoutPath);
}

bool StudioLayer::initWithFile(const std::string& layoutPath) {
    if (!WynLayer::init()) {
        return false;
    }
    if (Widget* root = LayoutReader::widgetFromFile(layoutPath)) {
        rootWidget_ = root;
        addToUILayer(root, 0, 0);
    }
    return true;
}

void StudioLayer::setBackground(const std::string& picturePath) {
    if (background_ != nullptr) {
        background_->setTexture(picturePath);
        return;
    }
    Sprite* sprite = Sprite::create(picturePath);
    if (sprite == nullptr) {
        return;
    }
    background_ = sprite;
    const Vec2 center = KJVisibleRect::getDesignCenter();
    KJVisibleRect::setPositionAdapted(sprite, center.x, center.y, kBorderDesign, kBorderDesign);
    addToBgLayer(sprite, 0, 0);
}

Widget* StudioLayer::getUIChildByName(const std::string& name) const {
    if (rootWidget_ == nullptr) {
        return nullptr;
    }
    return Helper::seekWidgetByName(rootWidget_, name);
}

ImageView* StudioLayer::findViewByName(Widget* root, const std::string& name,
                                       Widget::TouchCallback callback) {
    return NodeHelper::getInstance()->findViewByName<ImageView>(root, name, std::move(callback));
}

void StudioLayer::setMusicClick(const std::string& checkBoxName, const std::string& soundPath) {
    auto* box = dynamic_cast<CheckBox*>(getUIChildByName(checkBoxName));
    if (box == nullptr) {
        return;
    }
    box->addEventListener([soundPath](Ref*, CheckBox::EventType) {
        KJAudioUtil::getInstance()->switchAllAudio();
        KJAudioUtil::getInstance()->playEffect(soundPath, false);
    });
    box->setSelected(!KJAudioUtil::getInstance()->getAudioState());
}

void StudioLayer::setBtnClickCall(Node* node, Widget::TouchCallback callback) {
    if (node == nullptr) {
        return;
    }
    for (Node* child : node->getChildren()) {
        if (auto* button = dynamic_cast<Button*>(child)) {
            button->addTouchEventListener(callback);
        }
    }
}
