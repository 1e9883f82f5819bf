#include "Classes/components/PopDialog.h"

#include "Classes/codebase_mine/core/utils/KJAudioUtil.h"
#include "Classes/codebase_mine/core/utils/KJVisibleRect.h"
#include "engine/2d/actions/ScaleTo.h"
#include "engine/2d/actions/Sequence.h"
#include "engine/base/Create.h"
#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"
#include "engine/ui/Helper.h"
#include "engine/ui/LayoutReader.h"
#include "engine/ui/Text.h"

using namespace engine;

namespace {
constexpr const char* kYesName = "btn_yes";
constexpr const char* kNoName = "btn_no";
constexpr const char* kTextName = "text";
} // namespace

PopDialog* PopDialog::s_current = nullptr;
std::string PopDialog::s_text;

PopDialog* PopDialog::showInNode(Node* parent, const std::string& text, std::function<void(bool)> callback) {
    s_text = text;
    if (s_current) {
        return s_current;
    }
    if (!Log::check(parent != nullptr, "PopDialog::showInNode with a null parent")) {
        return nullptr;
    }
    PopDialog* dialog = create();
    if (!dialog) {
        return nullptr;
    }
    dialog->setTag(kDialogTag);
    dialog->callback_ = std::move(callback);
    s_current = dialog;
    dialog->pop(parent);
    KJAudioUtil::getInstance()->playEffect(kOpenSound, false);
    return s_current;
}

PopDialog* PopDialog::create() {
    return engine::create<PopDialog>();
}

PopDialog::~PopDialog() {
    if (s_current == this) {
        s_current = nullptr;
    }
}

void PopDialog::onEnter() {
    WynLayer::onEnter();
}

void PopDialog::onExit() {
    if (s_current == this) {
        s_current = nullptr;
    }
    WynLayer::onExit();
}

bool PopDialog::init() {
    if (!WynLayer::init()) {
        return false;
    }
    root_ = LayoutReader::widgetFromFile(kLayoutFile);
    if (!Log::check(root_ != nullptr, "PopDialog: no layout studio/ui/popup.json")) {
        return false;
    }
    // The layout is drawn for the 640 x 960 box; on a wider or taller screen the box is centred.
    root_->setPosition(root_->getPosition() + KJVisibleRect::getDesignOffset());
    addChild(root_, kRootZOrder);
    for (const char* name : {kYesName, kNoName}) {
        Widget* button = Helper::seekWidgetByName(root_, name);
        if (Log::check(button != nullptr, std::string("PopDialog: no widget ") + name)) {
            button->addTouchEventListener(
                [this](Ref* sender, Widget::TouchEventType type) { btnCallback(sender, type); });
        }
    }
    if (!s_text.empty()) {
        Text* label = Helper::seekTextByName(root_, kTextName);
        if (Log::check(label != nullptr, "PopDialog: no text label")) {
            label->setString(s_text);
        }
    }
    return true;
}

bool PopDialog::onBackKeyDown() {
    close();
    return true;
}

void PopDialog::pop(Node* parent) {
    if (!Log::check(parent != nullptr, "PopDialog::pop with a null parent")) {
        return;
    }
    parent->addChild(this, kDialogZOrder);
    runAction(Sequence::create({ScaleTo::create(0.2f, 1.1f), ScaleTo::create(0.2f, 1.0f)}));
}

void PopDialog::close() {
    RefPtr<PopDialog> guard(this);
    if (getParent()) {
        removeFromParentAndCleanup(true);
    }
    if (s_current == this) {
        s_current = nullptr;
    }
}

void PopDialog::btnCallback(Ref* sender, Widget::TouchEventType type) {
    if (type != Widget::TouchEventType::ENDED || !callback_) {
        return;
    }
    auto* node = dynamic_cast<Node*>(sender);
    if (!node) {
        return;
    }
    const bool yes = node->getName() == kYesName;
    if (!yes && node->getName() != kNoName) {
        return;
    }
    // Answered once: the callback may open the next dialog or change the scene.
    RefPtr<PopDialog> guard(this);
    std::function<void(bool)> callback = std::move(callback_);
    callback_ = nullptr;
    callback(yes);
    close();
}
