#pragma once

#include "engine/2d/RenderTexture.h"
#include "engine/base/RefPtr.h"

#include <initializer_list>
#include <string>

namespace engine {
class Layer;
class RenderTexture;
class Sprite;
class Widget;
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
