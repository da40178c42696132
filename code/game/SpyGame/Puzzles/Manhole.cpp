/*
 * Runs a room puzzle in two stages, split by mSprayDone: spraying counts hits on a ring of points,
 * and later key clicks lift the cover and slide it. Mouse presses just set up a stage and raise a
 * flag (mSpraying or mSliding); Update then does the work frame by frame. AfterLoadInit has to
 * build the ring before SetPosition can turn it into mouse coordinates. Draw takes one of three
 * paths: brushes over the room, the plain room, or the room with shadow and cover drawn last.
 */
#include "game/SpyGame/Puzzles/Manhole.h"

#include "game/SpyGame/Items/Objects/SpyObjVideo.h"
#include "game/SpyGame/Items/ScrAdapter.h"
#include "game/SpyGame/Items/SpyItem.h"
#include "game/SpyGame/Rooms/RoomClassRegistry.h"
#include "qorv/audio/a_sound_fmod.h"
#include "qorv/graphics/a_graph_server.h"
#include "qorv/serialize/a_serialize_helpers.h"
#include "qorv/serialize/a_serialize_unit.h"
#include "qorv/video/a_theora_video.h"

#include <algorithm>
#include <cmath>

SPY_REGISTER_ROOM_CLASS(CManhole);

namespace {

constexpr wchar_t kSprayTool[] = L"SILICON_SPRAY";
constexpr wchar_t kKey[] = L"SEWER_KEY";
constexpr wchar_t kCover[] = L"MANHOLE";
constexpr wchar_t kShadow[] = L"SHADOW";
constexpr float kManholeDegreesToRadians = 0.0174534f;
constexpr std::uint32_t kShadowRenderMode = 2;

// Answers a zero vector for a null item or one without an adapter, so callers can add and subtract
// offsets without checks.
Qorv::aVector2 ManholeOffsetOf(const CSpyItem* item)
{
    const auto adapter = item ? item->GetScrAdapter() : nullptr;
    return adapter ? adapter->GetObjectOffset() : Qorv::aVector2();
}

void PlaceObject(CSpyItem* item, const Qorv::aVector2& roomPoint)
{
    if (const auto adapter = item ? item->GetScrAdapter() : nullptr) adapter->SetObjectPosition(roomPoint);
}

void ShowAndDraw(CSpyItem* item)
{
    if (!item) return;
    item->SetVisible(true);
    item->Draw(false);
}

} // namespace

CManhole::CManhole() = default;
CManhole::~CManhole() = default;

CSpyItem* CManhole::FindItem(const wchar_t* name)
{
    if (HasItem(name)) return GetItem(name);
    LogPuzzleError(*this, L"CManhole::AfterLoadInit", std::wstring(L"the item \"") + name + L"\" is missing");
    return nullptr;
}

// ---- Set-up ---------------------------------------------------------------------------------------------

void CManhole::AfterLoadInit(CRoomBase* inventoryRoom)
{
    CRoomBase::AfterLoadInit(inventoryRoom);
    mOuterTrace = FindItem(L"#N_SPRAY2");
    mCoverTrace = FindItem(L"#N_SPRAY1");
    mSprayMask = FindItem(L"SPRAY_MASK");
    mSprayPoints.assign(kPointCount, SprayPoint{});
    for (int i = 0; i < kPointCount; ++i) {
        const float angle = static_cast<float>(i) * kManholeDegreesToRadians;
        // One point per degree on an ellipse, before zoom and room position: i = 0 gives (200, 0),
        // i = 90 about (0, 159), i = 180 about (-200, 0).
        mSprayPoints[static_cast<std::size_t>(i)].offset =
            Qorv::aVector2(200.0f * std::cos(angle), 159.0f * std::sin(angle));
    }
    mSpray = FindItem(L"SPRAY");
    mSpraySound = GetSound(L"lsem_manhole_spray");
    for (const wchar_t* name : {L"SPRAY_CENTER", kCover, kShadow}) FindItem(name);
}

void CManhole::Reset(bool full)
{
    mSprayDone = false;
    mStepAlpha = 200;
    mSpraying = false;
    mSliding = false;
    // Half the mask's size is the fallback that ReadSettings starts from: a mask of 64 x 40 gives
    // (32, 20).
    mMaskOffset = mSprayMask ? Qorv::aVector2(mSprayMask->GetWidth() * 0.5f, mSprayMask->GetHeight() * 0.5f)
                             : Qorv::aVector2();
    ReadSettings();
    CRoomBase::Reset(full);
}

// StepAlpha and MaskOffset fall back on the members' current values, so Reset must assign those
// two first; the other keys carry fixed defaults here.
void CManhole::ReadSettings()
{
    const Qorv::aFileSystem::aOptionsFile& ini = GetRoomExtIni();
    mStepAlpha = ini.GetByteInSection(L"SPRAY", L"StepAlpha", mStepAlpha);
    mMaskOffset = ini.GetVector2InSection(L"SPRAY", L"MaskOffset", mMaskOffset);
    mSlideOffset = Qorv::aVector2(ini.GetFloat(L"SETUP", L"OffsetManholeX", 417.5f),
                                  ini.GetFloat(L"SETUP", L"OffsetManholeY", 0.0f));
    // PressKey subtracts the Y part, so a positive value raises the cover on a screen whose Y
    // grows downwards.
    mLiftOffset = Qorv::aVector2(ini.GetFloat(L"SETUP", L"OffsetManholeUpX", 0.0f),
                                 ini.GetFloat(L"SETUP", L"OffsetManholeUpY", 34.0f));
    // Slide divides the video's frame number by this. With the default of 1 the cover is at its
    // far end from frame 1 on.
    mVideoFrames = ini.GetFloat(L"SETUP", L"AllVideoFrames", 1.0f);
    mRotated = Qorv::aFileSystem::ReadIniBool(ini, L"SPRAY", L"IsRotated", false);
    mRotationCentre = ini.GetVector2InSection(L"SPRAY", L"RotCenter", Qorv::aVector2(26.0f, 12.0f));
    mTiltAngle = ini.GetFloat(L"SPRAY", L"Angle", 45.0f) * kManholeDegreesToRadians;
}

// Until the spraying is done the traces start invisible each time the pictures are ready; once it is done
// the brushes are no longer drawn and are left as they are.
void CManhole::InitAfterResources()
{
    CRoomBase::InitAfterResources();
    if (mSprayDone) return;
    Qorv::aImage* mask = ItemStateImage(mSprayMask);
    mOuterBrush.Prepare(ItemStateImage(mOuterTrace), mask, nullptr, nullptr, mStepAlpha, 0, true);
    mCoverBrush.Prepare(ItemStateImage(mCoverTrace), mask, nullptr, nullptr, mStepAlpha, 0, true);
}

// A new room position lays the ring out again and restarts the count.
void CManhole::SetPosition(const Qorv::aVector2& position, const Qorv::aShortRect* screenRect)
{
    // Without SPRAY_CENTER the ring lies round the room's own origin.
    const CSpyItem* centreItem = HasItem(L"SPRAY_CENTER") ? GetItem(L"SPRAY_CENTER") : nullptr;
    const Qorv::aVector2 centre = centreItem ? centreItem->GetOrigPos() : Qorv::aVector2();
    const Qorv::aVector2& zoom = GetZoom();
    for (SprayPoint& point : mSprayPoints) {
        // Targets are in mouse coordinates because Spray compares them with the cursor. Offset
        // (200, 0), centre (512, 384), zoom 0.5 and position (10, 20) give (366, 212).
        point.target = Qorv::aVector2((point.offset.x + centre.x) * zoom.x + position.x,
                                      (point.offset.y + centre.y) * zoom.y + position.y);
        point.hits = 0;
    }
    CRoomBase::SetPosition(position, screenRect);
}

// ---- Mouse ----------------------------------------------------------------------------------------------

void CManhole::ProcessMouseWithItem(float dt)
{
    const PuzzleMouse mouse = ReadPuzzleMouse();
    const CSpyItem* held = GetHeldItem();
    const CSpyItem* under = GetItemUnderCursor();
    // A press handled here returns before the base call, so the base does not process it too. The
    // spray needs just some item under the cursor, the key needs the cover itself.
    if (mouse.leftPressed && held && under) {
        if (held->GetName() == kSprayTool) {
            PressSpray(mouse);
            return;
        }
        if (held->GetName() == kKey && under->GetName() == kCover) {
            PressKey();
            return;
        }
    }
    CRoomBase::ProcessMouseWithItem(dt);
}

void CManhole::PressSpray(const PuzzleMouse& mouse)
{
    mPressPosition = Qorv::aVector2(static_cast<float>(mouse.x), static_cast<float>(mouse.y));
    if (mRotated) {
        GetHeldItem()->SetPivot(mRotationCentre, false);
        GetHeldItem()->SetAngle(mTiltAngle, false);
    }
    // No hit is counted by the press itself; the next Update sees the flag and calls Spray while
    // the button stays down.
    mSpraying = true;
    PlaySoundLooped(mSpraySound);
    if (!mSpray) return;
    mSpray->SetVisible(true);
    mSpray->SetPos(mPressPosition, false);
    mSpray->RestartAnimation(false);
}

// Every key click after the spraying lifts the cover from where it stands and starts its slide; the
// script decides whether the key stays on hand.
void CManhole::PressKey()
{
    if (!mSprayDone) {
        RunUserFunctionIfExist(L"OnBadClickKeyOnManhole");
        return;
    }
    // The script runs before the offsets are read, so a cover it moves is lifted from its new
    // place.
    RunUserFunctionIfExist(L"OnClickKeyOnManhole");
    CSpyItem* cover = GetItem(kCover);
    mCoverBaseOffset = ManholeOffsetOf(cover);
    // Taken before the lift, as Slide holds the trace at this distance from the cover. Cover (100,
    // 200) and trace (110, 205) give (10, 5); the default lift then makes the base (100, 166).
    mTraceOffset = ManholeOffsetOf(mCoverTrace) - mCoverBaseOffset;
    mCoverBaseOffset.x += mLiftOffset.x;
    mCoverBaseOffset.y -= mLiftOffset.y;
    PlaceObject(cover, mCoverBaseOffset);
    // Nothing slides yet: Update calls Slide once the shadow item is visible too.
    mSliding = true;
    mShadowWait.Cancel();
}

void CManhole::Untilt(CSpyItem* item)
{
    if (!item) return;
    item->SetPivot(Qorv::aVector2(0.0f, 0.0f), false);
    item->SetAngle(0.0f, false);
}

void CManhole::SetHeldItem(CSpyItem* item)
{
    CSpyItem* held = GetHeldItem();
    // Emptying the hand must untilt the tool before the base lets go of it, while GetHeldItem
    // still answers it.
    if (held && !item && held->GetName() == kSprayTool) Untilt(held);
    CRoomBase::SetHeldItem(item);
}

// ---- Frames ---------------------------------------------------------------------------------------------

RoomState CManhole::Update(float dt, bool busy)
{
    const RoomState state = CRoomBase::Update(dt, busy);
    if (mSpraying && !mSprayDone) {
        const PuzzleMouse mouse = ReadPuzzleMouse();
        // A released button or an empty hand ends the spraying; the hits stay, so the next press
        // goes on with the count.
        if (mouse.leftDown && GetHeldItem()) Spray(mouse);
        else StopSpraying();
    } else if (mSprayDone && mSliding && HasItem(kShadow) && GetItem(kShadow)->IsVisible()) {
        Slide(dt);
    }
    return state;
}

int CManhole::GetHitSum() const
{
    int sum = 0;
    for (const SprayPoint& point : mSprayPoints) sum += point.hits;
    return sum;
}

void CManhole::Spray(const PuzzleMouse& mouse)
{
    mSprayPosition = Qorv::aVector2(static_cast<float>(mouse.x), static_cast<float>(mouse.y));
    if (mSpray) mSpray->SetPos(mSprayPosition, false);
    // Adds at most one hit a point per frame, so a still cursor fills the points in reach in three
    // frames. The distance is in mouse units at any zoom.
    for (SprayPoint& point : mSprayPoints)
        if ((point.target - mSprayPosition).Length() < kSprayRadius && point.hits < kMaxHits) ++point.hits;
    // The ring holds at most 360 x 3 = 1080 hits and 1001 are needed: with all others full, 26
    // untouched points (1002 hits) still finish, 27 (999 hits) do not.
    if (GetHitSum() > kHitsToFinish) {
        // Update tests this flag before it calls Spray, so later frames do not finish again; the
        // strokes below are still painted in this frame.
        mSprayDone = true;
        if (mSpray) mSpray->SetVisible(false);
        if (mCoverTrace) mCoverTrace->SetVisible(true);
        StopSoundIfPlaying(mSpraySound);
        RunUserFunctionIfExist(L"OnFinishSpray");
    }
    // In the traces' pixels: they are drawn at the room's zoom.
    const Qorv::aVector2& zoom = GetZoom();
    // With zoom 0.5, cursor (300, 200) and trace position (250, 180) the picture point is (100,
    // 40). The zoom must not be zero.
    const auto inPicture = [&](const CSpyItem& trace) {
        const Qorv::aVector2 offset = mSprayPosition - trace.GetPos();
        return Qorv::aVector2(offset.x / zoom.x, offset.y / zoom.y);
    };
    if (mOuterTrace) mOuterBrush.Paint(inPicture(*mOuterTrace), mMaskOffset, 1.0f, 1.0f, false);
    if (mCoverTrace) mCoverBrush.Paint(inPicture(*mCoverTrace), mMaskOffset, 1.0f, 1.0f, false);
}

void CManhole::StopSpraying()
{
    Untilt(GetHeldItem());
    mSpraying = false;
    if (mSpray) mSpray->SetVisible(false);
    StopSoundIfPlaying(mSpraySound);
}

void CManhole::Slide(float dt)
{
    CSpyItem* shadow = GetItem(kShadow);
    const CSpyObjVideo* object = shadow->GetVideoObject();
    const Qorv::aTheoraVideo* video = object ? object->GetVideo() : nullptr;
    // Without a video the frame equals the total, so the progress is 1 and the cover goes straight
    // to its end place.
    const float frame = video ? static_cast<float>(video->GetCurrentFrame()) : mVideoFrames;
    // The video's frame, not dt, sets the progress: frame 30 of 120 is 0.25, which moves the cover
    // 104.375 of the default 417.5. A total of 0 or less counts as finished.
    mSlideProgress = mVideoFrames > 0.0f ? std::min(frame / mVideoFrames, 1.0f) : 1.0f;
    if (!mShadowWait.IsWaiting(shadow->GetMainAnimProgress(), dt)) {
        mSliding = false;
        RunUserFunctionIfExist(L"OnAnimateEnd");
    }
    CSpyItem* cover = HasItem(kCover) ? GetItem(kCover) : nullptr;
    PlaceObject(cover, mCoverBaseOffset + mSlideOffset * mSlideProgress);
    PlaceObject(mCoverTrace, ManholeOffsetOf(cover) + mTraceOffset);
}

// ---- Drawing, skip, sounds ------------------------------------------------------------------------------

void CManhole::Draw()
{
    if (!mSprayDone) {
        // The spray picture is kept out of the base's drawing and drawn last, or the brushes would
        // cover it.
        const bool shown = mSpray && mSpray->IsVisible();
        if (shown) mSpray->SetVisible(false);
        CRoomBase::Draw();
        if (mOuterTrace) mOuterBrush.DrawImageAlpha(mOuterTrace->GetPos(), nullptr, GetAlpha(), &GetZoom());
        if (mCoverTrace) mCoverBrush.DrawImageAlpha(mCoverTrace->GetPos(), nullptr, GetAlpha(), &GetZoom());
        if (shown) ShowAndDraw(mSpray);
        return;
    }
    if (!HasItem(kShadow) || !GetItem(kShadow)->IsVisible()) {
        CRoomBase::Draw();
        return;
    }
    DrawSliding();
}

// The shadow lies under the sliding cover, and nothing slides outside the background.
void CManhole::DrawSliding()
{
    Qorv::aGraphServer* graphics = PuzzleGraphics();
    CSpyItem* background = GetBackgroundItem();
    // Kept to be put back at the end; otherwise whatever is drawn after this room would stay cut
    // to the background.
    const Qorv::aShortRect clip = graphics ? graphics->GetClippingRegion() : Qorv::aShortRect{};
    if (graphics && background) graphics->SetClippingRegion(background->GetRect());
    CSpyItem* cover = HasItem(kCover) ? GetItem(kCover) : nullptr;
    CSpyItem* shadow = GetItem(kShadow);
    // The base must not draw these three, as they follow in their own order. ShowAndDraw makes
    // each visible again; a shadow left hidden would stop Update from calling Slide.
    for (CSpyItem* item : {cover, mCoverTrace, shadow})
        if (item) item->SetVisible(false);
    CRoomBase::Draw();
    const std::uint32_t mode = graphics ? graphics->GetRenderMode() : 0u;
    if (graphics) graphics->SetRenderMode(kShadowRenderMode);
    ShowAndDraw(shadow);
    if (graphics) graphics->SetRenderMode(mode);
    ShowAndDraw(cover);
    ShowAndDraw(mCoverTrace);
    if (graphics) graphics->SetClippingRegion(clip);
}

void CManhole::SkipPuzzle()
{
    SkipWithBase(*this);
}

void CManhole::StopSounds()
{
    CRoomBase::StopSounds();
    if (mSpraySound) mSpraySound->Stop();
}

// ---- Saving ---------------------------------------------------------------------------------------------

void CManhole::Serialize(Qorv::aSerialize::aSerializeUnit& unit, std::uint8_t)
{
    // The order of the calls is the save format. mSpare and mReserved are just carried through to
    // keep their places; settings such as mLiftOffset and mVideoFrames are not saved.
    CRoomBase::SerializeBaseUnit(unit, *this);
    CEraseMaskImage::SerializeChild(unit, mOuterBrush);
    CEraseMaskImage::SerializeChild(unit, mCoverBrush);
    for (CSpyItem** item : {&mOuterTrace, &mCoverTrace, &mSprayMask, &mSpare}) SerializeSpyItemRef(unit, *item);
    SerializePuzzleFlag(unit, mSpraying);
    SerializePoints(unit);
    for (bool* flag : {&mReserved, &mSprayDone, &mSliding}) SerializePuzzleFlag(unit, *flag);
    for (float* field : {&mSlideOffset.x, &mSlideOffset.y, &mSlideProgress, &mCoverBaseOffset.x, &mCoverBaseOffset.y,
                         &mTraceOffset.x, &mTraceOffset.y})
        SerializeFourBytes(unit, *field);
    DropOldSetUpByte(unit);
}

// The ring keeps its 360 points: a saved count is read point by point (the archive stops a short one), and
// points past the ring are read and dropped.
void CManhole::SerializePoints(Qorv::aSerialize::aSerializeUnit& unit)
{
    std::int32_t count = static_cast<std::int32_t>(mSprayPoints.size());
    unit.SerializeInt(count);
    if (unit.IsReading() && count != static_cast<std::int32_t>(mSprayPoints.size()))
        LogPuzzleError(*this, L"CManhole::Serialize",
                       L"the saved ring has " + std::to_wstring(count) + L" points; the ring keeps its own");
    // A negative count reads no point. A save of 300 points leaves the ring's last 60 as they are;
    // one of 400 sends 40 to scratch.
    for (std::int32_t i = 0; i < std::max(count, 0); ++i) {
        SprayPoint scratch;
        SprayPoint& point = static_cast<std::size_t>(i) < mSprayPoints.size() ? mSprayPoints[static_cast<std::size_t>(i)]
                                                                               : scratch;
        Qorv::aSerialize::SerializeInUnnamedChild(unit, [&point](Qorv::aSerialize::aSerializeUnit& child) {
            // The offset is not saved, as AfterLoadInit computes it for each point.
            SerializeFourBytes(child, point.target.x);
            SerializeFourBytes(child, point.target.y);
            SerializeFourBytes(child, point.hits);
        });
    }
}
