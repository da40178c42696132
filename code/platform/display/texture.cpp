/*
 * Keeps pictures and draw-buffer elements in CPU memory and moves pictures to and from OpenGL.
 * Creating a picture or ending a writing lock sets a dirty flag under the mutex; GLName, on the
 * device thread, later makes or refreshes the GL texture from the CPU copy and clears the flag. A
 * render texture puts a framebuffer with depth and stencil around that same texture, and ReadBack
 * brings the drawn picture back. Texture names are kept with the generation of the device that
 * made them, so a name from an earlier device is not used again.
 */
#include "platform/display/detail/device_internal.h"
#include "platform/display/detail/gl_functions.h"
#include "platform/display/render_device.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <utility>

namespace Qorv::Platform {

namespace {

// Builds the word by shifts, so the result does not depend on the machine's byte order. RGBA bytes
// 11 22 33 44 (hex) give 0x44112233, the same bytes as BGRA give 0x44332211.
uint32_t ToArgb(const uint8_t* p, PixelOrder order)
{
    if (order == PixelOrder::BGRA)
        return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
               (static_cast<uint32_t>(p[3]) << 24);
    return static_cast<uint32_t>(p[2]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[0]) << 16) |
           (static_cast<uint32_t>(p[3]) << 24);
}

// Largest side a texture may have; larger requests are refused before allocating.
constexpr uint32_t kMaxSide = 16384;

} // namespace

// ---- Texture ----

Texture::Texture() = default;

Texture::~Texture() { ReleaseGL(); }

void Texture::ReleaseGL()
{
    if (mGLName) Detail::DeleteGL(Detail::GLKind::Texture, mGLName, mGeneration);
    mGLName = 0;
}

// On refusal the old picture stays as it was. A new size reaches OpenGL at the next GLName.
bool Texture::CreateEmpty(uint32_t width, uint32_t height, uint32_t format)
{
    if (width == 0 || height == 0 || width > kMaxSide || height > kMaxSide) return false;
    std::lock_guard lock(mMutex);
    mPixels.assign(static_cast<size_t>(width) * height, 0u);
    mWidth = width;
    mHeight = height;
    mFormat = format;
    mDirty = true;
    return true;
}

bool Texture::CreateFromPixels(uint32_t width, uint32_t height, const void* pixels, PixelOrder order, uint32_t pitch,
                               uint32_t format)
{
    if (!pixels || width == 0 || height == 0 || width > kMaxSide || height > kMaxSide) return false;
    if (pitch == 0) pitch = width * 4;
    // A pitch shorter than a row would make rows overlap.
    if (pitch < width * 4) return false;
    // Converted into a separate buffer without holding the mutex; AdoptPixels takes the lock just
    // to swap the result in.
    PixelBuffer copy(static_cast<size_t>(width) * height);
    const auto* src = static_cast<const uint8_t*>(pixels);
    for (uint32_t y = 0; y < height; ++y) {
        const uint8_t* row = src + static_cast<size_t>(y) * pitch;
        uint32_t* out = copy.data() + static_cast<size_t>(y) * width;
        // BGRA bytes are the ARGB words of a little-endian machine as they stand.
        if (order == PixelOrder::BGRA && std::endian::native == std::endian::little)
            std::memcpy(out, row, static_cast<size_t>(width) * 4);
        else
            for (uint32_t x = 0; x < width; ++x) out[x] = ToArgb(row + x * 4, order);
    }
    return AdoptPixels(width, height, std::move(copy), format);
}

bool Texture::AdoptPixels(uint32_t width, uint32_t height, PixelBuffer&& pixels, uint32_t format)
{
    if (width == 0 || height == 0 || width > kMaxSide || height > kMaxSide) return false;
    // Lock and Pixel index by width and height, so the buffer must hold exactly width * height
    // pixels.
    if (pixels.size() != static_cast<size_t>(width) * height) return false;
    std::lock_guard lock(mMutex);
    mPixels = std::move(pixels);
    mWidth = width;
    mHeight = height;
    mFormat = format;
    mDirty = true;
    return true;
}

// Gives null bits when the picture is empty, already locked, or the rectangle leaves it. The mutex
// is released on return; mLocked is what holds off a second lock until Unlock.
LockedRect Texture::Lock(const ShortRect* rect, bool readOnly)
{
    std::lock_guard lock(mMutex);
    if (mLocked || !IsValid()) return {};
    uint32_t x = 0, y = 0;
    if (rect) {
        if (rect->x < 0 || rect->y < 0 || static_cast<uint32_t>(rect->x) + rect->width > mWidth ||
            static_cast<uint32_t>(rect->y) + rect->height > mHeight)
            return {};
        x = static_cast<uint32_t>(rect->x);
        y = static_cast<uint32_t>(rect->y);
    }
    mLocked = true;
    mLockReadOnly = readOnly;
    // Rows have no padding, so the pitch is that of the whole picture even for a small rectangle.
    // At width 512, a rectangle at (10, 3) starts at pixel 3 * 512 + 10 = 1546 with pitch 2048.
    return {mPixels.data() + static_cast<size_t>(y) * mWidth + x, static_cast<int32_t>(mWidth * 4)};
}

void Texture::Unlock()
{
    std::lock_guard lock(mMutex);
    if (!mLocked) return;
    mLocked = false;
    // A read-only lock leaves the flag as it was, which saves an upload but keeps one that is
    // already due.
    if (!mLockReadOnly) mDirty = true;
}

uint32_t Texture::Pixel(uint32_t x, uint32_t y) const
{
    std::lock_guard lock(mMutex);
    if (x >= mWidth || y >= mHeight) return 0;
    return mPixels[static_cast<size_t>(y) * mWidth + x];
}

uint32_t Texture::GLName()
{
    if (!Detail::OnDeviceThread()) return 0;
    std::lock_guard lock(mMutex);
    if (!IsValid()) return 0;
    const uint32_t generation = Detail::DeviceGeneration();
    // The name is dropped without a delete, since in the present device the same number may belong
    // to another object.
    if (mGLName && mGeneration != generation) mGLName = 0; // made by a device that is gone
    // New storage is needed for a new name or a changed size; the existing name is kept when just
    // the size changed.
    if (!mGLName || mGLWidth != mWidth || mGLHeight != mHeight) {
        GLuint name = mGLName;
        if (!name) GL::GenTextures(1, &name);
        GL::BindTexture(GL_TEXTURE_2D, name);
        // There is one level only. Without this limit the default mipmapping filter would treat
        // the texture as incomplete.
        GL::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
        GL::PixelStorei(GL_UNPACK_ALIGNMENT, 4);
        GL::TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, static_cast<GLsizei>(mWidth), static_cast<GLsizei>(mHeight), 0,
                       GL_BGRA, GL_UNSIGNED_BYTE, mPixels.data());
        mGLName = name;
        mGeneration = generation;
        mGLWidth = mWidth;
        mGLHeight = mHeight;
        mDirty = false;
    } else if (mDirty && !mLocked) {
        GL::BindTexture(GL_TEXTURE_2D, mGLName);
        GL::PixelStorei(GL_UNPACK_ALIGNMENT, 4);
        GL::TexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, static_cast<GLsizei>(mWidth), static_cast<GLsizei>(mHeight), GL_BGRA,
                          GL_UNSIGNED_BYTE, mPixels.data());
        mDirty = false;
    }
    return mGLName;
}

// ---- RenderTexture ----

RenderTexture::RenderTexture() = default;

// ~Texture releases just the colour texture, so the framebuffer and renderbuffer must go here.
RenderTexture::~RenderTexture() { Release(); }

bool RenderTexture::Create(uint32_t width, uint32_t height, uint32_t format)
{
    if (!Detail::OnDeviceThread()) return false;
    Release();
    // With an unchanged size the CPU copy is kept, so a picture saved by ReadBack returns when the
    // target is remade after a reset.
    if (width != mWidth || height != mHeight || mPixels.empty()) {
        if (!CreateEmpty(width, height, format)) return false;
    }
    mFormat = format;
    mDirty = true;
    // Release cleared the old name, so this makes a new texture filled from the CPU copy. It also
    // sets mGeneration, which Release later passes on for the framebuffer and renderbuffer too.
    const GLuint texture = GLName();
    if (!texture) return false;

    // The caller's framebuffer binding is put back afterwards, whether or not the new one is
    // complete.
    GLint previous = 0;
    GL::GetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    GL::GenRenderbuffers(1, &mDepthStencil);
    GL::BindRenderbuffer(GL_RENDERBUFFER, mDepthStencil);
    GL::RenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, static_cast<GLsizei>(width),
                            static_cast<GLsizei>(height));
    GL::GenFramebuffers(1, &mFramebuffer);
    GL::BindFramebuffer(GL_FRAMEBUFFER, mFramebuffer);
    GL::FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
    GL::FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, mDepthStencil);
    const bool complete = GL::CheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    GL::BindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
    if (!complete) {
        Release();
        return false;
    }
    return true;
}

void RenderTexture::Release()
{
    // The device must stop drawing into this target before its framebuffer is deleted.
    if (RenderDevice* device = RenderDevice::Current(); device && device->RenderTarget() == this)
        device->SetRenderTarget(nullptr);
    if (mFramebuffer) Detail::DeleteGL(Detail::GLKind::Framebuffer, mFramebuffer, mGeneration);
    if (mDepthStencil) Detail::DeleteGL(Detail::GLKind::Renderbuffer, mDepthStencil, mGeneration);
    mFramebuffer = 0;
    mDepthStencil = 0;
    ReleaseGL();
}

bool RenderTexture::ReadBack()
{
    if (!mFramebuffer || !Detail::OnDeviceThread()) return false;
    // Sprites still waiting in the batch may belong to this target and have to be drawn before the
    // pixels are read.
    if (RenderDevice* device = RenderDevice::Current()) device->Flush();
    GLint previous = 0;
    GL::GetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &previous);
    GL::BindFramebuffer(GL_READ_FRAMEBUFFER, mFramebuffer);
    GL::PixelStorei(GL_PACK_ALIGNMENT, 4);
    {
        std::lock_guard lock(mMutex);
        // Row 0 read here is the row GLName uploads first, so a ReadBack followed by an Upload
        // needs no flip.
        GL::ReadPixels(0, 0, static_cast<GLsizei>(mWidth), static_cast<GLsizei>(mHeight), GL_BGRA, GL_UNSIGNED_BYTE,
                       mPixels.data());
        // Both copies now match; a pending upload would only send the same pixels back.
        mDirty = false;
    }
    GL::BindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(previous));
    return true;
}

bool RenderTexture::Upload()
{
    if (!mFramebuffer || !Detail::OnDeviceThread()) return false;
    {
        std::lock_guard lock(mMutex);
        // Forces the upload even when no lock has changed the CPU copy.
        mDirty = true;
    }
    return GLName() != 0;
}

// ---- VertexBuffer / IndexBuffer ----

template <class Element>
DrawBuffer<Element>::~DrawBuffer()
{
    if (mGLName) Detail::DeleteGL(Detail::GLKind::Buffer, mGLName, mGeneration);
}

template <class Element>
bool DrawBuffer<Element>::Create(uint32_t bytes)
{
    if (bytes < sizeof(Element)) return false;
    // A partial element at the end is dropped: 60 bytes make two 28-byte vertices.
    mData.assign(bytes / sizeof(Element), Element{});
    mDirty = true;
    return true;
}

template <class Element>
Element* DrawBuffer<Element>::Lock(uint32_t offsetBytes, uint32_t)
{
    // The offset is rounded down to a whole element: byte 56 is vertex 2. The size is not used;
    // the pointer reaches to the end of the data, and an offset past it gives null.
    const size_t first = offsetBytes / sizeof(Element);
    if (first >= mData.size()) return nullptr;
    return mData.data() + first;
}

template <class Element>
void DrawBuffer<Element>::Unlock()
{
    mDirty = true;
}

// The header declares these two as extern templates and the member bodies are defined here, so
// another element type needs its own line here to link.
template class DrawBuffer<Vertex>;
template class DrawBuffer<uint16_t>;

} // namespace Qorv::Platform
