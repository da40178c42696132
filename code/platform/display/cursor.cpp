/*
 * Keeps track of the applied cursor and gives SDL the matching pointer. ApplyCursor records the
 * cursor and starts its clock; StepCursorAnimation then asks CursorFrameAt which frame is due and
 * hands SDL a new pointer only when the frame changes. Both get their SDL cursors from MakeSdl,
 * which builds them on first use and keeps them in the cursor's Impl until the destructor frees
 * them.
 */
#include "platform/display/cursor.h"

#include <SDL.h>

#include <map>
#include <mutex>
#include <algorithm>

namespace Qorv::Platform {

struct Cursor::Impl {
    std::vector<SDL_Cursor*> made; // per frame, made on first use
    SDL_Cursor* system = nullptr;
    bool systemTried = false;
};

namespace {

const Cursor* gApplied = nullptr;
bool gShown = true;
uint32_t gAppliedSince = 0;
// An index into the frames, not a step of the sequence.
size_t gShownFrame = 0;

SDL_SystemCursor SdlShape(int idc)
{
    switch (idc) {
    case IDC_IBEAM: return SDL_SYSTEM_CURSOR_IBEAM;
    case IDC_WAIT: return SDL_SYSTEM_CURSOR_WAIT;
    case IDC_CROSS: return SDL_SYSTEM_CURSOR_CROSSHAIR;
    case IDC_SIZE:
    case IDC_SIZEALL: return SDL_SYSTEM_CURSOR_SIZEALL;
    case IDC_SIZENWSE: return SDL_SYSTEM_CURSOR_SIZENWSE;
    case IDC_SIZENESW: return SDL_SYSTEM_CURSOR_SIZENESW;
    case IDC_SIZEWE: return SDL_SYSTEM_CURSOR_SIZEWE;
    case IDC_SIZENS: return SDL_SYSTEM_CURSOR_SIZENS;
    case IDC_NO: return SDL_SYSTEM_CURSOR_NO;
    case IDC_HAND: return SDL_SYSTEM_CURSOR_HAND;
    case IDC_APPSTARTING: return SDL_SYSTEM_CURSOR_WAITARROW;
    default: return SDL_SYSTEM_CURSOR_ARROW; // ARROW, HELP, ICON, UPARROW
    }
}

bool IsKnownIdc(int idc)
{
    // The ranges leave gaps: 32647, between IDC_SIZEALL and IDC_NO, is refused.
    return (idc >= IDC_ARROW && idc <= IDC_UPARROW) || (idc >= IDC_SIZE && idc <= IDC_SIZEALL) ||
           (idc >= IDC_NO && idc <= IDC_HELP);
}

} // namespace

size_t CursorFrameAt(const CursorImage& image, uint32_t elapsedMs)
{
    const size_t steps = image.sequence.empty() ? image.frames.size() : image.sequence.size();
    if (steps <= 1) return 0;
    auto rate = [&](size_t step) -> uint64_t {
        // Steps past the end of the rates repeat the last one; without rates a step takes 10/60 s,
        // or 166 ms. The minimum of 1 keeps each step at 16 ms or more.
        const uint32_t jiffies = step < image.rates.size() ? image.rates[step] : (image.rates.empty() ? 10 : image.rates.back());
        return std::max<uint64_t>(1, jiffies) * 1000 / 60;
    };
    uint64_t cycle = 0;
    for (size_t s = 0; s < steps; ++s) cycle += rate(s);
    // With three frames and no rates the cycle is 498 ms: at 700 ms t is 202, step 0 takes off
    // 166, and the remaining 36 falls in step 1.
    uint64_t t = cycle ? elapsedMs % cycle : 0;
    size_t step = 0;
    while (step + 1 < steps && t >= rate(step)) t -= rate(step++);
    const size_t frame = image.sequence.empty() ? step : image.sequence[step];
    // A sequence entry beyond the frames shows frame 0.
    return frame < image.frames.size() ? frame : 0;
}

namespace {

} // namespace

Cursor::~Cursor()
{
    // The arrow takes over before this cursor's SDL objects are freed below.
    if (gApplied == this) {
        gApplied = nullptr;
        if (!IsSystem()) ApplyCursor(SystemCursor(IDC_ARROW)); // system cursors go only at process end
    }
    if (mImpl) {
        for (SDL_Cursor* c : mImpl->made)
            if (c) SDL_FreeCursor(c);
        if (mImpl->system) SDL_FreeCursor(mImpl->system);
        delete mImpl;
    }
}

std::shared_ptr<Cursor> Cursor::FromImage(CursorImage image)
{
    if (image.frames.empty()) return nullptr;
    // MakeSdl later hands these pixels to SDL by width and height alone, so a short buffer must be
    // refused here.
    for (const CursorFrame& f : image.frames)
        if (f.width == 0 || f.height == 0 || f.argb.size() < static_cast<size_t>(f.width) * f.height) return nullptr;
    std::shared_ptr<Cursor> cursor(new Cursor);
    cursor->mImage = std::move(image);
    cursor->mImpl = new Impl;
    cursor->mImpl->made.assign(cursor->mImage.frames.size(), nullptr);
    return cursor;
}

const Cursor* SystemCursor(int idc)
{
    if (!IsKnownIdc(idc)) return nullptr;
    static std::mutex mutex;
    static std::map<int, std::unique_ptr<Cursor>> cursors;
    std::lock_guard lock(mutex);
    auto& slot = cursors[idc];
    if (!slot) {
        slot.reset(new Cursor);
        slot->mSystemId = idc;
        slot->mImpl = new Cursor::Impl;
    }
    return slot.get();
}

namespace {

SDL_Cursor* MakeSdl(const Cursor& cursor, Cursor::Impl& impl, size_t frame)
{
    // Leaving before systemTried is set keeps the single attempt for when video is up.
    if (!SDL_WasInit(SDL_INIT_VIDEO)) return nullptr;
    if (cursor.IsSystem()) {
        if (!impl.systemTried) {
            impl.systemTried = true;
            impl.system = SDL_CreateSystemCursor(SdlShape(cursor.SystemId())); // may fail headless
        }
        return impl.system;
    }
    if (frame >= impl.made.size()) return nullptr;
    if (!impl.made[frame]) {
        const CursorFrame& f = cursor.Image().frames[frame];
        // The surface borrows the frame's pixels, four bytes each; SDL copies them into the
        // cursor, so the surface can go right after.
        SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
            const_cast<uint32_t*>(f.argb.data()), static_cast<int>(f.width), static_cast<int>(f.height), 32,
            static_cast<int>(f.width * 4), SDL_PIXELFORMAT_ARGB8888);
        if (!surface) return nullptr;
        impl.made[frame] = SDL_CreateColorCursor(surface, cursor.Image().hotX, cursor.Image().hotY);
        SDL_FreeSurface(surface);
    }
    return impl.made[frame];
}

} // namespace

void ApplyCursor(const Cursor* cursor)
{
    const bool changed = cursor != gApplied;
    gApplied = cursor;
    gShown = cursor != nullptr;
    if (!SDL_WasInit(SDL_INIT_VIDEO)) return;
    if (!cursor) {
        SDL_ShowCursor(SDL_DISABLE);
        return;
    }
    // Applying the same cursor again leaves its animation running; hiding clears gApplied, so
    // showing it afterwards starts over.
    if (changed) {
        gAppliedSince = SDL_GetTicks();
        gShownFrame = 0;
    }
    auto* impl = cursor->mImpl;
    if (SDL_Cursor* c = impl ? MakeSdl(*cursor, *impl, gShownFrame) : nullptr) SDL_SetCursor(c);
    SDL_ShowCursor(SDL_ENABLE);
}

const Cursor* AppliedCursor() { return gApplied; }

bool IsCursorShown() { return gShown; }

void StepCursorAnimation()
{
    if (!gApplied || !gApplied->IsAnimated() || !SDL_WasInit(SDL_INIT_VIDEO)) return;
    // Unsigned subtraction stays right when the tick counter wraps.
    const size_t frame = CursorFrameAt(gApplied->Image(), SDL_GetTicks() - gAppliedSince);
    if (frame == gShownFrame) return;
    gShownFrame = frame;
    if (SDL_Cursor* c = gApplied->mImpl ? MakeSdl(*gApplied, *gApplied->mImpl, frame) : nullptr) SDL_SetCursor(c);
}

} // namespace Qorv::Platform
