/*
 * Holds the state and shared steps that the scene objects build on. Load fills the loaded values,
 * and Reset carries them into the current state, mostly through virtual setters so that subclasses
 * can react. Measuring, hit testing and drawing read the current state, and that is also what a
 * save contains. Subclasses pass their engine draw to DrawInSequence as a callback and begin a
 * picture hit test with DecideHitByRectangle. The unscaled flag runs through all of this: while it
 * is set, the zoom counts as 1 and the stencil test is off.
 */
#include "game/SpyGame/Items/Objects/SpyObject.h"

#include "game/SpyGame/Items/Objects/SpyObjManager.h"
#include "qorv/filesystem/a_options_file.h"
#include "qorv/graphics/a_graph_server.h"
#include "qorv/kernel/a_application.h"
#include "qorv/log/a_log.h"
#include "qorv/serialize/a_serialize_helpers.h"
#include "qorv/serialize/a_serialize_unit.h"
#include "qorv/util/a_color.h"
#include "qorv/util/a_text_utils.h"
#include "qorv_base/math/a_float_convert.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

[[maybe_unused]] const bool registeredObject = RegisterObjectType<CSpyObject>(L"object");

// "FlipMode" words compare exactly, case included; any other word is 0.
std::int32_t FlipModeFromWord(const std::wstring& word)
{
    // The position in this table is the returned value, so the order must match the FlipMode enum:
    // "Horz" at index 2 gives FLIP_HORZ.
    static const wchar_t* const words[] = {L"None", L"Vert", L"Horz", L"Full"};
    for (std::int32_t mode = 0; mode < 4; ++mode)
        if (word == words[mode])
            return mode;
    return CSpyObject::FLIP_NONE;
}

float NonNegative(float value)
{
    return value >= 0.0f ? value : 0.0f; // not a number fails the test too
}

} // namespace

CSpyObject::CSpyObject() = default;
CSpyObject::~CSpyObject() = default;

const std::wstring& CSpyObject::GetTypeName() const
{
    static const std::wstring typeName = L"object";
    return typeName;
}

void CSpyObject::Assign(const CSpyObject& other)
{
    // Copying is done by hand because the copy operations are deleted; a new field of the base
    // part has to be added here too.
    SetEntityName(other.GetEntityName());
    SetStaticClassEntity(other.IsStaticClassEntity());
    mName = other.mName;
    mRoomName = other.mRoomName;
    mRoomFolder = other.mRoomFolder;
    mOrigPos = other.mOrigPos;
    mBaseWidth = other.mBaseWidth;
    mBaseHeight = other.mBaseHeight;
    mOrigZoom = other.mOrigZoom;
    mOrigColor = other.mOrigColor;
    mOrigAlphaClick = other.mOrigAlphaClick;
    mEnableStencil = other.mEnableStencil;
    mStencilAlphaRef = other.mStencilAlphaRef;
    mBlendMode = other.mBlendMode;
    mOrigFlipMode = other.mOrigFlipMode;
    mHintHotSpot = other.mHintHotSpot;
    mPos = other.mPos;
    mZoom = other.mZoom;
    mColor = other.mColor;
    mAlpha = other.mAlpha;
    mAngle = other.mAngle;
    mPivot = other.mPivot;
    mFlipMode = other.mFlipMode;
    mAlphaClick = other.mAlphaClick;
    // A copy of an initialised source counts as initialised itself, so calling the base
    // InitResources on it logs an error and returns.
    mResourcesInitialized = other.mResourcesInitialized;
    mPaused = other.mPaused;
    mUnscaled = other.mUnscaled;
    mSerializable = other.mSerializable;
}

void CSpyObject::Serialize(Qorv::aSerialize::aSerializeUnit& unit, std::uint8_t)
{
    SerializeBase(unit);
}

void CSpyObject::SerializeBase(Qorv::aSerialize::aSerializeUnit& unit)
{
    // The colour and the two flags pass through locals, which are stored back only when reading.
    // The other fields go to the unit directly.
    std::uint32_t color = mColor;
    bool paused = mPaused;
    bool unscaled = mUnscaled;
    // The order and byte sizes of these calls are the saved layout; moving or resizing one shifts
    // everything read after it.
    Qorv::aSerialize::SerializeVec2(unit, mPos);
    Qorv::aSerialize::SerializeVec2(unit, mZoom);
    unit.SerializeBytes(&color, 4);
    Qorv::aSerialize::SerializeFloat(unit, mAlpha);
    Qorv::aSerialize::SerializeFloat(unit, mAngle);
    Qorv::aSerialize::SerializeVec2(unit, mPivot);
    unit.SerializeBytes(&mFlipMode, 4);
    unit.SerializeBytes(&mAlphaClick, 1);
    Qorv::aSerialize::SerializeFlag(unit, paused);
    Qorv::aSerialize::SerializeFlag(unit, unscaled);
    if (!unit.IsReading())
        return;
    mColor = color;
    mPaused = paused;
    mUnscaled = unscaled;
}

void CSpyObject::SerializeBaseUnit(Qorv::aSerialize::aSerializeUnit& unit)
{
    // The child unit keeps the base layout apart from whatever a subclass writes next.
    Qorv::aSerialize::SerializeInUnnamedChild(unit, [this](Qorv::aSerialize::aSerializeUnit& child) { SerializeBase(child); });
}

void CSpyObject::Load(const std::wstring& name, const std::wstring& roomName, Qorv::aFileSystem::aOptionsFile& file,
                      const std::wstring& roomFolder)
{
    mName = name;
    SetEntityName(name);
    SetStaticClassEntity(false);
    mRoomName = roomName;
    mRoomFolder = roomFolder;

    // Only loaded values are filled from here on; the current position, zoom and colour stay as
    // they are until Reset.
    mOrigPos.x = file.GetCurrentFloat(L"X", 0.0f);
    mOrigPos.y = file.GetCurrentFloat(L"Y", 0.0f);
    mBaseWidth = static_cast<std::uint32_t>(file.GetCurrentInt(L"Width", 0));
    mBaseHeight = static_cast<std::uint32_t>(file.GetCurrentInt(L"Height", 0));
    // The low byte is kept, so 256 turns into 0, a hit over the whole rectangle, and 255 means
    // never hit.
    mOrigAlphaClick = static_cast<std::uint8_t>(file.GetCurrentUInt(L"AlphaClick", 1) & 0xFFu);
    mOrigZoom.x = file.GetCurrentFloat(L"ZoomX", 1.0f);
    mOrigZoom.y = file.GetCurrentFloat(L"ZoomY", 1.0f);
    file.GetCurrentHex(L"Color", mOrigColor, 0xFFFFFFFFu);
    mEnableStencil = file.GetCurrentBool(L"EnableStencil", false);
    mBlendMode = file.GetCurrentInt(L"BlendMode", 0);
    mOrigFlipMode = FlipModeFromWord(file.GetValueDef(L"FlipMode", L"None"));
    // Cleared first, so that a second Load without the key goes back to the item's centre instead
    // of keeping the old point.
    mHintHotSpot = HotSpot{};
    if (file.HasKey(L"HintHotSpot"))
        Qorv::ReadPoint(file.GetValue(L"HintHotSpot"), mHintHotSpot.x, mHintHotSpot.y);
    mSerializable = file.GetCurrentBool(L"Serialize", true);
}

void CSpyObject::AddResourcesToTask() {}

void CSpyObject::InitResources(bool reset)
{
    // A second call without ClearResources between them ends here, so it does not run
    // ResetForResources again either.
    if (mResourcesInitialized) {
        LogObjectError(L"CSpyObject::InitResources", L"resources already initiated!");
        return;
    }
    // The flag must be set before ResetForResources, which logs an error when it finds the flag
    // clear.
    mResourcesInitialized = true;
    if (reset)
        ResetForResources();
}

void CSpyObject::ClearResources()
{
    if (!mResourcesInitialized) {
        LogObjectError(L"CSpyObject::ClearResources", L"resources already cleaned!");
        return;
    }
    mResourcesInitialized = false;
}

void CSpyObject::ResetForResources()
{
    if (!mResourcesInitialized)
        LogObjectError(L"CSpyObject::ResetForResources", L"resources not initialized!");
}

void CSpyObject::Reset()
{
    SetPos(mOrigPos);
    SetColor(mOrigColor);
    SetAlphaClick(mOrigAlphaClick);
    SetAlpha(1.0f);
    // The position was restored above, so the centre is not kept here; that would shift it. The
    // zoom also has to be in place before the pivot, because GetWidth and GetHeight depend on it.
    SetZoom(mOrigZoom, false);
    SetAngle(0.0f);
    SetPivot(Qorv::aVector2(GetWidth() * 0.5f, GetHeight() * 0.5f));
    SetFlipMode(mOrigFlipMode);
    mUnscaled = false;
    Play();
    SetPause(false);
    // Comes last, so that subclasses restarting their media find the restored state. Without
    // resources it is skipped, and InitResources with reset runs it later.
    if (mResourcesInitialized)
        ResetForResources();
}

void CSpyObject::Draw() {}
void CSpyObject::DrawOver() {}
void CSpyObject::Update(float) {}

bool CSpyObject::HitTest(std::int32_t x, std::int32_t y)
{
    // The threshold matters here only as "never"; any other value leaves the decision to the
    // rectangle.
    if (mAlphaClick == kAlphaClickNever)
        return false;
    const Qorv::aShortRect rect = GetRect();
    std::int32_t localX = 0;
    std::int32_t localY = 0;
    ToLocalPoint(rect, x, y, localX, localY);
    return Qorv::RectContainsPoint(rect, localX, localY);
}

Qorv::aVector2 CSpyObject::GetPos() const { return mPos; }
Qorv::aVector2 CSpyObject::GetOrigPos() const { return mOrigPos; }
void CSpyObject::SetPos(const Qorv::aVector2& pos) { mPos = pos; }
float CSpyObject::GetAngle() const { return mAngle; }
void CSpyObject::SetAngle(float angle) { mAngle = angle; }
Qorv::aVector2 CSpyObject::GetPivot() const { return mPivot; }
void CSpyObject::SetPivot(const Qorv::aVector2& pivot) { mPivot = pivot; }
Qorv::aVector2 CSpyObject::GetZoom() const { return mZoom; }
Qorv::aVector2 CSpyObject::GetOrigZoom() const { return mOrigZoom; }

void CSpyObject::SetZoom(const Qorv::aVector2& zoom, bool keepCentre)
{
    // The old zoom is needed below to work out how far the object grew.
    const Qorv::aVector2 old = mZoom;
    mZoom = Qorv::aVector2(NonNegative(zoom.x), NonNegative(zoom.y));
    if (!keepCentre)
        return;
    // The shift divides by the new zoom: an axis zoomed to 0 keeps its position.
    Qorv::aVector2 pos = mPos;
    // For a scaled object, width over new zoom is the base width. A base of 100 going from zoom 1
    // to 2 moves x by 100 * 0.5 * 1 = 50 to the left: from x 300 to 250, with the centre at 350
    // both before and after.
    if (mZoom.x != 0.0f)
        pos.x -= GetWidth() / mZoom.x * 0.5f * (mZoom.x - old.x);
    if (mZoom.y != 0.0f)
        pos.y -= GetHeight() / mZoom.y * 0.5f * (mZoom.y - old.y);
    // Both axes go through one virtual SetPos call, so an override sees only the final position.
    SetPos(pos);
}

std::uint32_t CSpyObject::GetColor() const { return mColor; }
std::uint32_t CSpyObject::GetOrigColor() const { return mOrigColor; }
void CSpyObject::SetColor(std::uint32_t argb) { mColor = argb; }

void CSpyObject::SetAlpha(float newAlpha)
{
    QORV_ASSERT(newAlpha >= 0 && newAlpha <= 1.f);
    mAlpha = newAlpha;
}

float CSpyObject::GetAlpha() const { return mAlpha; }
void CSpyObject::SetFlipMode(std::int32_t mode) { mFlipMode = mode; }
std::int32_t CSpyObject::GetFlipMode() const { return mFlipMode; }

float CSpyObject::GetWidth() const
{
    const float base = static_cast<float>(GetBaseWidth());
    return mUnscaled ? base : base * mZoom.x;
}

std::uint32_t CSpyObject::GetBaseWidth() const { return mBaseWidth; }

float CSpyObject::GetHeight() const
{
    const float base = static_cast<float>(GetBaseHeight());
    return mUnscaled ? base : base * mZoom.y;
}

std::uint32_t CSpyObject::GetBaseHeight() const { return mBaseHeight; }

Qorv::aShortRect CSpyObject::GetRect() const
{
    const float height = GetHeight();
    const float width = GetWidth();
    Qorv::aShortRect rect;
    using Qorv::Math::SaturatingCast;
    // The casts hold values at the limits of the 16-bit fields: an x of 40000 becomes 32767 and a
    // width of 70000 becomes 65535.
    Qorv::RectSet(rect, SaturatingCast<std::int16_t>(mPos.x + 0.5f), SaturatingCast<std::int16_t>(mPos.y + 0.5f),
                  SaturatingCast<std::uint16_t>(width + 0.5f), SaturatingCast<std::uint16_t>(height + 0.5f));
    return rect;
}

void CSpyObject::SetText(const std::wstring&, bool) {}
std::wstring CSpyObject::GetText() const { return {}; }

void CSpyObject::Play() { mPaused = false; }
void CSpyObject::SetPause(bool pause) { mPaused = pause; }
bool CSpyObject::IsPaused() const { return mPaused; }

Qorv::aPlayProgress CSpyObject::GetPlayProgress() const
{
    const bool playing = IsAnimPlaying();
    // A paused animation still reports playing but not advancing, so a reader can tell a pause
    // from the end.
    return {playing, playing && !mPaused, 0};
}

Qorv::aPlayProgress CSpyObject::HeldByPause(Qorv::aPlayProgress progress) const
{
    // The pause can only take advancing away; media that already stand still are not reported as
    // moving.
    progress.advancing = progress.advancing && !mPaused;
    return progress;
}
bool CSpyObject::IsAnimPlaying() const { return false; }
std::uint8_t CSpyObject::GetAlphaClick() const { return mAlphaClick; }
void CSpyObject::SetAlphaClick(std::uint8_t threshold) { mAlphaClick = threshold; }
void CSpyObject::CollectResourceNames(std::list<std::wstring>&) const {}

CSpyObject::HotSpot CSpyObject::GetHintHotSpot() const { return mHintHotSpot; }
bool CSpyObject::IsSerializable() const { return mSerializable; }

void CSpyObject::ToLocalPoint(const Qorv::aShortRect& rect, std::int32_t x, std::int32_t y, std::int32_t& localX,
                              std::int32_t& localY) const
{
    // Without rotation the point passes through as integers, with no float rounding.
    if (mAngle == 0.0f) {
        localX = x;
        localY = y;
        return;
    }
    const Qorv::aVector2 zoom = GetEffectiveZoom();
    const float cx = static_cast<float>(rect.x) + mPivot.x * zoom.x;
    const float cy = static_cast<float>(rect.y) + mPivot.y * zoom.y;
    const float dx = static_cast<float>(x) - cx;
    const float dy = static_cast<float>(y) - cy;
    const float c = std::cos(mAngle);
    const float s = std::sin(mAngle);
    // A standard rotation about (cx, cy). With the centre at (100, 100) and an angle of a quarter
    // turn, the point (110, 100) has dx 10 and dy 0 and maps to about (100, 110).
    localX = TruncToInt(cx + c * dx - s * dy);
    localY = TruncToInt(cy + s * dx + c * dy);
}

void CSpyObject::InitFrom(const CSpyObject& source, const std::wstring& newName, const Qorv::aVector2* origPos,
                          const Qorv::aVector2* origZoom, const std::uint32_t* origColor)
{
    // Assign has to run first, since it overwrites the name and the loaded values that the lines
    // below replace.
    Assign(source);
    mName = newName;
    SetEntityName(newName);
    SetStaticClassEntity(false);
    // Only loaded values are replaced. The current position, zoom and colour are still the
    // source's, which is why a Reset must follow.
    if (origPos)
        mOrigPos = *origPos;
    if (origZoom)
        mOrigZoom = *origZoom;
    if (origColor)
        mOrigColor = *origColor;
}

void CSpyObject::SetUnscaled(bool unscaled) { mUnscaled = unscaled; }
bool CSpyObject::IsUnscaled() const { return mUnscaled; }
bool CSpyObject::IsResourcesInitialized() const { return mResourcesInitialized; }

const std::wstring& CSpyObject::GetName() const { return mName; }
const std::wstring& CSpyObject::GetRoomName() const { return mRoomName; }
const std::wstring& CSpyObject::GetRoomFolder() const { return mRoomFolder; }
std::int32_t CSpyObject::GetBlendMode() const { return mBlendMode; }
bool CSpyObject::IsStencilEnabled() const { return mEnableStencil; }

void CSpyObject::DrawInSequence(const std::function<void(DrawPass)>& draw) const
{
    Qorv::aGraphServer* graph = GetGraphServer();
    // With no graphics server the callback is not run at all.
    if (!graph)
        return;
    // The stencil switch and render mode are remembered here and put back at the end, so the next
    // object draws under the same conditions.
    const bool stencilWas = graph->IsStencilEnabled();
    const std::uint32_t modeWas = graph->GetRenderMode();
    graph->EnableStencilTest(mEnableStencil && !mUnscaled);
    DrawPass pass = DrawPass::Single;
    // A render mode other than 0 was forced from outside. It stays in force, the object's own
    // blend mode is ignored and there is one draw.
    if (modeWas == 0) {
        if (mBlendMode == kBlendModeStencilWrite) {
            // In mode 3 the callback runs twice: first in mode 0 for the visible picture, then in
            // mode 3 for the stencil. Callbacks must therefore cope with being called twice for
            // one Draw.
            draw(DrawPass::BeforeStencilWrite);
            graph->SetStencilAlphaRef(mStencilAlphaRef);
            pass = DrawPass::StencilWrite;
        }
        graph->SetRenderMode(static_cast<std::uint32_t>(mBlendMode));
    }
    draw(pass);
    graph->SetRenderMode(modeWas);
    graph->EnableStencilTest(stencilWas);
}

void CSpyObject::DrawWithStencilSwitch(const std::function<void()>& draw) const
{
    Qorv::aGraphServer* graph = GetGraphServer();
    if (!graph)
        return;
    const bool stencilWas = graph->IsStencilEnabled();
    graph->EnableStencilTest(mEnableStencil && !mUnscaled);
    draw();
    graph->EnableStencilTest(stencilWas);
}

std::uint32_t CSpyObject::ApplyAlpha(std::uint32_t argb) const
{
    // The clamp belongs here because SetAlpha also stores values outside the range: 1.5 draws as
    // 1.
    return Qorv::MultiplyColorAlpha(argb, Qorv::ClampFloat(mAlpha, 0.0f, 1.0f));
}

std::uint32_t CSpyObject::GetDrawColor() const
{
    return ApplyAlpha(mColor);
}

const Qorv::aVector2* CSpyObject::GetDrawZoom() const
{
    // The pointer refers to the member itself, so it is valid only while the object lives and
    // shows later zoom changes.
    return mUnscaled ? nullptr : &mZoom;
}

Qorv::aVector2 CSpyObject::GetEffectiveZoom() const
{
    return mUnscaled ? Qorv::aVector2(1.0f, 1.0f) : mZoom;
}

void CSpyObject::ApplyZoomToFreshEffect()
{
    if (mZoom.x == 1.0f && mZoom.y == 1.0f)
        return;
    // The zoom is copied because the next line overwrites the member. Starting from 1 lets SetZoom
    // see the real change for a fresh effect: with an object zoom of 2 it goes from 1 to 2, not
    // from 2 to 2.
    const Qorv::aVector2 zoom = mZoom;
    mZoom = {1.0f, 1.0f};
    SetZoom(zoom, false);
}

std::optional<bool> CSpyObject::DecideHitByRectangle(std::int32_t x, std::int32_t y, std::int32_t& pixelX,
                                                     std::int32_t& pixelY, const Qorv::aVector2* zoomGiven) const
{
    const Qorv::aShortRect rect = GetRect();
    std::int32_t localX = 0;
    std::int32_t localY = 0;
    ToLocalPoint(rect, x, y, localX, localY);
    // The rectangle is tested before the threshold, so even a threshold of 0 does not hit outside
    // it. The pixel outputs are left untouched on each of these early answers.
    if (!Qorv::RectContainsPoint(rect, localX, localY))
        return false;
    if (mAlphaClick == 0)
        return true;
    if (mAlphaClick == kAlphaClickNever)
        return false;
    const Qorv::aVector2 zoom = zoomGiven ? *zoomGiven : GetEffectiveZoom();
    // Guards the divisions below.
    if (zoom.x == 0.0f || zoom.y == 0.0f)
        return false;
    // Undoes the zoom to find the picture's pixel: with the rectangle at x 100 and a zoom of 2, a
    // local x of 131 gives 31 / 2 = 15.5, so pixel 15.
    pixelX = TruncToInt(static_cast<float>(localX - rect.x) / zoom.x);
    pixelY = TruncToInt(static_cast<float>(localY - rect.y) / zoom.y);
    return std::nullopt;
}

bool CSpyObject::IsPixelHit(std::uint32_t pixelArgb) const
{
    const float colorAlpha = static_cast<float>(mColor >> 24);
    const float pixelAlpha = static_cast<float>(pixelArgb >> 24);
    // A colour alpha of 128 and a pixel alpha of 200 give 100.4, cut to 100, which reaches a
    // threshold of 100 but not 101. The separate mAlpha is not part of this, so fading through
    // SetAlpha does not change what is hit.
    return TruncToInt(colorAlpha / 255.0f * pixelAlpha) >= mAlphaClick;
}

void CSpyObject::LogObjectError(const wchar_t* function, const std::wstring& message) const
{
    Qorv::Log::LogError(std::wstring(function) + L"(). Object \"" + mName + L"\", " + message);
}

Qorv::aGraphServer* CSpyObject::GetGraphServer()
{
    const Qorv::aApplication* app = Qorv::aApplication::GetApplication();
    return app ? app->GetGraphServer() : nullptr;
}

std::int32_t CSpyObject::TruncToInt(float value)
{
    return Qorv::Math::SaturatingCast<std::int32_t>(value, 0);
}

std::int16_t CSpyObject::ClampToShort(std::int64_t value)
{
    // The clamp comes before the narrowing cast, so 70000 ends at 32767 and -40000 at -32768
    // instead of wrapping to an unrelated coordinate.
    return static_cast<std::int16_t>(std::clamp<std::int64_t>(value, std::numeric_limits<std::int16_t>::min(),
                                                               std::numeric_limits<std::int16_t>::max()));
}
