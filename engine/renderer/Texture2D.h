#pragma once

#include "engine/base/Ref.h"
#include "engine/base/Size.h"
#include "engine/renderer/GLContext.h"

#include <GLES2/gl2.h>

#include <cstdint>

namespace engine {

class Image;

// A GL texture holding RGBA8888 with premultiplied alpha. Row 0 of the data given is the first
// row in GL (t = 0): a picture uploaded top row first therefore shows upright when a quad maps
// v = 0 to its top edge, which is what sprites do. Wrap is CLAMP_TO_EDGE, filtering starts linear.
class Texture2D : public Ref {
public:
    // Autoreleased; null when the image is empty or there is no GL context.
    static Texture2D* createWithImage(const Image* image);

    Texture2D() = default;
    ~Texture2D() override;

    // Uploads the picture, premultiplying straight alpha on the way (see Image).
    bool initWithImage(const Image* image);
    // Uploads width x height premultiplied RGBA8888 pixels; null pixels give an uninitialised
    // texture (a render target).
    bool initWithData(const uint8_t* premultipliedRgba, int pixelsWide, int pixelsHigh);

    GLuint getName() const { return name_; }
    // The context the texture lives in (0 before upload).
    GLContext::Id getContext() const { return context_; }
    int getPixelsWide() const { return pixelsWide_; }
    int getPixelsHigh() const { return pixelsHigh_; }
    Size getContentSizeInPixels() const { return {float(pixelsWide_), float(pixelsHigh_)}; }
    // In points: pixels divided by the content scale factor.
    Size getContentSize() const;
    bool hasPremultipliedAlpha() const { return true; }
    bool hasMipmaps() const { return hasMipmaps_; }
    bool isPowerOfTwo() const;

    // GL_LINEAR (or LINEAR_MIPMAP_LINEAR for the minifier once mipmapped).
    void setAntiAliasTexParameters();
    // GL_NEAREST (or NEAREST_MIPMAP_NEAREST once mipmapped).
    void setAliasTexParameters();
    void setTexParameters(GLint minFilter, GLint magFilter, GLint wrapS, GLint wrapT);
    // Power-of-two sizes only; otherwise logs "Mipmap texture only works in POT textures" and
    // returns false. Sets LINEAR_MIPMAP_LINEAR / LINEAR.
    bool generateMipmap();

    // Points-to-pixels factor of picture files (1 unless the game ships high-resolution art).
    static float getContentScaleFactor();
    static void setContentScaleFactor(float factor);

private:
    GLuint name_ = 0;
    GLContext::Id context_ = 0;
    int pixelsWide_ = 0;
    int pixelsHigh_ = 0;
    bool hasMipmaps_ = false;
};

} // namespace engine
