#pragma once
// A render-to-texture target: draw into it between Begin and End with the ordinary drawing operations,
// then draw the result like an image. Surfaces give up their GL objects before a device reset and make
// them again after it; one created with a kept copy gets the picture of its last End back. Main thread.
#include "qorv/graphics/a_graph_server.h"
#include "qorv/util/a_short_rect.h"
#include "qorv/util/a_vector2.h"

#include "platform/display/render_device.h"

#include <cstdint>
#include <memory>

namespace Qorv {

class aSurface : public aSurfaceListener {
public:
    aSurface();
    ~aSurface() override;
    aSurface(const aSurface&) = delete;
    aSurface& operator=(const aSurface&) = delete;

    // keepCopy: the picture is copied to memory at every End and survives a device reset. depth: the
    // surface clears its stencil with its colour.
    bool Create(uint32_t width, uint32_t height, bool keepCopy, bool depth);
    // Makes the surface the drawing target (startScene: drawing outside the frame). The clipping region
    // becomes the whole surface. False (logged) when it could not; nothing stays begun then.
    bool Begin(bool startScene, bool clear, uint32_t clearColor);
    // Back to the previous target and clipping region.
    void End();
    // As aImage::Draw without mirror flags, the requested size being the image size.
    void Draw(float x, float y, const aShortRect* source = nullptr, uint32_t color = 0xFFFFFFFF,
              const aVector2* scale = nullptr, float angle = 0.0f, const aVector2* centre = nullptr);

    // Device reset: GL objects go (the kept copy only when destroying) and come back.
    void Release(bool destroying);
    bool Reset();
    void OnLostDevice() override { Release(false); }
    void OnResetDevice() override { Reset(); }

    bool IsRendering() const { return mRendering; }
    uint32_t GetWidth() const { return mWidth; }
    uint32_t GetHeight() const { return mHeight; }
    uint32_t GetFormat() const { return mFormat; }
    // The render texture (null before Create); its CPU copy holds the picture of the last End of a
    // surface that keeps a copy.
    Platform::RenderTexture* GetTexture() const { return mTexture.get(); }

private:
    std::unique_ptr<Platform::RenderTexture> mTexture;
    uint32_t mWidth = 0;
    uint32_t mHeight = 0;
    uint32_t mFormat = Platform::FORMAT_UNKNOWN;
    bool mKeepCopy = false;
    bool mDepth = false;
    bool mSceneStarted = false;
    bool mRendering = false;
    Platform::RenderTexture* mSavedTarget = nullptr;
    aShortRect mSavedClip;
};

} // namespace Qorv
