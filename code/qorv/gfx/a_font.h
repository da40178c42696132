#pragma once
// The "Font" kind: a bitmap font from a "*.font" file whose glyphs are rectangles of one "Image"
// resource of the same group. Measures and draws text glyph by glyph through aImage::Draw, with
// character and line spacing, kerning, scale, rotation about a common centre and alignment in a
// rectangle. A character without glyph draws as a white box and is reported once, when the font data
// goes.
//
// Load may run on a loading thread; measuring and drawing run on the main thread (GetGlyph records
// missing characters and may make the fallback image).
#include "qorv/gfx/a_image.h"
#include "qorv/resources_manager/a_resource.h"
#include "qorv/util/a_short_rect.h"
#include "qorv/util/a_vector2.h"

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>

namespace Qorv {

namespace aFontDetail {

struct aGlyph {
    uint16_t code = 0;
    aImage* image = nullptr; // the font's texture, not owned; null when it was not found
    aShortRect rect;         // source rectangle in the texture
    int32_t spaceBefore = 0;
    int32_t spaceAfter = 0;
    std::map<uint16_t, int32_t> kerning; // code of the preceding character -> pixels

    // Pixels added after the preceding character (a code point); 0 when there is no pair.
    int32_t GetKerning(uint32_t previous) const;
};

class aBaseFontData {
public:
    aBaseFontData() = default;
    aBaseFontData(const aBaseFontData&) = delete;
    aBaseFontData& operator=(const aBaseFontData&) = delete;
    // Logs the characters that were asked for but missing.
    virtual ~aBaseFontData();

    virtual bool AddDependenciesToTask(const aFileSystem::aPath& path, const aFileSystem::aPath& baseFolder,
                                       const std::wstring& group, bool& waitForPrevious) = 0;
    virtual bool Load(aFileSystem::aMemFile& data, const std::wstring& group) = 0;
    virtual bool LoadFromFile(const aFileSystem::aPath& path, const std::wstring& group) = 0;

    // The glyph of the code point, else the fallback glyph (the code is then recorded as missing). Glyphs
    // have 16-bit codes: a code point above U+FFFF has none.
    const aGlyph& GetGlyph(uint32_t code);
    const aGlyph* FindGlyph(uint32_t code) const;

    std::wstring mName;
    uint32_t mLineHeight = 0; // the greatest glyph height
    float mCharSpacing = 0.0f;
    float mLineSpacing = 0.0f;
    std::map<uint16_t, aGlyph> mGlyphs;
    std::shared_ptr<aImage> mFallbackImage;
    std::unique_ptr<aGlyph> mFallbackGlyph;
    std::set<uint32_t> mMissing;
};

// The reader of the "*.font" format.
class aQorvFontData : public aBaseFontData {
public:
    bool AddDependenciesToTask(const aFileSystem::aPath& path, const aFileSystem::aPath& baseFolder,
                               const std::wstring& group, bool& waitForPrevious) override;
    bool Load(aFileSystem::aMemFile& data, const std::wstring& group) override;
    bool LoadFromFile(const aFileSystem::aPath& path, const std::wstring& group) override;
};

} // namespace aFontDetail

// Alignment words of text properties (lower-cased first): "left" 0, "center" 1, "right" 2, "width" 3;
// "top" 0, "center" 1, "bottom" 2; any other word 0.
int TextHorzAlignFromString(const std::wstring& word);
int TextVertAlignFromString(const std::wstring& word);
// The same words under the names the scene objects use.
inline int ParseHorizontalAlignment(const std::wstring& word) { return TextHorzAlignFromString(word); }
inline int ParseVerticalAlignment(const std::wstring& word) { return TextVertAlignFromString(word); }

class aFont : public aResource {
public:
    const wchar_t* GetTypeName() const override { return ResKind::Font; }
    const wchar_t* GetFileMask() const override { return L"*.font"; }
    uint32_t GetAvgCreationSpeed(const std::wstring& extension) const override;
    // Queues the font's texture as an "Image" of the group; false for other extensions or without a
    // texture.
    bool AddDependenciesToTask(const aFileSystem::aPath& path, const aFileSystem::aPath& baseFolder,
                               const std::wstring& group, bool& waitForPrevious) override;
    bool Load(aFileSystem::aMemFile& data, const std::wstring& group, const aResPropertyList* properties,
              const std::wstring* argument) override;

    // Width of the widest line and height of all lines, unscaled; (0, 0) without data.
    aVector2 GetTextSize(const std::wstring& text);
    // Draws from the pen position; the centre (unscaled, relative to the position) is used only when
    // the angle is not 0 and defaults to the middle of the text.
    void DrawText(const aVector2& position, const std::wstring& text, bool integerPosition, uint32_t color,
                  const aVector2* scale = nullptr, float angle = 0.0f, const aVector2* centre = nullptr);
    // Aligned in the rectangle (x, y, width, height); turns about the rectangle's middle unless a centre
    // is given.
    void DrawTextInRect(const float rect[4], const std::wstring& text, int horzAlign, int vertAlign,
                        bool integerPosition, uint32_t color, const aVector2* scale = nullptr, float angle = 0.0f,
                        const aVector2* centre = nullptr);

    const std::shared_ptr<aFontDetail::aQorvFontData>& GetData() const { return mData; }

private:
    std::shared_ptr<aFontDetail::aQorvFontData> mData;
};

} // namespace Qorv
