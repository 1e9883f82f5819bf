#pragma once

#include "engine/2d/RenderTexture.h"
#include "engine/base/RefPtr.h"
#include "engine/ui/Widget.h"

#include <functional>
#include <initializer_list>
#include <string>

namespace engine {
class Layer;
class Node;
class Ref;
class RenderTexture;
class Sprite;
} // namespace engine

// The framed picture of the cake and the table: the frame hung on the photo base's rope, the
// picture in its "photo", the stars flying into their slots, and the framed picture kept for the
// album until it is saved, replaced or its owner goes.
class PictureFrame {
public:
    static constexpr const char* kPhotoName = "photo";
    static constexpr const char* kPhotoBgName = "photo_bg";
    static constexpr const char* kSaveName = "btn_save";
    static constexpr const char* kStarSlotFormat = "star_d_%d";
    static constexpr const char* kStarPicture = "ui/star_s.png";
    static constexpr const char* kStarSound = "sound/ui/hidd/bigstars.mp3";
    static constexpr const char* kStarParticle = "particle/cake_star.plist";
    static constexpr float kStarInterval = 0.55f;
    static constexpr float kStarDrop = 300.0f;
    static constexpr float kStarStartScale = 5.0f;
    static constexpr float kStarTurn = 720.0f;
    static constexpr int kPictureZOrder = 5;

    // The layout's frame over the whole screen in the UI layer, hung on the rope; null when the
    // layout cannot be read.
    static engine::Widget* open(engine::Layer* uiLayer, const std::string& layoutFile);
    // The frame with the picture and its stars, its named buttons all answered by the handler.
    static engine::Widget* show(engine::Layer* uiLayer, const std::string& layoutFile,
                                engine::Sprite* picture, int stars, float flightSeconds,
                                std::initializer_list<const char*> buttons,
                                const std::function<void(engine::Widget* frame, engine::Ref* sender,
                                                         engine::Widget::TouchEventType type)>& handler);
    // The storage permission's answer for the expected request: logged, and a grant runs the save
    // on the owner's next frame. False for another request's answer.
    static bool answerPermission(engine::Node* owner, const char* logTag, int expectedCode, int requestCode,
                                 bool granted, std::function<void()> save);
    // The picture in the frame's "photo": centred, flipped upright.
    static void putPicture(engine::Widget* frame, engine::Sprite* picture);
    // One star every interval into the slots 1 to `stars`, each flying in `flightSeconds`; a slot
    // the frame lacks is skipped.
    static void flyStars(engine::Widget* frame, int stars, float flightSeconds);

    // Captures "photo_bg" alone with the named buttons hidden, and keeps it in place of the last.
    bool keep(engine::Widget* frame, std::initializer_list<const char*> hiddenButtons);
    // Saves the kept picture into the album and lets it go; nothing when none is kept.
    bool save();
    engine::RenderTexture* getKept() const { return kept_.get(); }

private:
    engine::RefPtr<engine::RenderTexture> kept_;
};
