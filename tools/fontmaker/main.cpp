// qorv_fontmaker: renders a TrueType font with FreeType into a ".font" file and its PNG glyph atlas.
//
//   qorv_fontmaker <font.ttf> <pixel size> <output folder> <name> [ranges]
//
// ranges: comma-separated hexadecimal code ranges, e.g. "20-7E,A0-FF,410-44F" (default "20-7E").
// Writes <output folder>/<name>.font and <output folder>/<name>.png. The atlas is white with the glyph
// coverage in alpha, so a draw colour tints the text.
#include <ft2build.h>
#include FT_FREETYPE_H
#include <png.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

// One rendered character. x, y, width and height give its cell in the atlas, while the bitmap
// fields and coverage hold the ink until it is copied there. before and after are signed pixel
// spaces around the cell, and before + width + after equals the advance.
struct Glyph {
    unsigned code = 0;
    int x = 0, y = 0, width = 0, height = 0, before = 0, after = 0;
    int bitmapLeft = 0, bitmapTop = 0;
    int bitmapWidth = 0, bitmapRows = 0;
    std::vector<unsigned char> coverage;
};

// Codes come out in the order written, and overlapping ranges give duplicates. A reversed range
// such as "7E-20" adds nothing, and codes above FFFF are cut off. An empty part, as in "20,,30",
// makes std::stoul throw, which main turns into exit code 2.
std::vector<unsigned> ParseRanges(const std::string& text)
{
    std::vector<unsigned> codes;
    std::stringstream in(text);
    std::string part;
    while (std::getline(in, part, ',')) {
        const auto dash = part.find('-');
        // Without a dash, find gives npos, so substr(0, npos) is the whole part and the range
        // holds a single code.
        const unsigned first = std::stoul(part.substr(0, dash), nullptr, 16);
        const unsigned last = dash == std::string::npos ? first : std::stoul(part.substr(dash + 1), nullptr, 16);
        for (unsigned c = first; c <= last && c <= 0xFFFF; ++c) codes.push_back(c);
    }
    return codes;
}

// rgba must hold width * height * 4 bytes with no gaps between rows, because a row stride of 0
// tells libpng the rows are tightly packed. Returns false when libpng fails.
bool WritePng(const std::string& path, int width, int height, const std::vector<unsigned char>& rgba)
{
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = width;
    image.height = height;
    image.format = PNG_FORMAT_RGBA;
    return png_image_write_to_file(&image, path.c_str(), 0, rgba.data(), 0, nullptr) != 0;
}

} // namespace

// Glyphs are all rendered before any is placed, since the atlas height is known only after
// packing. Exit code 2 means bad arguments, 1 a font or output failure.
int main(int argc, char** argv)
{
    if (argc < 5) {
        std::fprintf(stderr, "usage: %s <font.ttf> <pixel size> <output folder> <name> [ranges]\n", argv[0]);
        return 2;
    }
    const std::string fontPath = argv[1];
    const int pixelSize = std::atoi(argv[2]);
    const std::string folder = argv[3];
    const std::string name = argv[4];
    std::vector<unsigned> codes;
    try {
        codes = ParseRanges(argc > 5 ? argv[5] : "20-7E");
    } catch (const std::exception&) { // std::stoul on a word that is not a hexadecimal number
        std::fprintf(stderr, "bad code ranges: %s\n", argc > 5 ? argv[5] : "");
        return 2;
    }
    if (pixelSize <= 0 || pixelSize > 512) {
        std::fprintf(stderr, "pixel size must be 1..512\n");
        return 2;
    }

    FT_Library library;
    FT_Face face;
    if (FT_Init_FreeType(&library) || FT_New_Face(library, fontPath.c_str(), 0, &face) ||
        FT_Set_Pixel_Sizes(face, 0, pixelSize)) {
        std::fprintf(stderr, "cannot open font %s\n", fontPath.c_str());
        return 1;
    }
    // FreeType metrics are 26.6 fixed point, so shifting right by 6 gives whole pixels. The
    // descender is normally negative, so subtracting it adds the part below the baseline.
    const int ascender = int(face->size->metrics.ascender >> 6);
    const int lineHeight = int((face->size->metrics.ascender - face->size->metrics.descender) >> 6);

    std::vector<Glyph> glyphs;
    for (unsigned code : codes) {
        const FT_UInt index = FT_Get_Char_Index(face, code);
        // Index 0 means the font has no glyph for the code. Such codes are skipped, but space
        // keeps its entry regardless.
        if (index == 0 && code != 0x20) continue;
        if (FT_Load_Glyph(face, index, FT_LOAD_RENDER | FT_LOAD_TARGET_NORMAL)) continue;
        const FT_GlyphSlot slot = face->glyph;
        Glyph g;
        g.code = code;
        g.bitmapLeft = slot->bitmap_left;
        g.bitmapTop = slot->bitmap_top;
        g.bitmapWidth = int(slot->bitmap.width);
        g.bitmapRows = int(slot->bitmap.rows);
        // The next FT_Load_Glyph reuses the slot, so the pixels are copied out here. Source rows
        // are pitch bytes apart, which can differ from the bitmap width.
        g.coverage.resize(std::size_t(g.bitmapWidth) * g.bitmapRows);
        for (int r = 0; r < g.bitmapRows; ++r)
            for (int c = 0; c < g.bitmapWidth; ++c)
                g.coverage[std::size_t(r) * g.bitmapWidth + c] = slot->bitmap.buffer[r * slot->bitmap.pitch + c];
        // The cell spans the advance and the ink; the spaces make before + width + after = advance.
        const int advance = int((slot->advance.x + 32) >> 6);
        // With bitmapLeft -2, bitmap width 10 and advance 7, left is -2 and right is 8. That gives
        // width 10, before -2 and after -1, which sum to 7.
        const int left = std::min(0, g.bitmapLeft);
        const int right = std::max(advance, g.bitmapLeft + g.bitmapWidth);
        g.width = std::max(1, right - left);
        g.height = lineHeight;
        g.before = left;
        g.after = advance - (left + g.width);
        glyphs.push_back(std::move(g));
    }

    // Shelf packing into a 512-wide atlas with one pixel of padding.
    const int atlasWidth = 512;
    int x = 1, y = 1;
    for (Glyph& g : glyphs) {
        // The extra 1 reserves the padding column at the right, so a cell starting at x = 1 can be
        // at most 510 wide.
        if (x + g.width + 1 > atlasWidth) {
            x = 1;
            y += lineHeight + 1;
        }
        g.x = x;
        g.y = y;
        x += g.width + 1;
    }
    const int atlasHeight = y + lineHeight + 1;
    std::vector<unsigned char> rgba(std::size_t(atlasWidth) * atlasHeight * 4, 0);
    // Transparent pixels are white too, so filtering at glyph edges does not blend in a dark
    // colour.
    for (std::size_t i = 0; i < rgba.size(); i += 4) rgba[i] = rgba[i + 1] = rgba[i + 2] = 255;
    for (const Glyph& g : glyphs) {
        const int originX = g.x - g.before; // pen position inside the cell
        for (int r = 0; r < g.bitmapRows; ++r)
            for (int c = 0; c < g.bitmapWidth; ++c) {
                const int px = originX + g.bitmapLeft + c;
                // bitmapTop counts upward from the baseline while rows count downward, and the
                // baseline lies ascender pixels below the cell top.
                const int py = g.y + ascender - g.bitmapTop + r;
                // Ink that rises above the ascender or falls below the line height is clipped, so
                // it cannot spill into a neighbouring cell.
                if (px < g.x || px >= g.x + g.width || py < g.y || py >= g.y + g.height) continue;
                rgba[(std::size_t(py) * atlasWidth + px) * 4 + 3] = g.coverage[std::size_t(r) * g.bitmapWidth + c];
            }
    }

    const std::string pngPath = folder + "/" + name + ".png";
    if (!WritePng(pngPath, atlasWidth, atlasHeight, rgba)) {
        std::fprintf(stderr, "cannot write %s\n", pngPath.c_str());
        return 1;
    }

    // Binary mode keeps the explicit \r\n endings from being translated again on Windows.
    std::ofstream out(folder + "/" + name + ".font", std::ios::binary);
    out << "[General]\r\nTexture=" << name << ".png\r\nCharSpacing=0\r\nLineSpacing=0\r\n\r\n[Charlist]\r\n";
    char line[128];
    for (const Glyph& g : glyphs) {
        std::snprintf(line, sizeof line, "%X=%i %i %i %i %i %i\r\n", g.code, g.x, g.y, g.width, g.height, g.before,
                      g.after);
        out << line;
    }
    if (FT_HAS_KERNING(face)) {
        out << "\r\n[KerningPairs]\r\n";
        // Advances only when a pair is written, so the Pair numbers stay consecutive from 0.
        int pair = 0;
        // Kerning depends on order, so both (a, b) and (b, a) are queried, and the work grows with
        // the square of the glyph count.
        for (const Glyph& a : glyphs)
            for (const Glyph& b : glyphs) {
                FT_Vector kern;
                if (FT_Get_Kerning(face, FT_Get_Char_Index(face, a.code), FT_Get_Char_Index(face, b.code),
                                   FT_KERNING_DEFAULT, &kern) || (kern.x >> 6) == 0)
                    continue;
                std::snprintf(line, sizeof line, "Pair%i=%X %X %i\r\n", pair++, a.code, b.code, int(kern.x >> 6));
                out << line;
            }
    }
    // A failed open leaves the stream in an error state that turns the writes above into no-ops,
    // so it is reported here, after the PNG already exists.
    if (!out) {
        std::fprintf(stderr, "cannot write the font file\n");
        return 1;
    }
    FT_Done_Face(face);
    FT_Done_FreeType(library);
    return 0;
}
