#pragma once
// The graphics server: owns the main window and the render device; chooses the full-screen display
// mode, switches between window and full screen, turns vertical sync on and off, frames the drawing of
// each frame (render modes, filtering, stencil, clipping), keeps frame statistics and takes
// screenshots. All drawing uses screen coordinates (the logical screen size, normally 1024 x 768).
#include "qorv/filesystem/a_path.h"
#include "qorv/graphics/a_display_mode.h"
#include "qorv/kernel/a_app_servers.h"
#include "qorv/util/a_short_rect.h"
#include "qorv/util/a_timer.h"

#include "platform/display/cursor.h"
#include "platform/display/render_device.h"
#include "platform/display/window.h"

#include <cstdint>
#include <ctime>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Qorv {

class aImage;
class aVector2;

// Result codes the constructor throws.
constexpr uint32_t kErrorCreateD3D = 0x8A760001u;
constexpr uint32_t kErrorCreateDevice = 0x8A760003u;
constexpr uint32_t kErrorDriverInternal = 0x88760827u;

// The logical font of a named device font.
struct aLogFont {
    int32_t height = 0;
    int32_t weight = 0;
    uint8_t charSet = 0;
    std::wstring faceName;
};

// A device font (the "__system__" frame-rate font and other named fonts). Made by the factory, a font
// of the system unless the fonts code installs another; released before a device reset and made again
// after it.
class aDeviceFont {
public:
    virtual ~aDeviceFont() = default;
    // Left/top aligned text in the rectangle.
    virtual void DrawText(const std::wstring& text, int left, int top, int right, int bottom, uint32_t argb) = 0;
};
using aDeviceFontFactory = std::function<std::unique_ptr<aDeviceFont>(const aLogFont&)>;

// Render surfaces: they give up their device objects before a device reset and make them again
// (with their pictures) after it.
class aSurfaceListener {
public:
    virtual ~aSurfaceListener() = default;
    virtual void OnLostDevice() = 0;
    virtual void OnResetDevice() = 0;
};

class aGraphServer final : public aAppGraphics {
public:
    // Blend modes (bits 0 to 3 of a render mode) and colour operations (bits 8 to 11).
    enum : uint32_t {
        BLEND_ALPHA = 0, BLEND_ADD = 1, BLEND_MULTIPLY = 2, BLEND_STENCIL_WRITE = 3, BLEND_ERASE = 4,
        BLEND_KEEP_ALPHA = 5,
        COLOROP_MODULATE = 0x000, COLOROP_ADD = 0x100, COLOROP_SUBTRACT = 0x200,
        COLOROP_REVSUBTRACT = 0x300, COLOROP_DIFFUSE = 0x400,
    };

    // Throws the result code (uint32_t) when the device cannot be made. A screen width of 0 asks for an
    // automatic width from the desktop's shape.
    aGraphServer(uint16_t screenWidth, uint16_t screenHeight, bool fullscreen, bool colour32,
                 const std::wstring& title, int iconId, bool vsync, bool multithreaded);
    ~aGraphServer();
    aGraphServer(const aGraphServer&) = delete;
    aGraphServer& operator=(const aGraphServer&) = delete;

    // Window and device.
    void SetFullscreen(bool on) override;
    void SetVSync(bool on);
    // The window's icon from a picture file (PNG, or any picture the images read). False, with an error
    // line, when the file cannot be read or decoded; the window then keeps the system's icon.
    bool SetWindowIcon(const aFileSystem::aPath& picture);
    bool IsModeFitting(uint32_t width, uint32_t height) const;
    bool ResetDevice();

    // Named device fonts; the slot receives the font (null when it could not be made).
    void createFont(const std::wstring& name, const aLogFont& logFont, aDeviceFont** slot);
    void deleteFont(const std::wstring& name);
    // Replaces the factory of device fonts (null: fonts are recorded but never made).
    static void SetDeviceFontFactory(aDeviceFontFactory factory);

    // Cursor: the cursor of a cursor file and its system counterpart. The window's WM_SETCURSOR
    // handling applies the current one.
    struct CursorHandles {
        std::shared_ptr<const Platform::Cursor> file;
        std::shared_ptr<const Platform::Cursor> analog;
    };
    // A cursor resource of the name in the group, else a system cursor of that name; logs when neither.
    void SetCursor(const std::wstring& name, const std::wstring& group);
    void SetCursorHandles(const CursorHandles& handles);
    void ShowCursor(bool show);
    void UseSystemAnalogCursor(bool use);
    bool IsCursorShown() const { return mShowCursor; }
    bool IsAnalogCursor() const { return mAnalogCursor; }
    // The analog cursor when the analog flag is set, else the file's; null when there is none.
    const Platform::Cursor* GetCursorHandle() const;
    // Shows the current cursor over the window, or hides the pointer.
    void ApplyCursor() override;

    // Frame.
    bool beginScene();
    void endScene();
    // Render mode word: bits 0 to 3 the blend mode, bits 8 to 11 the colour operation. Only the half that
    // differs from the cached word is issued.
    void SetRenderMode(uint32_t mode);
    // Forgets what the cached render mode and filtering say of the device: the next SetRenderMode and
    // SetLinearFiltering issue their states in full. For the frame's start and for code that changed
    // the device's state behind the server.
    void InvalidateRenderState();
    void EnableStencilTest(bool on);
    void SetStencilAlphaRef(uint8_t ref) { mStencilAlphaRef = ref; }
    void SetLinearFiltering(bool on);
    void SetClippingRegion(const aShortRect& rect);
    const aShortRect& GetClippingRegion() const { return mClip; }
    void SaveScreenshot(const aFileSystem::aPath& folder, const std::wstring& prefix) override;
    // "<folder>\<prefix> YYYY.MM.DD hh-mm-ss.bmp"
    static std::wstring ScreenshotName(const std::wstring& folderText, const std::wstring& prefix,
                                       const std::tm& local);

    // The render surfaces, in the order they registered.
    static void AddSurfaceListener(aSurfaceListener* listener);
    static void RemoveSurfaceListener(aSurfaceListener* listener);

    // Image drawing: the colour is multiplied by the global colour (white unless set). The images live in
    // the library above this one (gfx), which defines these with them (gfx/a_image_draw.cpp); nothing in
    // this library calls them. DrawImage is the one draw; the others give it their arguments.
    void DrawImage(const aImage* image, float x, float y, const aShortRect* source, uint32_t color,
                   const aVector2* scale, float angle, const aVector2* centre, uint32_t flags);
    void DrawImageAlpha(const aImage* image, float x, float y, const aShortRect* source, uint8_t alpha);
    void DrawImageAtPoint(const aImage* image, const aVector2& point, uint32_t color, const aVector2* scale);
    void DrawImageAtIntPoint(const aImage* image, int16_t x, int16_t y, const aShortRect* source, uint32_t color,
                             const aVector2* scale, float angle, const aVector2* centre, uint32_t flags);

    // Sizes.
    uint16_t GetScreenWidth() const override { return mScreenWidth; }
    uint16_t GetScreenHeight() const override { return mScreenHeight; }
    uint16_t GetWindowWidth() const { return mWindowWidth; }
    uint16_t GetWindowHeight() const { return mWindowHeight; }
    uint16_t GetClientWidth() const { return mClientWidth; }
    uint16_t GetClientHeight() const { return mClientHeight; }
    uint16_t GetModeWidth() const { return mModeWidth; }
    uint16_t GetModeHeight() const { return mModeHeight; }
    uint32_t GetDesktopWidth() const { return mDesktopMode.width; }
    uint32_t GetDesktopHeight() const { return mDesktopMode.height; }

    // Flags.
    bool IsFullscreen() const override { return mFullscreen; }
    bool IsColour32() const { return mColour32; }
    bool IsVSync() const override { return mVSync; }
    bool IsPortrait() const { return mPortrait; }
    bool IsWide() const { return mWide; }
    bool IsSceneStarted() const { return mSceneStarted; }
    uint16_t GetRefreshRate() const override { return mRefreshRate; }

    // The screen is drawn into the wide-screen target and that scaled and centred onto the back buffer:
    // with the wide flag, and in full screen whenever the desktop's size is not the screen's.
    bool IsLetterboxed() const;
    // How client pixels map to screen coordinates now (the input server's mouse position).
    aPointerMapping GetPointerMapping() const;
    void ClientToScreen(int32_t& x, int32_t& y) const override;

    float GetLetterboxScaleX() const { return mLetterbox.scaleX; }
    float GetLetterboxScaleY() const { return mLetterbox.scaleY; }
    float GetLetterboxOffsetX() const { return mLetterbox.offsetX; }
    float GetLetterboxOffsetY() const { return mLetterbox.offsetY; }

    const aModeSelection& GetModes() const { return mModes; }
    uint32_t GetRenderMode() const { return mRenderMode; }
    // ARGB colour that multiplies the colour of every DrawImage.
    void SetGlobalColor(uint32_t argb) { mGlobalColor = argb; }
    uint32_t GetGlobalColor() const { return mGlobalColor; }
    bool IsLinearFiltering() const { return mLinearFiltering; }
    bool IsStencilEnabled() const { return mStencilEnabled; }
    float GetCurrentFps() const { return mCurrentFps; }

    Platform::RenderDevice& GetDevice() { return *mDevice; }
    Platform::Window& GetWindow() { return *mWindow; }

    // Set by the game.
    uint32_t mClearColor = 0xFF000000; // 0: the back buffer is not cleared
    bool mShowFps = false;
    int16_t mFpsTextX = 0;
    int16_t mFpsTextY = 0;

    static std::wstring ErrorText(int32_t result);

private:
    void SelectModes();
    void CheckPortrait();
    void MakeWindow(const std::wstring& title);
    // The windowed-mode rectangle of the screen size on the work area; sets the window size.
    Platform::Rect WindowedRect();
    void PlaceWindow();
    void ApplyFullscreenWindow();
    // Reads the window's client size; outside portrait mode a client smaller than the screen switches
    // to full screen when the display has modes for it.
    void TakeClientSize();
    Platform::PresentParams MakePresentParams();
    uint32_t ChooseDepthStencilFormat();
    bool CreateDeviceObjects();
    void ReleaseDeviceObjects();
    void FallBackToStandardMode();
    bool CheckDevice();
    void WriteAdapterReport();
    // Issues the blend mode; leaving the stencil-writing mode also ends its alpha test and stencil writes.
    void SetBlendMode(uint32_t blend, bool leavingStencilWrite);
    void SetColorOperation(uint32_t op);
    void UpdateFrameStatistics();
    static std::vector<aSurfaceListener*>& SurfaceListeners();

    // Sizes.
    uint16_t mScreenWidth = 0;
    uint16_t mScreenHeight = 0;
    uint16_t mWindowWidth = 0;
    uint16_t mWindowHeight = 0;
    uint16_t mClientWidth = 0;
    uint16_t mClientHeight = 0;
    uint16_t mModeWidth = 0;
    uint16_t mModeHeight = 0;
    aShortRect mClip;

    // Flags.
    bool mFullscreen = false;
    bool mColour32 = true;
    bool mVSync = false;
    bool mPortrait = false;
    bool mWide = false;
    bool mSceneStarted = false;
    bool mShowCursor = true;
    bool mAnalogCursor = false;
    CursorHandles mCursor;

    std::unique_ptr<Platform::Window> mWindow;
    std::unique_ptr<Platform::RenderDevice> mDevice;
    Platform::PresentParams mPresent;
    Platform::DisplayMode mDesktopMode;
    Platform::Rect mWorkArea;
    uint32_t mDepthStencilFormat = Platform::FORMAT_D24S8;
    uint16_t mRefreshRate = 0;
    aModeSelection mModes;

    std::unique_ptr<Platform::RenderTexture> mWideTarget;
    aLetterbox mLetterbox;

    struct FontRecord {
        aLogFont logFont;
        aDeviceFont** slot = nullptr;
        std::unique_ptr<aDeviceFont> font;
    };
    std::map<std::wstring, FontRecord> mFonts;
    aDeviceFont* mSystemFont = nullptr;

    // Render state.
    uint32_t mRenderMode = 0;
    bool mRenderModeKnown = false; // the device holds what mRenderMode says
    bool mFilteringKnown = false;  // the device holds what mLinearFiltering says
    uint32_t mGlobalColor = 0xFFFFFFFF;
    bool mLinearFiltering = true;
    bool mStencilEnabled = false;
    uint8_t mStencilAlphaRef = 1;
    Platform::CmpFunc mStencilFuncAfterMask = Platform::CmpFunc::Equal;

    // Frame statistics.
    aTimer mStatsTimer;
    float mCurrentFps = 0.0f;
    float mFpsSum = 0.0f;
    int32_t mFpsSamples = 0;
};

} // namespace Qorv
