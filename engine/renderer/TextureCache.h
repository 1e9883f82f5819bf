#pragma once

#include "engine/base/RefPtr.h"
#include "engine/base/Singleton.h"
#include "engine/renderer/Texture2D.h"

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace engine {

class Image;

// Textures by key: the picture's full path (as FileUtils resolves it) for pictures loaded by name,
// or the key given with an image. The cache holds one reference to each; a texture made in
// another GL context is treated as absent.
//
// Textures nobody but the cache references are kept up to a budget of bytes, so that a scene
// visited again soon finds its pictures decoded: removing unused textures drops the least
// recently used of them first, until what stays fits the budget.
class TextureCache : public Singleton<TextureCache> {
    friend class Singleton<TextureCache>;

public:
    using Callback = std::function<void(Texture2D*)>;

    // The cached texture for the picture, or a new one loaded now. Null when the file cannot be
    // found or decoded (one log line naming it).
    Texture2D* addImage(const std::string& path);
    // A texture made from the image, cached under the key; the cached one when the key is taken.
    Texture2D* addImage(const Image* image, const std::string& key);
    // By the key given to addImage or by its full path; null (quietly) when not cached.
    Texture2D* getTextureForKey(const std::string& key) const;

    void removeTexture(Texture2D* texture);
    void removeTextureForKey(const std::string& key);
    // Drops the textures nobody but the cache references, least recently used first, until those
    // kept fit the unused-texture budget (all of them with a budget of 0), and any made in another
    // GL context; during a scene hand-over, at its end.
    void removeUnusedTextures();
    // Bytes of unused textures (RGBA8888) that removals keep. What the scenes decode comes to
    // under 100 MiB, so with this default a game played through decodes each picture
    // once; a memory-pressure handler lowers it (0 keeps nothing).
    static constexpr std::size_t kDefaultUnusedTextureBudget = 128u * 1024u * 1024u;
    void setUnusedTextureBudget(std::size_t bytes) { unusedBudget_ = bytes; }
    std::size_t getUnusedTextureBudget() const { return unusedBudget_; }
    // Bytes held by textures nobody but the cache references.
    std::size_t getUnusedTextureBytes() const;
    // A scene change opens a hand-over before the outgoing scene goes and ends it once the
    // incoming scene is built: removals of unused textures asked for meanwhile (by the outgoing
    // scene's destructor, a loading screen) wait for the end, so the pictures both scenes use
    // stay loaded and only what the new scene does not use is dropped. Hand-overs nest.
    void beginSceneHandOver();
    void endSceneHandOver();
    bool isInSceneHandOver() const { return handOvers_ > 0; }
    void removeAllTextures();
    size_t getTextureCount() const { return textures_.size(); }
    // Pictures read and decoded from files since the cache was made (on the worker too).
    size_t getPictureLoadCount() const { return pictureLoads_.load(); }

    // Reads and decodes the picture on a worker thread; then, on the main thread when
    // MainThreadQueue drains, uploads and caches it and calls back with the texture (null on
    // failure). The callback never runs inside this call, even for a cached picture.
    void addImageAsync(const std::string& path, Callback callback);
    // Blocks until every requested decode has been handed to the main-thread queue.
    void waitForAsyncDecodes();
    // Stops the worker after its current picture; requests not yet decoded are dropped.
    void stopAsync();

private:
    struct Request {
        std::string path;
        Callback callback;
    };

    struct Entry {
        RefPtr<Texture2D> texture;
        // When the texture was last asked for or seen in use; larger is more recent.
        mutable uint64_t lastUse = 0;
    };

    TextureCache() = default;
    Texture2D* findLive(const std::string& fullPath) const;
    Texture2D* insert(const std::string& key, Texture2D* texture);
    void workerLoop();

    std::map<std::string, Entry> textures_;
    mutable uint64_t useClock_ = 0;
    std::size_t unusedBudget_ = kDefaultUnusedTextureBudget;
    std::atomic<size_t> pictureLoads_{0};
    int handOvers_ = 0;
    bool removalWaiting_ = false;

    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::deque<Request> requests_;
    bool busy_ = false;
    bool stopping_ = false;
    std::thread worker_;
};

} // namespace engine
