/*
 * Finds, loads and evicts textures, with a use counter stamping entries so that eviction can go by
 * age. Lookups go through findLive(), which stamps what it returns; new textures enter through
 * insert(). Asynchronous requests pass from a locked queue to one worker that only decodes, then
 * through MainThreadQueue back to addImage(), so the map and GL are not touched by the worker. The
 * mutex guards the request queue and the busy and stopping flags, not the map.
 */
#include "engine/renderer/TextureCache.h"

#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/base/MainThreadQueue.h"
#include "engine/renderer/Image.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace engine {
namespace {

// Four bytes a pixel: 256 x 256 takes 262144 bytes, or 349525 with mipmaps.
std::size_t bytesOf(const Texture2D& texture) {
    const std::size_t bytes = static_cast<std::size_t>(texture.getPixelsWide()) *
                              static_cast<std::size_t>(texture.getPixelsHigh()) * 4u;
    // A full mipmap chain adds a third.
    return texture.hasMipmaps() ? bytes + bytes / 3u : bytes;
}

// One reference is the cache's own. A new texture also has its autorelease reference, so it counts
// as used until the pool drains.
bool isUnused(const Texture2D& texture) {
    return texture.getReferenceCount() == 1;
}

} // namespace

// An entry from another context stays in the map but is reported as missing, so the caller loads
// the picture again and insert() replaces the entry.
Texture2D* TextureCache::findLive(const std::string& key) const {
    const auto found = textures_.find(key);
    if (found == textures_.end() || found->second.texture->getContext() != GLContext::current()) {
        return nullptr;
    }
    found->second.lastUse = ++useClock_;
    return found->second.texture.get();
}

Texture2D* TextureCache::insert(const std::string& key, Texture2D* texture) {
    Entry& entry = textures_[key];
    entry.texture = texture;
    entry.lastUse = ++useClock_;
    return texture;
}

// Tries the name as given first, which costs no file lookup and also finds keys given with an
// image. The second try uses the full path, under which loaded files are stored, so different
// spellings of one file share a texture.
Texture2D* TextureCache::addImage(const std::string& path) {
    if (Texture2D* texture = findLive(path)) {
        return texture;
    }
    // FileUtils logs a name it cannot find; Image logs one it cannot decode.
    const std::string fullPath = FileUtils::getInstance()->fullPathForFilename(path);
    if (fullPath.empty()) {
        return nullptr;
    }
    if (Texture2D* texture = findLive(fullPath)) {
        return texture;
    }
    Image image;
    // Counted before decoding, so failed attempts are included.
    ++pictureLoads_;
    if (!image.initWithImageFile(fullPath)) {
        return nullptr;
    }
    return addImage(&image, fullPath);
}

Texture2D* TextureCache::addImage(const Image* image, const std::string& key) {
    if (Texture2D* texture = findLive(key)) {
        return texture;
    }
    if (!Log::check(image != nullptr && !image->isEmpty(), "no picture to make a texture of")) {
        return nullptr;
    }
    Texture2D* texture = Texture2D::createWithImage(image);
    if (texture == nullptr) {
        Log::print(LogPriority::Error, "TextureCache", "cannot make a texture of '%s'", key.c_str());
        return nullptr;
    }
    return insert(key, texture);
}

Texture2D* TextureCache::getTextureForKey(const std::string& key) const {
    if (Texture2D* texture = findLive(key)) {
        return texture;
    }
    FileUtils* files = FileUtils::getInstance();
    // Asked first because fullPathForFilename() logs a name it cannot find, and this lookup stays
    // quiet.
    if (!files->isFileExist(key)) {
        return nullptr;
    }
    return findLive(files->fullPathForFilename(key));
}

// Walks the whole map, as one texture may be held under several keys.
void TextureCache::removeTexture(Texture2D* texture) {
    for (auto it = textures_.begin(); it != textures_.end();) {
        it = it->second.texture.get() == texture ? textures_.erase(it) : std::next(it);
    }
}

void TextureCache::removeTextureForKey(const std::string& key) {
    if (textures_.erase(key) > 0) {
        return;
    }
    FileUtils* files = FileUtils::getInstance();
    if (files->isFileExist(key)) {
        textures_.erase(files->fullPathForFilename(key));
    }
}

void TextureCache::removeUnusedTextures() {
    if (handOvers_ > 0) {
        removalWaiting_ = true;
        return;
    }
    // Those of another context can never be drawn; the rest go oldest first past the budget.
    const GLContext::Id context = GLContext::current();
    std::vector<std::map<std::string, Entry>::iterator> unused;
    std::size_t unusedBytes = 0;
    for (auto it = textures_.begin(); it != textures_.end();) {
        const Texture2D& texture = *it->second.texture;
        if (!isUnused(texture)) {
            // A texture in use is stamped at each pass, so once released its age counts from the
            // last pass that saw it used, not from when it was loaded.
            it->second.lastUse = ++useClock_;
            ++it;
        } else if (texture.getContext() != context) {
            it = textures_.erase(it);
        } else {
            unused.push_back(it);
            unusedBytes += bytesOf(texture);
            ++it;
        }
    }
    std::sort(unused.begin(), unused.end(),
              [](const auto& a, const auto& b) { return a->second.lastUse < b->second.lastUse; });
    // Erasing from a map leaves the other iterators valid. With 60, 50 and 40 MiB unused, oldest
    // first, and a 128 MiB budget, the 150 MiB total drops to 90 after one removal and the loop
    // stops.
    for (auto it = unused.begin(); it != unused.end() && unusedBytes > unusedBudget_; ++it) {
        unusedBytes -= bytesOf(*(*it)->second.texture);
        textures_.erase(*it);
    }
}

// Includes unused textures of other contexts, which a removal pass drops without weighing them
// against the budget.
std::size_t TextureCache::getUnusedTextureBytes() const {
    std::size_t bytes = 0;
    for (const auto& [key, entry] : textures_) {
        if (isUnused(*entry.texture)) {
            bytes += bytesOf(*entry.texture);
        }
    }
    return bytes;
}

void TextureCache::beginSceneHandOver() {
    ++handOvers_;
}

void TextureCache::endSceneHandOver() {
    if (!Log::check(handOvers_ > 0, "endSceneHandOver without a hand-over")) {
        return;
    }
    // The count is already zero when the removal runs, otherwise it would be postponed again. An
    // inner hand-over's end leaves the waiting flag for the outermost one.
    if (--handOvers_ == 0 && std::exchange(removalWaiting_, false)) {
        removeUnusedTextures();
    }
}

void TextureCache::removeAllTextures() {
    textures_.clear();
}

void TextureCache::addImageAsync(const std::string& path, Callback callback) {
    if (findLive(path) != nullptr) {
        // Looked up again when the queue drains, since the texture may have been removed
        // meanwhile; it is then loaded on the main thread.
        MainThreadQueue::instance().post([this, path, callback = std::move(callback)] {
            Texture2D* texture = findLive(path);
            if (callback) {
                callback(texture != nullptr ? texture : addImage(path));
            }
        });
        return;
    }
    std::lock_guard lock(mutex_);
    requests_.push_back({path, std::move(callback)});
    // True for the first request and after stopAsync(), whose stopping flag must be cleared or the
    // new worker would exit at once.
    if (!worker_.joinable()) {
        stopping_ = false;
        worker_ = std::thread([this] { workerLoop(); });
    }
    wake_.notify_one();
}

void TextureCache::workerLoop() {
    for (;;) {
        Request request;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || !requests_.empty(); });
            if (stopping_) {
                return;
            }
            request = std::move(requests_.front());
            requests_.pop_front();
            // Set under the same lock as the pop, so a waiter never sees an empty queue and an
            // idle worker while a decode is still to come.
            busy_ = true;
        }
        // FileUtils is safe to read from here; GL is not, so the upload waits for the main thread.
        const std::string fullPath = FileUtils::getInstance()->fullPathForFilename(request.path);
        std::shared_ptr<Image> image;
        if (!fullPath.empty()) {
            image = std::make_shared<Image>();
            ++pictureLoads_;
            if (!image->initWithImageFile(fullPath)) {
                image.reset();
            }
        }
        // The shared image keeps the pixels alive until the upload. If the same picture was
        // requested twice, the second addImage() finds the first texture and ignores its own
        // pixels. Posting comes before busy_ is cleared, so waitForAsyncDecodes() cannot return
        // ahead of it.
        MainThreadQueue::instance().post([this, fullPath, image, callback = std::move(request.callback)] {
            Texture2D* texture = nullptr;
            if (image) {
                texture = addImage(image.get(), fullPath);
            }
            if (callback) {
                callback(texture);
            }
        });
        {
            std::lock_guard lock(mutex_);
            busy_ = false;
        }
        idle_.notify_all();
    }
}

// Returning does not mean the callbacks have run; they still wait for the main-thread queue to
// drain.
void TextureCache::waitForAsyncDecodes() {
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [this] { return (requests_.empty() && !busy_) || !worker_.joinable(); });
}

void TextureCache::stopAsync() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        requests_.clear();
    }
    wake_.notify_all();
    // Joined without the lock, which the worker needs to finish its picture and see the flag.
    // Callbacks of dropped requests are not called.
    if (worker_.joinable()) {
        worker_.join();
    }
    idle_.notify_all();
}

} // namespace engine
