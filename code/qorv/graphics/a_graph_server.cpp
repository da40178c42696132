/*
 * Builds the main window and render device, brackets the drawing of a frame, and remakes device
 * objects after a reset. Setup is a chain: the desktop mode feeds the mode selection, which
 * settles the screen size; the window is made from that, and the present parameters from the
 * window. Changing full screen or vertical sync repeats the end of this chain and goes through
 * ResetDevice. A frame is drawn straight to the back buffer, or into an offscreen target that
 * endScene scales onto it. Render mode and filtering are cached, so unchanged states are not sent
 * to the device again.
 */
#include "qorv/graphics/a_graph_server.h"

#include "qorv/filesystem/a_file_sys.h"
#include "qorv/filesystem/a_fs_core.h"
#include "qorv/graphics/a_cursor.h"
#include "qorv/kernel/a_application.h"
#include "qorv/log/a_log.h"
#include "qorv/resources_manager/a_res_manager.h"
#include "qorv/util/a_text_utils.h"

#include "platform/display/image_codec.h"
#include "platform/display/system_font.h"
#include "platform/system/clock.h"
#include "platform/system/last_error.h"
#include "platform/system/native_path.h"
#include "platform/system/text.h"

#include <vector>

namespace Qorv {

namespace {

using namespace Platform;

// The parentheses matter: with braces the string would hold two characters, the one with code 65
// and a dash, instead of 65 dashes.
const std::wstring kDashes(65, L'-');

// A named font on a font of the system, the default until the fonts code installs its own factory.
class SystemDeviceFont : public aDeviceFont {
public:
    // The character set of the logical font is not passed on, so it has no effect on fonts made
    // here.
    bool Create(const aLogFont& logFont) { return mFont.Create(logFont.faceName, logFont.height, logFont.weight, false); }
    void DrawText(const std::wstring& text, int left, int top, int right, int bottom, uint32_t argb) override
    {
        // The device is looked up at each draw rather than stored, so the font holds no pointer to
        // it; with no current device the text is skipped.
        RenderDevice* device = RenderDevice::Current();
        if (device) mFont.DrawText(*device, text, Rect{left, top, right, bottom}, argb);
    }

private:
    SystemFont mFont;
};

// Hands out a reference to one function-local object, so SetDeviceFontFactory can replace the
// factory by assignment and later calls see the new one. It is built on first use, which makes the
// order of static initialisation irrelevant.
aDeviceFontFactory& FontFactory()
{
    static aDeviceFontFactory factory = [](const aLogFont& logFont) -> std::unique_ptr<aDeviceFont> {
        auto font = std::make_unique<SystemDeviceFont>();
        // A font that could not be made becomes a null pointer, which createFont and
        // CreateDeviceObjects test for and log.
        if (!font->Create(logFont)) return nullptr;
        return font;
    };
    return factory;
}

// System cursors live for the whole process: shared without ownership.
std::shared_ptr<const Cursor> SystemCursorHandle(int idc)
{
    const Cursor* cursor = SystemCursor(idc);
    // The empty deleter lets a system cursor sit in the same shared pointers as loaded ones
    // without being deleted when the last copy goes.
    return cursor ? std::shared_ptr<const Cursor>(cursor, [](const Cursor*) {}) : nullptr;
}

// The layer's reason for its last failure as an error line of the server; nothing when it gave none.
void LogPlatformError()
{
    const std::string reason = TakeLastError();
    if (!reason.empty()) Log::LogError(L"aGraphServer. " + FromUtf8(reason));
}

// Process-wide: the depth-stencil format is logged once.
bool gDepthStencilLogged = false;

// Process-wide frame statistics.
struct FrameStatistics {
    bool firstFrame = true;
    // Times here are seconds on mStatsTimer: the previous frame's reading, then the reading at
    // which the last rate was computed. The count and the sum cover the frames since that sample.
    float previousFrame = 0.0f;
    float lastSample = 0.0f;
    int32_t frameCount = 0;
    float frameTimeSum = 0.0f;
};
FrameStatistics gStats;

std::wstring YesNo(bool value)
{
    return value ? L"yes" : L"no";
}

struct DepthFormat {
    uint32_t format;
    const wchar_t* name;
};
// In order of preference: ChooseDepthStencilFormat takes the first entry the device supports, and
// ends on the last one when none is.
constexpr DepthFormat kDepthFormats[] = {
    {75, L"D3DFMT_D24S8"}, {79, L"D3DFMT_D24X4S4"}, {73, L"D3DFMT_D15S1"}, {77, L"D3DFMT_D24X8"}, {80, L"D3DFMT_D16"},
};

} // namespace

std::wstring aGraphServer::ErrorText(int32_t result)
{
    return std::wstring(L"(") + ErrorName(result) + L")";
}

// Affects fonts made from now on. Those already made stay until the next device reset, when
// CreateDeviceObjects makes each recorded font again through the new factory.
void aGraphServer::SetDeviceFontFactory(aDeviceFontFactory factory)
{
    FontFactory() = std::move(factory);
}

// The order of the steps is fixed by what they read: SelectModes needs the desktop mode,
// MakeWindow needs the screen size and portrait check, MakePresentParams needs the window size,
// and the device needs both window and parameters.
aGraphServer::aGraphServer(uint16_t screenWidth, uint16_t screenHeight, bool fullscreen, bool colour32,
                           const std::wstring& title, int /*iconId: no window icons here*/, bool vsync,
                           bool /*multithreaded: loading threads only decode into memory*/)
    : mScreenWidth(screenWidth), mScreenHeight(screenHeight), mFullscreen(fullscreen), mColour32(colour32),
      mVSync(vsync)
{
    RectSet(mClip, 0, 0, screenWidth, screenHeight);
    // Both handles start as the arrow, so a pointer exists before the first SetCursor whichever
    // way the analog flag is set.
    mCursor.file = mCursor.analog = SystemCursorHandle(IDC_ARROW);
    mDevice = std::make_unique<RenderDevice>();

    if (DesktopMode(mDesktopMode))
        Log::LogMessage(ModeLine(L"Detected  windowed  mode:",
                                 aDisplayMode{mDesktopMode.width, mDesktopMode.height, mDesktopMode.refresh,
                                              mDesktopMode.format, 0}));
    else
        Log::LogError(L"aGraphServer. Get adapter mode failed " + ErrorText(E_FAIL_RESULT));

    SelectModes();
    // SelectModes may have replaced the requested screen size, for instance when the width was 0,
    // so the clip is set again from the final one.
    RectSet(mClip, 0, 0, mScreenWidth, mScreenHeight);
    CheckPortrait();
    MakeWindow(title);
    mPresent = MakePresentParams();

    if (const int32_t r = mDevice->Create(*mWindow, mPresent); r != D3D_OK) {
        Log::LogError(L"aGraphServer. Error create device object " + ErrorText(r));
        LogPlatformError();
        // A constructor that throws never reaches its own destructor, so the application's
        // pointers to this server and its window have to be cleared here, before the members are
        // destroyed.
        if (aApplication* app = aApplication::GetApplication(); app && app->GetGraphServer() == this) {
            app->SetGraphServer(nullptr, nullptr);
            app->SetWindow(nullptr);
        }
        // Handlers must catch uint32_t: C++ does not convert arithmetic types when matching a
        // thrown value.
        throw static_cast<uint32_t>(r == D3DERR_DRIVERINTERNALERROR ? kErrorDriverInternal : kErrorCreateDevice);
    }
    WriteAdapterReport();
    mRefreshRate = static_cast<uint16_t>(RefreshRate());

    // False means the offscreen target could not be made; the server then retries with a 1024 x
    // 768 screen instead of failing.
    if (!CreateDeviceObjects()) FallBackToStandardMode();

    aLogFont system;
    // These values follow the Windows logical font convention: a negative height asks for a
    // character height of 15 rather than a cell height, and weight 700 is bold.
    system.height = -15;
    system.weight = 700;
    system.charSet = 1; // DEFAULT_CHARSET
    system.faceName = L"Arial";
    // Made after CreateDeviceObjects, which would otherwise create it a second time. The address
    // of mSystemFont stays in the record, so the pointer becomes null on release and is set again
    // after each reset.
    createFont(L"__system__", system, &mSystemFont);
}

// Device objects go first, while the device still exists, then the device, then the registration
// with the application. The window is a member and is destroyed after this body, when the
// application no longer points to it.
aGraphServer::~aGraphServer()
{
    ReleaseDeviceObjects();
    mFonts.erase(L"__system__");
    mSystemFont = nullptr;
    mDevice.reset();
    // The application is touched only if this server is still the registered one, so a successor
    // that has already taken its place keeps its registration.
    if (aApplication* app = aApplication::GetApplication(); app && app->GetGraphServer() == this) {
        app->SetGraphServer(nullptr, nullptr);
        if (app->GetWindow() == mWindow.get()) app->SetWindow(nullptr);
    }
    // The mean of the periodic samples, not of single frames. With no sample taken the divisor is
    // 1 and the result is 0.0 instead of a division by zero.
    const float average = mFpsSum / static_cast<float>(mFpsSamples > 0 ? mFpsSamples : 1);
    Log::LogMessage(FormatW(L"aGraphServer. Average fps %4.1f", static_cast<double>(average)));
    mFonts.clear();
}

// Reads the requested screen size and writes the chosen one back over it, so whatever depends on
// the size must be computed after this call.
void aGraphServer::SelectModes()
{
    std::vector<aDisplayMode> modes;
    for (const DisplayMode& m : EnumDisplayModes())
        modes.push_back(aDisplayMode{m.width, m.height, m.refresh, m.format, m.index});
    const aDisplayMode desktop{mDesktopMode.width, mDesktopMode.height, mDesktopMode.refresh, mDesktopMode.format, 0};
    // A desktop width of 0 means the desktop mode is not known; the selection then gets a null
    // pointer rather than a mode of size zero.
    mModes = SelectDisplayModes(std::move(modes), mScreenWidth, mScreenHeight, desktop.width ? &desktop : nullptr);
    mScreenWidth = mModes.screenWidth;
    mScreenHeight = mModes.screenHeight;
    mWide = mModes.wide;
    // A mode for the other colour depth only counts as no mode at all.
    const int index = mModes.IndexFor(mColour32);
    if (index >= 0) {
        mModeWidth = static_cast<uint16_t>(mModes.modes[static_cast<size_t>(index)].width);
        mModeHeight = static_cast<uint16_t>(mModes.modes[static_cast<size_t>(index)].height);
    } else {
        // Without a usable mode the reported mode size is simply the screen size.
        mModeWidth = mScreenWidth;
        mModeHeight = mScreenHeight;
    }
}

// Full screen is ruled out in two cases: a desktop taller than wide, such as 1080 x 1920, and a
// display without a mode for the chosen colour depth. Only the first sets mPortrait, which later
// makes SetFullscreen return at once. A square desktop does not count as portrait.
void aGraphServer::CheckPortrait()
{
    if (mDesktopMode.width < mDesktopMode.height) {
        Log::LogMessage(L"aGraphServer: Detected use portrait mode. Fullscreen not available!");
        mPortrait = true;
        mFullscreen = false;
    } else if (mModes.IndexFor(mColour32) < 0) {
        mFullscreen = false;
    }
}

Rect aGraphServer::WindowedRect()
{
    // In inclusive coordinates 0 to -1 spans no pixels, so the adjusted rectangle carries the
    // extent of the frame alone.
    const Rect frame = AdjustWindowRect(Rect{0, 0, -1, -1}, WindowStyle::Framed);
    const aIntRect work{mWorkArea.left, mWorkArea.top, mWorkArea.right, mWorkArea.bottom};
    const aWindowPlacement placement =
        ComputeWindowRect(mScreenWidth, mScreenHeight, work, frame.Width(), frame.Height());
    // A side effect callers rely on: the window size is updated here, and MakePresentParams takes
    // the back buffer size from it.
    mWindowWidth = placement.windowWidth;
    mWindowHeight = placement.windowHeight;
    // The window is made (right - left + 1) x (bottom - top + 1); with no frame of our own that is the
    // window size.
    const aIntRect& r = placement.rect;
    return Rect{r.left, r.top, r.left + r.Width() + 1, r.top + r.Height() + 1};
}

void aGraphServer::PlaceWindow()
{
    // Computed even when the window is not created yet, because the call also refreshes the stored
    // window size.
    const Rect made = WindowedRect();
    if (mWindow->IsCreated()) mWindow->SetWindowed(made, false);
}

void aGraphServer::ApplyFullscreenWindow()
{
    // Desktop full screen: the display keeps its mode and the back buffer takes the desktop's size.
    if (mModes.IndexFor(mColour32) < 0) return;
    // The switch has to come before the measurement, since the client size read next becomes the
    // size of the back buffer.
    mWindow->SetFullscreen();
    const Point size = mWindow->ClientSize();
    // A client dimension of 0 is raised to 1, so the back buffer never gets an empty side.
    mWindowWidth = static_cast<uint16_t>(std::max(1, size.x));
    mWindowHeight = static_cast<uint16_t>(std::max(1, size.y));
}

// A 1024 x 768 screen on a 1920 x 1080 desktop is letterboxed in full screen, but not in a window
// unless the wide flag is set. The answer depends on the full-screen flag and window size, so
// CreateDeviceObjects may ask only after both are settled.
bool aGraphServer::IsLetterboxed() const
{
    return mWide || (mFullscreen && (mWindowWidth != mScreenWidth || mWindowHeight != mScreenHeight));
}

// A snapshot: it is not updated by a later change of mode or size, so take it afresh for each
// conversion, as ClientToScreen does.
aPointerMapping aGraphServer::GetPointerMapping() const
{
    aPointerMapping m;
    m.fullscreenWide = mFullscreen && IsLetterboxed();
    m.letterboxScaleX = mLetterbox.scaleX;
    m.letterboxScaleY = mLetterbox.scaleY;
    m.letterboxOffsetX = mLetterbox.offsetX;
    m.letterboxOffsetY = mLetterbox.offsetY;
    m.screenWidth = mScreenWidth;
    m.screenHeight = mScreenHeight;
    m.windowWidth = mWindowWidth;
    m.windowHeight = mWindowHeight;
    return m;
}

void aGraphServer::ClientToScreen(int32_t& x, int32_t& y) const
{
    const aScreenPoint p = MapClientToScreen(x, y, GetPointerMapping());
    x = p.x;
    y = p.y;
}

void aGraphServer::TakeClientSize()
{
    // Measured before any switch to full screen, so the stored client size is the one the window
    // had on entry. IsModeFitting compares against these values.
    const Point client = mWindow->ClientSize();
    mClientWidth = static_cast<uint16_t>(client.x);
    mClientHeight = static_cast<uint16_t>(client.y);
    if (!mPortrait) {
        // Index 0 is a real mode.
        if ((mClientWidth < mScreenWidth || mClientHeight < mScreenHeight) && mModes.index16 >= 0 &&
            mModes.index32 >= 0) {
            // Reached when the work area could not hold the screen, for example a 1000 x 700
            // client for a 1024 x 768 screen, and modes for both colour depths exist. The flag set
            // here overrides a request for windowed mode.
            Log::LogMessage(L"To low resolution, switch to fullscreen");
            mFullscreen = true;
        }
        if (mFullscreen) ApplyFullscreenWindow();
    }
}

void aGraphServer::MakeWindow(const std::wstring& title)
{
    // The server registers before the window exists, so a message that arrives during creation can
    // already find it through the application. Without an application the error is logged and
    // setup goes on.
    aApplication* app = aApplication::GetApplication();
    if (!app)
        Log::LogError(L"aGraphServer. Error, aApplication object not created!");
    else
        app->SetGraphServer(this, this);

    mWorkArea = WorkArea();
    const Rect made = WindowedRect();

    mWindow = std::make_unique<Window>();
    // An empty title is replaced by the application's name; with no application it stays empty.
    const std::wstring caption = title.empty() && app ? app->GetName() : title;
    // The application is looked up for each message instead of being captured, so the window keeps
    // working through the default procedure once there is none.
    WindowProc proc = [](Window& window, const Msg& msg) -> intptr_t {
        if (aApplication* current = aApplication::GetApplication()) return current->WndProc(window, msg);
        return DefaultProc(window, msg);
    };
    if (!mWindow->Create(caption, made, WindowStyle::Framed, proc)) {
        Log::LogError(L"aGraphServer. Error create window: " + FromUtf8(TakeLastError()));
        // The throw skips the destructor, so the registration made above is undone here. The
        // window pointer needs no such care, as it is handed over only after success.
        if (app) app->SetGraphServer(nullptr, nullptr);
        throw kErrorCreateDevice;
    }

    // Done before Show, so a forced switch to full screen happens before this function shows the
    // window.
    TakeClientSize();
    mWindow->Show();
    if (app) app->SetWindow(mWindow.get());
}

// More than a conversion: it can clear mFullscreen, picks the depth-stencil format and recomputes
// the letterbox. Call it after any change to the screen size, window size, full-screen flag or
// vertical sync, and before the device is created or reset.
PresentParams aGraphServer::MakePresentParams()
{
    PresentParams p;
    const int index = mModes.IndexFor(mColour32);
    if (mPortrait) mFullscreen = false;
    if (mFullscreen && index >= 0) {
        p.width = mWindowWidth; // the desktop's size
        p.height = mWindowHeight;
        p.format = mModes.modes[static_cast<size_t>(index)].format;
    } else {
        // Also reached when full screen was asked for but no mode fits the colour depth; clearing
        // the flag keeps it in step with what the device is given.
        mFullscreen = false;
        p.width = mWindowWidth;
        p.height = mWindowHeight;
        // A desktop format of 0 means it is unknown, so a 32-bit format without alpha is used.
        p.format = mDesktopMode.format != 0 ? mDesktopMode.format : FORMAT_X8R8G8B8;
    }
    p.fullscreen = mFullscreen;
    p.vsync = mVSync;
    p.depthStencilFormat = ChooseDepthStencilFormat();
    mLetterbox = ComputeLetterbox(p.width, p.height, mScreenWidth, mScreenHeight);
    return p;
}

// Uses a static query, so it can run before the device is created, as it does in the constructor.
// If every format is refused, the last entry of the table is returned anyway and creating the
// device decides.
uint32_t aGraphServer::ChooseDepthStencilFormat()
{
    uint32_t chosen = kDepthFormats[0].format;
    for (const DepthFormat& f : kDepthFormats) {
        chosen = f.format;
        if (RenderDevice::CheckDepthStencilFormat(f.format)) {
            if (!gDepthStencilLogged) {
                Log::LogMessage(std::wstring(L"aGraphServer: Depth-stencil format: ") + f.name);
                gDepthStencilLogged = true;
            }
            break;
        }
        // Refused formats are logged on each call, unlike the accepted one, which is logged once
        // per process.
        Log::LogError(std::wstring(L"aGraphServer. StencilBuffer not support format") + f.name +
                      ErrorText(D3DERR_NOTAVAILABLE));
    }
    mDepthStencilFormat = chosen;
    return chosen;
}

// Needs a created device, since both the adapter description and the capabilities are read from
// it.
void aGraphServer::WriteAdapterReport()
{
    const AdapterInfo& adapter = mDevice->Adapter();
    Log::LogMessage(kDashes);
    // Shifting by 20 bits turns bytes into whole megabytes: 268435456 becomes 256.
    Log::LogMessage(L"Adapter: " + adapter.description + L" " + std::to_wstring(adapter.videoMemory >> 20) + L"MB");
    Log::LogMessage(FormatW(L"Driver:  %s, version %u.%u.%u.%u", adapter.driver.c_str(),
                            static_cast<unsigned>(adapter.version[0]), static_cast<unsigned>(adapter.version[1]),
                            static_cast<unsigned>(adapter.version[2]), static_cast<unsigned>(adapter.version[3])));
    Log::LogMessage(kDashes);

    Log::LogMessage(L"aGraphServer. Getting 'HAL' device capabilities");
    const DeviceCaps& c = mDevice->Caps();
    Log::LogMessage(L"");
    Log::LogMessage(L"----------------- Adapter capabilities --------------------------");
    Log::LogMessage(L"        Can render windowed: " + YesNo(c.canRenderWindowed));
    Log::LogMessage(L"        Can manage resource: " + YesNo(c.canManageResource));
    Log::LogMessage(L"           Dynamic textures: " + YesNo(c.dynamicTextures));
    Log::LogMessage(L"      No 2D During 3D Scene: " + YesNo(c.no2DDuring3DScene));
    std::wstring intervals;
    if (c.intervalImmediate) intervals += L"imm ";
    if (c.intervalOne) intervals += L"1 ";
    if (c.intervalTwo) intervals += L"2 ";
    if (c.intervalThree) intervals += L"3 ";
    if (c.intervalFour) intervals += L"4";
    Log::LogMessage(L"     Presentation intervals: " + intervals);
    Log::LogMessage(L"  Separate texture memories: " + YesNo(c.separateTextureMemories));
    Log::LogMessage(L"  Texture non local vid mem: " + YesNo(c.textureNonLocalVidMem));
    Log::LogMessage(L"      Texture system memory: " + YesNo(c.textureSystemMemory));
    Log::LogMessage(L"       Texture video memory: " + YesNo(c.textureVideoMemory));
    Log::LogMessage(L"      Source blend SRCALPHA: " + YesNo(c.srcBlendSrcAlpha));
    Log::LogMessage(L"     Dest blend INVSRCALPHA: " + YesNo(c.destBlendInvSrcAlpha));
    Log::LogMessage(L"             Dest blend ONE: " + YesNo(c.destBlendOne));
    Log::LogMessage(FormatW(L"           Max texture size: %ix%i", static_cast<int>(c.maxTextureWidth),
                            static_cast<int>(c.maxTextureHeight)));
    Log::LogMessage(L"   Max texture aspect ratio: " + std::to_wstring(c.maxTextureAspectRatio));
    Log::LogMessage(L"                 Power of 2: " + YesNo(c.pow2));
    Log::LogMessage(L"                Square only: " + YesNo(c.squareOnly));
    Log::LogMessage(L"               Alpha pixels: " + YesNo(c.alphaPixels));
    Log::LogMessage(L"        Max primitive count: " + std::to_wstring(c.maxPrimitiveCount));
    Log::LogMessage(kDashes);
    Log::LogMessage(L"");

    // Without hardware transform the pure-device flag is not looked at, so the three lines exclude
    // each other.
    if (!c.hardwareTransformAndLight)
        Log::LogMessage(L"aGraphServer: SOFTWARE_VERTEXPROCESSING");
    else if (c.pureDevice)
        Log::LogMessage(L"aGraphServer: HARDWARE_VERTEXPROCESSING, PUREDEVICE");
    else
        Log::LogMessage(L"aGraphServer: HARDWARE_VERTEXPROCESSING");
}

// False comes solely from the offscreen target; a font that fails is logged and leaves its slot
// null. On false the fonts have not been visited, so the caller has to run this again after
// changing the mode.
bool aGraphServer::CreateDeviceObjects()
{
    if (IsLetterboxed()) {
        mWideTarget = std::make_unique<RenderTexture>();
        if (!mWideTarget->Create(mScreenWidth, mScreenHeight, FORMAT_A8R8G8B8)) {
            Log::LogError(FormatW(L"aGraphServer. Failed to create texture (%u", static_cast<unsigned>(mModeWidth)) +
                          FormatW(L"x%u) for wide screen support.", static_cast<unsigned>(mModeHeight)) +
                          ErrorText(E_FAIL_RESULT));
            mWideTarget.reset();
            return false;
        }
    }
    for (auto& [name, record] : mFonts) {
        // The old font is dropped before the factory runs. An empty factory leaves the record
        // without a font and logs nothing, as that is a permitted setting.
        record.font.reset();
        if (FontFactory()) record.font = FontFactory()(record.logFont);
        if (!record.font && FontFactory())
            Log::LogError(L"aGraphServer. Font '" + name + L"' creation failed " + ErrorText(E_FAIL_RESULT));
        if (record.slot) *record.slot = record.font.get();
    }
    return true;
}

// The records keep their logical font and slot, which is all CreateDeviceObjects needs to make the
// fonts again. Slots are set to null so their holders are not left with dangling pointers. Calling
// it twice in a row does no harm.
void aGraphServer::ReleaseDeviceObjects()
{
    for (auto& [name, record] : mFonts) {
        record.font.reset();
        if (record.slot) *record.slot = nullptr;
    }
    if (mWideTarget) mWideTarget->Release();
    mWideTarget.reset();
}

void aGraphServer::FallBackToStandardMode()
{
    ReleaseDeviceObjects();
    mScreenWidth = 1024;
    mScreenHeight = 768;
    mWide = false;
    SelectModes();
    // SelectModes has just set the flag from its own choice, so it is cleared a second time; the
    // fallback must not ask for the wide target through it.
    mWide = false;
    CheckPortrait();
    // The window goes back to its framed size first, so TakeClientSize measures a windowed client.
    // If the full-screen flag is still set, that call then returns the window to full screen.
    PlaceWindow();
    TakeClientSize();
    RectSet(mClip, 0, 0, mScreenWidth, mScreenHeight);
    mPresent = MakePresentParams();
    // This is a single attempt: the result of the second CreateDeviceObjects is not checked, so a
    // further failure cannot lead back into the fallback.
    if (const int32_t r = mDevice->Reset(mPresent); r != D3D_OK) {
        Log::LogError(L"aGraphServer. Restart device failed." + ErrorText(r));
        LogPlatformError();
    }
    else
        CreateDeviceObjects();
}

bool aGraphServer::IsModeFitting(uint32_t width, uint32_t height) const
{
    return width <= mClientWidth && height <= mClientHeight;
}

// Objects on the device are given up before the reset and remade after it. The present parameters
// must already be up to date, because mPresent is used as it stands. The return value tells
// whether the device was reset and cleared.
bool aGraphServer::ResetDevice()
{
    // The list is walked directly, so a listener must not register or remove a surface from inside
    // this callback or OnResetDevice; changing the vector would invalidate the loop.
    for (aSurfaceListener* listener : SurfaceListeners()) listener->OnLostDevice();
    ReleaseDeviceObjects();
    aApplication* app = aApplication::GetApplication();
    if (app) app->OnBeforeDeviceReset();

    if (const int32_t r = mDevice->Reset(mPresent); r != D3D_OK) {
        Log::LogError(L"aGraphServer. Device reset failed" + ErrorText(r));
        LogPlatformError();
        // After a failed reset everything stays released: font slots are null and the listeners
        // have not had OnResetDevice. A later successful call makes it all again.
        return false;
    }
    // The viewport is opened to the whole back buffer first, because in Direct3D a clear reaches
    // no further than the viewport.
    mDevice->SetViewport(0, 0, mWindowWidth, mWindowHeight);
    if (const int32_t r = mDevice->Clear(CLEAR_TARGET | CLEAR_ZBUFFER | CLEAR_STENCIL, 0, 1.0f, 0); r != D3D_OK) {
        Log::LogError(L"aGraphServer. Clear failed " + ErrorText(r));
        return false;
    }
    // The application is told before the server's fonts and the surfaces are remade, so its
    // handler must not draw with either.
    if (app) app->OnAfterDeviceReset();
    CreateDeviceObjects();
    for (aSurfaceListener* listener : SurfaceListeners()) listener->OnResetDevice();
    mRefreshRate = static_cast<uint16_t>(RefreshRate());
    return true;
}

// Requests that change nothing or cannot be met return silently, so check IsFullscreen afterwards.
// The window changes before MakePresentParams, which reads the new window size, and the device is
// reset last.
void aGraphServer::SetFullscreen(bool on)
{
    if (mPortrait || on == mFullscreen) return;
    if (on && mModes.IndexFor(mColour32) < 0) return;
    mFullscreen = on;
    if (on)
        ApplyFullscreenWindow();
    else
        PlaceWindow();
    mPresent = MakePresentParams();
    ResetDevice();
    mWindow->Show();
}

bool aGraphServer::SetWindowIcon(const aFileSystem::aPath& picture)
{
    std::unique_ptr<uint8_t[]> bytes;
    uint32_t size = 0;
    Platform::DecodedImage image;
    std::string reason;
    // Each step runs only if the one before it succeeded, and the first failure fills in the
    // reason. Success returns from inside the chain, so the error line below is reached by
    // failures alone.
    if (!aFileSystem::aFileSys::ReadWholeFile(picture, bytes, size))
        reason = "cannot read the file";
    else if (!Platform::DecodeImage(bytes.get(), size, image, reason))
        reason = "not a picture: " + reason;
    else if (!mWindow->SetIcon(image.width, image.height, {image.pixels.begin(), image.pixels.end()}))
        reason = Platform::LastError();
    else
        return true;
    Log::LogError(L"aGraphServer::SetWindowIcon(). Error, icon \"" + picture.GetText(true) + L"\" not set: " +
                  Platform::FromUtf8(reason));
    return false;
}

void aGraphServer::SetVSync(bool on)
{
    // Vertical sync is part of the present parameters, so a change costs a full device reset with
    // every font and surface remade; an equal value is filtered out here.
    if (on == mVSync) return;
    mVSync = on;
    mPresent = MakePresentParams();
    ResetDevice();
    mWindow->Show();
}

// The slot's address is kept and written again at each release and remake, so it must stay valid
// until deleteFont or the end of the server. For a duplicate name the slot passed in is left
// unwritten.
void aGraphServer::createFont(const std::wstring& name, const aLogFont& logFont, aDeviceFont** slot)
{
    if (mFonts.count(name)) {
        Log::LogError(L"aGraphServer. Font with name '" + name + L"' already exists");
        return;
    }
    // The record is stored even when the font cannot be made, so the next device reset tries
    // again.
    FontRecord& record = mFonts[name];
    record.logFont = logFont;
    record.slot = slot;
    if (FontFactory()) record.font = FontFactory()(logFont);
    if (!record.font && FontFactory())
        Log::LogError(L"aGraphServer. Font '" + name + L"' creation failed " + ErrorText(E_FAIL_RESULT));
    if (slot) *slot = record.font.get();
}

void aGraphServer::deleteFont(const std::wstring& name)
{
    auto it = mFonts.find(name);
    if (it == mFonts.end()) {
        Log::LogError(L"aGraphServer::deleteFont. Font '" + name + L"' not exists");
        return;
    }
    // The slot is cleared before the erase destroys the font it points to.
    if (it->second.slot) *it->second.slot = nullptr;
    mFonts.erase(it);
}

void aGraphServer::ShowCursor(bool show)
{
    mShowCursor = show;
    // The flag alone changes nothing on screen; the message makes the window's handler apply the
    // cursor now instead of at the next mouse move.
    SendMsg(mWindow.get(), WM_SETCURSOR, 0, 0);
}

void aGraphServer::UseSystemAnalogCursor(bool use)
{
    mAnalogCursor = use;
    SendMsg(mWindow.get(), WM_SETCURSOR, 0, 0);
}

// A cursor resource takes precedence over a built-in cursor of the same name. When neither exists
// the current cursor stays and no message is sent.
void aGraphServer::SetCursor(const std::wstring& name, const std::wstring& group)
{
    aResManager* manager = aResManager::GetSingletonPtr();
    // The static cast relies on the kind passed in the request. Without a resource manager the
    // lookup is skipped and just the built-in names are tried.
    const auto* cursor =
        manager ? static_cast<const aCursor*>(manager->GetResource(name, group, ResKind::Cursor, true)) : nullptr;
    if (cursor && cursor->GetHolder()) {
        // Copying the shared pointers keeps the cursors alive here even if the resource is
        // unloaded later.
        mCursor.file = cursor->GetHolder()->cursor;
        mCursor.analog = cursor->GetHolder()->analog;
    } else if (auto builtIn = aCursor::BuiltInCursor(name)) {
        mCursor.file = mCursor.analog = std::move(builtIn); // the program's own cursors
    } else {
        Log::LogError(FormatW(L"Error! Cursor '%s' not found!", name.c_str()));
        return;
    }
    SendMsg(mWindow.get(), WM_SETCURSOR, 0, 0);
}

void aGraphServer::SetCursorHandles(const CursorHandles& handles)
{
    mCursor = handles;
    SendMsg(mWindow.get(), WM_SETCURSOR, 0, 0);
}

// There is no fallback from one handle to the other: an empty handle gives null, and ApplyCursor
// then hides the pointer. The raw pointer is good only while mCursor still holds that cursor.
const Cursor* aGraphServer::GetCursorHandle() const
{
    return mAnalogCursor ? mCursor.analog.get() : mCursor.file.get();
}

void aGraphServer::ApplyCursor()
{
    // The qualification is needed, since inside the class the plain name would find this method
    // itself.
    Platform::ApplyCursor(mShowCursor ? GetCursorHandle() : nullptr);
}

// The list does not own its listeners, so each must be removed before it is destroyed. Adding one
// twice makes it be called twice.
void aGraphServer::AddSurfaceListener(aSurfaceListener* listener)
{
    SurfaceListeners().push_back(listener);
}

void aGraphServer::RemoveSurfaceListener(aSurfaceListener* listener)
{
    auto& list = SurfaceListeners();
    // Removes each entry equal to the pointer, so one call also undoes a double registration; an
    // unknown pointer is ignored.
    std::erase(list, listener);
}

std::vector<aSurfaceListener*>& aGraphServer::SurfaceListeners()
{
    // Shared by the whole process and built on first use, so surfaces can register before a server
    // exists.
    static std::vector<aSurfaceListener*> listeners;
    return listeners;
}

// ---------------------------------------------------------------------------------------------------
// Frame

bool aGraphServer::CheckDevice()
{
    // Three outcomes besides a ready device: a driver error is thrown out of beginScene, a lost
    // device is waited for, and a device that can be restored is reset on the spot.
    const int32_t r = mDevice->TestCooperativeLevel();
    if (r == D3DERR_DRIVERINTERNALERROR) {
        Log::LogError(L"aGraphServer::beginScene() - D3DERR_DRIVERINTERNALERROR");
        throw kErrorDriverInternal;
    }
    if (r == D3DERR_DEVICELOST) {
        Log::LogMessage(L"aGraphServer::beginScene() - D3DERR_DEVICELOST");
        // The pause keeps a caller that retries in a loop from using a full processor core while
        // the device is lost.
        Clock::SleepMs(100);
        return false;
    }
    if (r == D3DERR_DEVICENOTRESET) {
        Log::LogMessage(L"aGraphServer::beginScene() - D3DERR_DEVICENOTRESET");
        DesktopMode(mDesktopMode);
        ResetDevice();
        // The current frame is dropped even if the reset succeeded; drawing resumes with the next
        // beginScene.
        return false;
    }
    return true;
}

// On false no scene is open, so the caller must neither draw nor call endScene for that frame. A
// driver error leaves as an exception instead.
bool aGraphServer::beginScene()
{
    if (mSceneStarted) {
        Log::LogError(L"aGraphServer::beginScene() - previous scene not finished");
        return false;
    }
    if (!CheckDevice()) return false;

    mDevice->SetRenderTarget(nullptr);
    mDevice->SetViewport(0, 0, mWindowWidth, mWindowHeight);
    // Around a letterboxed screen the back buffer shows black bars, whatever the game's clear colour.
    const uint32_t backColor = mWideTarget ? 0xFF000000u : mClearColor;
    // A clear colour of 0 skips the clear and keeps the old contents. With the offscreen target
    // the colour is opaque black, which is not 0, so the bars are always cleared.
    if (backColor != 0)
        if (const int32_t r = mDevice->Clear(CLEAR_TARGET | CLEAR_STENCIL, backColor, 1.0f, 0); r != D3D_OK)
            Log::LogError(L"aGraphServer::beginScene(). Backbuffer clear failed " + ErrorText(r));

    if (mWideTarget) {
        if (const int32_t r = mDevice->SetRenderTarget(mWideTarget.get()); r != D3D_OK)
            Log::LogError(L"aGraphServer. SetRenderTarget newRT failed " + ErrorText(r));
        // From here on drawing uses the logical screen size, whatever the size of the window.
        mDevice->SetViewport(0, 0, mScreenWidth, mScreenHeight);
        if (mClearColor != 0)
            if (const int32_t r = mDevice->Clear(CLEAR_TARGET | CLEAR_STENCIL, mClearColor, 1.0f, 0); r != D3D_OK)
                Log::LogError(L"aGraphServer. Widescreen texture clear failed " + ErrorText(r));
    }

    if (const int32_t r = mDevice->BeginScene(); r != D3D_OK) {
        Log::LogError(L"aGraphServer. BeginScene failed" + ErrorText(r));
        return false;
    }
    mDevice->SetBlendEnabled(true);

    // Every frame starts from mode 0 on the device: both halves are issued and the states of the
    // stencil-writing mode are cleared, whatever the last frame left behind.
    mDevice->SetStencilEnabled(mStencilEnabled);
    // Must precede the two calls below: with the caches still marked as known, a mode or filter
    // equal to the last frame's would be skipped as unchanged.
    InvalidateRenderState();
    SetRenderMode(0);
    SetLinearFiltering(true);

    mSceneStarted = true;
    return true;
}

// The order is fixed: the offscreen target is copied to the back buffer, the frame rate is drawn
// over it, and then the scene is closed and presented.
void aGraphServer::endScene()
{
    if (!mSceneStarted) {
        Log::LogError(L"aGraphServer::endScene() - scene not started");
        return;
    }

    if (mWideTarget) {
        mDevice->SetRenderTarget(nullptr);
        // SetLinearFiltering overwrites the cached value, so the game's choice is saved here and
        // put back after the copy.
        const bool filtering = mLinearFiltering;
        // Copied texel for texel at scale 1, else filtered linearly.
        SetLinearFiltering(mLetterbox.scaleX != 1.0f || mLetterbox.scaleY != 1.0f);
        mDevice->SetViewport(0, 0, mWindowWidth, mWindowHeight);
        // The target is copied as an opaque picture, untouched by the game's blend and stencil states.
        mDevice->SetBlendEnabled(false);
        mDevice->SetStencilEnabled(false);
        mDevice->SetAlphaTest(false);
        mDevice->SetColorOp(ColorOp::Modulate);
        SpriteDraw sprite;
        sprite.texture = mWideTarget.get();
        sprite.scaleX = mLetterbox.scaleX;
        sprite.scaleY = mLetterbox.scaleY;
        sprite.x = mLetterbox.offsetX;
        sprite.y = mLetterbox.offsetY;
        // White, so the modulate operation set above leaves the colours of the target unchanged.
        sprite.color = 0xFFFFFFFF;
        mDevice->DrawSprite(sprite);
        // Pending drawing is submitted while the copy states are still in force, before the lines
        // below restore the game's.
        mDevice->Flush();
        mDevice->SetBlendEnabled(true);
        mDevice->SetStencilEnabled(mStencilEnabled);
        // The copy changed the device without touching mRenderMode, so the matching states are
        // rebuilt from the cached word. The alpha test belongs to the stencil-writing mode alone.
        mDevice->SetAlphaTest((mRenderMode & 0xF) == BLEND_STENCIL_WRITE);
        SetColorOperation(mRenderMode & 0xF00);
        SetLinearFiltering(filtering);
    }

    if (mSystemFont && mShowFps) {
        const std::wstring text = FormatW(L"%4.1f", static_cast<double>(mCurrentFps)).substr(0, 19);
        // Recomputed each frame, so a value the game stores in mFpsTextX is overwritten, while
        // mFpsTextY is respected. A window 1024 wide puts the text at 992. It is drawn after the
        // copy, in window pixels and unscaled.
        mFpsTextX = static_cast<int16_t>(mWindowWidth - 32);
        mSystemFont->DrawText(text, mFpsTextX, mFpsTextY, mFpsTextX + 120, mFpsTextY + 20, 0xFFFFFFFF);
    }

    if (const int32_t r = mDevice->EndScene(); r != D3D_OK)
        Log::LogError(L"aGraphServer. EndScene failed" + ErrorText(r));
    // A failed present is only logged; a lost device is dealt with by CheckDevice at the next
    // beginScene.
    if (const int32_t r = mDevice->Present(); r != D3D_OK)
        Log::LogMessage(L"aGraphServer. Present failed" + ErrorText(r));
    LogPlatformError(); // a drawing state the device could not make (a shader of the state) fails late

    UpdateFrameStatistics();
    mSceneStarted = false;
}

// The rate is recomputed once more than 0.3 seconds have passed since the last sample. With frames
// of 0.04 seconds that happens at 0.32: 8 frames over 0.32 seconds give 25. The first frame just
// starts the timer, as it has no predecessor to measure from.
void aGraphServer::UpdateFrameStatistics()
{
    float t = 0.0f;
    if (gStats.firstFrame) {
        gStats.firstFrame = false;
        mStatsTimer.Reset();
    } else {
        t = static_cast<float>(mStatsTimer.GetElapsedSeconds());
        ++gStats.frameCount;
        gStats.frameTimeSum += t - gStats.previousFrame;
        if (t - gStats.lastSample > 0.3f) {
            // A sum of 0, possible when the timer did not advance, gives a rate of 0 instead of a
            // division by zero.
            mCurrentFps = gStats.frameTimeSum > 0.0f ? static_cast<float>(gStats.frameCount) / gStats.frameTimeSum : 0.0f;
            mFpsSum += mCurrentFps;
            ++mFpsSamples;
            gStats.lastSample = t;
            gStats.frameCount = 0;
            gStats.frameTimeSum = 0.0f;
        }
    }
    gStats.previousFrame = t;
}

void aGraphServer::SetColorOperation(uint32_t op)
{
    // The mask allows a whole render mode word to be passed as well as the operation alone.
    switch (op & 0xF00) {
    case COLOROP_MODULATE: mDevice->SetColorOp(ColorOp::Modulate); break;
    case COLOROP_ADD: mDevice->SetColorOp(ColorOp::Add); break;
    case COLOROP_SUBTRACT: mDevice->SetColorOp(ColorOp::Subtract); break;
    case COLOROP_REVSUBTRACT: mDevice->SetColorOp(ColorOp::ReverseSubtract); break;
    case COLOROP_DIFFUSE: mDevice->SetColorOp(ColorOp::SelectDiffuse); break;
    default: break; // 0x500 to 0xF00 leave the stage as it is
    }
}

void aGraphServer::SetBlendMode(uint32_t blend, bool leavingStencilWrite)
{
    switch (blend) {
    // Ordinary transparency: the source weighted by its alpha plus the destination weighted by the
    // rest. The additive mode below keeps the whole destination, and the multiplying one scales
    // the destination by the source colour.
    case BLEND_ALPHA: mDevice->SetBlend(BlendFactor::SrcAlpha, BlendFactor::InvSrcAlpha); break;
    case BLEND_ADD: mDevice->SetBlend(BlendFactor::SrcAlpha, BlendFactor::One); break;
    case BLEND_MULTIPLY: mDevice->SetBlend(BlendFactor::Zero, BlendFactor::SrcColor); break;
    case BLEND_STENCIL_WRITE:
        // Zero times the source plus one times the destination leaves the picture unchanged, so
        // drawing in this mode only marks the stencil.
        mDevice->SetBlend(BlendFactor::Zero, BlendFactor::One);
        // The stencil test stays on after this mode is left, so that later drawing is masked; it
        // ends with EnableStencilTest(false).
        EnableStencilTest(true);
        mDevice->SetStencilFunc(CmpFunc::Always, 1, 0xFF);
        mDevice->SetStencilWriteMask(0xFF);
        mDevice->SetStencilOps(StencilOp::Keep, StencilOp::Keep, StencilOp::Replace);
        mDevice->SetAlphaTest(true);
        // With the default reference of 1, pixels of alpha 0 are rejected and leave no mark, while
        // alpha 1 and above write a 1 into the stencil. A new reference takes effect when this
        // mode is next issued.
        mDevice->SetAlphaRef(mStencilAlphaRef);
        mDevice->SetAlphaFunc(CmpFunc::GreaterEqual);
        break;
    case BLEND_ERASE: mDevice->SetBlend(BlendFactor::Zero, BlendFactor::InvSrcAlpha); break;
    case BLEND_KEEP_ALPHA: mDevice->SetBlend(BlendFactor::Zero, BlendFactor::SrcAlpha); break;
    default: break; // 6 to 15 leave the blend as it is
    }
    // Once the mask is written, the stencil is only read. With the default Equal function and
    // reference 1, drawing then lands just where the mask was marked, as long as the stencil test
    // is enabled.
    if (leavingStencilWrite && blend != BLEND_STENCIL_WRITE) {
        mDevice->SetAlphaTest(false);
        mDevice->SetStencilOps(StencilOp::Keep, StencilOp::Keep, StencilOp::Keep);
        mDevice->SetStencilFunc(mStencilFuncAfterMask, 1, 0xFF);
    }
}

void aGraphServer::SetRenderMode(uint32_t mode)
{
    if (mRenderModeKnown && mode == mRenderMode) return;
    const bool all = !mRenderModeKnown;
    // Comparing by exclusive or picks the halves that changed: going from 0x100 to 0x102 gives
    // 0x002, so the blend is issued and the colour operation is not.
    if (all || ((mode ^ mRenderMode) & 0xF00)) SetColorOperation(mode & 0xF00);
    // With the device's state unknown it may still hold the stencil-writing mode's states.
    if (all || ((mode ^ mRenderMode) & 0xF))
        SetBlendMode(mode & 0xF, all || (mRenderMode & 0xF) == BLEND_STENCIL_WRITE);
    // Stored last, because the calls above still need the old word to see whether the
    // stencil-writing mode is being left.
    mRenderMode = mode;
    mRenderModeKnown = true;
}

void aGraphServer::InvalidateRenderState()
{
    mRenderModeKnown = false;
    mFilteringKnown = false;
}

void aGraphServer::EnableStencilTest(bool on)
{
    // Unlike the mode and the filter, this switch has no flag for an unknown device state. That is
    // why beginScene and endScene send the stored value to the device directly.
    if (on == mStencilEnabled) return;
    mStencilEnabled = on;
    mDevice->SetStencilEnabled(on);
}

void aGraphServer::SetLinearFiltering(bool on)
{
    if (mFilteringKnown && on == mLinearFiltering) return;
    mLinearFiltering = on;
    mFilteringKnown = true;
    mDevice->SetLinearFilter(on);
}

// Clipping is done with the viewport, so it lasts until the next call that sets one, such as
// beginScene. The rectangle is recorded even if the device refuses it.
void aGraphServer::SetClippingRegion(const aShortRect& rect)
{
    mClip = rect;
    if (const int32_t r = mDevice->SetViewport(rect.x, rect.y, rect.width, rect.height); r != D3D_OK)
        Log::LogError(L"aGraphServer. Set clipping region." + ErrorText(r));
}

std::wstring aGraphServer::ScreenshotName(const std::wstring& folderText, const std::wstring& prefix,
                                          const std::tm& local)
{
    // The tm structure counts years from 1900 and months from 0, so tm_year 124 and tm_mon 0 print
    // as 2024.01. Dashes separate the time because Windows forbids colons in file names. Two
    // pictures with one prefix in the same second get the same name.
    return FormatW(L"%s\\%s %04d.%02d.%02d %02d-%02d-%02d.bmp", folderText.c_str(), prefix.c_str(),
                   local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min,
                   local.tm_sec);
}

void aGraphServer::SaveScreenshot(const aFileSystem::aPath& folder, const std::wstring& prefix)
{
    if (!aFileSystem::aFileSys::IsDirExist(folder)) aFileSystem::aFileSys::CreateDir(folder);

    const Rect rect{0, 0, mWindowWidth, mWindowHeight};
    const LocalDateTime now = Clock::LocalTime();
    std::tm local{};
    // The clock's calendar values are converted to tm's offsets here, and ScreenshotName adds them
    // back.
    local.tm_year = now.year - 1900;
    local.tm_mon = now.month - 1;
    local.tm_mday = now.day;
    local.tm_hour = now.hour;
    local.tm_min = now.minute;
    local.tm_sec = now.second;
    const std::wstring name = ScreenshotName(folder.GetText(false), prefix, local);
    const aFileSystem::aFSCore* core = aFileSystem::aFSCore::GetInstance();
    // Turns assigned names in the path into a real location; without a file system core the text
    // is used as it is.
    const std::wstring real = core ? core->ResolveAssigns(aFileSystem::aPath(name), false) : name;

    // Drawing still queued is submitted first, so that it appears in the saved picture.
    mDevice->Flush();
    const int32_t r = mDevice->SaveBmp(ToNativePath(real), rect);
    if (r == D3D_OK)
        Log::LogError(L"Screenshot saved: " + ShownPath(real));
    else
        Log::LogError(L"Screenshot save failed: " + ShownPath(real) + L" (" +
                      UIntToHexWString(static_cast<unsigned>(r), true) + L")");
}

} // namespace Qorv
