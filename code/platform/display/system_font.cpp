/*
 * Finds, measures and draws text in a system font. Create asks fontconfig for a file, opens it
 * with FreeType and sizes it; until that succeeds Measure and DrawText return zero. Both walk the
 * text and get each glyph from Impl::Find, which renders it at first use into one shared atlas and
 * remembers its place and advance. DrawText then sends clipped pieces of the atlas as sprites.
 * Find may empty the atlas and the glyph map when no room is left, so a glyph pointer holds just
 * until the next Find.
 */
#include "platform/display/system_font.h"

#include "platform/system/text.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SYNTHESIS_H
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cstring>
#include <mutex>

namespace Qorv::Platform {

namespace {

constexpr uint32_t kAtlasSide = 512;

std::mutex gFontconfigMutex;

// The font file fontconfig offers for the face; also whether the file has the asked weight and slant.
bool FindFontFile(const std::wstring& face, bool bold, bool italic, std::string& file, int& index, bool& isBold,
                  bool& isItalic)
{
    std::lock_guard lock(gFontconfigMutex);
    // Loaded once and kept for later calls; a failed load is kept too, so every later call then
    // returns false.
    static FcConfig* config = FcInitLoadConfigAndFonts();
    if (!config) return false;
    FcPattern* pattern = FcPatternCreate();
    const std::string family = ToUtf8(face.empty() ? L"sans-serif" : face);
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    // Both substitutions must come before FcFontMatch, which expects a pattern with the
    // configuration's rules and the default values filled in.
    FcConfigSubstitute(config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(config, pattern, &result);
    FcPatternDestroy(pattern);
    if (!match) return false;
    FcChar8* path = nullptr;
    bool ok = FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch && path;
    if (ok) {
        // The path belongs to the match pattern, so it is copied before the pattern is destroyed.
        file = reinterpret_cast<const char*>(path);
        index = 0;
        FcPatternGetInteger(match, FC_INDEX, 0, &index);
        // These presets stand when the file's pattern gives no integer weight or slant.
        int weight = FC_WEIGHT_REGULAR, slant = FC_SLANT_ROMAN;
        FcPatternGetInteger(match, FC_WEIGHT, 0, &weight);
        FcPatternGetInteger(match, FC_SLANT, 0, &slant);
        // The match is the closest font, not an exact one. Demi-bold already counts as bold and
        // oblique as italic, so Create does not thicken or slant such a file again.
        isBold = weight >= FC_WEIGHT_DEMIBOLD;
        isItalic = slant != FC_SLANT_ROMAN;
    }
    FcPatternDestroy(match);
    return ok;
}

struct Glyph {
    // Place in the atlas; width 0 for a glyph without pixels, such as a space, which still has an
    // advance.
    ShortRect source;
    // Offset in pixels from the pen to the bitmap's left edge; top is the height of its upper edge
    // above the baseline.
    int32_t left = 0;
    int32_t top = 0;
    int32_t advance = 0;
};

} // namespace

struct SystemFont::Impl {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    bool emboldenSynthetic = false;
    bool obliqueSynthetic = false;
    int32_t ascent = 0;
    int32_t lineHeight = 0;
    Texture atlas;
    // Next free spot of the current row and the height of its tallest glyph so far. The pen starts
    // at 1 to leave a blank pixel at the border.
    uint32_t penX = 1, penY = 1, rowHeight = 0;
    std::map<wchar_t, Glyph> glyphs;

    // The face goes before the library that owns it. Null checks let a half-finished Create drop
    // its Impl at any step.
    ~Impl()
    {
        if (face) FT_Done_Face(face);
        if (library) FT_Done_FreeType(library);
    }

    // Returns null when the glyph cannot be loaded, rendered or fitted; nothing is stored then, so
    // the next call tries again.
    const Glyph* Find(wchar_t c)
    {
        if (auto it = glyphs.find(c); it != glyphs.end()) return &it->second;
        // Embedded bitmaps are skipped because the synthetic slant below works on outlines.
        if (FT_Load_Char(face, static_cast<FT_ULong>(c), FT_LOAD_DEFAULT | FT_LOAD_NO_BITMAP) != 0) return nullptr;
        FT_GlyphSlot slot = face->glyph;
        // Both effects change the outline, so they have to come before rendering.
        if (emboldenSynthetic) FT_GlyphSlot_Embolden(slot);
        if (obliqueSynthetic) FT_GlyphSlot_Oblique(slot);
        if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0) return nullptr;
        const FT_Bitmap& bitmap = slot->bitmap;
        Glyph g;
        g.left = slot->bitmap_left;
        g.top = slot->bitmap_top;
        // FreeType advances are in 1/64 pixel; adding 32 rounds to the nearest pixel: 611 gives
        // 643 >> 6 = 10. Read after emboldening, which can widen the advance.
        g.advance = static_cast<int32_t>((slot->advance.x + 32) >> 6);
        const uint32_t w = bitmap.width, h = bitmap.rows;
        if (w && h) {
            // With a blank pixel on both sides the largest glyph is 510 pixels. Refusing larger
            // ones here means that a glyph fits once the atlas has been emptied.
            if (w + 2 > kAtlasSide || h + 2 > kAtlasSide) return nullptr;
            // Start a new row when the glyph and its blank pixel pass the edge: penX 500 and width
            // 12 give 513 > 512. A row of height 18 at penY 1 puts the next one at 20.
            if (penX + w + 1 > kAtlasSide) {
                penX = 1;
                penY += rowHeight + 1;
                rowHeight = 0;
            }
            if (penY + h + 1 > kAtlasSide) {
                // Atlas full: start again (the glyphs in use are made again on demand).
                glyphs.clear();
                atlas.CreateEmpty(kAtlasSide, kAtlasSide);
                penX = penY = 1;
                rowHeight = 0;
            }
            g.source = {static_cast<int16_t>(penX), static_cast<int16_t>(penY), static_cast<uint16_t>(w),
                        static_cast<uint16_t>(h)};
            LockedRect lr = atlas.Lock(&g.source, false);
            if (!lr.bits) return nullptr;
            for (uint32_t y = 0; y < h; ++y) {
                // The pitch is signed and can differ from the width, so rows are stepped by it.
                const uint8_t* src = bitmap.buffer + static_cast<ptrdiff_t>(y) * bitmap.pitch;
                auto* dst = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(lr.bits) + static_cast<size_t>(y) * lr.pitch);
                for (uint32_t x = 0; x < w; ++x) {
                    // Mono bitmaps hold 8 pixels per byte, highest bit first: x = 10 is bit 5 of
                    // byte 1. Otherwise there is one coverage byte per pixel.
                    const uint8_t coverage = bitmap.pixel_mode == FT_PIXEL_MODE_MONO
                                                 ? ((src[x >> 3] >> (7 - (x & 7))) & 1 ? 255 : 0)
                                                 : src[x];
                    // White with coverage as alpha, so modulating by the vertex colour gives the
                    // text colour and scales its alpha.
                    dst[x] = (static_cast<uint32_t>(coverage) << 24) | 0xFFFFFFu;
                }
            }
            atlas.Unlock();
            penX += w + 1;
            rowHeight = std::max(rowHeight, h);
        }
        return &(glyphs[c] = g);
    }
};

SystemFont::SystemFont() = default;
SystemFont::~SystemFont() = default;

bool SystemFont::Create(const std::wstring& face, int32_t height, int32_t weight, bool italic)
{
    // The old font goes first, so a failed Create leaves no font and an empty file path.
    Release();
    const bool bold = weight >= 700;
    std::string file;
    int index = 0;
    bool fileBold = false, fileItalic = false;
    if (!FindFontFile(face, bold, italic, file, index, fileBold, fileItalic)) return false;
    auto impl = std::make_unique<Impl>();
    if (FT_Init_FreeType(&impl->library) != 0) return false;
    if (FT_New_Face(impl->library, file.c_str(), index, &impl->face) != 0) return false;
    if (height == 0) height = -16;
    FT_UInt pixels = 0;
    if (height < 0) {
        pixels = static_cast<FT_UInt>(-height);
    } else {
        // Cell height: scale the em so that ascender + descender fill it.
        const FT_Face f = impl->face;
        // FreeType's descender is normally negative, so the subtraction adds the two. With 1000
        // units per em, ascender 900 and descender -300, a height of 24 gives 24 * 1000 / 1200 =
        // 20 pixels.
        const int cell = f->ascender - f->descender;
        pixels = static_cast<FT_UInt>(std::max(1, cell > 0 ? height * f->units_per_EM / cell : height));
    }
    if (FT_Set_Pixel_Sizes(impl->face, 0, pixels) != 0) return false;
    impl->emboldenSynthetic = bold && !fileBold;
    impl->obliqueSynthetic = italic && !fileItalic;
    // 1/64 pixels rounded up, so that a fraction of a row is not cut off: 928 (14.5) gives 15.
    impl->ascent = static_cast<int32_t>((impl->face->size->metrics.ascender + 63) >> 6);
    impl->lineHeight = static_cast<int32_t>((impl->face->size->metrics.height + 63) >> 6);
    if (!impl->atlas.CreateEmpty(kAtlasSide, kAtlasSide)) return false;
    mImpl = std::move(impl);
    mFile = file;
    return true;
}

void SystemFont::Release()
{
    mImpl.reset();
    mFile.clear();
}

bool SystemFont::IsCreated() const { return mImpl != nullptr; }

// The width is that of the widest line and the height counts line breaks, so "ab\nc" is two lines
// high and empty text is one. Characters without a glyph add nothing.
Point SystemFont::Measure(const std::wstring& text)
{
    if (!mImpl) return {};
    int32_t width = 0, line = 0, lines = 1;
    for (wchar_t c : text) {
        if (c == L'\n') {
            ++lines;
            line = 0;
            continue;
        }
        if (const Glyph* g = mImpl->Find(c)) line += g->advance;
        width = std::max(width, line);
    }
    return {width, lines * mImpl->lineHeight};
}

int32_t SystemFont::DrawText(RenderDevice& device, const std::wstring& text, const Rect& rect, uint32_t argb)
{
    if (!mImpl || text.empty()) return 0;
    const RenderState saved = device.GetRenderState();
    RenderState state = saved;
    state.blend = true;
    state.src = BlendFactor::SrcAlpha;
    state.dest = BlendFactor::InvSrcAlpha;
    state.colorOp = ColorOp::Modulate;
    // An alpha test could drop the faint edge pixels. Filtering is off because glyphs are drawn
    // unscaled at whole pixels.
    state.alphaTest = false;
    state.linearFilter = false;
    device.SetRenderState(state);

    int32_t penX = rect.left;
    int32_t baseline = rect.top + mImpl->ascent;
    int32_t lines = 1;
    for (wchar_t c : text) {
        if (c == L'\n') {
            penX = rect.left;
            baseline += mImpl->lineHeight;
            ++lines;
            continue;
        }
        const Glyph* g = mImpl->Find(c);
        if (!g) continue;
        // The part of the glyph inside the rectangle.
        int32_t x0 = penX + g->left, y0 = baseline - g->top;
        int32_t x1 = x0 + g->source.width, y1 = y0 + g->source.height;
        // Cut to the rectangle and move the source by the same amount: with rect.left 10, a glyph
        // at x0 = 7 of width 8 is drawn at 10 from source.x + 3, 5 pixels wide.
        const int32_t cx0 = std::max(x0, rect.left), cy0 = std::max(y0, rect.top);
        const int32_t cx1 = std::min(x1, rect.right), cy1 = std::min(y1, rect.bottom);
        if (g->source.width && cx0 < cx1 && cy0 < cy1) {
            ShortRect src{static_cast<int16_t>(g->source.x + (cx0 - x0)), static_cast<int16_t>(g->source.y + (cy0 - y0)),
                          static_cast<uint16_t>(cx1 - cx0), static_cast<uint16_t>(cy1 - cy0)};
            SpriteDraw s;
            s.texture = &mImpl->atlas;
            s.source = &src;
            s.x = static_cast<float>(cx0);
            s.y = static_cast<float>(cy0);
            s.color = argb;
            device.DrawSprite(s);
        }
        penX += g->advance;
    }
    device.SetRenderState(saved);
    // Lines clipped away entirely count as well.
    return lines * mImpl->lineHeight;
}

} // namespace Qorv::Platform
