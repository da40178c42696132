/*
 * Shows a text in a box, over a background picture or, without one, a filled rectangle. Load keeps
 * the style from the layout in members, ApplyStyle copies it to the text sprite, and LayOut then
 * arranges the words. Setters that change the font, size or text work on the sprite alone, so a
 * reset brings back the loaded style and the string found by its id. Draw paints the background
 * and DrawOver the words.
 */
#include "game/SpyGame/Items/Objects/SpyObjText.h"

#include "game/SpyGame/Items/Objects/SpyObjManager.h"
#include "qorv/filesystem/a_options_file.h"
#include "qorv/filesystem/a_path.h"
#include "qorv/gfx/a_draw_helper.h"
#include "qorv/gfx/a_font.h"
#include "qorv/gui/a_guiserver.h"
#include "qorv/log/a_log.h"
#include "qorv/resources_manager/a_res_manager.h"
#include "qorv/resources_manager/a_string_resource.h"
#include "qorv/serialize/a_serialize_unit.h"

namespace {

// Registers the type while statics are initialized; the value itself is not used.
[[maybe_unused]] const bool registeredText = RegisterObjectType<CSpyObjText>(L"text");

constexpr wchar_t kTextAtSign = 64;

} // namespace

CSpyObjText::CSpyObjText() = default;
CSpyObjText::~CSpyObjText() = default;

const std::wstring& CSpyObjText::GetTypeName() const
{
    static const std::wstring typeName = L"text";
    return typeName;
}

void CSpyObjText::Serialize(Qorv::aSerialize::aSerializeUnit& unit, std::uint8_t)
{
    SerializeBaseUnit(unit);
    // Reading and writing share these calls, so the order of colour and then text is the saved
    // format. The locals start with the current values, which are what gets written; when reading
    // they are overwritten and applied below.
    std::uint32_t textColor = mTextColor;
    unit.SerializeBytes(&textColor, 4);
    std::wstring text = GetText();
    unit.SerializeString(text);
    if (!unit.IsReading())
        return;
    SetText(text, true);
    SetTextColor(textColor);
}

void CSpyObjText::Load(const std::wstring& name, const std::wstring& roomName, Qorv::aFileSystem::aOptionsFile& file,
                       const std::wstring& roomFolder)
{
    CSpyObjImage::Load(name, roomName, file, roomFolder);
    mHorzBorders = file.GetCurrentInt(L"HorzBorders", 0);
    mVertBorders = file.GetCurrentInt(L"VertBorders", 0);
    mFontName = file.GetValueDef(L"Font", L"");
    mFontSize = file.GetCurrentFloat(L"FontSize", 1.0f);
    mLineSpacing = file.GetCurrentFloat(L"LineSpacing", 0.0f);
    mCharSpacing = file.GetCurrentFloat(L"CharSpacing", 0.0f);
    mHorzFormat = Qorv::ParseHorizontalAlignment(file.GetValueDef(L"HorzFormat", L"left"));
    mVertFormat = Qorv::ParseVerticalAlignment(file.GetValueDef(L"VertFormat", L"top"));
    mWordWrap = file.GetCurrentBool(L"WordWrap", true);
    mForceIntXY = file.GetCurrentBool(L"ForceIntXY", true);
    mCroppingOnBorders = file.GetCurrentBool(L"CroppingOnBorders", false);
    mStringId = file.GetValueDef(L"StringID", L"");
    // Only the original colour is set here; ResetForResources copies it to the current one. A
    // layout without the key gives opaque white.
    file.GetCurrentHex(L"TextColor", mOrigTextColor, 0xFFFFFFFFu);
    // The string is looked up in the room's own group first, so a room can override a global text
    // of the same id.
    mStringGroup = roomName;
}

void CSpyObjText::AddResourcesToTask()
{
    CSpyObjImage::AddResourcesToTask();
    Qorv::aResManager* manager = Qorv::aResManager::GetSingletonPtr();
    if (!manager || mFontName.empty())
        return;
    // The room's own font, when it has one of that name; else the global font is taken at the reset.
    manager->AddOneResourceToTask(Qorv::aFileSystem::aPath(mRoomFolder + L"Fonts/"), mFontName, Qorv::ResKind::Font,
                                  mRoomName, nullptr, nullptr, false, false);
}

void CSpyObjText::InitResources(bool reset)
{
    LoadImage(reset, false);
    // With a reset, the style and the words are the business of ResetForResources.
    if (reset || !mResourcesInitialized)
        return;
    // Without a reset the text and its colour stay as they are (a restored game's), laid out in the
    // loaded style: an item brought back into the strip before its room was ever loaded draws its words.
    ApplyStyle();
    LayOut();
    CheckFitInTheArea(true);
}

void CSpyObjText::ResetForResources()
{
    CSpyObject::ResetForResources();
    // The style must be on the sprite before SetText, which lays the words out and checks the fit
    // with whatever style is there.
    ApplyStyle();
    mTextColor = mOrigTextColor;
    // Text set during play is dropped in favour of the string resource.
    SetText(FindStringText(), true);
    SetTextColor(mTextColor);
}

void CSpyObjText::ApplyStyle()
{
    // Without a font name the sprite keeps the font it has. Otherwise the room's font wins, and
    // the empty group name asks for the global one.
    if (!mFontName.empty()) {
        Qorv::aResManager* manager = Qorv::aResManager::GetSingletonPtr();
        Qorv::aFont* font = manager ? manager->GetFont(mFontName, mRoomName, false) : nullptr;
        if (!font && manager)
            font = manager->GetFont(mFontName, L"", true);
        mTextSprite.mFont = font;
    }
    mTextSprite.mScale = mFontSize;
    mTextSprite.mHAlign = mHorzFormat;
    mTextSprite.mVAlign = mVertFormat;
    mTextSprite.mPixelSnap = mForceIntXY;
    mTextSprite.mWordWrap = mWordWrap;
    mTextSprite.mLineSpacing = mLineSpacing;
    mTextSprite.mCharSpacing = mCharSpacing;
    // The box comes from the size in the layout, not from the text, which is why a long text may
    // fail to fit.
    mTextSprite.SetSize(static_cast<std::uint16_t>(mBaseWidth), static_cast<std::uint16_t>(mBaseHeight),
                        mCroppingOnBorders);
    mTextSprite.SetIndent(static_cast<std::uint16_t>(mHorzBorders), static_cast<std::uint16_t>(mVertBorders));
}

// An id found in neither group is shown itself, marked with the sign: the id "title" gives
// "@title". An empty id gives an empty text.
std::wstring CSpyObjText::FindStringText() const
{
    if (mStringId.empty())
        return {};
    if (Qorv::HasStringResource(mStringId, mStringGroup))
        return Qorv::GetStringResourceText(mStringId, mStringGroup);
    if (Qorv::HasStringResource(mStringId, L""))
        return Qorv::GetStringResourceText(mStringId, L"");
    return std::wstring(1, kTextAtSign) + mStringId;
}

void CSpyObjText::LayOut()
{
    // The null style makes the sprite use its own values. Writing its font or scale directly does
    // not arrange the words again, so such changes are followed by this call.
    mTextSprite.SetStyle(nullptr);
}

void CSpyObjText::SetText(const std::wstring& text, bool checkFit)
{
    mTextSprite.SetText(text);
    LayOut();
    if (checkFit)
        CheckFitInTheArea(true);
}

std::wstring CSpyObjText::GetText() const
{
    return mTextSprite.GetText();
}

bool CSpyObjText::CheckFitInTheArea(bool log)
{
    const bool fit = mTextSprite.IsTextFit();
    // Cropping only silences the message; the result still tells the caller that the text does not
    // fit.
    if (!fit && log && !mCroppingOnBorders)
        LogObjectError(L"CSpyObjText::CheckFitInTheArea", L"specified text does not fit in the object region!");
    return fit;
}

std::uint32_t CSpyObjText::GetTextColor() const
{
    return mTextColor;
}

void CSpyObjText::SetTextColor(std::uint32_t argb)
{
    mTextColor = argb;
}

Qorv::aFont* CSpyObjText::GetFont() const
{
    return mTextSprite.mFont;
}

// Looks in the GUI server's fonts, not in the room's as ApplyStyle does. With the fit check on,
// false can also mean that the text no longer fits, and then the new font stays set.
bool CSpyObjText::SetFont(const std::wstring& fontName, bool checkFit)
{
    const Qorv::GUI::Server* gui = Qorv::GUI::Server::GetSingletonPtr();
    Qorv::aFont* font = gui ? gui->GetFont(fontName) : nullptr; // the server logs a miss
    if (!font)
        return false;
    mTextSprite.mFont = font;
    LayOut();
    return checkFit ? CheckFitInTheArea(true) : true;
}

float CSpyObjText::GetFontSize() const
{
    return mTextSprite.mScale;
}

bool CSpyObjText::SetFontSize(float size, bool checkFit)
{
    // Only the sprite changes. mFontSize keeps the loaded size, which the next ApplyStyle puts
    // back.
    mTextSprite.mScale = size;
    LayOut();
    return checkFit ? CheckFitInTheArea(true) : true;
}

std::uint32_t CSpyObjText::GetBaseWidth() const
{
    // The picture decides the size when there is one, even if the text box differs.
    return mImage ? CSpyObjImage::GetBaseWidth() : static_cast<std::uint32_t>(TruncToInt(mTextSprite.GetBoxWidth()));
}

std::uint32_t CSpyObjText::GetBaseHeight() const
{
    return mImage ? CSpyObjImage::GetBaseHeight()
                  : static_cast<std::uint32_t>(TruncToInt(mTextSprite.GetBoxHeight()));
}

void CSpyObjText::CollectResourceNames(std::list<std::wstring>& names) const
{
    CSpyObjImage::CollectResourceNames(names);
    const Qorv::aFont* font = mTextSprite.mFont;
    if (!font || mFontName.empty()) return;
    names.push_back(mFontName);
    const auto& data = font->GetData();
    Qorv::aResManager* manager = Qorv::aResManager::GetSingletonPtr();
    if (!data || data->mGlyphs.empty() || !manager) return;
    // The glyphs point into a picture of the room's group; it is found by its address.
    const Qorv::aImage* texture = data->mGlyphs.begin()->second.image;
    std::vector<std::wstring> images;
    manager->GetResourceNames(&images, mRoomName, Qorv::ResKind::Image);
    // Compares addresses, not names, so a picture held under two names would be listed under both.
    // A font without a picture adds nothing.
    for (const std::wstring& name : images)
        if (texture && manager->GetResource(name, mRoomName, Qorv::ResKind::Image, false) == texture)
            names.push_back(name);
}

bool CSpyObjText::HitTest(std::int32_t x, std::int32_t y)
{
    // Without a picture the image test has nothing to work on, so the plain object test is used.
    return mImage ? CSpyObjImage::HitTest(x, y) : CSpyObject::HitTest(x, y);
}

void CSpyObjText::Draw()
{
    if (mImage) {
        CSpyObjImage::Draw();
        return;
    }
    Qorv::aDrawHelper* helper = Qorv::aDrawHelper::GetSingletonPtr();
    if (!helper)
        return;
    DrawWithStencilSwitch([this, helper] {
        const Qorv::aVector2 zoom = GetEffectiveZoom();
        // Adding 0.5 before truncating rounds the box to whole pixels: 99.6 becomes 100 and 99.4
        // becomes 99. The zoom is passed separately and applies to the rounded size.
        helper->FillRect(mPos.x, mPos.y, static_cast<float>(TruncToInt(mTextSprite.GetBoxWidth() + 0.5f)),
                         static_cast<float>(TruncToInt(mTextSprite.GetBoxHeight() + 0.5f)), GetDrawColor(), &zoom,
                         mAngle, &mPivot);
    });
}

void CSpyObjText::DrawOver()
{
    DrawText();
}

void CSpyObjText::DrawText()
{
    // The faded colour is put on the sprite just for the drawing and taken off again below, so
    // users of GetTextSprite see the plain text colour. SetTextColor writes only mTextColor, and
    // this is where it reaches the sprite.
    mTextSprite.mColour = ApplyAlpha(mTextColor);
    DrawInSequence([this](DrawPass pass) {
        // The pass before a stencil write is drawn zoomed even while the object is unscaled.
        const Qorv::aVector2* zoom = pass == DrawPass::BeforeStencilWrite ? &mZoom : GetDrawZoom();
        mTextSprite.Draw(mPos, zoom, mAngle, &mPivot);
    });
    mTextSprite.mColour = mTextColor;
}

const std::wstring& CSpyObjText::GetStringId() const
{
    return mStringId;
}

const Qorv::aTextSprite& CSpyObjText::GetTextSprite() const
{
    return mTextSprite;
}
