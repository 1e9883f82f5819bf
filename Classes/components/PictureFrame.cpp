/*
 * Shows a taken picture in a modal frame, flies stars into their slots and stores a capture of the
 * frame for the album. show is the full path: it opens the layout, wires the buttons, inserts the
 * picture and schedules the stars. keep and save form a second path joined by kept_: keep captures
 * the photo background, and save turns that capture into an image and hands it over once. The
 * animations run on the frame's own nodes, so the frame can be used without holding on to this
 * object.
 */
#include "Classes/components/PictureFrame.h"

#include "Classes/GameZOrders.h"
#include "Classes/codebase_mine/core/utils/KJAudioUtil.h"
#include "Classes/codebase_mine/core/utils/NodeHelper.h"
#include "Classes/components/BasePhoto.h"
#include "Classes/platform/android/TVKInternalLibManager.h"
#include "engine/2d/Director.h"
#include "engine/2d/Layer.h"
#include "engine/2d/RenderTexture.h"
#include "engine/2d/Sprite.h"
#include "engine/2d/actions/CallFunc.h"
#include "engine/2d/actions/DelayTime.h"
#include "engine/2d/actions/FadeIn.h"
#include "engine/2d/actions/MoveTo.h"
#include "engine/2d/actions/Repeat.h"
#include "engine/2d/actions/RotateBy.h"
#include "engine/2d/actions/ScaleTo.h"
#include "engine/2d/actions/Sequence.h"
#include "engine/2d/actions/Spawn.h"
#include "engine/base/Log.h"
#include "engine/particle/ParticleSystemQuad.h"
#include "engine/renderer/Image.h"
#include "engine/ui/Helper.h"
#include "engine/ui/Widget.h"

#include <cstdio>

using namespace engine;

namespace {

// The result is in the node's own coordinates, so it suits only something placed as a child of
// that node.
Vec2 centreOf(Node* node) {
    const Size size = node->getContentSize();
    return Vec2(size.width / 2, size.height / 2);
}

// The landing's shake on the frame and the slot.
FiniteTimeAction* wobble() {
    // The four turns add up to zero (-1 + 1 + 1 - 1), so repeating them leaves the angle
    // unchanged. They take 0.4 seconds in all, and the squash ends at scale 1 after 0.2.
    FiniteTimeAction* turn =
        Sequence::create({RotateBy::create(0.05f, -1.0f), RotateBy::create(0.05f, 1.0f),
                          RotateBy::create(0.05f, 1.0f), RotateBy::create(0.05f, -1.0f)});
    FiniteTimeAction* squash = Sequence::create({ScaleTo::create(0.1f, 0.975f), ScaleTo::create(0.1f, 1.0f)});
    return Spawn::create({Repeat::create(turn, 2), squash});
}

void flyStar(Widget* frame, int slotNumber, float flightSeconds) {
    char name[32];
    std::snprintf(name, sizeof name, PictureFrame::kStarSlotFormat, slotNumber);
    // Slot numbers start at 1. The star is created only once its slot is found, so one null test
    // covers a missing slot and a missing picture.
    Widget* slot = Helper::seekWidgetByName(frame, name);
    Sprite* star = slot != nullptr ? Sprite::create(PictureFrame::kStarPicture) : nullptr;
    if (star == nullptr) {
        Log::debug("PictureFrame", std::string("a star without its slot or picture is skipped: ") + name);
        return;
    }
    const Vec2 centre = centreOf(slot);
    // The star starts kStarDrop below its goal, transparent and at its start scale. The parts of
    // the spawn share one duration, so it is opaque, full size and centred at the same moment.
    star->setPosition(centre + Vec2(0.0f, -PictureFrame::kStarDrop));
    star->setOpacity(0);
    star->setScale(PictureFrame::kStarStartScale);
    slot->addChild(star);
    star->runAction(Sequence::create({
        Spawn::create({FadeIn::create(flightSeconds), ScaleTo::create(flightSeconds, 1.0f),
                       MoveTo::create(flightSeconds, centre),
                       RotateBy::create(flightSeconds, PictureFrame::kStarTurn)}),
        CallFunc::create([frame, slot] {
            // The captured frame and slot are plain pointers. They hold because the star running
            // this action is a child of the slot, which itself lies inside the frame.
            if (Widget* photoBg = Helper::seekWidgetByName(frame, PictureFrame::kPhotoBgName)) {
                photoBg->runAction(wobble());
            }
            slot->runAction(wobble());
            KJAudioUtil::getInstance()->playEffect(PictureFrame::kStarSound, false);
            Widget* photo = Helper::seekWidgetByName(frame, PictureFrame::kPhotoName);
            ParticleSystemQuad* sparkle =
                photo != nullptr ? ParticleSystemQuad::create(PictureFrame::kStarParticle) : nullptr;
            if (sparkle != nullptr) {
                sparkle->setPosition(slot->getPosition());
                photo->addChild(sparkle);
            }
        }),
    }));
}

} // namespace

Widget* PictureFrame::open(Layer* uiLayer, const std::string& layoutFile) {
    // A null layer skips the loading and leaves frame null, so the check below reports both
    // failures.
    Widget* frame = uiLayer != nullptr ? NodeHelper::getInstance()->loadWidgetFromJson(layoutFile) : nullptr;
    if (!Log::check(frame != nullptr, "PictureFrame: no frame layout " + layoutFile)) {
        return nullptr;
    }
    // A modal frame over the whole screen, whatever its aspect.
    frame->setContentSize(Director::getInstance()->getVisibleSize());
    uiLayer->addChild(frame, zorder::kTop);
    BasePhoto::showRope(frame);
    return frame;
}

Widget* PictureFrame::show(Layer* uiLayer, const std::string& layoutFile, Sprite* picture, int stars,
                           float flightSeconds, std::initializer_list<const char*> buttons,
                           const std::function<void(Widget*, Ref*, Widget::TouchEventType)>& handler) {
    Widget* frame = open(uiLayer, layoutFile);
    if (frame == nullptr) {
        return nullptr;
    }
    for (const char* name : buttons) {
        if (Widget* button = Helper::seekWidgetByName(frame, name)) {
            // The handler is copied into each listener, so the caller may pass a temporary. The
            // frame pointer stays good because the listener belongs to a button inside that frame.
            button->addTouchEventListener(
                [handler, frame](Ref* sender, Widget::TouchEventType type) { handler(frame, sender, type); });
        }
    }
    // A missing picture is only logged there, so the frame still opens with its buttons and stars
    // and is returned.
    putPicture(frame, picture);
    flyStars(frame, stars, flightSeconds);
    return frame;
}

bool PictureFrame::answerPermission(Node* owner, const char* logTag, int expectedCode, int requestCode,
                                    bool granted, std::function<void()> save) {
    // False means the answer belongs to another request or there is no owner to act on it. A
    // refusal of the expected request still returns true, because it has been dealt with.
    if (requestCode != expectedCode || owner == nullptr) {
        return false;
    }
    if (granted) {
        // Saving is queued as an action of the owner instead of being called here, so it runs
        // outside this permission answer and depends on the owner still being there.
        owner->runAction(Sequence::create({DelayTime::create(0.0f), CallFunc::create(std::move(save))}));
        Log::print(LogPriority::Debug, logTag,
                   "-------->anroid runtime permisson was granted,requestcode = %d", requestCode);
    } else {
        Log::print(LogPriority::Debug, logTag,
                   "-------->anroid runtime permisson was not  granted,requestcode = %d", requestCode);
    }
    return true;
}

void PictureFrame::putPicture(Widget* frame, Sprite* picture) {
    // A null frame ends up in the same check as a frame without a photo; in either case the
    // picture is not attached.
    Widget* photo = frame != nullptr ? Helper::seekWidgetByName(frame, kPhotoName) : nullptr;
    if (!Log::check(photo != nullptr && picture != nullptr, "PictureFrame: no photo for the picture")) {
        return;
    }
    picture->setPosition(centreOf(photo));
    // A render texture's picture is stored bottom-up.
    picture->setFlippedY(true);
    photo->addChild(picture, kPictureZOrder);
}

void PictureFrame::flyStars(Widget* frame, int stars, float flightSeconds) {
    if (frame == nullptr) {
        return;
    }
    // Star k waits k intervals and goes to slot k + 1, so three stars leave at 0, 1 and 2
    // intervals for slots 1, 2 and 3. Zero or fewer stars schedule nothing. The waits run on the
    // frame and so do not outlast it.
    for (int k = 0; k < stars; ++k) {
        frame->runAction(Sequence::create(
            {DelayTime::create(static_cast<float>(k) * kStarInterval),
             CallFunc::create([frame, k, flightSeconds] { flyStar(frame, k + 1, flightSeconds); })}));
    }
}

bool PictureFrame::keep(Widget* frame, std::initializer_list<const char*> hiddenButtons) {
    Widget* photoBg = frame != nullptr ? Helper::seekWidgetByName(frame, kPhotoBgName) : nullptr;
    if (!Log::check(photoBg != nullptr, "PictureFrame: the frame has no photo_bg")) {
        return false;
    }
    for (const char* name : hiddenButtons) {
        if (Widget* button = Helper::seekWidgetByName(frame, name)) {
            button->setVisible(false);
        }
    }
    // The buttons are hidden only for this capture, which covers the background at its own content
    // size.
    RenderTexture* picture = NodeHelper::getInstance()->captureScreen({photoBg}, photoBg->getContentSize());
    // Shown again before the result is tested, so that a failed capture does not leave the frame
    // without its buttons. All the named buttons become visible, even one that was hidden before
    // the call.
    for (const char* name : hiddenButtons) {
        if (Widget* button = Helper::seekWidgetByName(frame, name)) {
            button->setVisible(true);
        }
    }
    // A failed capture leaves an earlier kept picture in place.
    if (picture == nullptr) {
        return false;
    }
    kept_ = picture;
    return true;
}

bool PictureFrame::save() {
    if (kept_ == nullptr) {
        Log::debug("PictureFrame", "no picture to save");
        return false;
    }
    // Read back upright already.
    RefPtr<Image> image = kept_->newImage();
    // Cleared once the image has been read, so a second save returns false until keep succeeds
    // again.
    kept_ = nullptr;
    // The outcome arrives in the callback, which captures nothing and so does not need this object
    // or the frame to exist by then.
    TVKInternalLibManager::getInstance()->saveToAlbum(
        image.get(),
        [](bool saved) {
            TVKInternalLibManager::getInstance()->popAlertDialog(saved ? BasePhoto::kSavedText
                                                                       : BasePhoto::kFailedText);
        },
        BasePhoto::kAlbum);
    // True says that the image was handed over, not that it reached the album.
    return true;
}
