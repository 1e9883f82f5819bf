#pragma once

#include "engine/2d/LayerColor.h"
#include "engine/base/Create.h"
#include "engine/base/Vec2.h"
#include "engine/ui/Widget.h"

#include <functional>
#include <map>
#include <string>

namespace engine {
class ClippingNode;
class FiniteTimeAction;
class Sprite;
} // namespace engine

// The photo booths' own controls beside the button bar: a camera button, a model picker (a toggle
// fanning out three check boxes over a shelf sliding out of a window) and a particle picker of the
// same make with six buttons, whose toggle stays hidden. The buttons slide in from the right edge
// when the booth starts and out again before it is left; taps reach the booth through the three
// public callbacks, on release only.
class PhotoUILayer : public engine::LayerColor {
public:
    static constexpr const char* kCameraName = "btn_canmera";
    static constexpr const char* kPeopleName = "btn_people";
    static constexpr const char* kModelBoxName = "model_abs";
    static constexpr const char* kModelFormat = "btn_model_%d";
    static constexpr const char* kParticleName = "btn_partical";
    static constexpr const char* kParticleBoxName = "partical_abs";
    static constexpr const char* kParticleFormat = "btn_partical_%d";
    static constexpr int kModelCount = 3;
    static constexpr int kParticleCount = 6;
    static constexpr const char* kWindowPicture = "content/photo/cover_white.png";
    static constexpr const char* kModelShelfPicture = "content/photo/model_table.png";
    static constexpr const char* kParticleShelfPicture = "content/photo/partical_table.png";
    static constexpr float kEdgeGap = 16.0f;

    // The directions the two toggles spin next; each flips on every spin.
    static bool _modelSpinClockwise;
    static bool _particleSpinClockwise;

    // Null when the layer cannot be built.
    static PhotoUILayer* createWithJson(const std::string& layoutFile, bool withModels);

    void enterAnimation();
    // Closes an open picker, slides the buttons out, then calls done.
    void exitAnimation(std::function<void()> done);
    void switchModelButton();
    void switchParticeButton();
    // Slides a shelf in or out of its window; a null shelf stays as it is.
    void showTable(engine::Sprite* shelf, bool show);

    engine::Widget::TouchCallback particleCallback;
    engine::Widget::TouchCallback modelCallback;
    engine::Widget::TouchCallback cameraCallback;

    engine::Widget* getRoot() const { return root_; }
    bool hasModels() const { return withModels_; }
    engine::ClippingNode* getShelfWindow() const { return shelfWindow_; }
    engine::Sprite* getModelShelf() const { return modelShelf_; }
    engine::Sprite* getParticleShelf() const { return particleShelf_; }
    const std::map<std::string, engine::Vec2>& getModelHomes() const { return modelHomes_; }
    const std::map<std::string, engine::Vec2>& getParticleHomes() const { return particleHomes_; }
    // The named widget of the layout; null when it has none.
    engine::Widget* find(const std::string& name) const;

protected:
    friend struct engine::CreateAccess;
    PhotoUILayer() = default;
    bool init(const std::string& layoutFile, bool withModels) { return initWithJson(layoutFile, withModels); }
    bool initWithJson(const std::string& layoutFile, bool withModels);

private:
    // One picker: its toggle, its container, its buttons' name format and count, its shelf.
    struct Picker {
        const char* toggle;
        const char* box;
        const char* format;
        int count;
        std::map<std::string, engine::Vec2>* homes;
        engine::Vec2* foldPoint;
        engine::Sprite* shelf;
    };

    void initClippingNode();
    void initPicker(const Picker& picker);
    void initEvent();
    void switchPicker(const Picker& picker);
    Picker modelPicker();
    Picker particlePicker();
    void spin(engine::Widget* toggle, bool& clockwise);
    void pushOffRightEdge(engine::Widget* widget);
    void onModelBoxTouch(engine::Ref* sender, engine::Widget::TouchEventType type);
    // The buttons' slide in (direction -1) or out (+1) after the delay; the last one calls done.
    void slideButtons(float startDelay, float direction, std::function<void()> done);
    static engine::FiniteTimeAction* slide(engine::Widget* button, float direction);

    engine::Widget* root_ = nullptr;
    bool withModels_ = false;
    engine::ClippingNode* shelfWindow_ = nullptr;
    engine::Sprite* modelShelf_ = nullptr;
    engine::Sprite* particleShelf_ = nullptr;
    std::map<std::string, engine::Vec2> particleHomes_;
    std::map<std::string, engine::Vec2> modelHomes_;
    engine::Vec2 particleFoldPoint_;
    engine::Vec2 modelFoldPoint_;
};
