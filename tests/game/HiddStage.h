#pragma once

#include "ContentPackPaths.h"
#include "SceneStage.h"

#include "Classes/scene/HiddScene.h"
#include "engine/2d/ProgressTimer.h"
#include "engine/2d/Sprite.h"
#include "engine/base/FileUtils.h"
#include "engine/renderer/TextureCache.h"
#include "engine/ui/Layout.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <string>
#include <vector>

namespace hiddtest {

// The hidden-object scene on the generated content pack, on a GL frame at the design size (the
// design offset is 0, so world points are the panel's points). The pack's panel holds the items 1
// to 14 in that order, every one above the drop strip; the bag sits at the bottom middle.
class HiddStage : public scenetest::SceneStage {
protected:
    static constexpr int kItemCount = 14;
    // Inside the drop strip, where a right item lands.
    static constexpr float kBagX = 320.0f;
    static constexpr float kBagY = 150.0f;

    void SetUp() override {
        SceneStage::SetUp();
        useContentPack();
        skipDrawing();
    }

    // Pictures still load on the GL context; nothing here reads pixels, and the games run for
    // minutes of game time.
    void skipDrawing() { director->setDrawHook(nullptr); }

    static void useContentPack() {
        engine::FileUtils::getInstance()->setAssetRoot(ContentPackPaths::kAssetRoot);
        engine::FileUtils::getInstance()->addSearchPath("content/", false);
    }

    // The scene run directly, as the player starts it: its entry finishes in its first frame.
    HiddScene* startGame() {
        director->runWithScene(HiddScene::scene());
        frames(1);
        return runningLayer<HiddScene>();
    }

    static std::string name(const char* pattern, int item) {
        char text[128];
        std::snprintf(text, sizeof text, pattern, item);
        return text;
    }
    static engine::Sprite* copyOf(HiddScene* game, int item) {
        return game->getPanel()->getChildByName<engine::Sprite>(name(HiddScene::kCopyNamePattern, item));
    }
    static engine::Widget* widgetOf(HiddScene* game, int item) {
        return game->getPanel()->getChildByName<engine::Widget>(name(HiddScene::kItemNamePattern, item));
    }
    // Whether the sprite shows that picture.
    static bool shows(engine::Sprite* sprite, const std::string& picture) {
        return sprite && sprite->getTexture() &&
               sprite->getTexture() == engine::TextureCache::getInstance()->addImage(picture);
    }
    static bool showsItem(engine::Sprite* sprite, const char* pattern, int item) {
        return shows(sprite, name(pattern, item));
    }
    // The picture in the tip bubble, or null.
    static engine::Sprite* shownTarget(HiddScene* game) {
        return game->getTipBubble()->getChildByTag<engine::Sprite>(HiddScene::kTargetTag);
    }
    // The item the bubble shows, found by its picture; 0 for none.
    static int targetShown(HiddScene* game) {
        for (int item = 1; item <= kItemCount; ++item) {
            if (showsItem(shownTarget(game), HiddScene::kTargetPicturePattern, item)) {
                return item;
            }
        }
        return 0;
    }
    static float progress(HiddScene* game) { return game->getProgressBar()->getPercentage(); }

    // Finger 0 down at `from`, ten moves in a straight line, up (or cancelled) at `to`.
    void drag(engine::Vec2 from, engine::Vec2 to, engine::TouchPhase last = engine::TouchPhase::Ended) {
        touch(engine::TouchPhase::Began, from);
        for (int step = 1; step <= 10; ++step) {
            touch(engine::TouchPhase::Moved, from + (to - from) * (static_cast<float>(step) / 10.0f));
        }
        touch(last, to);
    }
    // The item's copy picked up at its middle and let go at `to`.
    void dropItem(HiddScene* game, int item, engine::Vec2 to,
                  engine::TouchPhase last = engine::TouchPhase::Ended) {
        engine::Sprite* copy = copyOf(game, item);
        ASSERT_NE(copy, nullptr) << "no copy of item " << item;
        drag(centreOf(copy), to, last);
    }
    // Drags the target the bubble shows into the bag and waits for its flight and the bar.
    void findShownTarget(HiddScene* game) {
        const int target = targetShown(game);
        ASSERT_NE(target, 0) << "the bubble shows no target";
        dropItem(game, target, {kBagX, kBagY});
        seconds(1.6);
    }

    // The layout's items shuffled as a game start does after seeding with `seed`.
    static std::vector<int> shuffledItems(long seed, int count = kItemCount) {
        std::vector<int> items;
        for (int item = 1; item <= count; ++item) {
            items.push_back(item);
        }
        srand48(seed);
        for (std::size_t i = 1; i < items.size(); ++i) {
            std::swap(items[i], items[static_cast<std::size_t>(lrand48() % static_cast<long>(i + 1))]);
        }
        return items;
    }
    long clockSeconds() const { return static_cast<long>(director->getClock().now().seconds); }

    // How many of the sounds played since the mark are one of the lines.
    template <std::size_t N>
    std::size_t playedSince(std::size_t mark, const std::array<const char*, N>& lines) {
        std::size_t count = 0;
        for (const std::string& path : soundsSince(mark)) {
            count += static_cast<std::size_t>(std::count(lines.begin(), lines.end(), path));
        }
        return count;
    }
    std::size_t nagsSince(std::size_t mark) { return playedSince(mark, HiddScene::kNagLines); }
    std::size_t rightLinesSince(std::size_t mark) { return playedSince(mark, HiddScene::kRightLines); }
};

} // namespace hiddtest
