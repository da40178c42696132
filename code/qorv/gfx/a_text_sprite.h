#pragma once
// A text laid out in a box with a bitmap font and drawn glyph by glyph: line breaks, word wrap at blanks,
// left / centred / right / justified lines, top / middle / bottom placement, a box that follows the text
// or is fixed (with indents), and clipping to a fixed box. Its look comes from its own values or from a
// chain of text styles, property by property.
#include "qorv/util/a_vector2.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Qorv {

class aFont;

// Property bits of a style's overrides and a text sprite's own values.
enum aTextProperty : uint32_t {
    TEXT_FONT = 0x1,
    TEXT_SCALE = 0x2,
    TEXT_HALIGN = 0x4,
    TEXT_VALIGN = 0x8,
    TEXT_LINE_SPACING = 0x10,
    TEXT_CHAR_SPACING = 0x20,
    TEXT_COLOUR = 0x40,
    TEXT_PIXEL_SNAP = 0x80,
    TEXT_WORD_WRAP = 0x100,
};

// Horizontal alignment: 0 left, 1 centred, 2 right, 3 justified. Vertical: 0 top, 1 middle, 2 bottom.
struct aTextStyle {
    std::wstring name;
    uint32_t overrides = 0;        // properties this record sets; the others come from the parent
    const aTextStyle* parent = nullptr; // not owned
    aFont* font = nullptr;         // not owned
    float scale = 1.0f;
    int32_t hAlign = 0;
    int32_t vAlign = 0;
    float lineSpacing = 0.0f;
    float charSpacing = 0.0f;
    uint32_t colour = 0xFFFFFFFF;
    bool pixelSnap = false;
    bool wordWrap = false;

    aFont* GetFont() const { return Own(TEXT_FONT) ? font : parent->GetFont(); }
    float GetScale() const { return Own(TEXT_SCALE) ? scale : parent->GetScale(); }
    int32_t GetHAlign() const { return Own(TEXT_HALIGN) ? hAlign : parent->GetHAlign(); }
    int32_t GetVAlign() const { return Own(TEXT_VALIGN) ? vAlign : parent->GetVAlign(); }
    float GetLineSpacing() const { return Own(TEXT_LINE_SPACING) ? lineSpacing : parent->GetLineSpacing(); }
    float GetCharSpacing() const { return Own(TEXT_CHAR_SPACING) ? charSpacing : parent->GetCharSpacing(); }
    uint32_t GetColour() const { return Own(TEXT_COLOUR) ? colour : parent->GetColour(); }
    bool GetPixelSnap() const { return Own(TEXT_PIXEL_SNAP) ? pixelSnap : parent->GetPixelSnap(); }
    bool GetWordWrap() const { return Own(TEXT_WORD_WRAP) ? wordWrap : parent->GetWordWrap(); }

private:
    bool Own(uint32_t bit) const { return !parent || (overrides & bit); }
};

class aTextSprite {
public:
    struct Line {
        uint32_t start = 0;   // index of the first character in the text
        uint32_t length = 0;  // characters
        float width = 0.0f;   // layout units, scale included
        float justify = 0.0f; // extra space after each blank when drawn justified
    };

    // A width or height of 0 makes the box follow the text in that direction.
    explicit aTextSprite(const std::wstring& text = L"", uint16_t width = 0, uint16_t height = 0, bool clip = false);

    void SetText(const std::wstring& text);
    void SetSize(uint16_t width, uint16_t height, bool clip);
    void SetIndent(uint16_t x, uint16_t y);
    // Resolves the look and lays the text out when it changed; the only operation that lays out.
    void SetStyle(const aTextStyle* style);
    bool IsTextFit() const;
    // The number of leading lines inside the box height (stale while a layout is due).
    uint32_t GetFitFormattedLines() const;
    float GetLineWidth(std::size_t index) const;
    void Draw(const aVector2& position, const aVector2* scale = nullptr, float angle = 0.0f,
              const aVector2* centre = nullptr) const;

    const std::wstring& GetText() const { return mText; }
    float GetTextWidth() const { return mTextWidth; }
    float GetTextHeight() const { return mTextHeight; }
    float GetBoxWidth() const { return mBoxWidth; }
    float GetBoxHeight() const { return mBoxHeight; }
    const std::vector<Line>& GetLines() const { return mLines; }
    bool MustReformat() const { return mMustReformat; }

    // The sprite's own values; a property is taken from here when no style is set or its bit is in
    // mOwnBits.
    uint32_t mOwnBits = 0;
    aFont* mFont = nullptr;
    float mScale = 1.0f;
    int32_t mHAlign = 0;
    int32_t mVAlign = 0;
    float mLineSpacing = 0.0f;
    float mCharSpacing = 0.0f;
    uint32_t mColour = 0xFFFFFFFF;
    bool mPixelSnap = false;
    bool mWordWrap = false;

private:
    bool Own(uint32_t bit) const { return !mStyle || (mOwnBits & bit); }
    void Format();
    void Measure();

    std::wstring mText;
    float mTextWidth = 0.0f;
    float mTextHeight = 0.0f;
    float mBoxWidth = 0.0f;
    float mBoxHeight = 0.0f;
    bool mAutoWidth = false;
    bool mAutoHeight = false;
    bool mClip = false;
    uint16_t mIndentX = 0;
    uint16_t mIndentY = 0;
    const aTextStyle* mStyle = nullptr;
    std::vector<Line> mLines;
    uint32_t mFitLines = 0;
    aFont* mUsedFont = nullptr;
    float mUsedScale = 1.0f;
    float mUsedLineSpacing = 0.0f;
    float mUsedCharSpacing = 0.0f;
    bool mUsedWordWrap = false;
    bool mMustReformat = false;
};

} // namespace Qorv
