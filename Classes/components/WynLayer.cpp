/*
 * Builds a screen from three stacked child layers and ties it to the back key. init creates the
 * layers and the add methods put nodes into them. Between onEnter and onExit the layer is
 * registered with the key centre, and onBackKeyDown passes the decision to a replaceable function.
 */
#include "Classes/components/WynLayer.h"

#include "Classes/components/KeypadDispatchCenter.h"
#include "engine/base/Create.h"
#include "engine/base/Log.h"

using namespace engine;

WynLayer* WynLayer::create() {
    return engine::create<WynLayer>();
}

void WynLayer::onEnter() {
    KeypadDispatchCenter::getInstance()->addDelegate(this);
    Layer::onEnter();
}

// Undoes onEnter in reverse order, so the layer stays registered throughout the base class's own
// exit work.
void WynLayer::onExit() {
    Layer::onExit();
    KeypadDispatchCenter::getInstance()->removeDelegate(this);
}

bool WynLayer::init() {
    if (!Layer::init()) {
        return false;
    }
    backFunction_ = nullptr;
    bgLayer_ = Layer::create();
    contentLayer_ = Layer::create();
    uiLayer_ = Layer::create();
    for (Layer* layer : {bgLayer_, contentLayer_, uiLayer_}) {
        layer->setPosition(Vec2::ZERO);
    }
    addChild(bgLayer_, kBGLayerZOrder);
    addChild(contentLayer_, kContentLayerZOrder);
    addChild(uiLayer_, kUILayerZOrder);
    return true;
}

bool WynLayer::onBackKeyDown() {
    return backFunction_ ? backFunction_() : false;
}

void WynLayer::setBackFunc(std::function<bool()> backFunction) {
    backFunction_ = std::move(backFunction);
}

namespace {
// The sub-layers are null until init has run, so a call before that, or one with a null node, adds
// nothing.
void addTo(Layer* layer, Node* node, int zOrder, uint32_t tag) {
    if (!Log::check(layer != nullptr && node != nullptr,
                    "add to a sub-layer needs an initialised layer and a node")) {
        return;
    }
    layer->addChild(node, zOrder, tag);
}
} // namespace

void WynLayer::addToBgLayer(Node* node, int zOrder, uint32_t tag) {
    addTo(bgLayer_, node, zOrder, tag);
}

void WynLayer::addToContentLayer(Node* node, int zOrder, uint32_t tag) {
    addTo(contentLayer_, node, zOrder, tag);
}

void WynLayer::addToUILayer(Node* node, int zOrder, uint32_t tag) {
    addTo(uiLayer_, node, zOrder, tag);
}

bool WynLayer::isNodeVisiable(Node* node) const {
    return node != nullptr && node->isVisibleWithAncestors();
}
