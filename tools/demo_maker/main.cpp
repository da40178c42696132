// qorv_demo_maker: makes the binary media of the demo game data from its text description.
//
//   qorv_demo_maker <media.txt> <GameData folder> <qorv_fontmaker> <TrueType folder>
//
// The description (demo/media.txt) lists pictures, masks, GUI regions and cursors drawn from simple steps, videos made of
// such pictures, curve trajectories, sounds synthesised from tones, and fonts rendered by qorv_fontmaker;
// its head comment gives the forms.
// Paths in it are relative to the GameData folder. Exits non-zero, naming the line, on any fault.
#include "support/theora_writer.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include <png.h>
#include <theora/theora.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The folder of the TrueType fonts that "text" steps and fonts name.
fs::path gFontFolder;

struct Fault : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// ---- Pictures ------------------------------------------------------------------------------------

struct Colour {
    float a = 0, r = 0, g = 0, b = 0; // 0..1, straight alpha
};

Colour ParseColour(const std::string& text)
{
    if (text.size() != 8 || text.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos)
        throw Fault("colour must be 8 hexadecimal digits (AARRGGBB): " + text);
    const uint32_t v = uint32_t(std::stoul(text, nullptr, 16));
    return {float(v >> 24) / 255.0f, float((v >> 16) & 255) / 255.0f, float((v >> 8) & 255) / 255.0f,
            float(v & 255) / 255.0f};
}

Colour Mix(const Colour& x, const Colour& y, float t)
{
    return {x.a + (y.a - x.a) * t, x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t};
}

class Canvas {
public:
    Canvas(int width, int height) : mWidth(width), mHeight(height), mPixels(std::size_t(width) * height) {}

    int Width() const { return mWidth; }
    int Height() const { return mHeight; }

    // Source-over blending of the colour, its alpha scaled by the coverage (0..1).
    void Blend(int x, int y, const Colour& c, float coverage)
    {
        if (x < 0 || y < 0 || x >= mWidth || y >= mHeight || coverage <= 0.0f) return;
        Colour& d = mPixels[std::size_t(y) * mWidth + x];
        d = Over(d, c, coverage);
    }

    // Blends the colour over pixels x0..x1-1 of row y, each at the coverage coverage(x) gives.
    template <class Coverage>
    void Row(int x0, int x1, int y, const Colour& c, Coverage&& coverage)
    {
        x0 = std::max(x0, 0);
        x1 = std::min(x1, mWidth);
        if (y < 0 || y >= mHeight || x0 >= x1) return;
        Colour* row = &mPixels[std::size_t(y) * mWidth];
        const Colour source = c;
        for (int x = x0; x < x1; ++x)
            if (const float k = coverage(x); k > 0.0f) row[x] = Over(row[x], source, k);
    }

    // Blends the colour over pixels x0..x1-1 of row y, fully covered.
    void Span(int x0, int x1, int y, const Colour& c)
    {
        if (y < 0 || y >= mHeight) return;
        x0 = std::max(x0, 0);
        x1 = std::min(x1, mWidth);
        if (x0 >= x1) return;
        if (c.a == 1.0f) {
            Colour* row = &mPixels[std::size_t(y) * mWidth];
            std::fill(row + x0, row + x1, Colour{1.0f, c.r, c.g, c.b}); // as Blend gives
            return;
        }
        for (int x = x0; x < x1; ++x) Blend(x, y, c, 1.0f);
    }

    // Coverage of a shape given by an inside test, 4 x 4 samples per pixel. whole(x, y) gives the hits of
    // pixel (x, y) when they are known without sampling (0 or 16), otherwise -1.
    template <class Whole, class Inside>
    void Shape(int x0, int y0, int x1, int y1, const Colour& c, Whole&& whole, Inside&& inside)
    {
        for (int y = std::max(0, y0); y < std::min(mHeight, y1); ++y)
            for (int x = std::max(0, x0); x < std::min(mWidth, x1); ++x) {
                int hits = whole(x, y);
                if (hits == 0) continue;
                if (hits < 0) {
                    hits = 0;
                    for (int sy = 0; sy < 4; ++sy)
                        for (int sx = 0; sx < 4; ++sx)
                            hits += inside(SampleAt(x, sx), SampleAt(y, sy));
                }
                Blend(x, y, c, float(hits) / 16.0f);
            }
    }

    // Sample s (0..3) of pixel p along one axis.
    static float SampleAt(int p, int s) { return float(p) + (float(s) + 0.5f) / 4.0f; }

    std::vector<uint8_t> Rgba() const
    {
        std::vector<uint8_t> bytes(mPixels.size() * 4);
        auto byte = [](float v) { return uint8_t((v < 0.0f ? 0.0f : v > 1.0f ? 1.0f : v) * 255.0f + 0.5f); };
        uint8_t* out = bytes.data();
        for (const Colour& p : mPixels) {
            out[0] = byte(p.r);
            out[1] = byte(p.g);
            out[2] = byte(p.b);
            out[3] = byte(p.a);
            out += 4;
        }
        return bytes;
    }

private:
    // Blend's work: pixel d under the colour, for a coverage above 0.
    static Colour Over(Colour d, Colour c, float coverage)
    {
        const float a = c.a * std::min(coverage, 1.0f);
        if (a == 1.0f) return {1.0f, c.r, c.g, c.b}; // as the general formula below gives
        const float outA = a + d.a * (1.0f - a);
        if (outA <= 0.0f) return {};
        auto channel = [&](float s, float t) { return (s * a + t * d.a * (1.0f - a)) / outA; };
        return {outA, channel(c.r, d.r), channel(c.g, d.g), channel(c.b, d.b)};
    }

    int mWidth;
    int mHeight;
    std::vector<Colour> mPixels;
};

// A small deterministic generator for the smoke puffs.
class Lcg {
public:
    explicit Lcg(uint32_t seed) : mState(seed) {}
    float Next()
    {
        mState = mState * 1664525u + 1013904223u;
        return float(mState >> 8) / float(1u << 24);
    }

private:
    uint32_t mState;
};

using Words = std::vector<std::string>;

int Int(const Words& w, std::size_t i)
{
    if (i >= w.size()) throw Fault("missing number after " + w[0]);
    return std::stoi(w[i]);
}

float Float(const Words& w, std::size_t i)
{
    if (i >= w.size()) throw Fault("missing number after " + w[0]);
    return std::stof(w[i]);
}

Colour Col(const Words& w, std::size_t i)
{
    if (i >= w.size()) throw Fault("missing colour after " + w[0]);
    return ParseColour(w[i]);
}

bool InPolygon(const std::vector<std::pair<float, float>>& p, float x, float y)
{
    bool in = false;
    for (std::size_t i = 0, j = p.size() - 1; i < p.size(); j = i++)
        if ((p[i].second > y) != (p[j].second > y) &&
            x < (p[j].first - p[i].first) * (y - p[i].second) / (p[j].second - p[i].second) + p[i].first)
            in = !in;
    return in;
}

// A pixel's samples lie within 0.375 * sqrt(2) of its centre; the rest allows for the rounding of the sample tests.
constexpr double kSampleReach = 0.54;

// The hits of the pixels whose samples are all inside or all outside the ring of radii inner..r around (cx, cy).
auto RingWhole(float cx, float cy, float r, float inner)
{
    const double slack = kSampleReach + 1e-5 * (std::fabs(cx) + std::fabs(cy) + std::fabs(r));
    return [=](int x, int y) {
        const double dx = x + 0.5 - cx, dy = y + 0.5 - cy, d = std::sqrt(dx * dx + dy * dy);
        if (d + slack <= r && d - slack >= inner) return 16;
        if (d - slack > r || d + slack < inner) return 0;
        return -1;
    };
}

// The hits of the pixels no polygon edge comes near: their samples are all inside or all outside, as the
// first one is.
class PolygonWhole {
public:
    explicit PolygonWhole(const std::vector<std::pair<float, float>>& points) : mPoints(points)
    {
        double extent = 0.0;
        for (std::size_t i = 0, j = points.size() - 1; i < points.size(); j = i++) {
            const double ax = points[j].first, ay = points[j].second, bx = points[i].first, by = points[i].second;
            extent = std::max({extent, std::fabs(ax), std::fabs(ay)});
            const double length = std::hypot(bx - ax, by - ay);
            if (length == 0.0) continue; // no boundary
            const double nx = (ay - by) / length, ny = (bx - ax) / length;
            mEdges.push_back({std::min(ax, bx), std::max(ax, bx), std::min(ay, by), std::max(ay, by), nx, ny,
                              -(nx * ax + ny * ay)});
        }
        mSlack = kSampleReach + 1e-5 * extent;
    }

    int operator()(int x, int y)
    {
        const double px = x + 0.5, py = y + 0.5;
        if (y != mRow) {
            mRow = y;
            mRowEdges.clear();
            for (const Edge& e : mEdges)
                if (py >= e.top - mSlack && py <= e.bottom + mSlack) mRowEdges.push_back(&e);
        }
        for (const Edge* e : mRowEdges)
            if (px >= e->left - mSlack && px <= e->right + mSlack && std::fabs(e->nx * px + e->ny * py + e->c) <= mSlack)
                return -1;
        return InPolygon(mPoints, Canvas::SampleAt(x, 0), Canvas::SampleAt(y, 0)) ? 16 : 0;
    }

private:
    // Bounding box, and the line as unit normal and offset (nx * x + ny * y + c is the signed distance).
    struct Edge {
        double left, right, top, bottom, nx, ny, c;
    };
    const std::vector<std::pair<float, float>>& mPoints;
    std::vector<Edge> mEdges;
    std::vector<const Edge*> mRowEdges;
    double mSlack = 0.0;
    int mRow = -1;
};

// A line of text rendered as coverage (0..1), its baseline starting at (0, baseline) of the grid.
struct TextCoverage {
    int width = 0, height = 0, baseline = 0;
    int inkLeft = 0, inkTop = 0, inkRight = 0, inkBottom = 0; // the box of the covered pixels
    std::vector<float> cover;
    float At(int x, int y) const
    {
        return x < 0 || y < 0 || x >= width || y >= height ? 0.0f : cover[std::size_t(y) * width + x];
    }
};

// The words of a text step from index first on, joined by single spaces (characters 32 to 126), in the
// TrueType file at the pixel size.
TextCoverage RenderText(const Words& w, std::size_t fontIndex, int size)
{
    std::string line;
    for (std::size_t i = fontIndex + 1; i < w.size(); ++i) line += (i > fontIndex + 1 ? " " : "") + w[i];
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0) throw Fault("FreeType cannot start");
    FT_Face face = nullptr;
    const std::string file = (gFontFolder / w[fontIndex]).string();
    if (FT_New_Face(library, file.c_str(), 0, &face) != 0 || FT_Set_Pixel_Sizes(face, 0, FT_UInt(size)) != 0) {
        FT_Done_FreeType(library);
        throw Fault("cannot read the font " + file);
    }
    TextCoverage t;
    t.baseline = 2 * size;
    t.height = 3 * size;
    for (const char ch : line)
        if (FT_Load_Char(face, FT_ULong(static_cast<unsigned char>(ch)), FT_LOAD_DEFAULT) == 0)
            t.width += int(face->glyph->advance.x >> 6);
    t.width += 2 * size;
    t.cover.assign(std::size_t(t.width) * t.height, 0.0f);
    t.inkLeft = t.width, t.inkTop = t.height;
    int pen = 0;
    for (const char ch : line) {
        if (FT_Load_Char(face, FT_ULong(static_cast<unsigned char>(ch)), FT_LOAD_RENDER) != 0) continue;
        const FT_GlyphSlot g = face->glyph;
        for (unsigned row = 0; row < g->bitmap.rows; ++row)
            for (unsigned col = 0; col < g->bitmap.width; ++col) {
                const int x = pen + g->bitmap_left + int(col), y = t.baseline - g->bitmap_top + int(row);
                const unsigned char cover = g->bitmap.buffer[row * unsigned(g->bitmap.pitch) + col];
                if (x < 0 || y < 0 || x >= t.width || y >= t.height || cover == 0) continue;
                t.cover[std::size_t(y) * t.width + x] = float(cover) / 255.0f;
                t.inkLeft = std::min(t.inkLeft, x), t.inkTop = std::min(t.inkTop, y);
                t.inkRight = std::max(t.inkRight, x + 1), t.inkBottom = std::max(t.inkBottom, y + 1);
            }
        pen += int(g->advance.x >> 6);
    }
    FT_Done_Face(face);
    FT_Done_FreeType(library);
    if (t.inkRight <= t.inkLeft) t.inkLeft = t.inkTop = t.inkRight = t.inkBottom = 0;
    return t;
}

// "text <x> <y> <pixel size> <colour> <TrueType file> <words...>": one line of text (the words joined by
// single spaces, characters 32 to 126), its baseline starting at (x, y).
void DrawText(Canvas& canvas, const Words& w)
{
    if (w.size() < 7) throw Fault("text needs x, y, a pixel size, a colour, a TrueType file and its words");
    const int x0 = Int(w, 1), baseline = Int(w, 2), size = Int(w, 3);
    const Colour c = Col(w, 4);
    std::string line;
    for (std::size_t i = 6; i < w.size(); ++i) line += (i > 6 ? " " : "") + w[i];
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0) throw Fault("FreeType cannot start");
    FT_Face face = nullptr;
    const std::string file = (gFontFolder / w[5]).string();
    if (FT_New_Face(library, file.c_str(), 0, &face) != 0 || FT_Set_Pixel_Sizes(face, 0, FT_UInt(size)) != 0) {
        FT_Done_FreeType(library);
        throw Fault("cannot read the font " + file);
    }
    int pen = x0;
    for (const char ch : line) {
        if (FT_Load_Char(face, FT_ULong(static_cast<unsigned char>(ch)), FT_LOAD_RENDER) != 0) continue;
        const FT_GlyphSlot g = face->glyph;
        for (unsigned row = 0; row < g->bitmap.rows; ++row)
            for (unsigned col = 0; col < g->bitmap.width; ++col) {
                const unsigned char cover = g->bitmap.buffer[row * unsigned(g->bitmap.pitch) + col];
                canvas.Blend(pen + g->bitmap_left + int(col), baseline - g->bitmap_top + int(row), c,
                             float(cover) / 255.0f);
            }
        pen += int(g->advance.x >> 6);
    }
    FT_Done_Face(face);
    FT_Done_FreeType(library);
}

// Blends the text's ink centred on (cx, cy), turned clockwise by turn radians (as the game turns a picture) and
// mirrored left to right when asked, sampled bilinearly.
void BlendTurnedText(Canvas& canvas, const TextCoverage& t, float cx, float cy, float turn, bool mirrored, const Colour& c)
{
    const float mx = 0.5f * float(t.inkLeft + t.inkRight), my = 0.5f * float(t.inkTop + t.inkBottom);
    const float reach = std::hypot(float(t.inkRight - t.inkLeft), float(t.inkBottom - t.inkTop)) * 0.5f + 2.0f;
    const float cs = std::cos(turn), sn = std::sin(turn);
    for (int y = int(std::floor(cy - reach)); y <= int(std::ceil(cy + reach)); ++y)
        for (int x = int(std::floor(cx - reach)); x <= int(std::ceil(cx + reach)); ++x) {
            // The pixel's centre turned back into the text's grid.
            const float dx = float(x) + 0.5f - cx, dy = float(y) + 0.5f - cy;
            const float ux = cs * dx + sn * dy, uy = -sn * dx + cs * dy;
            const float sx = (mirrored ? -ux : ux) + mx - 0.5f, sy = uy + my - 0.5f;
            const int ix = int(std::floor(sx)), iy = int(std::floor(sy));
            const float fx = sx - float(ix), fy = sy - float(iy);
            const float k = (t.At(ix, iy) * (1 - fx) + t.At(ix + 1, iy) * fx) * (1 - fy) +
                            (t.At(ix, iy + 1) * (1 - fx) + t.At(ix + 1, iy + 1) * fx) * fy;
            if (k > 0.0f) canvas.Blend(x, y, c, k);
        }
}

// "turntext <cx> <cy> <degrees> <pixel size> <colour> <TrueType file> <words...>": a line of text whose ink
// is centred on (cx, cy), turned clockwise by the degrees.
void DrawTurnedText(Canvas& canvas, const Words& w)
{
    if (w.size() < 8) throw Fault("turntext needs a centre, degrees, a pixel size, a colour, a TrueType file and its words");
    BlendTurnedText(canvas, RenderText(w, 6, Int(w, 4)), Float(w, 1), Float(w, 2), Float(w, 3) * 3.14159265f / 180.0f,
                    false, Col(w, 5));
}

// "mirrortext <cx> <cy> <pixel size> <colour> <TrueType file> <words...>": a line of text mirrored left to
// right, its ink centred on (cx, cy).
void DrawMirroredText(Canvas& canvas, const Words& w)
{
    if (w.size() < 7) throw Fault("mirrortext needs a centre, a pixel size, a colour, a TrueType file and its words");
    BlendTurnedText(canvas, RenderText(w, 5, Int(w, 3)), Float(w, 1), Float(w, 2), 0.0f, true, Col(w, 4));
}

struct Puff {
    float cx = 0, cy = 0, r = 0;
};

// Blends row y of a smoke puff: the colour at 0.15 * (1 - d)^2 at the distance d from its centre, in radii.
void PuffRow(Canvas& canvas, const Puff& p, int y, const Colour& c)
{
    // Beyond this distance d is certainly 1 or more.
    const double reach = double(p.r) * (1.0 + 1e-5);
    const double dy = double(y) - p.cy;
    if (dy * dy >= reach * reach) return;
    const double half = std::sqrt(reach * reach - dy * dy);
    const int x0 = std::max(int(p.cx - p.r), int(std::floor(p.cx - half)) - 1);
    const int x1 = std::min(int(p.cx + p.r) + 1, int(std::ceil(p.cx + half)) + 2);
    canvas.Row(x0, x1, y, c, [&](int x) {
        const float d = std::hypot(float(x) - p.cx, float(y) - p.cy) / p.r;
        return d < 1.0f ? 0.15f * (1.0f - d) * (1.0f - d) : 0.0f;
    });
}

void Draw(Canvas& canvas, const Words& w)
{
    const std::string& verb = w[0];
    const int width = canvas.Width(), height = canvas.Height();
    if (verb == "fill") {
        const Colour c = Col(w, 1);
        for (int y = 0; y < height; ++y) canvas.Span(0, width, y, c);
    } else if (verb == "vgradient") {
        const Colour from = Col(w, 1), to = Col(w, 2);
        const int steps = std::max(1, height - 1);
        for (int y = 0; y < height; ++y) canvas.Span(0, width, y, Mix(from, to, float(y) / float(steps)));
    } else if (verb == "hgradient") {
        const Colour from = Col(w, 1), to = Col(w, 2);
        const int steps = std::max(1, width - 1);
        std::vector<Colour> column(static_cast<std::size_t>(width));
        for (int x = 0; x < width; ++x) column[std::size_t(x)] = Mix(from, to, float(x) / float(steps));
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) canvas.Blend(x, y, column[std::size_t(x)], 1.0f);
    } else if (verb == "rect") {
        const int x0 = Int(w, 1), y0 = Int(w, 2), x1 = x0 + Int(w, 3), y1 = y0 + Int(w, 4);
        const Colour c = Col(w, 5);
        for (int y = y0; y < y1; ++y) canvas.Span(x0, x1, y, c);
    } else if (verb == "frame") {
        const int x0 = Int(w, 1), y0 = Int(w, 2), fw = Int(w, 3), fh = Int(w, 4), t = Int(w, 5);
        const Colour c = Col(w, 6);
        for (int y = y0; y < y0 + fh; ++y) {
            if (y < y0 + t || y >= y0 + fh - t) {
                canvas.Span(x0, x0 + fw, y, c);
            } else {
                // The left and right sides, each pixel once even where they meet.
                canvas.Span(x0, std::min(x0 + t, x0 + fw), y, c);
                canvas.Span(std::max(x0 + fw - t, x0 + t), x0 + fw, y, c);
            }
        }
    } else if (verb == "disc" || verb == "ring") {
        const float cx = Float(w, 1), cy = Float(w, 2), r = Float(w, 3);
        const float inner = verb == "ring" ? r - Float(w, 4) : -1.0f;
        const Colour c = Col(w, verb == "ring" ? 5 : 4);
        canvas.Shape(int(cx - r) - 1, int(cy - r) - 1, int(cx + r) + 2, int(cy + r) + 2, c, RingWhole(cx, cy, r, inner),
                     [=](float x, float y) {
                         const float d = std::hypot(x - cx, y - cy);
                         return d <= r && d >= inner;
                     });
    } else if (verb == "polygon") {
        if (w.size() < 8 || w.size() % 2 != 0) throw Fault("polygon needs at least three points and a colour");
        std::vector<std::pair<float, float>> points;
        for (std::size_t i = 1; i + 1 < w.size() - 1; i += 2) points.emplace_back(Float(w, i), Float(w, i + 1));
        const Colour c = Col(w, w.size() - 1);
        // Only the pixels of the points' bounding box can be inside.
        float left = float(width), top = float(height), right = 0.0f, bottom = 0.0f;
        for (const auto& [x, y] : points) {
            left = std::min(left, x), top = std::min(top, y);
            right = std::max(right, x), bottom = std::max(bottom, y);
        }
        auto pixel = [](float v, float limit) { return int(std::clamp(v, 0.0f, limit)); };
        canvas.Shape(pixel(std::floor(left), float(width)), pixel(std::floor(top), float(height)),
                     pixel(std::floor(right) + 1.0f, float(width)), pixel(std::floor(bottom) + 1.0f, float(height)), c,
                     PolygonWhole(points), [&](float x, float y) { return InPolygon(points, x, y); });
    } else if (verb == "smoke") {
        Lcg random(uint32_t(Int(w, 1)));
        const Colour c = Col(w, 2);
        std::vector<Puff> puffs(std::size_t(std::max(1, width * height / 900)));
        for (Puff& p : puffs) {
            p.cx = random.Next() * float(width);
            p.cy = random.Next() * float(height);
            p.r = (0.3f + 0.7f * random.Next()) * float(std::min(width, height)) * 0.5f;
        }
        // Band by band, so that the rows a puff touches stay cached; each pixel still takes the puffs in order.
        constexpr int kBand = 8;
        for (int top = 0; top < height; top += kBand)
            for (const Puff& p : puffs)
                for (int y = std::max(top, int(p.cy - p.r)); y < std::min({height, top + kBand, int(p.cy + p.r) + 1});
                     ++y)
                    PuffRow(canvas, p, y, c);
    } else if (verb == "text") {
        DrawText(canvas, w);
    } else if (verb == "turntext") {
        DrawTurnedText(canvas, w);
    } else if (verb == "mirrortext") {
        DrawMirroredText(canvas, w);
    } else {
        throw Fault("unknown drawing step: " + verb);
    }
}

std::vector<uint8_t> EncodePng(const Canvas& canvas)
{
    const std::vector<uint8_t> rgba = canvas.Rgba();
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = uint32_t(canvas.Width());
    image.height = uint32_t(canvas.Height());
    image.format = PNG_FORMAT_RGBA;
    // One pass into room for the largest possible stream.
    png_alloc_size_t size = PNG_IMAGE_PNG_SIZE_MAX(image);
    const auto room = std::make_unique_for_overwrite<uint8_t[]>(size);
    if (!png_image_write_to_memory(&image, room.get(), &size, 0, rgba.data(), 0, nullptr))
        throw Fault("cannot encode a picture");
    return std::vector<uint8_t>(room.get(), room.get() + size);
}

// A one-bit grey PNG: a pixel is set where the drawing covers it at least half.
std::vector<uint8_t> EncodeMask(const Canvas& canvas)
{
    const std::vector<uint8_t> rgba = canvas.Rgba();
    const int w = canvas.Width(), h = canvas.Height();
    std::vector<uint8_t> bytes;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        throw Fault("cannot encode a mask");
    }
    png_set_write_fn(
        png, &bytes,
        [](png_structp p, png_bytep data, png_size_t size) {
            auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(p));
            out->insert(out->end(), data, data + size);
        },
        nullptr);
    png_set_IHDR(png, info, png_uint_32(w), png_uint_32(h), 1, PNG_COLOR_TYPE_GRAY, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    std::vector<uint8_t> row(std::size_t(w + 7) / 8);
    for (int y = 0; y < h; ++y) {
        std::fill(row.begin(), row.end(), uint8_t(0));
        for (int x = 0; x < w; ++x)
            if (rgba[(std::size_t(y) * w + x) * 4 + 3] >= 128) row[std::size_t(x) / 8] |= uint8_t(0x80u >> (x % 8));
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return bytes;
}

// ---- Videos: Ogg Theora through libtheora's encoder, each frame the scene picture of its time --------

struct Scene {
    float start = 0;
    Canvas canvas;
};

// Studio-range BT.601 over black (the alpha of a scene picture darkens it).
void ToYuv(const Colour& c, uint8_t& y, uint8_t& u, uint8_t& v)
{
    const int r = int(c.r * c.a * 255.0f + 0.5f), g = int(c.g * c.a * 255.0f + 0.5f), b = int(c.b * c.a * 255.0f + 0.5f);
    auto clamp = [](int x) { return uint8_t(std::clamp(x, 0, 255)); };
    y = clamp(16 + ((66 * r + 129 * g + 25 * b + 128) >> 8));
    u = clamp(128 + ((-38 * r - 74 * g + 112 * b + 128) >> 8));
    v = clamp(128 + ((112 * r - 94 * g - 18 * b + 128) >> 8));
}

std::vector<uint8_t> EncodeVideo(const std::vector<Scene>& scenes, int fps, float seconds)
{
    const int w = scenes.front().canvas.Width(), h = scenes.front().canvas.Height();
    if (w % 16 || h % 16 || fps <= 0) throw Fault("a video's sides must be multiples of 16 and its rate positive");
    theora_info info;
    theora_info_init(&info);
    info.width = info.frame_width = ogg_uint32_t(w);
    info.height = info.frame_height = ogg_uint32_t(h);
    info.fps_numerator = ogg_uint32_t(fps);
    info.fps_denominator = 1;
    info.aspect_numerator = info.aspect_denominator = 1;
    info.colorspace = OC_CS_UNSPECIFIED;
    info.pixelformat = OC_PF_420;
    info.quality = 40;
    info.keyframe_frequency = info.keyframe_frequency_force = ogg_uint32_t(fps);
    info.keyframe_mindistance = 1;
    info.keyframe_auto_p = 1;
    info.keyframe_auto_threshold = 80;
    theora_state encoder;
    if (theora_encode_init(&encoder, &info) != 0) throw Fault("the Theora encoder refused the video");
    ogg_stream_state stream;
    ogg_stream_init(&stream, 0x44454d4f);
    std::string out;
    QorvTest::WriteTheoraHeaders(encoder, stream, out);
    std::vector<uint8_t> y(std::size_t(w) * h), u(y.size() / 4), v(y.size() / 4);
    const int frames = std::max(1, int(seconds * float(fps) + 0.5f));
    for (int f = 0; f < frames; ++f) {
        const float t = float(f) / float(fps);
        const Scene* scene = &scenes.front();
        for (const Scene& s : scenes)
            if (s.start <= t) scene = &s;
        const std::vector<uint8_t> rgba = scene->canvas.Rgba();
        for (int row = 0; row < h; ++row)
            for (int col = 0; col < w; ++col) {
                const std::size_t at = std::size_t(row) * w + col;
                const Colour c{rgba[at * 4 + 3] / 255.0f, rgba[at * 4] / 255.0f, rgba[at * 4 + 1] / 255.0f,
                               rgba[at * 4 + 2] / 255.0f};
                uint8_t yy, uu, vv;
                ToYuv(c, yy, uu, vv);
                y[at] = yy;
                if (row % 2 == 0 && col % 2 == 0) {
                    u[std::size_t(row / 2) * (w / 2) + col / 2] = uu;
                    v[std::size_t(row / 2) * (w / 2) + col / 2] = vv;
                }
            }
        yuv_buffer buffer{w, h, w, w / 2, h / 2, w / 2, y.data(), u.data(), v.data()};
        if (QorvTest::WriteTheoraFrame(encoder, stream, buffer, f == frames - 1, out) != 0)
            throw Fault("the Theora encoder refused a frame");
    }
    ogg_stream_clear(&stream);
    theora_clear(&encoder);
    theora_info_clear(&info);
    return std::vector<uint8_t>(out.begin(), out.end());
}

// ---- Cursors: a ".cur" file holding one PNG picture with its hotspot ------------------------------

void PutLE(std::vector<uint8_t>& out, uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i) out.push_back(uint8_t(value >> (8 * i)));
}

std::vector<uint8_t> EncodeCursor(const Canvas& canvas, int hotX, int hotY)
{
    const std::vector<uint8_t> png = EncodePng(canvas);
    std::vector<uint8_t> out;
    PutLE(out, 0, 2); // reserved
    PutLE(out, 2, 2); // cursor
    PutLE(out, 1, 2); // one picture
    out.push_back(uint8_t(canvas.Width() >= 256 ? 0 : canvas.Width()));
    out.push_back(uint8_t(canvas.Height() >= 256 ? 0 : canvas.Height()));
    out.push_back(0); // no palette
    out.push_back(0);
    PutLE(out, uint32_t(hotX), 2);
    PutLE(out, uint32_t(hotY), 2);
    PutLE(out, uint32_t(png.size()), 4);
    PutLE(out, 22, 4); // the picture follows the header and its one entry
    out.insert(out.end(), png.begin(), png.end());
    return out;
}

// ---- Sounds: 16-bit mono WAV from sine tones with a soft attack and decay --------------------------

constexpr int kSampleRate = 22050;

void AddTone(std::vector<float>& samples, const Words& w)
{
    if (w[0] != "tone") throw Fault("unknown sound step: " + w[0]);
    const float hz = Float(w, 1), start = Float(w, 2), length = Float(w, 3), volume = Float(w, 4);
    const std::size_t first = std::size_t(start * kSampleRate);
    const std::size_t count = std::size_t(length * kSampleRate);
    const float pi = 3.14159265f;
    for (std::size_t i = 0; i < count && first + i < samples.size(); ++i) {
        const float t = float(i) / kSampleRate;
        const float envelope = std::min(1.0f, t / 0.02f) * std::exp(-3.0f * t / std::max(length, 0.01f));
        samples[first + i] += volume * envelope * std::sin(2.0f * pi * hz * t);
    }
}

// A GUI region: a one-bit BMP, bottom row first, whose first palette colour is black, so a 1 bit is set;
// a pixel is set where the drawing covers it at least half.
std::vector<uint8_t> EncodeRegion(const Canvas& canvas)
{
    const std::vector<uint8_t> rgba = canvas.Rgba();
    const int w = canvas.Width(), h = canvas.Height();
    const uint32_t stride = 4 * ((uint32_t(w) + 31) / 32);
    const uint32_t offset = 14 + 40 + 8;
    std::vector<uint8_t> out{'B', 'M'};
    PutLE(out, offset + stride * uint32_t(h), 4);
    PutLE(out, 0, 4);
    PutLE(out, offset, 4);
    for (uint32_t value : {40u, uint32_t(w), uint32_t(h)}) PutLE(out, value, 4);
    PutLE(out, 1, 2);
    PutLE(out, 1, 2);
    for (uint32_t value : {0u, stride * uint32_t(h), 2835u, 2835u, 2u, 0u}) PutLE(out, value, 4);
    PutLE(out, 0x00000000u, 4);
    PutLE(out, 0x00FFFFFFu, 4);
    for (int y = h - 1; y >= 0; --y) {
        std::vector<uint8_t> row(stride, 0);
        for (int x = 0; x < w; ++x)
            if (rgba[(std::size_t(y) * w + x) * 4 + 3] >= 128) row[std::size_t(x) / 8] |= uint8_t(0x80u >> (x % 8));
        out.insert(out.end(), row.begin(), row.end());
    }
    return out;
}

std::vector<uint8_t> EncodeWav(const std::vector<float>& samples)
{
    std::vector<uint8_t> out;
    const uint32_t dataBytes = uint32_t(samples.size() * 2);
    out.insert(out.end(), {'R', 'I', 'F', 'F'});
    PutLE(out, 36 + dataBytes, 4);
    out.insert(out.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    PutLE(out, 16, 4);
    PutLE(out, 1, 2); // PCM
    PutLE(out, 1, 2); // mono
    PutLE(out, kSampleRate, 4);
    PutLE(out, kSampleRate * 2, 4);
    PutLE(out, 2, 2);
    PutLE(out, 16, 2);
    out.insert(out.end(), {'d', 'a', 't', 'a'});
    PutLE(out, dataBytes, 4);
    for (float s : samples) PutLE(out, uint32_t(uint16_t(int16_t(std::clamp(s, -1.0f, 1.0f) * 32767.0f))), 2);
    return out;
}

// ---- Trajectories: the engine's curve file (u32 2, u32 8, u32 16·n; i32 type, u32 closed; points) --------

std::vector<uint8_t> EncodeTrajectory(int type, bool closed, const std::vector<Words>& steps)
{
    std::vector<uint8_t> out;
    PutLE(out, 2, 4);
    PutLE(out, 8, 4);
    PutLE(out, uint32_t(16 * steps.size()), 4);
    PutLE(out, uint32_t(type), 4);
    PutLE(out, closed ? 1 : 0, 4);
    for (const Words& step : steps) {
        if (step[0] != "point") throw Fault("unknown trajectory step: " + step[0]);
        for (float value : {Float(step, 1), Float(step, 2)}) {
            uint32_t bits = 0;
            std::memcpy(&bits, &value, sizeof bits);
            PutLE(out, bits, 4);
        }
        PutLE(out, 0, 4); // an anchor
        PutLE(out, 0, 4); // flag and padding
    }
    return out;
}

// ---- The description ---------------------------------------------------------------------------

void WriteFile(const fs::path& path, const std::vector<uint8_t>& bytes)
{
    fs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    if (!out) throw Fault("cannot write " + path.string());
}

std::string Quoted(const std::string& text)
{
    std::string q = "'";
    for (char c : text) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

struct Item {
    Words head;
    std::vector<Words> steps;
    int line = 0;
};

void Make(const Item& item, const fs::path& out, const std::string& fontmaker, const fs::path& fonts)
{
    const Words& h = item.head;
    if (h.size() < 2) throw Fault(h[0] + " needs a path");
    const fs::path target = out / h[1];
    if (h[0] == "picture" || h[0] == "cursor" || h[0] == "mask" || h[0] == "region") {
        const bool cursor = h[0] == "cursor";
        Canvas canvas(Int(h, 2), Int(h, cursor ? 2 : 3));
        for (const Words& step : item.steps) Draw(canvas, step);
        if (h[0] == "mask")
            WriteFile(target, EncodeMask(canvas));
        else if (h[0] == "region")
            WriteFile(target, EncodeRegion(canvas));
        else
            WriteFile(target, cursor ? EncodeCursor(canvas, Int(h, 3), Int(h, 4)) : EncodePng(canvas));
    } else if (h[0] == "video") {
        std::vector<Scene> scenes{{0.0f, Canvas(Int(h, 2), Int(h, 3))}};
        for (const Words& step : item.steps) {
            if (step[0] == "scene")
                scenes.push_back({Float(step, 1), Canvas(Int(h, 2), Int(h, 3))});
            else
                Draw(scenes.back().canvas, step);
        }
        WriteFile(target, EncodeVideo(scenes, Int(h, 4), Float(h, 5)));
    } else if (h[0] == "trajectory") {
        WriteFile(target, EncodeTrajectory(Int(h, 2), Int(h, 3) != 0, item.steps));
    } else if (h[0] == "sound") {
        std::vector<float> samples(std::size_t(Float(h, 2) * kSampleRate));
        for (const Words& step : item.steps) AddTone(samples, step);
        WriteFile(target, EncodeWav(samples));
    } else if (h[0] == "font") {
        if (h.size() < 4) throw Fault("font needs a path, a TrueType file and a pixel size");
        fs::create_directories(target.parent_path());
        std::string command = Quoted(fontmaker) + " " + Quoted((fonts / h[2]).string()) + " " + Quoted(h[3]) + " " +
                              Quoted(target.parent_path().string()) + " " + Quoted(target.filename().string());
        if (h.size() > 4) command += " " + Quoted(h[4]);
        if (std::system(command.c_str()) != 0) throw Fault(std::string("the font maker failed: ").append(command));
    } else {
        throw Fault("unknown entry: " + h[0]);
    }
}

std::vector<Item> Read(const fs::path& path)
{
    std::ifstream in(path);
    if (!in) throw Fault("cannot read " + path.string());
    std::vector<Item> items;
    std::string text;
    for (int number = 1; std::getline(in, text); ++number) {
        if (!text.empty() && text.back() == '\r') text.pop_back();
        const std::size_t first = text.find_first_not_of(" \t");
        if (first == std::string::npos || text[first] == '#') continue;
        Words words;
        std::istringstream split(text);
        for (std::string w; split >> w;) words.push_back(w);
        if (first == 0) {
            items.push_back({words, {}, number});
        } else {
            if (items.empty()) throw Fault("line " + std::to_string(number) + ": a step outside an entry");
            items.back().steps.push_back(words);
        }
    }
    return items;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 5) {
        std::fprintf(stderr, "usage: %s <media.txt> <GameData folder> <qorv_fontmaker> <TrueType folder>\n", argv[0]);
        return 2;
    }
    gFontFolder = argv[4];
    std::vector<Item> items;
    try {
        items = Read(argv[1]);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s: %s\n", argv[1], e.what());
        return 1;
    }
    for (const Item& item : items) {
        try {
            Make(item, argv[2], argv[3], argv[4]);
        } catch (const std::exception& e) {
            std::fprintf(stderr, "%s, line %d: %s\n", argv[1], item.line, e.what());
            return 1;
        }
    }
    return 0;
}
