#pragma once

#include "Classes/components/KeypadDelegate.h"
#include "engine/2d/Layer.h"
#include "engine/base/Create.h"

#include <cstdint>
#include <functional>

// The base layer of the game's screens: background, content and UI child layers, and a place in
// the back-key chain while on stage.
class WynLayer : public engine::Layer, public KeypadDelegate {
    friend struct engine::CreateAccess;

public:
    static constexpr int kBGLayerZOrder = 0;
    static constexpr int kContentLayerZOrder = 50;
    static constexpr int kUILayerZOrder = 100;

    static WynLayer* create();

    void onEnter() override;
    void onExit() override;
    bool init() override;
    // The back function's answer when one is set; false otherwise.
    bool onBackKeyDown() override;
    virtual void setBackFunc(std::function<bool()> backFunction);

    engine::Layer* getBGLayer() const { return bgLayer_; }
    engine::Layer* getContentLayer() const { return contentLayer_; }
    engine::Layer* getUILayer() const { return uiLayer_; }

    void addToBgLayer(engine::Node* node, int zOrder = 0, uint32_t tag = engine::Node::INVALID_TAG);
    void addToContentLayer(engine::Node* node, int zOrder = 0, uint32_t tag = engine::Node::INVALID_TAG);
    void addToUILayer(engine::Node* node, int zOrder = 0, uint32_t tag = engine::Node::INVALID_TAG);

    // The node's visibility, false as soon as any ancestor is hidden.
    bool isNodeVisiable(engine::Node* node) const;

protected:
    WynLayer() = default;

    std::function<bool()> backFunction_;
    engine::Layer* bgLayer_ = nullptr;
    engine::Layer* contentLayer_ = nullptr;
    engine::Layer* uiLayer_ = nullptr;
};
