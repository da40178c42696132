/*
 * Walks a block along a curve and tells the caller when the next entry may start and when the path
 * is over. Load or SetParameter supplies the path and speed, Start rewinds the path and clears the
 * two flags, and each Update moves first and judges afterwards. The ghost variant also derives an
 * opacity from the block's height on screen, which TransformColor applies to the colour's alpha.
 */
#include "game/SpyGame/Credits/TrCurve.h"

#include "game/SpyGame/Credits/ElementBase.h"
#include "qorv/filesystem/a_options_file.h"
#include "qorv/log/a_log.h"
#include "qorv/util/a_text_utils.h"

#include <cmath>
#include <cwchar>

namespace UC {

std::unique_ptr<TrajectoryBase> TrCurve::Clone(bool) const
{
    return std::make_unique<TrCurve>(*this);
}

void TrCurve::SetVector(const std::wstring& value)
{
    int x1 = 0;
    int y1 = 0;
    int x2 = 0;
    int y2 = 0;
    // Numbers missing from the text leave their coordinates at 0, and %i also accepts hexadecimal
    // and octal notation.
    std::swscanf(value.c_str(), L"%i %i %i %i", &x1, &y1, &x2, &y2);
    mPath.AddPoint(static_cast<float>(x1), static_cast<float>(y1));
    mPath.AddPoint(static_cast<float>(x2), static_cast<float>(y2));
}

void TrCurve::Load(Qorv::aFileSystem::aOptionsFile& file)
{
    mPath.Clear();
    // A curve file takes precedence; the vector is read only when no "Curve" key exists.
    if (file.HasKey(L"Curve")) {
        const std::wstring path = file.GetValue(L"Curve");
        if (!mPath.LoadFromFile(path))
            Qorv::Log::LogError(L"UC::TrCurve: trajectory '" + path + L"' not found!");
    } else if (file.HasKey(L"Vector")) {
        mPath.SetType(2);
        SetVector(file.GetValue(L"Vector"));
    }
    mSpeed = ReadFloat(file.GetValue(L"Speed"));
    mInterval = file.HasKey(L"Interval") ? ReadFloat(file.GetValue(L"Interval")) : 1.0f;
    mIntervalAsPix = file.GetCurrentBool(L"IntervalAsPix", false);
}

void TrCurve::SetParameter(const std::wstring& key, const std::wstring& value)
{
    if (key == L"Curve") {
        mPath.LoadFromFile(value);
    } else if (key == L"Vector") {
        // The old points have to go first, since SetVector appends to the path.
        mPath.Clear();
        SetVector(value);
    } else if (key == L"Speed") {
        mSpeed = ReadFloat(value);
    } else if (key == L"Interval") {
        mInterval = ReadFloat(value);
    } else if (key == L"IntervalAsPix") {
        mIntervalAsPix = Qorv::Text::ToInt(value) != 0;
    }
}

void TrCurve::Start()
{
    mReleased = false;
    mEnded = false;
    mPath.Start();
}

void TrCurve::GetPosition(float& x, float& y)
{
    mPath.GetPosition(&x, &y, nullptr);
}

int TrCurve::Update(float dt)
{
    // The end is reported once; later updates return Idle until Start clears the flag.
    if (mEnded)
        return Idle;
    const int moved = mPath.Move(mSpeed * dt);
    // A path that cannot be walked would hold its entry for ever: it ends like a walked path.
    if (moved == Qorv::aCurve::MOVE_END || moved == Qorv::aCurve::MOVE_NOT_WALKING) {
        mEnded = true;
        return Ended;
    }
    if (mReleased)
        return Running;
    // For a block 30 high, an interval of 1.5 means 45 pixels of travel, or 10 read as pixels
    // means 10 + 30 = 40. Only vertical distance counts, in either direction.
    const float threshold = mIntervalAsPix ? mInterval + mBlockHeight : mInterval * mBlockHeight;
    float x = 0.0f;
    float y = 0.0f;
    float startX = 0.0f;
    float startY = 0.0f;
    mPath.GetPosition(&x, &y, nullptr);
    mPath.GetControlPoint(0, startX, startY);
    if (std::fabs(y - startY) < threshold)
        return Running;
    // Set so that the next entry is released once per run. A path that ends before the threshold
    // returns Ended without any release.
    mReleased = true;
    return NextMayStart;
}

std::unique_ptr<TrajectoryBase> TrGhostCurve::Clone(bool) const
{
    return std::make_unique<TrGhostCurve>(*this);
}

// Both fades are linear and meet the full range without a jump: 649 gives 81 / 162 = 0.5, and 0
// gives 50 / 100 = 0.5.
float TrGhostCurve::GhostFactor(float y)
{
    if (y > 730.0f)
        return 0.0f;
    if (y >= 568.0f)
        return (730.0f - y) / 162.0f;
    if (y > 50.0f)
        return 1.0f;
    if (y >= -50.0f)
        return (y + 50.0f) / 100.0f;
    return 0.0f;
}

int TrGhostCurve::Update(float dt)
{
    float x = 0.0f;
    float y = 0.0f;
    mPath.GetPosition(&x, &y, nullptr);
    // Taken before the base class moves the block, so the opacity belongs to the position at the
    // start of this update.
    mGhostFactor = GhostFactor(y);
    return TrCurve::Update(dt);
}

uint32_t TrGhostCurve::TransformColor(uint32_t color)
{
    return ScaleAlpha(color, mGhostFactor);
}

} // namespace UC
