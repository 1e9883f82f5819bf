#pragma once

// The sprite benchmarks' scene: 2,000 sprites of 32 x 32 points over 10 textures made in memory,
// spread over the 640 x 960 design box, grouped by texture or interleaved.

#include "engine/2d/Scene.h"
#include "engine/2d/Sprite.h"
#include "engine/base/RefPtr.h"
#include "engine/renderer/Image.h"
#include "engine/renderer/Texture2D.h"

#include "bench/BareGles2Reference.h"

#include <cstdint>
#include <vector>

namespace spritebench {

using engine::RefPtr;

inline constexpr int kFrameWidth = 320;
inline constexpr int kFrameHeight = 480;
inline constexpr float kDesignWidth = 640.0f;
inline constexpr float kDesignHeight = 960.0f;
inline constexpr int kSpriteCount = 2000;
inline constexpr int kTextureCount = 10;
inline constexpr int kPictureSize = 32;

enum class Arrangement { Grouped, Interleaved };

inline int textureOf(Arrangement arrangement, int sprite) {
    if (arrangement == Arrangement::Grouped) {
        return sprite / (kSpriteCount / kTextureCount);
    }
    return sprite % kTextureCount;
}

// How many runs of consecutive sprites share a texture: the fewest draw calls batching allows.
inline int textureRuns(Arrangement arrangement) {
    int runs = 0;
    for (int i = 0; i < kSpriteCount; ++i) {
        if (i == 0 || textureOf(arrangement, i) != textureOf(arrangement, i - 1)) {
            ++runs;
        }
    }
    return runs;
}

// A small picture in its own colour with a lighter border, made in memory.
inline RefPtr<engine::Texture2D> makeTexture(int index) {
    const auto base = static_cast<uint8_t>(40 + index * 20);
    std::vector<uint8_t> rgba;
    rgba.reserve(kPictureSize * kPictureSize * 4);
    for (int y = 0; y < kPictureSize; ++y) {
        for (int x = 0; x < kPictureSize; ++x) {
            const bool border = x == 0 || y == 0 || x == kPictureSize - 1 || y == kPictureSize - 1;
            const uint8_t shade = border ? 255 : base;
            rgba.insert(rgba.end(), {shade, static_cast<uint8_t>(255 - base), base, 255});
        }
    }
    engine::Image image;
    image.initWithRawData(std::move(rgba), kPictureSize, kPictureSize);
    return RefPtr<engine::Texture2D>(engine::Texture2D::createWithImage(&image));
}

// Adds the sprites to the scene (sprite i uses the texture textureOf(arrangement, i)) in a grid of
// 40 columns, overlapping a little, and gives their quads as the bare GLES2 reference draws them.
inline std::vector<BareGles2Reference::Sprite>
addSpriteGrid(engine::Scene* scene, const std::vector<RefPtr<engine::Texture2D>>& textures,
              Arrangement arrangement) {
    std::vector<BareGles2Reference::Sprite> quads;
    for (int i = 0; i < kSpriteCount; ++i) {
        engine::Texture2D* texture = textures[textureOf(arrangement, i)].get();
        engine::Sprite* sprite = engine::Sprite::createWithTexture(texture);
        sprite->setPosition(8.0f + static_cast<float>(i % 40) * 16.0f,
                            8.0f + static_cast<float>(i / 40) * 19.0f);
        scene->addChild(sprite);
        quads.push_back({sprite->getPositionX(), sprite->getPositionY(), static_cast<float>(kPictureSize),
                         static_cast<float>(kPictureSize), texture->getName()});
    }
    return quads;
}

// The textures of the grid, one for each index.
inline std::vector<RefPtr<engine::Texture2D>> makeTextures() {
    std::vector<RefPtr<engine::Texture2D>> textures;
    for (int i = 0; i < kTextureCount; ++i) {
        textures.push_back(makeTexture(i));
    }
    return textures;
}

} // namespace spritebench
