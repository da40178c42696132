/*
 * Runs the life of a credits entry that stays at one point: opacity rises, holds, falls and waits,
 * then the end is reported once. Load or SetParameter fills the times, Start rewinds the run, and
 * Update steps a small state machine whose opacity TransformColor applies. The zooming kind runs a
 * second machine for size beside the fade. The random kind draws its point in Start from the block
 * size, so SetSize must come first. The cascade owns a list of such lives, begun a pause apart,
 * one for each element index.
 */
#include "game/SpyGame/Credits/TrPos.h"

#include "game/SpyGame/Credits/ElementBase.h"
#include "qorv/filesystem/a_options_file.h"
#include "qorv/util/a_random.h"
#include "qorv/util/a_text_numbers.h"
#include "qorv/util/a_text_utils.h"
#include "qorv_base/math/a_float_convert.h"

#include <algorithm>
#include <cmath>
#include <cwchar>

namespace UC {

namespace {

// "%f %f"; what is not read (a number not finite ends the reading) keeps its value.
void ReadPoint(const std::wstring& text, float& x, float& y)
{
    Qorv::Text::ScanFinite(text.c_str(), L"%f %f", &x, &y);
}

// A block size as whole pixels, kept within what an int holds.
int WholePixels(float size)
{
    if (!std::isfinite(size))
        return 0;
    return static_cast<int>(std::clamp(size, -1.0e9f, 1.0e9f));
}

// Cascades longer than this are damaged scripts: the list is never grown beyond it.
constexpr int kMaxCascadeItems = 1000;

} // namespace

std::unique_ptr<TrajectoryBase> TrPos::Clone(bool) const
{
    return std::make_unique<TrPos>(*this);
}

void TrPos::LoadTimes(Qorv::aFileSystem::aOptionsFile& file)
{
    for (const wchar_t* key : {L"FadeUpTime", L"FadeDnTime", L"PeriodShow", L"PeriodAfterDn"})
        SetTime(key, file.GetValue(key));
}

bool TrPos::SetTime(const std::wstring& key, const std::wstring& value)
{
    float* const target = key == L"FadeUpTime"      ? &mFadeUpTime
                          : key == L"FadeDnTime"    ? &mFadeDnTime
                          : key == L"PeriodShow"    ? &mPeriodShow
                          : key == L"PeriodAfterDn" ? &mPeriodAfterDn
                                                    : nullptr;
    if (target)
        *target = ReadFloat(value);
    return target != nullptr;
}

void TrPos::Load(Qorv::aFileSystem::aOptionsFile& file)
{
    ReadPoint(file.GetValue(L"Position"), mPositionX, mPositionY);
    LoadTimes(file);
}

void TrPos::SetParameter(const std::wstring& key, const std::wstring& value)
{
    if (key == L"Position")
        ReadPoint(value, mPositionX, mPositionY);
    else
        SetTime(key, value);
}

void TrPos::Start()
{
    mPhase = 0;
    mTimer = 0.0f;
    mFinished = false;
    // With no fade up the opacity is full already here, because UCEntry::Activate transforms the
    // elements right after Start, before any Update.
    mOpacity = mFadeUpTime == 0.0f ? 1.0f : 0.0f;
}

void TrPos::GetPosition(float& x, float& y)
{
    x = mPositionX;
    y = mPositionY;
}

int TrPos::Update(float dt)
{
    if (mFinished)
        return Idle;
    // The phases run 0, 2, 1, 3, and time left over from one is not carried into the next. Each
    // takes at least one update, so even with all four times at 0 the end comes with the fourth
    // update.
    switch (mPhase) {
    case 0:
        mTimer += dt;
        mOpacity = mFadeUpTime == 0.0f ? 1.0f : mTimer / mFadeUpTime;
        if (mOpacity >= 1.0f) {
            mOpacity = 1.0f;
            mPhase = 2;
            mTimer = mPeriodShow;
        }
        return Running;
    case 2:
        mTimer -= dt;
        if (mTimer <= 0.0f) {
            mPhase = 1;
            mTimer = mFadeDnTime;
        }
        return Running;
    case 1:
        mTimer -= dt;
        mOpacity = mFadeDnTime == 0.0f ? 0.0f : mTimer / mFadeDnTime;
        if (mOpacity <= 0.0f) {
            mOpacity = 0.0f;
            mPhase = 3;
            mTimer = mPeriodAfterDn;
        }
        return Running;
    default:
        mTimer -= dt;
        if (mTimer > 0.0f)
            return Running;
        // The two flags go out once per run; later calls return Idle until Start clears mFinished.
        mFinished = true;
        return NextMayStart | Ended;
    }
}

uint32_t TrPos::TransformColor(uint32_t color)
{
    return ScaleAlpha(color, mOpacity);
}

std::unique_ptr<TrajectoryBase> TrZoomPos::Clone(bool) const
{
    return std::make_unique<TrZoomPos>(*this);
}

void TrZoomPos::Load(Qorv::aFileSystem::aOptionsFile& file)
{
    TrPos::Load(file);
    mBeginSize = ReadFloat(file.GetValue(L"BeginSize"));
    mStaticSize = ReadFloat(file.GetValue(L"StaticSize"));
    mFinalSize = ReadFloat(file.GetValue(L"FinalSize"));
}

void TrZoomPos::SetParameter(const std::wstring& key, const std::wstring& value)
{
    if (key == L"BeginSize")
        mBeginSize = ReadFloat(value);
    else if (key == L"StaticSize")
        mStaticSize = ReadFloat(value);
    else if (key == L"FinalSize")
        mFinalSize = ReadFloat(value);
    else
        TrPos::SetParameter(key, value);
}

float TrZoomPos::Rate(float from, float to, float time)
{
    return time == 0.0f ? 0.0f : (to - from) / time;
}

void TrZoomPos::Start()
{
    TrPos::Start();
    mZoomDone = false;
    mZoomPhase = 0;
    mRate = Rate(mBeginSize, mStaticSize, mFadeUpTime);
    mZoom = mBeginSize;
}

int TrZoomPos::Update(float dt)
{
    // The fade runs first and alone decides the flags; the zoom below has its own stage and timer
    // and can neither delay nor bring forward the end.
    const int flags = TrPos::Update(dt);
    if (mZoomDone)
        return flags;
    switch (mZoomPhase) {
    case 0:
        // A stage without time ends at once at its target.
        mZoom = mFadeUpTime == 0.0f ? mStaticSize : mZoom + dt * mRate;
        // The stage ends on the size reached, not on a timer: from 0.5 to 1.0 at 0.25 per second,
        // steps of 0.5 s reach 1.0 at the fourth, and any excess is cut to the target.
        if (mStaticSize <= mZoom) {
            mZoom = mStaticSize;
            mZoomPhase = 1;
            mZoomTimer = mPeriodShow;
        }
        break;
    case 1:
        mZoomTimer -= dt;
        if (mZoomTimer <= 0.0f) {
            mZoomPhase = 2;
            mRate = Rate(mStaticSize, mFinalSize, mFadeDnTime);
        }
        break;
    default:
        mZoom = mFadeDnTime == 0.0f ? mFinalSize : mZoom + dt * mRate;
        if (mZoom >= mFinalSize) {
            mZoom = mFinalSize;
            mZoomDone = true;
        }
        break;
    }
    return flags;
}

Qorv::aVector2 TrZoomPos::TransformSize(const Qorv::aVector2& size)
{
    return {size.x * mZoom, size.y * mZoom};
}

std::unique_ptr<TrajectoryBase> TrRandomPos::Clone(bool) const
{
    return std::make_unique<TrRandomPos>(*this);
}

void TrRandomPos::Load(Qorv::aFileSystem::aOptionsFile& file)
{
    SetParameter(L"Rect", file.GetValue(L"Rect"));
    LoadTimes(file);
}

void TrRandomPos::SetParameter(const std::wstring& key, const std::wstring& value)
{
    // Fewer than four numbers leave the remaining sides as they were; %i also reads 0x as
    // hexadecimal and a leading 0 as octal, so 010 is 8.
    if (key == L"Rect")
        std::swscanf(value.c_str(), L"%i %i %i %i", &mLeft, &mTop, &mRight, &mBottom);
    else if (key != L"Position")
        SetTime(key, value);
}

int TrRandomPos::Draw(int low, int high, float blockSize)
{
    // Half the block is taken off both ends: 100 to 500 with a block of 80 gives lo 140 and hi
    // 460, so the draw yields 140 to 459. The sums are made in long long because an int could
    // overflow.
    const int half = WholePixels(blockSize) / 2;
    const long long lo = static_cast<long long>(low) + half;
    const long long hi = static_cast<long long>(high) - half;
    // Equal bounds would make the remainder below divide by zero.
    if (lo == hi)
        return static_cast<int>(lo);
    // A block larger than the rectangle (hi below lo) draws an offset of 0 to lo - hi - 1 from lo.
    return static_cast<int>(lo + Qorv::Rand() % (hi - lo));
}

void TrRandomPos::Start()
{
    TrPos::Start();
    mPositionX = static_cast<float>(Draw(mLeft, mRight, mBlockWidth));
    mPositionY = static_cast<float>(Draw(mTop, mBottom, mBlockHeight));
}

std::unique_ptr<TrajectoryBase> TrCascadePos::Clone(bool) const
{
    return std::make_unique<TrCascadePos>(*this);
}

void TrCascadePos::Resize(int count)
{
    // Keeps mItemsCount equal to the list's length and at least 1, which the indexing in Update
    // relies on. Added items copy the first, so they take over times already set.
    mItemsCount = std::clamp(count, 1, kMaxCascadeItems);
    const TrPos first = mItems.empty() ? TrPos() : mItems.front();
    mItems.resize(static_cast<std::size_t>(mItemsCount), first);
}

void TrCascadePos::Load(Qorv::aFileSystem::aOptionsFile& file)
{
    ReadPoint(file.GetValue(L"Position"), mPositionX, mPositionY);
    const int count = file.HasKey(L"ItemsCount") ? Qorv::Text::ToInt(file.GetValue(L"ItemsCount")) : 1;
    mPause = ReadFloat(file.GetValue(L"Pause"));
    mItems.clear();
    Resize(count);
    for (TrPos& item : mItems)
        item.Load(file);
}

void TrCascadePos::SetParameter(const std::wstring& key, const std::wstring& value)
{
    // All items get the same times, so the cycle that begins last is also the last to end; Update
    // relies on this.
    for (TrPos& item : mItems)
        item.SetParameter(key, value);
    if (key == L"Position")
        ReadPoint(value, mPositionX, mPositionY);
    else if (key == L"ItemsCount")
        Resize(Qorv::Text::ToInt(value));
    else if (key == L"Pause")
        mPause = ReadFloat(value);
}

void TrCascadePos::Start()
{
    mElapsed = 0.0f;
    for (TrPos& item : mItems)
        item.Start();
}

void TrCascadePos::GetPosition(float& x, float& y)
{
    x = mPositionX;
    y = mPositionY;
}

int TrCascadePos::CurrentCycle() const
{
    const int last = mItemsCount - 1;
    if (!(mPause > 0.0f)) // no pause: every cycle begins at once
        return last;
    // With a pause of 0.5 s and 1.2 s elapsed, 2.4 rounds down to cycle 2. The bound is checked in
    // float, before the conversion, since a tiny pause can give a quotient beyond int.
    const float begun = std::floor(mElapsed / mPause);
    return begun >= static_cast<float>(last) ? last : Qorv::Math::SaturatingCast<int>(begun);
}

int TrCascadePos::Update(float dt)
{
    const int current = CurrentCycle();
    if (current < mItemsCount - 1)
        mElapsed += dt;
    int flags = Running;
    for (int i = 0; i <= current; ++i)
        flags = mItems[static_cast<std::size_t>(i)].Update(dt);
    // Until the last cycle has begun, the ends of earlier ones are hidden behind Running; after
    // that its flags speak for the whole cascade.
    return current == mItemsCount - 1 ? flags : Running;
}

void TrCascadePos::SelectItem(int index)
{
    mSelectedItem = index;
}

uint32_t TrCascadePos::TransformColor(uint32_t color)
{
    // Elements past the item count, and those whose cycle has not begun, get colour 0. SelectItem
    // stores its index unchecked, so the range test here guards the indexing.
    if (mSelectedItem < 0 || mSelectedItem >= mItemsCount || CurrentCycle() < mSelectedItem)
        return 0;
    return mItems[static_cast<std::size_t>(mSelectedItem)].TransformColor(color);
}

} // namespace UC
