/*
 * Loads bitmap fonts and measures and draws text with them. The glyph table comes from an options
 * file, and its texture must be in the resource group first, so AddDependenciesToTask queues it
 * ahead of Load. Drawing and measuring walk the text the same way, asking GetGlyph for each
 * character and keeping the previous glyph for kerning and spacing; a change to the advance in one
 * must be made in the other. Characters the font lacks are drawn as a box and logged together when
 * the data is destroyed.
 */
#include "qorv/gfx/a_font.h"

#include "qorv/filesystem/a_mem_file.h"
#include "qorv/filesystem/a_options_file.h"
#include "qorv/log/a_log.h"
#include "qorv/resources_manager/a_res_manager.h"
#include "qorv/util/a_text_utils.h"
#include "qorv_base/math/a_float_convert.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cwchar>

namespace Qorv {

namespace {

// The kind's creator: a font without data.
std::unique_ptr<aResource> CreateFontResource()
{
    return std::make_unique<aFont>();
}

// Initialising this constant registers the creator; nothing has to call it explicitly.
const bool gFontRegistered = RegisterResourceKind(ResKind::Font, CreateFontResource);

bool IsLineBreak(wchar_t c)
{
    return c == 13 || c == 10;
}

// A pen coordinate raised by 0.5 and truncated to 16 bits; one beyond them is held at their ends (off
// any screen), and one that is not a number gives 0.
int16_t IntegerPosition(float value)
{
    return Math::SaturatingCast<int16_t>(value + 0.5f);
}

} // namespace

namespace aFontDetail {

// The table belongs to the right-hand glyph of a pair and is keyed by the code on its left; an
// unlisted pair gives 0.
int32_t aGlyph::GetKerning(uint32_t previous) const
{
    if (previous > 0xFFFF) return 0;
    const auto it = kerning.find(static_cast<uint16_t>(previous));
    return it == kerning.end() ? 0 : it->second;
}

// Missing codes are gathered during use and reported here in one message rather than at each draw.
aBaseFontData::~aBaseFontData()
{
    if (mMissing.empty()) return;
    std::wstring symbols;
    for (uint32_t code : mMissing) symbols += static_cast<wchar_t>(code);
    Log::LogError(L"Font \"" + mName + L"\", missing symbols: \"" + symbols + L"\".");
}

const aGlyph* aBaseFontData::FindGlyph(uint32_t code) const
{
    if (code > 0xFFFF) return nullptr;
    const auto it = mGlyphs.find(static_cast<uint16_t>(code));
    return it == mGlyphs.end() ? nullptr : &it->second;
}

// Does not fail: an unknown code is noted and gets the shared box. The box is built on first need
// from the line height, so the font must be loaded by then; a line height of 30 gives 10 × 28.
const aGlyph& aBaseFontData::GetGlyph(uint32_t code)
{
    if (const aGlyph* glyph = FindGlyph(code)) return *glyph;
    mMissing.insert(code);
    if (!mFallbackGlyph) {
        // A box of a third of the line height by the line height less 2, at least one pixel each way.
        const uint16_t width = static_cast<uint16_t>(std::max<uint32_t>(1, mLineHeight / 3));
        const uint16_t height = static_cast<uint16_t>(mLineHeight > 2 ? mLineHeight - 2 : 1);
        mFallbackImage = std::make_shared<aImage>();
        mFallbackImage->Create(width, height);
        aImage::LockInfo info;
        if (mFallbackImage->GetTexture() && mFallbackImage->lock(info)) {
            for (uint32_t y = 0; y < height; ++y)
                for (uint32_t x = 0; x < width; ++x) info.SetColorAt(x, y, 0xFFFFFFFF);
            mFallbackImage->unlock();
        }
        mFallbackGlyph = std::make_unique<aGlyph>();
        // The glyph only borrows the image; mFallbackImage owns it and must live as long.
        mFallbackGlyph->image = mFallbackImage.get();
        RectSet(mFallbackGlyph->rect, 0, 0, width, height);
        mFallbackGlyph->spaceBefore = 1;
        mFallbackGlyph->spaceAfter = 1;
    }
    return *mFallbackGlyph;
}

bool aQorvFontData::AddDependenciesToTask(const aFileSystem::aPath& path, const aFileSystem::aPath& baseFolder,
                                          const std::wstring& group, bool& waitForPrevious)
{
    aFileSystem::aOptionsFile file;
    if (!file.Load(path)) return false;
    if (!file.HasSectionKey(L"General", L"Texture")) return false;
    // Set even when the texture is already present, since Load looks the texture up and does not
    // load it itself.
    waitForPrevious = true;
    aResManager* manager = aResManager::GetSingletonPtr();
    if (!manager) return false;
    const aFileSystem::aPath texture(baseFolder.Combine(file.GetSectionValue(L"General", L"Texture")));
    // A texture the group already holds (loaded before the font) is the one Load finds: nothing to queue.
    if (manager->GetResource(texture.GetFileTitle(), group, ResKind::Image, false)) return true;
    return manager->AddOneFileToTask(texture, ResKind::Image, group, nullptr, nullptr, true);
}

// Reads the sections in a fixed order: the texture before the glyphs that point to it, and the
// glyphs before the kerning pairs that are stored in them.
bool aQorvFontData::Load(aFileSystem::aMemFile& data, const std::wstring& group)
{
    aFileSystem::aOptionsFile file;
    if (!file.LoadFromStream(data) || !file.SetCurrentSection(L"General")) return false;
    mLineHeight = 0;
    mGlyphs.clear();
    mName = data.GetPath().GetFileTitle();

    aImage* texture = nullptr;
    if (aResManager* manager = aResManager::GetSingletonPtr()) {
        const std::wstring title = aFileSystem::aPath(file.GetValueDef(L"Texture", L"")).GetFileTitle();
        // A texture that is not found does not fail the load; the glyphs still get their sizes and
        // spacing.
        texture = static_cast<aImage*>(manager->GetResource(title, group, ResKind::Image, true));
    }
    mCharSpacing = file.GetCurrentFloat(L"CharSpacing", 0.0f);
    mLineSpacing = file.GetCurrentFloat(L"LineSpacing", 0.0f);

    if (!file.SetCurrentSection(L"Charlist")) return false;
    for (file.FirstKey(); !file.IsKeysEnd(); file.NextKey()) {
        // The key is a hexadecimal code cut to 16 bits.
        const auto code = static_cast<uint16_t>(std::wcstoul(file.GetCurrentKeyName().c_str(), nullptr, 16));
        int v[6] = {};
        // A line with fewer numbers than its format asks for is skipped.
        if (std::swscanf(file.GetCurrentKeyValue().c_str(), L"%i %i %i %i %i %i", &v[0], &v[1], &v[2], &v[3], &v[4],
                         &v[5]) != 6)
            continue;
        // A code listed twice keeps one glyph, with the later line's numbers.
        aGlyph& glyph = mGlyphs[code];
        if (texture) glyph.image = texture;
        glyph.code = code;
        RectSet(glyph.rect, static_cast<int16_t>(v[0]), static_cast<int16_t>(v[1]), static_cast<uint16_t>(v[2]),
                static_cast<uint16_t>(v[3]));
        glyph.spaceBefore = v[4];
        glyph.spaceAfter = v[5];
        // The line height is that of the tallest glyph, not a value from the file.
        mLineHeight = std::max<uint32_t>(mLineHeight, glyph.rect.height);
    }

    // Optional: a font without this section still loads.
    if (file.SetCurrentSection(L"KerningPairs")) {
        for (file.FirstKey(); !file.IsKeysEnd(); file.NextKey()) {
            unsigned first = 0, second = 0;
            int amount = 0;
            if (std::swscanf(file.GetCurrentKeyValue().c_str(), L"%X %X %i", &first, &second, &amount) != 3 ||
                first > 0xFFFF || second > 0xFFFF)
                continue;
            // A pair whose second glyph is absent is dropped. The line "41 56 -2" stores -2 under
            // 0x41 in glyph 0x56, so V moves two pixels closer to a preceding A.
            const auto it = mGlyphs.find(static_cast<uint16_t>(second));
            if (it != mGlyphs.end()) it->second.kerning[static_cast<uint16_t>(first)] = amount;
        }
    }
    return true;
}

bool aQorvFontData::LoadFromFile(const aFileSystem::aPath& path, const std::wstring& group)
{
    aFileSystem::aMemFile data;
    if (!data.Load(path)) return false;
    return Load(data, group);
}

} // namespace aFontDetail

// Letter case is ignored, and an unknown or empty word gives 0, which leaves the text at the
// rectangle's left edge.
int TextHorzAlignFromString(const std::wstring& word)
{
    const std::wstring w = ToLower(word);
    if (w == L"center") return 1;
    if (w == L"right") return 2;
    if (w == L"width") return 3;
    return 0;
}

int TextVertAlignFromString(const std::wstring& word)
{
    const std::wstring w = ToLower(word);
    if (w == L"center") return 1;
    if (w == L"bottom") return 2;
    return 0;
}

uint32_t aFont::GetAvgCreationSpeed(const std::wstring& extension) const
{
    return extension == L"font" ? 64 : aResource::GetAvgCreationSpeed(extension);
}

bool aFont::AddDependenciesToTask(const aFileSystem::aPath& path, const aFileSystem::aPath& baseFolder,
                                  const std::wstring& group, bool& waitForPrevious)
{
    if (path.GetExtension() != L"font") return false;
    // This data serves the dependency pass only; Load replaces it.
    mData = std::make_shared<aFontDetail::aQorvFontData>();
    return mData->AddDependenciesToTask(path, baseFolder, group, waitForPrevious);
}

bool aFont::Load(aFileSystem::aMemFile& data, const std::wstring& group, const aResPropertyList*,
                 const std::wstring*)
{
    // Other extensions succeed without glyph data; while mData is null, measuring gives zero and
    // drawing does nothing.
    if (data.GetPath().GetExtension() != L"font") return true;
    mData = std::make_shared<aFontDetail::aQorvFontData>();
    return mData->Load(data, group);
}

// Unscaled size in pixels. Glyphs 10 wide with 1 before and 1 after measure 10 + 1 + 1 + 10 = 22
// for two, without extra spacing or kerning.
aVector2 aFont::GetTextSize(const std::wstring& text)
{
    if (!mData) return {};
    aFontDetail::aQorvFontData& d = *mData;
    float width = 0.0f, height = 0.0f, w = 0.0f;
    const aFontDetail::aGlyph* previous = nullptr;
    auto endLine = [&] {
        width = std::max(width, w);
        height += static_cast<float>(d.mLineHeight) + d.mLineSpacing;
        w = 0.0f;
        previous = nullptr;
    };
    for (size_t i = 0; i < text.size(); ++i) {
        const wchar_t c = text[i];
        if (IsLineBreak(c)) {
            // A carriage return followed by a line feed is one break, not two.
            if (c == 13 && i + 1 < text.size() && text[i + 1] == 10) ++i;
            endLine();
            continue;
        }
        const aFontDetail::aGlyph& g = d.GetGlyph(static_cast<uint32_t>(c));
        // Spacing lies between glyphs only: the space before a line's first glyph and after its
        // last one is left out.
        if (previous)
            w += static_cast<float>(g.GetKerning(previous->code) + previous->spaceAfter) + d.mCharSpacing +
                 static_cast<float>(g.spaceBefore);
        w += g.rect.width;
        previous = &g;
        // Closes a last line that has no break. Text ending in a break was closed there, so the
        // break adds no empty line.
        if (i + 1 == text.size()) endLine();
    }
    // Spacing lies between lines, not below the last: two lines of 20 with spacing 4 give 48 - 4 =
    // 44.
    if (height != 0.0f) height -= d.mLineSpacing;
    return {width, height};
}

// Moves a pen through the text and draws each glyph as its own image. For a rotated text, each
// glyph turns about the same point, so the centre, counted from the glyph's own corner, moves back
// as the pen moves on.
void aFont::DrawText(const aVector2& position, const std::wstring& text, bool integerPosition, uint32_t color,
                     const aVector2* scale, float angle, const aVector2* centre)
{
    // A zero scale would draw nothing and would be divided by below.
    if (text.empty() || !mData || (scale && (scale->x == 0.0f || scale->y == 0.0f))) return;
    aFontDetail::aQorvFontData& d = *mData;
    const aVector2 s = scale ? *scale : aVector2(1.0f, 1.0f);
    aVector2 c = centre ? *centre : aVector2();
    const bool rotating = angle != 0.0f;
    // Measured only when needed: without rotation the centre is not used.
    if (rotating && !centre) c = GetTextSize(text) * 0.5f;
    aVector2 g = c;
    aVector2 pen = position;
    const float advance = static_cast<float>(d.mLineHeight) + d.mLineSpacing;
    const aFontDetail::aGlyph* previous = nullptr;
    for (size_t i = 0; i < text.size(); ++i) {
        const wchar_t ch = text[i];
        if (IsLineBreak(ch)) {
            if (ch == 13 && i + 1 < text.size() && text[i + 1] == 10) ++i;
            pen.x = position.x;
            pen.y += advance * s.y;
            g.x = c.x;
            // Follows the pen in unscaled pixels; with a negative scale the pen moves up, so the
            // centre moves down.
            g.y += s.y >= 0.0f ? -advance : advance;
            previous = nullptr;
            continue;
        }
        const aFontDetail::aGlyph& glyph = d.GetGlyph(static_cast<uint32_t>(ch));
        if (previous)
            pen.x += (static_cast<float>(glyph.GetKerning(previous->code) + previous->spaceAfter) + d.mCharSpacing +
                      static_cast<float>(glyph.spaceBefore)) *
                     s.x;
        // With scale 2, a centre at 20 and the pen 30 further on, the glyph's centre is 20 - 15 =
        // 5.
        if (rotating) g.x = c.x - (pen.x - position.x) / std::fabs(s.x);
        if (glyph.image) {
            const aVector2* glyphCentre = rotating ? &g : nullptr;
            if (integerPosition)
                glyph.image->DrawAt(IntegerPosition(pen.x), IntegerPosition(pen.y), &glyph.rect, color, &s, angle,
                                    glyphCentre);
            else
                glyph.image->Draw(pen.x, pen.y, &glyph.rect, color, &s, angle, glyphCentre);
        }
        pen.x += static_cast<float>(glyph.rect.width) * s.x;
        previous = &glyph;
    }
}

// The rectangle is x, y, width, height. Alignment becomes a shift of the start position, and the
// whole text moves as one block; lines are not aligned singly.
void aFont::DrawTextInRect(const float rect[4], const std::wstring& text, int horzAlign, int vertAlign,
                           bool integerPosition, uint32_t color, const aVector2* scale, float angle,
                           const aVector2* centre)
{
    if (text.empty() || !mData || (scale && (scale->x == 0.0f || scale->y == 0.0f))) return;
    aVector2 position(rect[0], rect[1]);
    aVector2 c = centre ? *centre : aVector2(rect[2] * 0.5f, rect[3] * 0.5f);
    const aVector2 s = scale ? *scale : aVector2(1.0f, 1.0f);
    if (horzAlign != 0 || vertAlign != 0) {
        const aVector2 size = GetTextSize(text) * s;
        aVector2 shift;
        // Text 40 wide in a rectangle of 100 shifts by 30 when centred and by 60 when
        // right-aligned. Wider text gives a negative shift and sticks out.
        if (horzAlign == 1) shift.x = (rect[2] - size.x) * 0.5f;
        else if (horzAlign == 2) shift.x = rect[2] - size.x;
        if (vertAlign == 1) shift.y = (rect[3] - size.y) * 0.5f;
        else if (vertAlign == 2) shift.y = rect[3] - size.y;
        position += shift;
        // The centre counts from the text's start, so it moves back by the shift to keep its place
        // on screen: at scale 1, a centre of 50 with a shift of 30 becomes 20.
        if (angle != 0.0f) c -= aVector2(shift.x / std::fabs(s.x), shift.y / std::fabs(s.y));
    }
    // The centre is passed each time, so DrawText does not fall back on the text's own middle.
    DrawText(position, text, integerPosition, color, &s, angle, &c);
}

} // namespace Qorv
