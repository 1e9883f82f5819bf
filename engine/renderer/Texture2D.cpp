/*
 * Uploads pixels as GL textures and keeps what later calls need: the name, the context it belongs
 * to, the pixel size and whether mipmaps exist. Pictures and raw pixels both end in
 * initWithData(), which sets the first filters too; parameter and mipmap calls are refused until
 * it has made a name. The content scale factor is shared by all textures and matters only for
 * sizes in points.
 */
#include "engine/renderer/Texture2D.h"

#include "engine/base/Create.h"
#include "engine/base/Log.h"
#include "engine/renderer/GLCheck.h"
#include "engine/renderer/Image.h"

#include <vector>

namespace engine {
namespace {

// Read at each getContentSize() call, so a change also alters textures already loaded: 100 pixels
// are 100 points at 1 and 50 at 2.
float contentScaleFactor = 1.0f;

// A power of two has a single bit set, so 64 & 63 is 0 while 96 & 95 is 64. Zero would pass that
// test alone, hence the first condition.
bool isPowerOfTwoValue(int value) {
    return value > 0 && (value & (value - 1)) == 0;
}

// Steps through the alpha bytes (offsets 3, 7, 11...) and stops at the first that is not 255.
bool isOpaque(const Image& image) {
    const uint8_t* data = image.getData();
    for (size_t i = 3; i < image.getDataLen(); i += 4) {
        if (data[i] != 255) {
            return false;
        }
    }
    return true;
}

} // namespace

Texture2D* Texture2D::createWithImage(const Image* image) {
    return engine::createWith<Texture2D>(&Texture2D::initWithImage, image);
}

Texture2D::~Texture2D() {
    // A name has meaning only in its own context; deleting it in another could hit an unrelated
    // texture.
    if (name_ != 0 && context_ == GLContext::current()) {
        glDeleteTextures(1, &name_);
    }
}

bool Texture2D::initWithImage(const Image* image) {
    if (!Log::check(image != nullptr && !image->isEmpty(), "texture needs a picture")) {
        return false;
    }
    // An opaque picture is premultiplied as it stands: no copy, no conversion.
    if (image->hasPremultipliedAlpha() || !image->hasAlpha() || isOpaque(*image)) {
        return initWithData(image->getData(), image->getWidth(), image->getHeight());
    }
    // Has to last only for the call below, as glTexImage2D copies the pixels.
    const std::vector<uint8_t> pixels = image->premultipliedPixels();
    return initWithData(pixels.data(), image->getWidth(), image->getHeight());
}

bool Texture2D::initWithData(const uint8_t* premultipliedRgba, int pixelsWide, int pixelsHigh) {
    if (!Log::check(pixelsWide > 0 && pixelsHigh > 0, "texture size must be positive")) {
        return false;
    }
    if (!Log::check(GLContext::current() != 0, "texture upload needs a current GL context")) {
        return false;
    }
    GLint maxSize = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
    if (pixelsWide > maxSize || pixelsHigh > maxSize) {
        Log::print(LogPriority::Error, "Texture2D", "texture %d x %d exceeds the GL limit %d", pixelsWide,
                   pixelsHigh, maxSize);
        return false;
    }
    if (name_ != 0 && context_ == GLContext::current()) {
        glDeleteTextures(1, &name_);
    }
    name_ = 0;
    glGenTextures(1, &name_);
    context_ = GLContext::current();
    pixelsWide_ = pixelsWide;
    pixelsHigh_ = pixelsHigh;
    hasMipmaps_ = false;
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, name_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, pixelsWide, pixelsHigh, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 premultipliedRgba);
    // GL's default minifier needs mipmaps, without which the texture would be incomplete; ES 2
    // also requires clamping for sizes that are not powers of two.
    setTexParameters(GL_LINEAR, GL_LINEAR, GL_CLAMP_TO_EDGE, GL_CLAMP_TO_EDGE);
    return !checkGLError("Texture2D::initWithData");
}

Size Texture2D::getContentSize() const {
    return {pixelsWide_ / contentScaleFactor, pixelsHigh_ / contentScaleFactor};
}

bool Texture2D::isPowerOfTwo() const {
    return isPowerOfTwoValue(pixelsWide_) && isPowerOfTwoValue(pixelsHigh_);
}

void Texture2D::setAntiAliasTexParameters() {
    setTexParameters(hasMipmaps_ ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR, GL_LINEAR, GL_CLAMP_TO_EDGE,
                     GL_CLAMP_TO_EDGE);
}

void Texture2D::setAliasTexParameters() {
    setTexParameters(hasMipmaps_ ? GL_NEAREST_MIPMAP_NEAREST : GL_NEAREST, GL_NEAREST, GL_CLAMP_TO_EDGE,
                     GL_CLAMP_TO_EDGE);
}

// Leaves this texture bound on the active unit, replacing what was bound there.
void Texture2D::setTexParameters(GLint minFilter, GLint magFilter, GLint wrapS, GLint wrapT) {
    if (!Log::check(name_ != 0, "texture has no GL name")) {
        return;
    }
    glBindTexture(GL_TEXTURE_2D, name_);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, minFilter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, magFilter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrapS);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrapT);
}

bool Texture2D::generateMipmap() {
    if (!Log::check(name_ != 0, "texture has no GL name")) {
        return false;
    }
    if (!isPowerOfTwo()) {
        Log::error("Texture2D", "Mipmap texture only works in POT textures");
        return false;
    }
    glBindTexture(GL_TEXTURE_2D, name_);
    glGenerateMipmap(GL_TEXTURE_2D);
    // Makes both filter presets choose mipmapped minifiers from now on, until a new upload resets
    // it.
    hasMipmaps_ = true;
    setTexParameters(GL_LINEAR_MIPMAP_LINEAR, GL_LINEAR, GL_CLAMP_TO_EDGE, GL_CLAMP_TO_EDGE);
    return true;
}

float Texture2D::getContentScaleFactor() {
    return contentScaleFactor;
}

void Texture2D::setContentScaleFactor(float factor) {
    if (Log::check(factor > 0.0f, "content scale factor must be positive")) {
        contentScaleFactor = factor;
    }
}

} // namespace engine
