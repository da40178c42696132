/*
 * Breaks a text into lines for a box and draws them glyph by glyph. The setters record values and
 * mark the layout stale where needed. SetStyle settles which values apply, the sprite's own or the
 * style's, and when the layout is affected runs Format, which cuts the lines, and then Measure,
 * which derives text size, box size and fitting lines from them. Draw uses the stored lines and
 * does no layout, so SetStyle has to follow SetText before the new text shows properly.
 */
#include "qorv/gfx/a_text_sprite.h"

#include "qorv/gfx/a_image.h"
#include "qorv/gfx/a_font.h"
#include "qorv/log/a_log.h"
#include "qorv_base/math/a_float_convert.h"

#include <algorithm>

namespace Qorv {

namespace {

constexpr wchar_t kBlank = 32;
constexpr wchar_t kReturn = 13;
constexpr wchar_t kFeed = 10;

// A pen coordinate raised by 0.5 and truncated to a whole pixel; beyond the 32-bit range it is held at
// its ends, and one that is not a number gives 0.
float SnapToPixel(float value)
{
    return static_cast<float>(Math::SaturatingCast<int32_t>(value + 0.5f));
}

bool IsBreak(wchar_t c)
{
    return c == kReturn || c == kFeed;
}

uint32_t Code(wchar_t c)
{
    return static_cast<uint32_t>(c);
}

aFontDetail::aQorvFontData* FontData(aFont* font)
{
    return font ? font->GetData().get() : nullptr;
}

} // namespace

aTextSprite::aTextSprite(const std::wstring& text, uint16_t width, uint16_t height, bool clip)
    : mText(text), mBoxWidth(width), mBoxHeight(height), mAutoWidth(width == 0), mAutoHeight(height == 0),
      mClip(clip), mMustReformat(!text.empty())
{
}

void aTextSprite::SetText(const std::wstring& text)
{
    mText = text;
    mMustReformat = true;
}

void aTextSprite::SetSize(uint16_t width, uint16_t height, bool clip)
{
    mAutoWidth = width == 0;
    mAutoHeight = height == 0;
    if (mBoxWidth != width || mBoxHeight != height)
        mMustReformat = true;
    // A zero size is automatic: the text's last measured size stands in until Measure adds the
    // indents.
    mBoxWidth = width ? width : mTextWidth;
    mBoxHeight = height ? height : mTextHeight;
    mClip = clip;
}

void aTextSprite::SetIndent(uint16_t x, uint16_t y)
{
    if (x == mIndentX && y == mIndentY)
        return;
    mIndentX = x;
    mIndentY = y;
    // With an automatic width nothing wraps, so the lines stay and the box is just resized: indent
    // 5 around a text 80 wide gives 90. With a fixed width the indent changes the room for the
    // lines, which have to be cut again.
    if (mAutoWidth) {
        mBoxWidth = 2.0f * x + mTextWidth;
        if (mAutoHeight)
            mBoxHeight = 2.0f * y + mTextHeight;
    } else {
        mMustReformat = true;
    }
}

void aTextSprite::SetStyle(const aTextStyle* style)
{
    // The pointer is kept, and Draw reads colour, snapping and alignment through it, so the style
    // has to outlive that use. Changing those needs no new layout, which is why they are not
    // compared below.
    mStyle = style;
    aFont* font = Own(TEXT_FONT) ? mFont : style->GetFont();
    const float scale = Own(TEXT_SCALE) ? mScale : style->GetScale();
    const float lineSpacing = Own(TEXT_LINE_SPACING) ? mLineSpacing : style->GetLineSpacing();
    const float charSpacing = Own(TEXT_CHAR_SPACING) ? mCharSpacing : style->GetCharSpacing();
    const bool wordWrap = Own(TEXT_WORD_WRAP) ? mWordWrap : style->GetWordWrap();
    if (!mMustReformat && font == mUsedFont && scale == mUsedScale && lineSpacing == mUsedLineSpacing &&
        charSpacing == mUsedCharSpacing && wordWrap == mUsedWordWrap)
        return;
    mUsedFont = font;
    mUsedScale = scale;
    mUsedLineSpacing = lineSpacing;
    mUsedCharSpacing = charSpacing;
    mUsedWordWrap = wordWrap;
    mMustReformat = false;
    // Format must come first, as Measure takes its figures from the finished lines.
    Format();
    Measure();
}

void aTextSprite::Measure()
{
    const aFontDetail::aQorvFontData* data = FontData(mUsedFont);
    const float lineHeight = data ? mUsedScale * static_cast<float>(data->mLineHeight) : 0.0f;
    const float between = data ? mUsedScale * (data->mLineSpacing + mUsedLineSpacing) : 0.0f;
    mTextWidth = 0.0f;
    mTextHeight = 0.0f;
    mFitLines = 0;
    // Gaps count between lines and not after the last: three lines of height 20 with a gap of 2
    // reach 20, 42 and 64. In a fixed box 45 high two of them fit.
    for (std::size_t i = 0; i < mLines.size(); ++i) {
        mTextWidth = std::max(mTextWidth, mLines[i].width);
        if (i > 0)
            mTextHeight += between;
        mTextHeight += lineHeight;
        if (mBoxHeight >= mTextHeight)
            ++mFitLines;
    }
    if (mAutoHeight) {
        mFitLines = static_cast<uint32_t>(mLines.size());
        mBoxHeight = 2.0f * mIndentY + mTextHeight;
    }
    if (mAutoWidth)
        mBoxWidth = 2.0f * mIndentX + mTextWidth;
}

void aTextSprite::Format()
{
    mLines.clear();
    aFontDetail::aQorvFontData* data = FontData(mUsedFont);
    if (mText.empty() || !data)
        return;
    const float available = mBoxWidth - 2.0f * mIndentX;
    const bool wrap = mUsedWordWrap && !mAutoWidth;
    const std::size_t size = mText.size();
    std::size_t start = 0;
    // Each pass cuts one line and moves start on. It cannot stall: wrapping needs at least one
    // glyph on the line, and an empty line stands before a break character, which is then skipped.
    while (start < size) {
        float width = 0.0f;
        uint32_t length = 0;
        uint32_t blanks = 0;
        bool hasBreak = false;
        float breakWidth = 0.0f;
        uint32_t breakLength = 0;
        uint32_t breakBlanks = 0;
        float carry = 0.0f;
        bool leading = true;
        const aFontDetail::aGlyph* previous = nullptr;
        std::size_t i = start;
        for (; i < size; ++i) {
            const wchar_t c = mText[i];
            if (IsBreak(c))
                break;
            const aFontDetail::aGlyph& glyph = data->GetGlyph(Code(c));
            float advance = glyph.rect.width;
            // The first glyph counts with its width alone. Draw adds up the same spacing, so the
            // two sums have to be changed together.
            if (length > 0)
                advance += carry + static_cast<float>(glyph.GetKerning(Code(mText[i - 1]))) +
                           static_cast<float>(previous->spaceAfter) + data->mCharSpacing + mUsedCharSpacing +
                           static_cast<float>(glyph.spaceBefore);
            const float w = mUsedScale * advance;
            if (wrap && length > 0 && width + w > available)
                break;
            if (c == kBlank && !leading) {
                // Remembered at the first blank of a run, before it is counted, so trailing blanks
                // stay out of the width. If "aa bb cc" overflows at the last c, the line becomes
                // "aa bb" with one blank, and the next starts at "cc".
                if (mText[i - 1] != kBlank) {
                    hasBreak = true;
                    breakWidth = width;
                    breakLength = length;
                    breakBlanks = blanks;
                }
                ++blanks;
            } else if (c != kBlank) {
                leading = false;
            }
            // A zero or negative advance does not shrink the line; it is carried, in unscaled
            // units, into the next glyph: at scale 1, -3 followed by 10 adds 7.
            if (w > 0.0f) {
                width += w;
                carry = 0.0f;
            } else {
                carry = mUsedScale != 0.0f ? w / mUsedScale : 0.0f;
            }
            ++length;
            previous = &glyph;
        }
        // A word was cut: the line ends at the last blank before it.
        if (i < size && hasBreak && mText[i] != kBlank && !IsBreak(mText[i])) {
            width = breakWidth;
            length = breakLength;
            blanks = breakBlanks;
        }
        Line line{static_cast<uint32_t>(start), length, width, 0.0f};
        const std::size_t next = start + length;
        // Spare room is shared among the blanks of a line ended by wrapping: 100 available, 88
        // used and 4 blanks give 3 each. The last line and one before a break character keep 0.
        if (wrap && next < size && blanks > 0 && available - width != 0.0f && !IsBreak(mText[next]))
            line.justify = (available - width) / static_cast<float>(blanks);
        mLines.push_back(line);
        start = next;
        if (start < size && IsBreak(mText[start])) {
            // Return plus feed is one break, so both are skipped together. A break at the very end
            // of the text adds no empty line.
            start += (mText[start] == kReturn && start + 1 < size && mText[start + 1] == kFeed) ? 2 : 1;
        } else {
            while (start < size && mText[start] == kBlank)
                ++start;
        }
    }
}

bool aTextSprite::IsTextFit() const
{
    if (!mAutoWidth && mBoxWidth < 2.0f * mIndentX + mTextWidth)
        return false;
    if (!mAutoHeight && mBoxHeight < 2.0f * mIndentY + mTextHeight)
        return false;
    return true;
}

uint32_t aTextSprite::GetFitFormattedLines() const
{
    if (mMustReformat)
        Log::SoftAssertFailed("Qorv::aTextSprite::GetFitFormattedLines", "mMustReformat == false",
                              "gfx/a_text_sprite.cpp", 144);
    return mFitLines;
}

float aTextSprite::GetLineWidth(std::size_t index) const
{
    return index < mLines.size() ? mLines[index].width : 0.0f;
}

void aTextSprite::Draw(const aVector2& position, const aVector2* scale, float angle, const aVector2* centre) const
{
    aFontDetail::aQorvFontData* data = FontData(mUsedFont);
    if (!data)
        return;
    const uint32_t colour = Own(TEXT_COLOUR) ? mColour : mStyle->GetColour();
    const bool snap = Own(TEXT_PIXEL_SNAP) ? mPixelSnap : mStyle->GetPixelSnap();
    const int32_t hAlign = Own(TEXT_HALIGN) ? mHAlign : mStyle->GetHAlign();
    const int32_t vAlign = Own(TEXT_VALIGN) ? mVAlign : mStyle->GetVAlign();
    const aVector2 s = scale ? *scale : aVector2(1.0f, 1.0f);
    // sx and sy turn font units into pixels. Box and indents are not in font units, and line
    // widths and justify already contain the used scale, so those take s alone.
    const float sx = s.x * mUsedScale;
    const float sy = s.y * mUsedScale;
    const aVector2 glyphScale(sx, sy);

    const float clipLeft = s.x * mIndentX + position.x - 0.1f;
    const float clipRight = (mBoxWidth - mIndentX) * s.x + position.x + 0.1f;
    const float clipTop = s.y * mIndentY + position.y;
    const float clipBottom = (mBoxHeight - mIndentY) * s.y + position.y + 0.1f;

    // The whole text turns about position + turn * (sx, sy).
    aVector2 turn;
    const bool rotate = angle != 0.0f && sx != 0.0f && sy != 0.0f;
    if (rotate) {
        // Put into font units: a 200 x 40 box at text scale 2 turns about (50, 10).
        turn = centre ? *centre : aVector2(mBoxWidth, mBoxHeight) * 0.5f;
        if (mUsedScale != 0.0f)
            turn = turn / mUsedScale;
    }

    float y = position.y;
    if (vAlign == 0)
        y += s.y * mIndentY;
    else if (vAlign == 1)
        y += (mBoxHeight - mTextHeight) * 0.5f * s.y;
    else if (vAlign == 2)
        y += (mBoxHeight - mIndentY - mTextHeight) * s.y;
    const float lineHeight = static_cast<float>(data->mLineHeight) * sy;
    const float pitch = (mUsedLineSpacing + data->mLineSpacing) * sy + lineHeight;

    for (std::size_t l = 0; l < mLines.size(); ++l, y += pitch) {
        const Line& line = mLines[l];
        if (mClip) {
            // Lines that would be cut at the top or bottom are left out whole; the loop header
            // still advances y past a skipped one.
            if (y < clipTop)
                continue;
            if (y + lineHeight > clipBottom)
                break;
        }
        float offset = 0.0f;
        if (hAlign == 0 || hAlign == 3)
            offset = mIndentX;
        else if (hAlign == 1)
            offset = (mBoxWidth - line.width) * 0.5f;
        else if (hAlign == 2)
            offset = mBoxWidth - mIndentX - line.width;
        float x = position.x + s.x * offset;
        bool leading = true;
        const aFontDetail::aGlyph* previous = nullptr;
        // The lines may date from an older, longer text when SetText was called after the last
        // layout, hence the limit.
        const std::size_t end = std::min<std::size_t>(static_cast<std::size_t>(line.start) + line.length, mText.size());
        for (std::size_t i = line.start; i < end; ++i) {
            const wchar_t c = mText[i];
            const aFontDetail::aGlyph& glyph = data->GetGlyph(Code(c));
            if (previous)
                x += (static_cast<float>(glyph.GetKerning(Code(mText[i - 1]))) + static_cast<float>(previous->spaceAfter) +
                      data->mCharSpacing + mUsedCharSpacing + static_cast<float>(glyph.spaceBefore)) *
                     sx;
            // A glyph crossing the right edge ends the line, whereas one starting left of the clip
            // edge is merely not drawn and still moves the pen.
            if (mClip && x + glyph.rect.width * sx > clipRight)
                break;
            if ((!mClip || x >= clipLeft) && glyph.image) {
                const aVector2 at = snap ? aVector2(SnapToPixel(x), SnapToPixel(y)) : aVector2(x, y);
                aVector2 glyphCentre;
                // The glyphs turn about one common point, given relative to each glyph's own
                // corner: with turn at (50, 10), a scale of 2 and the glyph 40 pixels along, that
                // is (30, 10).
                if (rotate)
                    glyphCentre = turn - (aVector2(x, y) - position) / glyphScale;
                glyph.image->Draw(at, &glyph.rect, colour, &glyphScale, angle, rotate ? &glyphCentre : nullptr, 0);
            }
            x += glyph.rect.width * sx;
            // Blanks ahead of the first word get no extra room, just as Format did not count them.
            if (c != kBlank)
                leading = false;
            else if (!leading && hAlign == 3)
                x += line.justify * s.x;
            previous = &glyph;
        }
    }
}

} // namespace Qorv
