/*
 * Shows a video as a scene object by wrapping a Theora player. Load reads the settings and creates
 * a player with no file; Play builds the path from the room folder and object name and opens it,
 * and since the base Reset calls Play, a reset opens the video again. Size, rectangle, hit test
 * and progress all come from the player, and the methods that use it from outside check for null
 * first. A save stores a frame number only for a video that does not loop and has no show chance.
 */
#include "game/SpyGame/Items/Objects/SpyObjVideo.h"

#include "game/SpyGame/Items/Objects/SpyObjManager.h"
#include "qorv/filesystem/a_file_sys.h"
#include "qorv/filesystem/a_options_file.h"
#include "qorv/gfx/a_image.h"
#include "qorv/serialize/a_serialize_helpers.h"
#include "qorv/serialize/a_serialize_unit.h"
#include "qorv/video/a_theora_video.h"

namespace {
[[maybe_unused]] const bool registeredVideo = RegisterObjectType<CSpyObjVideo>(L"video");
}

CSpyObjVideo::CSpyObjVideo() = default;
CSpyObjVideo::~CSpyObjVideo() = default;

const std::wstring& CSpyObjVideo::GetTypeName() const
{
    static const std::wstring typeName = L"video";
    return typeName;
}

void CSpyObjVideo::Assign(const CSpyObject& other)
{
    if (&other == this)
        return;
    CSpyObject::Assign(other);
    // An object of another type word passes on only the base part copied above.
    const auto* video = AsSameType<CSpyObjVideo>(other);
    if (!video)
        return;
    mLoop = video->mLoop;
    mShowChance = video->mShowChance;
    mVideoName = video->mVideoName;
    mAlphaLayout = video->mAlphaLayout;
    mTargetImage = video->mTargetImage;
    // The copy gets its own player instead of sharing the source's, so the two run independently;
    // it has no file until Play.
    if (video->mVideo)
        mVideo = std::make_shared<Qorv::aTheoraVideo>();
}

void CSpyObjVideo::Load(const std::wstring& name, const std::wstring& roomName, Qorv::aFileSystem::aOptionsFile& file,
                        const std::wstring& roomFolder)
{
    CSpyObject::Load(name, roomName, file, roomFolder);
    mVideoName = name;
    mLoop = file.GetCurrentInt(L"VideoLoop", 0) != 0;
    mAlphaLayout = file.HasKey(L"VideoType") ? file.GetValue(L"VideoType") : L"";
    // Only the low byte is kept: 300 becomes 44 and 256 becomes 0, which counts as no show chance.
    mShowChance = static_cast<std::uint8_t>(file.GetCurrentUInt(L"VideoShowChance", 0) & 0xFFu);
    const std::wstring relative = file.GetValueDef(L"VideoRelativeObject", L"");
    // The section name is kept before the switch below, so that the object's own section can be
    // made current again afterwards.
    const std::wstring own = file.GetCurrentSectionName();
    if (!relative.empty() && file.SetCurrentSection(relative)) {
        // These keys now come from the other section: an own X of 100 and an X of 30 there give
        // 130. If that section cannot be selected, the position stays as loaded.
        const Qorv::aVector2 offset(file.GetCurrentFloat(L"X", 0.0f), file.GetCurrentFloat(L"Y", 0.0f));
        mOrigPos = mOrigPos + offset;
        mPos = mOrigPos;
        file.SetCurrentSection(own);
    }
    mVideo = std::make_shared<Qorv::aTheoraVideo>();
}

void CSpyObjVideo::Play()
{
    SetPause(false);
    if (!mVideo)
        return;
    const std::wstring folder = mRoomFolder + L"Video/" + mVideoName;
    const Qorv::aFileSystem::aPath picture(folder + L".png");
    // The picture is loaded once and kept for later calls. A failed load leaves the member null,
    // so the next Play tries again.
    if (!mTargetImage && Qorv::aFileSystem::aFileSys::IsFileExist(picture)) {
        auto image = std::make_shared<Qorv::aImage>();
        const Qorv::aResource::aResPropertyList none;
        if (image->LoadFromFile(picture, L"", &none, nullptr))
            mTargetImage = image;
    }
    // The player receives a bare pointer to the picture; ownership stays with mTargetImage.
    mVideo->Open(Qorv::aFileSystem::aPath(folder + L".ogv"), mLoop ? 1 : 0, nullptr, nullptr, mTargetImage.get(),
                 false, mAlphaLayout);
}

void CSpyObjVideo::Update(float dt)
{
    // A paused object passes no time on, so its video stays at the current frame.
    if (!mPaused && mVideo)
        mVideo->Update(dt);
}

bool CSpyObjVideo::IsAnimPlaying() const
{
    return mVideo && mVideo->IsPlaying();
}

Qorv::aPlayProgress CSpyObjVideo::GetPlayProgress() const
{
    return mVideo ? HeldByPause(mVideo->GetPlayProgress()) : Qorv::aPlayProgress{};
}

std::uint32_t CSpyObjVideo::GetBaseWidth() const
{
    return mVideo ? static_cast<std::uint32_t>(mVideo->GetWidth()) : 0;
}

std::uint32_t CSpyObjVideo::GetBaseHeight() const
{
    return mVideo ? static_cast<std::uint32_t>(mVideo->GetHeight()) : 0;
}

Qorv::aShortRect CSpyObjVideo::GetRect() const
{
    Qorv::aShortRect rect = CSpyObject::GetRect();
    if (mVideo) {
        const Qorv::aVector2 offset = mVideo->GetPosition();
        // The sum is made in 64 bits and then held at the 16-bit limits: 32760 plus an offset of
        // 20 gives 32767 instead of wrapping.
        rect.x = ClampToShort(std::int64_t{rect.x} + TruncToInt(offset.x));
        rect.y = ClampToShort(std::int64_t{rect.y} + TruncToInt(offset.y));
    }
    return rect;
}

void CSpyObjVideo::Draw()
{
    if (!mVideo)
        return;
    DrawInSequence([this](DrawPass pass) {
        // The first of the two passes of blend mode 3 has no zoom.
        const Qorv::aVector2* zoom = pass == DrawPass::BeforeStencilWrite ? nullptr : GetDrawZoom();
        mVideo->Draw(mPos.x, mPos.y, nullptr, GetDrawColor(), zoom, mAngle, &mPivot,
                     static_cast<std::uint32_t>(mFlipMode));
    });
}

bool CSpyObjVideo::HitTest(std::int32_t x, std::int32_t y)
{
    if (!mVideo)
        return false;
    std::int32_t px = 0;
    std::int32_t py = 0;
    if (const std::optional<bool> decided = DecideHitByRectangle(x, y, px, py))
        return *decided;
    const std::uint8_t alpha = mVideo->GetPixelAlpha(px, py);
    // The player returns the alpha alone, while IsPixelHit reads the top byte of an ARGB value, so
    // 128 is passed as 0x80000000.
    return IsPixelHit(static_cast<std::uint32_t>(alpha) << 24);
}

void CSpyObjVideo::Serialize(Qorv::aSerialize::aSerializeUnit& unit, std::uint8_t)
{
    SerializeBaseUnit(unit);
    // The show chance is not in the save, so it must already be loaded when reading; otherwise the
    // two sides would disagree on what follows.
    if (mShowChance != 0)
        return; // the room's video groups choose such videos anew
    Qorv::aSerialize::SerializeFlag(unit, mLoop);
    // A looping video saves no frame and simply keeps playing from where Play started it.
    if (mLoop)
        return;
    std::int32_t frame = mVideo ? mVideo->GetCurrentFrame() : 0;
    unit.SerializeBytes(&frame, 4);
    if (unit.IsReading() && frame != 0 && mVideo)
        ResumeAtFrame(frame);
}

// Needs a player, which Serialize checks. From frame 0 to saved frame 5 it steps unseen to 4,
// turns visibility on there so that the next step renders 5, and then stops.
void CSpyObjVideo::ResumeAtFrame(std::int32_t frame)
{
    mVideo->SetVisible(false);
    // A frame number beyond the video's end stops where decoding does.
    for (;;) {
        const int current = mVideo->GetCurrentFrame();
        if (current == frame - 1)
            mVideo->SetVisible(true);
        if (current == frame) {
            mVideo->SetVisible(true); // also when the video already stood there
            break;
        }
        const int before = current;
        mVideo->StepFrame();
        // A step that leaves the frame number unchanged means nothing more can be decoded; without
        // this exit the loop would not end.
        if (mVideo->GetCurrentFrame() == before)
            break;
    }
}

std::uint8_t CSpyObjVideo::GetShowChance() const
{
    return mShowChance;
}

Qorv::aTheoraVideo* CSpyObjVideo::GetVideo() const
{
    return mVideo.get();
}
