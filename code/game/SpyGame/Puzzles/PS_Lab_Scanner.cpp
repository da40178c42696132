/*
 * Runs a photo puzzle in two phases that Update steps while the room is active. StepLaser raises
 * mReveal from 0 to exactly 1, and until then ProcessMouse and StepEditing ignore the buttons and
 * the slider. After that the slider writes into the chosen entry of mValues, ApplyFilter recolours
 * the work image, and StepEditing compares the whole state with IsCorrect. Mirroring and rotation
 * take effect only at drawing, so they need no new filtering. InitAfterResources has to run before
 * play, since StartPuzzle binds the items and copies the photo's pixels.
 */
#include "game/SpyGame/Puzzles/PS_Lab_Scanner.h"

#include "game/SpyGame/Items/SpyItem.h"
#include "game/SpyGame/Rooms/RoomClassRegistry.h"
#include "qorv/graphics/a_graph_server.h"
#include "qorv/input/a_input_server.h"
#include "qorv/serialize/a_serialize_helpers.h"
#include "qorv/util/a_color.h"
#include "qorv_base/math/a_float_convert.h"

#include <algorithm>
#include <cmath>

SPY_REGISTER_ROOM_CLASS(CPS_Lab_Scanner);

namespace {

constexpr float kScannerPi = 3.1415927f;
// The longest laser scan, in seconds.
constexpr float kScannerLongestScan = 3600.0f;

bool IsNamed(const CSpyItem* item, const wchar_t* name)
{
    return item && item->GetName() == name;
}

void SetButtonLit(CSpyItem* item, bool lit)
{
    if (!item) return;
    item->SetLocked(lit);
    item->SetHighlight(lit);
}

// The room position at that room-space point: the room's zoom, then its place.
Qorv::aVector2 OnScreen(CRoomBase& room, const Qorv::aVector2& point)
{
    return point * room.GetZoom() + room.GetPosition();
}

} // namespace

// ---- Photo filter ---------------------------------------------------------------------------------------

LabScannerPhotoFilter::Table LabScannerPhotoFilter::BuildTable(std::int32_t contrast, std::int32_t brightness,
                                                               float gamma)
{
    // The lower bound keeps 1 / g finite, and exactly 1 skips the power step. A smaller gamma
    // darkens: at 0.03 the exponent is about 33.3, so level 250 drops to 132 and level 128 to 0.
    const double g = std::clamp(static_cast<double>(gamma), 1e-6, 1.0);
    Table table{};
    for (int i = 0; i < 256; ++i) {
        // Contrast stretches the distance from 128 and brightness then scales the result, both in
        // percent. With both at 10, level 178 gives 50 x 1.1 + 128 = 183, then 183 x 1.1 = 201.3,
        // stored as 201. With both at 0 and gamma 1 each level maps to itself.
        double e = (static_cast<double>(i - 128) * (static_cast<double>(contrast) + 100.0) / 100.0 + 128.0) *
                   (static_cast<double>(brightness) + 100.0) / 100.0;
        // 255 x (e / 255)^(1/g): the same curve as e^(1/g) x 255^(1 - 1/g) without overflowing for small g.
        if (g != 1.0) e = e < 0.0 ? 0.0 : 255.0 * std::pow(e / 255.0, 1.0 / g);
        e = std::clamp(e, 0.0, 255.0);
        table[static_cast<std::size_t>(i)] = Qorv::Math::SaturatingFloor<std::uint8_t>(e + 0.5);
    }
    return table;
}

void LabScannerPhotoFilter::SetSource(Qorv::aImage* source)
{
    // The filter is emptied first, so each early return below leaves IsEmpty() true, and Apply and
    // Draw then do nothing.
    mSource = nullptr;
    mWidth = mHeight = 0;
    mColourBytes.clear();
    if (!source || source->GetWidth() == 0 || source->GetHeight() == 0) return;
    Qorv::aImage::LockInfo from;
    if (!source->lock(from, nullptr, true)) return;
    mWidth = source->GetWidth();
    mHeight = source->GetHeight();
    mWork.Create(static_cast<std::uint32_t>(mWidth), static_cast<std::uint32_t>(mHeight));
    Qorv::aImage::LockInfo to;
    const bool locked = mWork.lock(to);
    // Three bytes a pixel, 24 for a 4 x 2 photo. These original colours are kept apart from the
    // work image so that each Apply starts from them and changes do not pile up.
    mColourBytes.resize(static_cast<std::size_t>(mWidth) * static_cast<std::size_t>(mHeight) * 3);
    std::size_t at = 0;
    for (int y = 0; y < mHeight; ++y) {
        for (int x = 0; x < mWidth; ++x) {
            // The pitch counts 32-bit pixels, not bytes, and may differ from the width, so rows
            // are found through it.
            const std::uint32_t pixel = from.data[static_cast<std::size_t>(y) * static_cast<std::size_t>(from.pitch) + x];
            mColourBytes[at++] = static_cast<std::uint8_t>(pixel);
            mColourBytes[at++] = static_cast<std::uint8_t>(pixel >> 8);
            mColourBytes[at++] = static_cast<std::uint8_t>(pixel >> 16);
            // Only alpha is stored here; Apply fills in the colour bits and keeps this alpha.
            if (locked) to.data[static_cast<std::size_t>(y) * static_cast<std::size_t>(to.pitch) + x] = pixel & 0xFF000000u;
        }
    }
    if (locked) mWork.unlock();
    source->unlock();
    // Must be set before Apply, which returns at once without a source. The neutral values then
    // give the work image the source's own colours.
    mSource = source;
    Apply(0.0f, 0.0f, 1.0f);
}

void LabScannerPhotoFilter::Apply(float contrast, float brightness, float gamma)
{
    if (!mSource) return;
    // The values may come from a save: not a number is 0, beyond an int clamps.
    const Table table = BuildTable(Qorv::Math::SaturatingCast<std::int32_t>(contrast),
                                   Qorv::Math::SaturatingCast<std::int32_t>(brightness), gamma);
    Qorv::aImage::LockInfo to;
    if (!mWork.lock(to)) return;
    std::size_t at = 0;
    for (int y = 0; y < mHeight; ++y) {
        for (int x = 0; x < mWidth; ++x, at += 3) {
            std::uint32_t& pixel = to.data[static_cast<std::size_t>(y) * static_cast<std::size_t>(to.pitch) + x];
            // The bytes are read back in the order SetSource stored them, lowest colour byte
            // first, with the index moving on by 3 for each pixel.
            pixel = (pixel & 0xFF000000u) | table[mColourBytes[at]] | static_cast<std::uint32_t>(table[mColourBytes[at + 1]]) << 8 |
                    static_cast<std::uint32_t>(table[mColourBytes[at + 2]]) << 16;
        }
    }
    mWork.unlock();
}

void LabScannerPhotoFilter::Draw(const Qorv::aVector2& position, float reveal, std::uint32_t mirror,
                                 const Qorv::aVector2& scale, float alpha, float angle) const
{
    if (!mSource) return;
    Qorv::aShortRect source;
    // Only the uncovered rows are drawn: a height of 200 with a reveal of 0.25 gives the top 50.
    // No rows at all, as in the first half of the scan, means no draw call.
    Qorv::RectSet(source, 0, 0, static_cast<std::uint16_t>(mWidth),
                  Qorv::Math::SaturatingCast<std::uint16_t>(static_cast<float>(mHeight) * reveal));
    if (source.height == 0) return;
    mWork.Draw(position, &source, Qorv::MultiplyColorAlpha(0xFFFFFFFFu, alpha), &scale, angle, nullptr, mirror);
}

// ---- Slider ---------------------------------------------------------------------------------------------

void LabScannerSlider::SetItems(CSpyItem* minus, CSpyItem* thumb, CSpyItem* plus, CSpyItem* range)
{
    mMinus = minus;
    mThumb = thumb;
    mPlus = plus;
    mRange = range;
}

bool LabScannerSlider::Step(CRoomBase& room, CSpyItem* under, const PuzzleMouse& mouse)
{
    if (mouse.leftPressed && under && (under == mMinus || under == mPlus)) {
        // A press moves 0.05 of the range, which is 1 unit on a scale of -10 to 10, and stops at
        // either end.
        mPosition = under == mMinus ? std::max(0.0f, mPosition - kButtonStep) : std::min(1.0f, mPosition + kButtonStep);
        Place(room);
        return true;
    }
    // Once begun, a drag goes on without the cursor being over the thumb, until the button is
    // released.
    if (mDragging) {
        if (mouse.leftState == Qorv::aInputServer::STATE_RELEASED) mDragging = false;
        if (mThumb && mRange) {
            // Half the thumb's width is taken off so that the thumb is centred on the cursor. The
            // low end is the thumb's original place, because Place moves its current one. With
            // ends at 100 and 300, a thumb 20 wide and the mouse at 210, x is 200 and the position
            // 0.5.
            const float x = static_cast<float>(mouse.x) - std::round(mThumb->GetWidth()) / 2.0f;
            const float x0 = OnScreen(room, mThumb->GetOrigPos()).x;
            const float x1 = mRange->GetPos().x;
            // Ends that coincide or are reversed would make the division meaningless, so a point
            // not beyond either end then gives 0.
            mPosition = x < x0 ? 0.0f : x > x1 ? 1.0f : (x1 > x0 ? (x - x0) / (x1 - x0) : 0.0f);
            Place(room);
        }
        return mDragging;
    }
    const bool down = mouse.leftState == Qorv::aInputServer::STATE_PRESSED || mouse.leftState == Qorv::aInputServer::STATE_HELD;
    if (down && under && under == mThumb) {
        mDragging = true;
        return true;
    }
    return false;
}

void LabScannerSlider::SetRange(CRoomBase& room, float minimum, float maximum, float number)
{
    mCurve.SetKnotValue(0, minimum);
    mCurve.SetKnotValue(1, maximum);
    // Turns the value into a share of the range: 5 between -10 and 10 becomes 0.75. Equal ends
    // give 0 rather than a division by zero.
    mPosition = maximum != minimum ? (number - minimum) / (maximum - minimum) : 0.0f;
    mDragging = false;
    Place(room);
}

void LabScannerSlider::Place(CRoomBase& room)
{
    if (!mThumb || !mRange) return;
    const Qorv::aVector2 origin = mThumb->GetOrigPos();
    // The interpolation is done in room space and converted afterwards, so the thumb follows the
    // room's zoom and place.
    const Qorv::aVector2 at = origin + (mRange->GetOrigPos() - origin) * mPosition;
    mThumb->SetPos(OnScreen(room, at), true);
    mThumb->SetLinkedItemsVisible(mThumb->IsVisible());
}

void LabScannerSlider::Serialize(Qorv::aSerialize::aSerializeUnit& unit)
{
    Qorv::aSerialize::SerializeInUnnamedChild(unit, [this](Qorv::aSerialize::aSerializeUnit& child) {
        // The curve's ends are reached through a getter and a setter, so locals carry them both
        // ways and are written back only on reading.
        float minimum = mCurve.GetKnotValue(0);
        float maximum = mCurve.GetKnotValue(1);
        SerializeFourBytes(child, minimum);
        SerializeFourBytes(child, maximum);
        SerializeFourBytes(child, mPosition);
        if (!child.IsReading()) return;
        mCurve.SetKnotValue(0, minimum);
        mCurve.SetKnotValue(1, maximum);
        // A loaded position must lie within 0 to 1 for the curve; infinity or not a number becomes
        // 0. The drag is not saved, so it ends here.
        mPosition = std::isfinite(mPosition) ? std::clamp(mPosition, 0.0f, 1.0f) : 0.0f;
        mDragging = false;
    });
}

// ---- The room -------------------------------------------------------------------------------------------

CPS_Lab_Scanner::CPS_Lab_Scanner() : mAngles{0.0f, -kScannerPi / 2.0f, -kScannerPi, -3.0f * kScannerPi / 2.0f}
{
    mLaserAlpha.AddKnot(0.5f, 0.1f, Qorv::Math::IT_DEFAULT, 1.0f);
    mLaserAlpha.AddKnot(0.9f, 1.0f, Qorv::Math::IT_DEFAULT, 1.0f);
    // These two knots lie between the end knots, which gives the indices 0 to 3 that BindResources
    // fills in.
    mLaserPath.AddKnot(0.5f, Qorv::aVector2(0.0f, 0.0f), Qorv::Math::IT_DEFAULT, 1.0f);
    mLaserPath.AddKnot(0.9f, Qorv::aVector2(0.0f, 0.0f), Qorv::Math::IT_DEFAULT, 1.0f);
}

CPS_Lab_Scanner::~CPS_Lab_Scanner() = default;

void CPS_Lab_Scanner::AfterLoadInit(CRoomBase* inventoryRoom)
{
    CRoomBase::AfterLoadInit(inventoryRoom);
    mClip = GetItem(L"CLIP_RECT");
    // The order must match the Value enum, because ChooseValue compares a button's index with the
    // chosen value.
    mValueButtons = {GetItem(L"BTN_B"), GetItem(L"BTN_C"), GetItem(L"BTN_G")};
    mMirrorButtons = {GetItem(L"BTN_FLIPH"), GetItem(L"BTN_FLIPV")};
    mRotateButtons = {GetItem(L"BTN_RL"), GetItem(L"BTN_RR")};
}

// Each time the resources are ready the puzzle starts over (the sweep, the values, the orientation).
void CPS_Lab_Scanner::InitAfterResources()
{
    CRoomBase::InitAfterResources();
    for (CSpyItem* button : mValueButtons)
        if (button) button->SetHighlightForLocked(true);
    // The clip item is not meant to be seen; DrawPhoto only takes its rectangle.
    if (mClip) mClip->SetVisible(false);
    StartPuzzle();
}

void CPS_Lab_Scanner::BindResources()
{
    mLaser = GetItem(L"LASER");
    if (mLaser) {
        const Qorv::aVector2 rest = mLaser->GetOrigPos();
        // Knots 0, 1 and 3 are the resting place and knot 2 the far end, so the laser rests for
        // the first half, reaches LASER_FIN at 0.9 and is back at 1.
        mLaserPath.SetKnotValue(0, rest);
        mLaserPath.SetKnotValue(1, rest);
        mLaserPath.SetKnotValue(3, rest);
    }
    if (HasItem(L"LASER_FIN")) mLaserPath.SetKnotValue(2, GetItem(L"LASER_FIN")->GetOrigPos());
    mPhoto = GetItem(L"EDIT_FOTO");
    if (mPhoto) {
        // The item itself stays hidden because Draw puts the filtered picture in its place.
        mPhoto->SetVisible(false);
        mFilter.SetSource(Qorv::GetImageResource(L"EDIT_FOTO", GetRoomName()));
    } else {
        mFilter.SetSource(nullptr);
    }
    mSlider.SetItems(GetItem(L"SLB_MIN"), GetItem(L"SLB_THUMB"), GetItem(L"SLB_MAX"), GetItem(L"SLB_RANGE"));
    if (CSpyItem* range = HasItem(L"SLB_RANGE") ? GetItem(L"SLB_RANGE") : nullptr) range->SetVisible(false);
}

void CPS_Lab_Scanner::StartPuzzle()
{
    mLaserTime = 0.0f;
    mReveal = 0.0f;
    mSolved = false;
    mLaserRunning = true;
    Qorv::aFileSystem::aOptionsFile& ini = GetRoomIni();
    if (ini.SetCurrentSection(L"Laser")) mLaserDuration = ini.GetCurrentFloat(L"Speed", 1.0f);
    // Written as a negation so that not a number is caught too; StepLaser divides by this
    // duration.
    if (!(mLaserDuration > 0.0f)) {
        LogPuzzleError(*this, L"CPS_Lab_Scanner::InitAfterResources", L"[Laser] Speed must be above 0; 1 is taken");
        mLaserDuration = 1.0f;
    } else if (mLaserDuration > kScannerLongestScan) {
        LogRoomDataLimit(GetRoomName(), L"CPS_Lab_Scanner::InitAfterResources", {L"room.ini", L"Laser", L"Speed"},
                         ini.GetValue(L"Speed"), L"above 3600; 3600 is taken");
        mLaserDuration = kScannerLongestScan;
    }
    mChosen = None;
    mValues = {0.0f, 0.0f, 1.0f};
    mMirrorH = mMirrorV = false;
    mRotation = 0;
    // Binding comes before placing the slider and applying the filter, which need the items and
    // the pixels it supplies.
    BindResources();
    mSlider.SetPosition(0.0f);
    mSlider.StopDragging();
    mSlider.Place(*this);
    mSavedValue = 0.0f;
    ApplyFilter();
}

void CPS_Lab_Scanner::ApplyFilter()
{
    mFilter.Apply(mValues[Contrast], mValues[Brightness], mValues[Gamma]);
}

RoomState CPS_Lab_Scanner::Update(float dt, bool busy)
{
    if (IsActive()) {
        StepLaser(dt);
        StepEditing(dt);
    }
    return CRoomBase::Update(dt, busy);
}

void CPS_Lab_Scanner::StepLaser(float dt)
{
    // A hidden laser pauses the scan, as its time does not advance.
    if (!mLaserRunning || !mLaser || !mLaser->IsVisible()) return;
    // A saved duration beyond the longest scan, or a saved time that is not a number, still ends the scan.
    float ratio = mLaserTime / std::min(mLaserDuration, kScannerLongestScan);
    // The second half runs at half speed, so a duration of 2 takes 1 second to the middle and 2
    // more to the end, 3 in all.
    mLaserTime += ratio <= 0.5f ? dt : dt * 0.5f;
    if (!(ratio < 1.0f)) {
        ratio = 1.0f;
        mLaserRunning = false;
        RunUserFunctionIfExist(L"OnScanComplete");
        mValues = {0.0f, 0.0f, 1.0f};
        // Set to exactly 1 because the editing code tests for equality; the other branch stays
        // below 1.
        mReveal = 1.0f;
    } else {
        // The photo uncovers only in the second half: a ratio of 0.75 gives a reveal of 0.5.
        mReveal = ratio >= 0.5f ? (ratio - 0.5f) * 2.0f : 0.0f;
    }
    mLaser->SetAlpha(mLaserAlpha.Evaluate(ratio), false);
    mLaser->SetPos(OnScreen(*this, mLaserPath.Evaluate(ratio)), false);
}

// A slider change is taken only while a value is chosen; the slider's items may be reachable at other
// times and then change nothing.
void CPS_Lab_Scanner::StepEditing(float)
{
    if (mSolved || mReveal != 1.0f) return;
    if (mSlider.Step(*this, GetItemUnderCursor(), ReadPuzzleMouse()) && mChosen != None) {
        mValues[static_cast<std::size_t>(mChosen)] = mSlider.GetValue();
        ApplyFilter();
    }
    // Checked every frame, so turns and mirrorings made in ProcessMouse count without a check of
    // their own. mSolved then keeps OnWin from running again.
    if (!IsCorrect(mRotation, mMirrorH, mMirrorV, mValues)) return;
    for (CSpyItem* button : mValueButtons)
        SetButtonLit(button, false);
    mSolved = true;
    RunUserFunctionIfExist(L"OnWin");
}

bool CPS_Lab_Scanner::IsCorrect(std::int32_t rotation, bool mirrorH, bool mirrorV, const std::vector<float>& values)
{
    // A horizontal mirroring looks the same as a vertical one plus a half turn, so both are
    // accepted.
    const bool oriented = (rotation == 0 && mirrorH && !mirrorV) || (rotation == 2 && mirrorV && !mirrorH);
    // On the gamma scale of 0.01 to 1 only about the lowest 3% is below 0.04; one button step up
    // from the bottom already gives 0.0595. The accepted contrast values all truncate to 0 in the
    // filter.
    return oriented && values.size() == 3 && values[Gamma] < 0.04f && values[Brightness] > -1.0f &&
           values[Brightness] < 2.0f && values[Contrast] > -1.0f && values[Contrast] < 1.0f;
}

void CPS_Lab_Scanner::ProcessMouse(float dt)
{
    CSpyItem* under = GetItemUnderCursor();
    if (!mSolved && under && mReveal == 1.0f && ReadPuzzleMouse().leftPressed) {
        // Rotation wraps from 0 to 3 and from 3 to 0, which keeps it a valid index into mAngles.
        if (under == mMirrorButtons[0]) mMirrorH = !mMirrorH;
        else if (under == mMirrorButtons[1]) mMirrorV = !mMirrorV;
        else if (under == mRotateButtons[0]) mRotation = mRotation == 0 ? 3 : mRotation - 1;
        else if (under == mRotateButtons[1]) mRotation = mRotation == 3 ? 0 : mRotation + 1;
        else if (IsNamed(under, L"BTN_B")) ChooseValue(Brightness, -10.0f, 10.0f);
        else if (IsNamed(under, L"BTN_C")) ChooseValue(Contrast, -10.0f, 10.0f);
        else if (IsNamed(under, L"BTN_G")) ChooseValue(Gamma, 0.01f, 1.0f);
        // Accepting only ends the choice, since StepEditing has already written each slider change
        // into mValues.
        if (mChosen != None && IsNamed(under, L"SLD_OK")) {
            EndChoice();
        } else if (mChosen != None && IsNamed(under, L"SLD_CANCEL")) {
            // The old value must go back before EndChoice, which clears the index used here.
            mValues[static_cast<std::size_t>(mChosen)] = mSavedValue;
            EndChoice();
            ApplyFilter();
        }
    }
    CRoomBase::ProcessMouse(dt);
}

void CPS_Lab_Scanner::ChooseValue(Value value, float minimum, float maximum)
{
    mChosen = value;
    // Kept for cancelling. Choosing another value midway keeps the former one as it stands, and
    // pressing the same button again makes the current setting the one to return to.
    mSavedValue = mValues[static_cast<std::size_t>(value)];
    mSlider.SetRange(*this, minimum, maximum, mSavedValue);
    for (std::size_t i = 0; i < mValueButtons.size(); ++i)
        SetButtonLit(mValueButtons[i], static_cast<std::int32_t>(i) == value);
}

void CPS_Lab_Scanner::EndChoice()
{
    mChosen = None;
    for (CSpyItem* button : mValueButtons)
        SetButtonLit(button, false);
}

void CPS_Lab_Scanner::SkipPuzzle()
{
    if (mSolved) return;
    CRoomBase::SkipPuzzle();
    // This is a state IsCorrect accepts: no turn, mirrored horizontally only, gamma below 0.04. As
    // mSolved is set directly, StepEditing returns early and does not run OnWin for it.
    mRotation = 0;
    mMirrorH = true;
    mMirrorV = false;
    mValues = {0.0f, 0.0f, 0.03f};
    ApplyFilter();
    mSolved = true;
}

// ---- Drawing --------------------------------------------------------------------------------------------

void CPS_Lab_Scanner::Draw()
{
    const float alpha = GetAlpha();
    for (CSpyItem* item : GetItems().GetDrawOrder()) {
        if (item == mPhoto) {
            if (alpha == 1.0f || item->IsVisible()) DrawPhoto();
            continue;
        }
        if (alpha == 1.0f) {
            item->Draw(false);
            continue;
        }
        if (!item->IsVisible()) continue;
        // The room's alpha is multiplied in for this draw only: 0.5 in a room at 0.5 draws at
        // 0.25. Without putting the item's own alpha back it would fade further each frame.
        const float own = item->GetAlpha();
        item->SetAlpha(own * alpha, false);
        item->Draw(false);
        item->SetAlpha(own, false);
    }
}

void CPS_Lab_Scanner::DrawPhoto() const
{
    Qorv::aGraphServer* graphics = PuzzleGraphics();
    if (!mPhoto || mFilter.IsEmpty() || !graphics) return;
    // The region is put back at the end so that items drawn after the photo are not cut to its
    // clip.
    const Qorv::aShortRect saved = graphics->GetClippingRegion();
    if (mClip) graphics->SetClippingRegion(mClip->GetRect());
    const std::uint32_t mirror = (mMirrorH ? Qorv::aImage::MIRROR_HORIZONTAL : 0u) | (mMirrorV ? Qorv::aImage::MIRROR_VERTICAL : 0u);
    // The rotation picks a negative quarter-turn angle in radians; 2 gives minus pi, a half turn.
    mFilter.Draw(mPhoto->GetPos(), mReveal, mirror, GetZoom(), GetAlpha(), mAngles[static_cast<std::size_t>(mRotation)]);
    graphics->SetClippingRegion(saved);
}

// ---- Saving ---------------------------------------------------------------------------------------------

void CPS_Lab_Scanner::Serialize(Qorv::aSerialize::aSerializeUnit& unit, std::uint8_t)
{
    using namespace Qorv::aSerialize;
    // Reading and writing share this sequence, so the order of the calls is the layout of the
    // save.
    CRoomBase::SerializeBaseUnit(unit, *this);
    SerializePuzzleFlag(unit, mMirrorH);
    SerializePuzzleFlag(unit, mMirrorV);
    SerializeFourBytes(unit, mLaserTime);
    SerializeFourBytes(unit, mLaserDuration);
    SerializeFourBytes(unit, mReveal);
    SerializePuzzleFlag(unit, mLaserRunning);
    SerializeFourBytes(unit, mRotation);
    SerializeRawVector(unit, mValues);
    SerializeFourBytes(unit, mSavedValue);
    SerializePuzzleFlag(unit, mSolved);
    SerializeFourBytes(unit, mChosen);
    mSlider.Serialize(unit);
    DropOldSetUpByte(unit);
    if (!unit.IsReading()) return;
    // A save that does not fit the scanner (a damaged file) is logged and mended rather than read out of
    // bounds: three values, a quarter turn 0 to 3, a chosen value -1 to 2, a positive duration.
    const bool fits = mValues.size() == 3 && mRotation >= 0 && mRotation <= 3 && mChosen >= None && mChosen <= Gamma &&
                      mLaserDuration > 0.0f;
    // The rotation and the chosen value index arrays, so one bad setting resets all four. A
    // duration that is not a number fails the test above 0 as well.
    if (!fits) {
        LogPuzzleError(*this, L"CPS_Lab_Scanner::Serialize", L"saved settings out of range, the scanner starts over");
        mValues = {0.0f, 0.0f, 1.0f};
        mRotation = 0;
        mChosen = None;
        mLaserDuration = 1.0f;
    }
    // The filtered pixels are not saved, so they are rebuilt from the loaded values.
    ApplyFilter();
}
