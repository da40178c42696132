/*
 * Owns a render texture and switches the device to it and back. Begin saves the current target and
 * clipping region and installs the surface's own; End flushes, restores both and, where a copy is
 * kept, reads the picture back; Draw then paints the texture. The object is registered as a
 * surface listener from constructor to destructor, and around a device reset Release gives up the
 * texture's device side and Reset rebuilds it, uploading the kept copy.
 */
#include "qorv/gfx/a_surface.h"

#include "qorv/gfx/a_image.h"

#include "qorv/kernel/a_application.h"
#include "qorv/log/a_log.h"

#include <cmath>

namespace Qorv {

namespace {

aGraphServer* GraphServer()
{
    aApplication* app = aApplication::GetApplication();
    return app ? app->GetGraphServer() : nullptr;
}

void LogStep(const wchar_t* function, const std::wstring& step, int32_t result)
{
    Log::LogError(std::wstring(function) + L"(). " + step + aGraphServer::ErrorText(result));
}

// Picks a target format that has alpha: the 8-bit formats give A8R8G8B8, R5G6B5 and the 4-bit ones
// A4R4G4B4, the 5-bit ones A1R5G5B5. Another format gives FORMAT_UNKNOWN, which Create passes on
// as it is.
uint32_t TargetFormat(uint32_t backBuffer)
{
    switch (backBuffer) {
    case Platform::FORMAT_A8R8G8B8:
    case Platform::FORMAT_X8R8G8B8: return Platform::FORMAT_A8R8G8B8;
    case Platform::FORMAT_R5G6B5:
    case Platform::FORMAT_A4R4G4B4:
    case 30: /* X4R4G4B4 */ return Platform::FORMAT_A4R4G4B4;
    case Platform::FORMAT_X1R5G5B5:
    case Platform::FORMAT_A1R5G5B5: return Platform::FORMAT_A1R5G5B5;
    default: return Platform::FORMAT_UNKNOWN;
    }
}

} // namespace

aSurface::aSurface()
{
    aGraphServer::AddSurfaceListener(this);
}

aSurface::~aSurface()
{
    // Unregistered first, so that no reset call reaches an object being torn down. End comes
    // before the texture goes, as the device would otherwise keep it as its target.
    aGraphServer::RemoveSurfaceListener(this);
    if (mRendering) End();
    mTexture.reset();
}

bool aSurface::Create(uint32_t width, uint32_t height, bool keepCopy, bool depth)
{
    static constexpr wchar_t kFunction[] = L"Qorv::aSurface::Create";
    // The old texture goes at once, so after a failed Create the surface has none, although its
    // size already reads as the new one.
    mTexture.reset();
    mWidth = width;
    mHeight = height;
    mKeepCopy = keepCopy;
    aGraphServer* server = GraphServer();
    if (!server) {
        LogStep(kFunction, L"", Platform::D3DERR_INVALIDCALL);
        return false;
    }
    mFormat = TargetFormat(server->GetDevice().Params().format);
    mDepth = depth; // the render texture always has depth and stencil here
    auto texture = std::make_unique<Platform::RenderTexture>();
    if (!texture->Create(width, height, mFormat)) {
        LogStep(kFunction, L"", Platform::D3DERR_INVALIDCALL);
        return false;
    }
    mTexture = std::move(texture);
    return true;
}

bool aSurface::Begin(bool startScene, bool clear, uint32_t clearColor)
{
    static constexpr wchar_t kFunction[] = L"Qorv::aSurface::Begin";
    if (mRendering) {
        Log::LogError(std::wstring(kFunction) + L"(). Error, this already render!");
        return false;
    }
    aGraphServer* server = GraphServer();
    if (!mTexture || !server) return false;
    Platform::RenderDevice& device = server->GetDevice();

    mSavedClip = server->GetClippingRegion();
    mSceneStarted = startScene;
    if (startScene) {
        if (const int32_t r = device.BeginScene(); r != Platform::D3D_OK) {
            LogStep(kFunction, L"BeginScene failed", r);
            mSceneStarted = false;
            return false;
        }
        device.SetBlendEnabled(true);
        // Render mode 0 and linear filtering, issued again whatever the server has cached.
        server->InvalidateRenderState();
        server->SetRenderMode(0);
        server->SetLinearFiltering(true);
    }

    // Drawing still queued belongs to the previous target and must leave before the switch.
    device.Flush();
    mSavedTarget = device.RenderTarget();
    if (const int32_t r = device.SetRenderTarget(mTexture.get()); r != Platform::D3D_OK) {
        LogStep(kFunction, L"", r);
        return false; // not rendering; a scene begun above stays begun
    }
    if (clear) {
        const uint32_t flags = Platform::CLEAR_TARGET | (mDepth ? Platform::CLEAR_STENCIL : 0);
        // A failed clear is logged but does not stop the rendering.
        if (const int32_t r = device.Clear(flags, clearColor, 1.0f, 0); r != Platform::D3D_OK)
            LogStep(kFunction, L"", r);
    }
    aShortRect whole;
    RectSet(whole, 0, 0, static_cast<uint16_t>(mWidth), static_cast<uint16_t>(mHeight));
    server->SetClippingRegion(whole);
    // Set last: End refuses to run unless Begin got this far, so it does not restore a target that
    // was not replaced.
    mRendering = true;
    return true;
}

void aSurface::End()
{
    static constexpr wchar_t kFunction[] = L"Qorv::aSurface::End";
    if (!mRendering) {
        Log::LogError(std::wstring(kFunction) + L"(). Error, this no render!");
        return;
    }
    // Cleared before the server test, so the surface does not stay locked against a new Begin when
    // the server is gone.
    mRendering = false;
    aGraphServer* server = GraphServer();
    if (!server) return;
    Platform::RenderDevice& device = server->GetDevice();
    // What was drawn is flushed while the surface is still the target; after that the scene ends
    // and the old target returns.
    device.Flush();
    if (mSceneStarted)
        if (const int32_t r = device.EndScene(); r != Platform::D3D_OK) LogStep(kFunction, L"EndScene failed", r);
    mSceneStarted = false;
    device.SetRenderTarget(mSavedTarget);
    mSavedTarget = nullptr;
    server->SetClippingRegion(mSavedClip);
    // Reset has just this copy to upload once the device objects are gone.
    if (mKeepCopy && mTexture && !mTexture->ReadBack()) LogStep(kFunction, L"", Platform::E_FAIL_RESULT);
}

void aSurface::Draw(float x, float y, const aShortRect* source, uint32_t color, const aVector2* scale, float angle,
                    const aVector2* centre)
{
    aGraphServer* server = GraphServer();
    if (!server || !mTexture || !mTexture->IsCreated()) return;
    aShortRect rect;
    if (source)
        rect = *source;
    else
        RectSet(rect, 0, 0, static_cast<uint16_t>(mWidth), static_cast<uint16_t>(mHeight));
    if (rect.width == 0 || rect.height == 0) return;
    const aVector2 s = scale ? *scale : aVector2(1.0f, 1.0f);
    // Without a centre the middle of the drawn rectangle is used, before scaling: 64 x 32 gives
    // (32, 16).
    const aVector2 c = centre ? *centre : aVector2(rect.width * 0.5f, rect.height * 0.5f);
    DrawTextureRect(*server, mTexture.get(), rect, x, y, color, s, angle, c);
}

void aSurface::Release(bool destroying)
{
    if (!mTexture) return;
    mTexture->Release();
    if (destroying) mTexture.reset();
}

bool aSurface::Reset()
{
    // Nothing was created, so there is nothing to restore and that is no failure.
    if (!mTexture) return true;
    // The CPU copy stays with the texture: the picture of the last End comes back with it.
    if (!mTexture->Create(mWidth, mHeight, mFormat)) {
        LogStep(L"Qorv::aSurface::Reset", L"", Platform::D3DERR_INVALIDCALL);
        return false;
    }
    if (mKeepCopy && !mTexture->Upload()) {
        LogStep(L"Qorv::aSurface::Reset", L"", Platform::E_FAIL_RESULT);
        return false;
    }
    return true;
}

} // namespace Qorv
