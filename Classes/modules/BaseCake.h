#pragma once

#include "Classes/components/ArmatureFiles.h"
#include "Classes/components/DecorationBoard.h"
#include "Classes/components/WynLayer.h"
#include "engine/base/Vec2.h"

#include <array>
#include <functional>
#include <span>
#include <string>
#include <vector>

namespace engine {
class Armature;
class Button;
class Node;
class Sprite;
} // namespace engine

class NailDecoSprite;
class PageViewer;

// The cake-decoration layer over the whole screen: the cake armature in the middle and, at the
// bottom, the folding panel whose pages each change one bone's picture or drop free decorations.
// Done renders the cake into a picture and hands it over with one to five stars. Each kind says
// its files, pages and bones.
class BaseCake : public WynLayer {
public:
    static constexpr const char* kBackground = "bg/minigame1.jpg";
    static constexpr const char* kPublicFolder = "content/cake/public";
    static constexpr const char* kPreviousPicture = "ui/public/btn_previous.png";
    static constexpr const char* kDonePicture = "ui/public/btn_done.png";
    static constexpr const char* kZoomName = "TIPS_ZOOM";
    static constexpr float kVoiceSeconds = 4.0f;
    static const engine::Vec2 kCakePlace;
    static const std::array<const char*, 7> kVoiceLines;

    ~BaseCake() override;
    void onEnter() override;

    virtual bool initWithFile(const std::string& armatureFile);
    virtual void initArmature();
    virtual void initPageViewer() = 0;
    virtual std::string getCakePath() = 0;
    virtual int getPageSize() = 0;
    virtual bool isPublicRes(int page) = 0;
    virtual std::string getBoneName(int page) = 0;
    virtual std::string getCakeName() = 0;
    virtual engine::Vec2 getDecPos() = 0;
    virtual void pageItemClick(engine::Node* item, int page, int itemIndex);
    virtual void pageChange(int page);

    void setBackground(const std::string& path);
    void showZoomTips(const engine::Vec2& worldPoint);
    void computeScore(int page, int item);
    void deleteSprite(NailDecoSprite* decoration);
    void takePicture();
    void playEffect(const std::string& path, float seconds);

    // The picture folder of a page (from 1): the kind's, or the shared one.
    std::string folderOf(int page);

    // Receives the finished picture and its stars.
    std::function<void(engine::Sprite* picture, int stars)> finishCallback;

    engine::Armature* getArmature() const { return armature_; }
    PageViewer* getPageViewer() const { return board_.getPageViewer(); }
    engine::Sprite* getPagePanel() const { return board_.getPagePanel(); }
    engine::Button* getPreviousButton() const { return previousButton_; }
    engine::Button* getDoneButton() const { return doneButton_; }
    int getPageCount() const { return pageCount_; }
    const DecorationBoard& getBoard() const { return board_; }

protected:
    BaseCake() = default;
    // Every kind's initPageViewer.
    void buildPageViewer();
    // The bone of the page (from 1) in a kind's list; "" beyond it.
    static std::string boneOf(std::span<const char* const> bones, int page);
    // Half the visible size as a world point in the armature's space, raised by the kind's rise.
    engine::Vec2 decorationLanding(float rise) const;

    std::string armatureFile_;
    engine::Armature* armature_ = nullptr;
    engine::Sprite* background_ = nullptr;
    engine::Button* previousButton_ = nullptr;
    engine::Button* doneButton_ = nullptr;
    int pageCount_ = 0;
    DecorationBoard board_;
    ArmatureFiles armatureFiles_;
};
