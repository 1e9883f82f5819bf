#include "engine/renderer/TextureCache.h"

#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/base/MainThreadQueue.h"
#include "engine/renderer/Image.h"

#include <utility>
#include <vector>

namespace engine {

Texture2D* TextureCache::findLive(const std::string& key) const {
    const auto found = textures_.find(key);
    if (found == textures_.end() || found->second->getContext() != GLContext::current()) {
        return nullptr;
    }
    return found->second.get();
}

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
    textures_[key] = texture;
    return texture;
}

Texture2D* TextureCache::getTextureForKey(const std::string& key) const {
    if (Texture2D* texture = findLive(key)) {
        return texture;
    }
    FileUtils* files = FileUtils::getInstance();
    if (!files->isFileExist(key)) {
        return nullptr;
    }
    return findLive(files->fullPathForFilename(key));
}

void TextureCache::removeTexture(Texture2D* texture) {
    for (auto it = textures_.begin(); it != textures_.end();) {
        it = it->second.get() == texture ? textures_.erase(it) : std::next(it);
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
    for (auto it = textures_.begin(); it != textures_.end();) {
        it = it->second->getReferenceCount() == 1 ? textures_.erase(it) : std::next(it);
    }
}

void TextureCache::beginSceneHandOver() {
    ++handOvers_;
}

void TextureCache::endSceneHandOver() {
    if (!Log::check(handOvers_ > 0, "endSceneHandOver without a hand-over")) {
        return;
    }
    if (--handOvers_ == 0 && std::exchange(removalWaiting_, false)) {
        removeUnusedTextures();
    }
}

void TextureCache::removeAllTextures() {
    textures_.clear();
}

void TextureCache::addImageAsync(const std::string& path, Callback callback) {
    if (findLive(path) != nullptr) {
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
    if (worker_.joinable()) {
        worker_.join();
    }
    idle_.notify_all();
}

} // namespace engine
