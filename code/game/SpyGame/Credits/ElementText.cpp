/*
 * Draws credit strings at a scale derived from the height they are asked to fill. Load fixes the
 * colour, font, string and base size. After that SetSize changes only the scale, which measuring
 * and drawing both read, and Activate puts the loaded scale back for a new run. The floating
 * variant adds an offset that Update advances and that counts towards the block's size. The font
 * table must be filled before Load, because an alias is looked up only there.
 */
#include "game/SpyGame/Credits/ElementText.h"

#include "qorv/gfx/a_font.h"
#include "qorv/log/a_log.h"
#include "qorv/resources_manager/a_string_resource.h"

#include <cmath>
#include <cstdint>

namespace UC {

namespace {

// The default covers only a missing key; a key that is present goes through ReadFloat whatever its
// text.
float FloatProperty(const Properties& properties, const std::wstring& key, float defaultValue)
{
    const std::wstring* text = FindProperty(properties, key);
    return text ? ReadFloat(*text) : defaultValue;
}

} // namespace

std::map<std::wstring, Qorv::aFont*>& FontTable()
{
    static std::map<std::wstring, Qorv::aFont*> table;
    return table;
}

void ElementText::Load(const std::wstring& value, const Properties& properties)
{
    LoadColorAndAngle(properties);
    mFontSize = FloatProperty(properties, L"FontSize", 1.0f);
    mScale = mFontSize;
    // Cleared first so that a second Load with an unknown alias cannot keep the previous font.
    mFont = nullptr;
    const std::wstring* alias = FindProperty(properties, L"Font");
    if (alias) {
        const auto found = FontTable().find(*alias);
        if (found != FontTable().end())
            mFont = found->second;
    }
    if (!mFont)
        Qorv::Log::LogError(L"UC::ElementText::Load(). Error, no font '" + (alias ? *alias : std::wstring()) +
                            L"' for the text '" + value + L"'");
    mText = Qorv::GetStringResourceText(value, kGroup, true);
    const Qorv::aVector2 size = TextSize();
    // Measured once at the loaded font size and not touched by later scaling, so ScaleToHeight
    // always works from the same reference.
    mBaseSize = {size.x * mFontSize, size.y * mFontSize};
}

Qorv::aVector2 ElementText::TextSize() const
{
    return mFont ? mFont->GetTextSize(mText) : Qorv::aVector2(0.0f, 0.0f);
}

float ElementText::GetWidth() const
{
    return TextSize().x * mScale;
}

float ElementText::GetHeight() const
{
    return TextSize().y * mScale;
}

void ElementText::ScaleToHeight(float height, float extra)
{
    // With font size 2 and a text 20 high the base is 40; asking for 60 gives scale 2 * 60 / 40 =
    // 3, and 20 * 3 is the 60 wanted.
    const float base = extra + mBaseSize.y;
    if (base > 0.0f && std::isfinite(height))
        mScale = mFontSize * height / base; // an empty text keeps its scale
}

void ElementText::SetSize(const Qorv::aVector2& size)
{
    ScaleToHeight(size.y, 0.0f);
}

void ElementText::Activate()
{
    mScale = mFontSize;
}

void ElementText::Update(float) {}

void ElementText::DrawTextAt(float x, float y, uint32_t color) const
{
    if (!mFont)
        return;
    const Qorv::aVector2 scale(mScale, mScale);
    mFont->DrawText(Qorv::aVector2(x, y), mText, true, color, &scale, 0.0f, nullptr);
}

void ElementText::Draw(const Qorv::aVector2& origin)
{
    DrawTextAt(mX + origin.x, mY + origin.y, mColor);
}

void ElementFloatText::Load(const std::wstring& value, const Properties& properties)
{
    ElementText::Load(value, properties);
    mStartOffset = {FloatProperty(properties, L"FT_DX", 50.0f), FloatProperty(properties, L"FT_DY", 20.0f)};
    mSpeed = {FloatProperty(properties, L"FT_SpeedHor", 10.0f), FloatProperty(properties, L"FT_SpeedVert", 0.0f)};
    mGhostAlpha = FloatProperty(properties, L"FT_Alpha", 0.3f);
    mOffset = mStartOffset;
}

Qorv::aVector2 ElementFloatText::GetBaseSize() const
{
    return {std::fabs(mOffset.x) + mBaseSize.x, std::fabs(mOffset.y) + mBaseSize.y};
}

float ElementFloatText::GetWidth() const
{
    return std::fabs(mOffset.x) + ElementText::GetWidth();
}

float ElementFloatText::GetHeight() const
{
    return std::fabs(mOffset.y) + ElementText::GetHeight();
}

void ElementFloatText::SetSize(const Qorv::aVector2& size)
{
    // The ghost's vertical offset joins the base, so the scale depends on how far the ghost has
    // drifted at the time of the call.
    ScaleToHeight(size.y, std::fabs(mOffset.y));
}

void ElementFloatText::Activate()
{
    ElementText::Activate();
    mOffset = mStartOffset;
}

void ElementFloatText::Update(float dt)
{
    mOffset.x += mSpeed.x * dt;
    mOffset.y += mSpeed.y * dt;
}

// The colour bytes with alpha trunc(alpha x factor) in the top byte, unclamped: a factor above 1 wraps the
// alpha round (only its low byte is kept). A product too large to be a whole number gives alpha 0.
uint32_t ElementFloatText::GhostColor(uint32_t color) const
{
    // An alpha of 255 at the default 0.3 gives 76.5, stored as 76; 200 at factor 2 gives 400,
    // which wraps to 144.
    const double alpha = static_cast<double>(color >> 24) * static_cast<double>(mGhostAlpha);
    const std::int64_t whole = std::isfinite(alpha) && std::fabs(alpha) < 9.0e15 ? static_cast<std::int64_t>(alpha) : 0;
    return (color & 0x00FFFFFFu) | (static_cast<uint32_t>(static_cast<std::uint64_t>(whole) & 0xFFu) << 24);
}

void ElementFloatText::Draw(const Qorv::aVector2&)
{
    // The ghost goes first so that the text itself lies on top of it.
    DrawTextAt(mX + mOffset.x, mY + mOffset.y, GhostColor(mColor));
    DrawTextAt(mX, mY, mColor);
}

} // namespace UC
