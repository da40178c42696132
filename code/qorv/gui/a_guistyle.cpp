/*
 * Turns the text properties of a style block into an image copy, edge and fill types and nine
 * source rectangles, and draws these as a frame. MakeFromScript does the reading in a fixed order:
 * the image first, because slicing needs its size, then the types, because ReadPieces skips
 * rectangles according to them. Draw paints the interior, then the edges, then the corners, so
 * where pieces overlap the corners end up on top. Stretched pieces and corners go through
 * DrawPiece, tiled ones through DrawImageTiled. The two free functions at the end connect widgets
 * to styles kept by the GUI server.
 */
#include "qorv/gui/a_guistyle.h"

#include "qorv/gfx/a_image.h"
#include "qorv/graphics/a_graph_server.h"
#include "qorv/gui/a_guidraw.h"
#include "qorv/gui/a_guiserver.h"
#include "qorv/kernel/a_application.h"
#include "qorv/log/a_log.h"
#include "qorv/resources_manager/a_string_resource.h"

#include "platform/system/text.h"

namespace Qorv::GUI {

namespace {

// "none", "stretch", "tile" (any case) -> type; 0 for any other word.
int32_t TypeOfWord(const std::wstring& word)
{
    if (Platform::CompareNoCase(word, L"none") == 0) return Style::FillNone;
    if (Platform::CompareNoCase(word, L"stretch") == 0) return Style::FillStretch;
    if (Platform::CompareNoCase(word, L"tile") == 0) return Style::FillTile;
    // The FillType values start at 1, which leaves 0 free to mean an unknown word; an empty value
    // ends here as well.
    return 0;
}

} // namespace

// Pairs each property name with its record in mProps; the reading methods below take their input
// from these records only.
Style::Style()
{
    Properties& p = mProps;
    const std::pair<const wchar_t*, PropertyRecord*> records[] = {
        {L"Image", &p.Image}, {L"AutoSlice", &p.AutoSlice}, {L"EdgeGlobal", &p.EdgeGlobal},
        {L"FillType", &p.FillType}, {L"TopLeft", &p.TopLeft}, {L"TopRight", &p.TopRight},
        {L"BottomLeft", &p.BottomLeft}, {L"BottomRight", &p.BottomRight}, {L"Left", &p.Left}, {L"Top", &p.Top},
        {L"Right", &p.Right}, {L"Bottom", &p.Bottom}, {L"Interior", &p.Interior}, {L"EdgeLeft", &p.EdgeLeft},
        {L"EdgeTop", &p.EdgeTop}, {L"EdgeRight", &p.EdgeRight}, {L"EdgeBottom", &p.EdgeBottom},
    };
    for (const auto& [name, record] : records)
        AddProperty(name, record);
}

// Defined here and not in the header, where aImage is only declared: the unique_ptr needs the
// complete type to delete it.
Style::~Style() = default;

void Style::EndFillProperties()
{
    MakeFromScript();
}

void Style::MakeFromScript()
{
    const Server* server = Server::GetSingletonPtr();
    const aImage* image = server ? server->GetImage(mProps.Image.value) : nullptr;
    // Returns before any type or rectangle is read, so those keep their earlier values; the empty
    // mImage is what stops Draw.
    if (!image) {
        mImage.reset();
        Log::LogError(L"Can't find image " + mProps.Image.value + L" for style!");
        return;
    }
    mImage = std::make_unique<aImage>(*image);
    ReadEdgeTypes();
    ReadFillType();
    // AutoSlice wins when both are given: the single rectangle properties are then not looked at.
    if (mProps.AutoSlice.isSet)
        AutoSlice(mProps.AutoSlice.value);
    else
        ReadPieces();
}

void Style::ReadEdgeTypes()
{
    // A set EdgeGlobal decides for all four edges, and the method returns even when its word is
    // invalid: the edges then keep their types and the single edge properties are not consulted.
    if (mProps.EdgeGlobal.isSet) {
        const int32_t type = TypeOfWord(mProps.EdgeGlobal.value);
        if (type == 0)
            Log::LogError(L"Style::MakeFromScript - invalid EdgeType = " + mProps.EdgeGlobal.value);
        else
            std::fill(std::begin(mEdgeTypes), std::end(mEdgeTypes), type);
        return;
    }
    // The order must match the Edge enum (left, top, right, bottom), since the loop index is also
    // the index into mEdgeTypes.
    const PropertyRecord* records[4] = {&mProps.EdgeLeft, &mProps.EdgeTop, &mProps.EdgeRight, &mProps.EdgeBottom};
    for (int edge = 0; edge < 4; ++edge) {
        const int32_t type = TypeOfWord(records[edge]->value);
        // An unknown word is logged and leaves this edge's type as it was, FillNone in a fresh
        // style; the other edges are still read.
        if (type == 0)
            Log::LogError(L"Style::MakeFromScript - invalid name = " + records[edge]->value);
        else
            mEdgeTypes[edge] = type;
    }
}

void Style::ReadFillType()
{
    // As with the edges, an unknown word keeps the previous fill type.
    const int32_t type = TypeOfWord(mProps.FillType.value);
    if (type == 0)
        Log::LogError(L"Style::MakeFromScript - invalid FillType = " + mProps.FillType.value);
    else
        mFillType = type;
}

// A 3 x 3 grid of equal cells (sizes truncated) over "all" of the image or the given rectangle.
void Style::AutoSlice(const std::wstring& value)
{
    aShortRect whole;
    if (Platform::CompareNoCase(value, L"all") == 0)
        whole = {0, 0, mImage->GetWidth(), mImage->GetHeight()};
    else
        StringToRect(value, whole);
    // For an image of 100 x 50 the cells are 33 x 16: the right column starts at 66 and the bottom
    // row at 32, and the last pixel column and the last two pixel rows belong to no cell.
    const uint16_t cw = whole.width / 3;
    const uint16_t ch = whole.height / 3;
    // The Piece enum lists the corners first, so this table translates grid position to piece.
    const Piece grid[3][3] = {{TopLeft, Top, TopRight}, {Left, Interior, Right}, {BottomLeft, Bottom, BottomRight}};
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column)
            mPieces[grid[row][column]] = {static_cast<int16_t>(whole.x + column * cw),
                                          static_cast<int16_t>(whole.y + row * ch), cw, ch};
}

// Edge rectangles of edges of type none, and the interior of fill type none, are not read.
void Style::ReadPieces()
{
    const std::pair<Piece, const PropertyRecord*> pieces[] = {
        {TopLeft, &mProps.TopLeft}, {TopRight, &mProps.TopRight}, {BottomLeft, &mProps.BottomLeft},
        {BottomRight, &mProps.BottomRight}, {Left, &mProps.Left}, {Top, &mProps.Top}, {Right, &mProps.Right},
        {Bottom, &mProps.Bottom}, {Interior, &mProps.Interior},
    };
    // A skipped piece keeps the rectangle it had. The four corners have no type and are always
    // read.
    for (const auto& [piece, record] : pieces) {
        if (piece == Left && mEdgeTypes[EdgeLeft] == FillNone) continue;
        if (piece == Top && mEdgeTypes[EdgeTop] == FillNone) continue;
        if (piece == Right && mEdgeTypes[EdgeRight] == FillNone) continue;
        if (piece == Bottom && mEdgeTypes[EdgeBottom] == FillNone) continue;
        if (piece == Interior && mFillType == FillNone) continue;
        StringToRect(record->value, mPieces[piece]);
    }
}

void Style::Draw(int16_t x, int16_t y, uint16_t width, uint16_t height, uint32_t color) const
{
    // The top byte of the colour is alpha, so a fully transparent frame costs no draw calls.
    if (!mImage || (color >> 24) == 0) return;
    DrawInterior(x, y, width, height, color);
    DrawEdges(x, y, width, height, color);
    const aShortRect& tl = mPieces[TopLeft];
    const aShortRect& tr = mPieces[TopRight];
    const aShortRect& bl = mPieces[BottomLeft];
    const aShortRect& br = mPieces[BottomRight];
    // Corners keep their natural size and are anchored to their own side. In a rectangle 20 wide
    // with corners 16 wide, the right one starts at x + 4 and covers 12 pixels of the left one.
    DrawPiece(tl, x, y, 1.0f, 1.0f, color);
    DrawPiece(tr, x + width - tr.width, y, 1.0f, 1.0f, color);
    DrawPiece(bl, x, y + height - bl.height, 1.0f, 1.0f, color);
    DrawPiece(br, x + width - br.width, y + height - br.height, 1.0f, 1.0f, color);
}

// The interior fills the space the edges leave. Stretched, it is drawn whatever that space: a negative
// size (a rectangle smaller than its edges) mirrors it. Tiled, a negative size holds no tile (turned
// into a 16-bit width it would ask for thousands of tiles far outside the rectangle).
void Style::DrawInterior(int x, int y, int w, int h, uint32_t color) const
{
    // The insets come from the edge rectangles whatever the edge types are: an edge of type none
    // that has a width still holds the interior back. With edges 10 and 15 wide, a rectangle 100
    // wide leaves 75, starting at x + 10.
    const int left = mPieces[Left].width, top = mPieces[Top].height;
    const int innerW = w - mPieces[Right].width - left;
    const int innerH = h - mPieces[Bottom].height - top;
    if (mFillType == FillTile && (innerW <= 0 || innerH <= 0)) return;
    DrawStretchedOrTiled(mFillType, mPieces[Interior], x + left, y + top, innerW, innerH, color);
}

void Style::DrawEdges(int x, int y, int w, int h, uint32_t color) const
{
    const aShortRect& tl = mPieces[TopLeft];
    const aShortRect& tr = mPieces[TopRight];
    const aShortRect& bl = mPieces[BottomLeft];
    const aShortRect& br = mPieces[BottomRight];
    const aShortRect& top = mPieces[Top];
    const aShortRect& bottom = mPieces[Bottom];
    const aShortRect& left = mPieces[Left];
    const aShortRect& right = mPieces[Right];
    // Each edge runs between its own two corners: with corners 12 and 8 wide, a width of 100 gives
    // a top edge of 80 from x + 12. The thickness is that of the edge's piece and is never scaled.
    if (const int m = w - tr.width - tl.width; mEdgeTypes[EdgeTop] != FillNone && m > 0)
        DrawStretchedOrTiled(mEdgeTypes[EdgeTop], top, x + tl.width, y, m, top.height, color);
    if (const int m = w - br.width - bl.width; mEdgeTypes[EdgeBottom] != FillNone && m > 0)
        DrawStretchedOrTiled(mEdgeTypes[EdgeBottom], bottom, x + bl.width, y + h - bottom.height, m, bottom.height,
                             color);
    if (const int m = h - bl.height - tl.height; mEdgeTypes[EdgeLeft] != FillNone && m > 0)
        DrawStretchedOrTiled(mEdgeTypes[EdgeLeft], left, x, y + tl.height, left.width, m, color);
    if (const int m = h - tr.height - br.height; mEdgeTypes[EdgeRight] != FillNone && m > 0)
        DrawStretchedOrTiled(mEdgeTypes[EdgeRight], right, x + w - right.width, y + tr.height, right.width, m, color);
}

void Style::DrawStretchedOrTiled(int32_t type, const aShortRect& piece, int x, int y, int w, int h,
                                 uint32_t color) const
{
    // Guards the divisions below. A piece 8 wide stretched over 80 gets scale 10. FillNone matches
    // neither branch, which is how an interior of that type stays undrawn. Tiling narrows w and h
    // to unsigned 16 bits, so callers must pass positive sizes for it.
    if (piece.width == 0 || piece.height == 0) return;
    if (type == FillStretch)
        DrawPiece(piece, x, y, static_cast<float>(w) / piece.width, static_cast<float>(h) / piece.height, color);
    else if (type == FillTile)
        DrawImageTiled(mImage.get(), piece,
                       {static_cast<int16_t>(x), static_cast<int16_t>(y), static_cast<uint16_t>(w),
                        static_cast<uint16_t>(h)},
                       color);
}

void Style::DrawPiece(const aShortRect& piece, int x, int y, float scaleX, float scaleY, uint32_t color) const
{
    aApplication* app = aApplication::GetApplication();
    aGraphServer* graph = app ? app->GetGraphServer() : nullptr;
    // Without an application or graphics server, drawing is silently skipped.
    if (!graph || piece.width == 0 || piece.height == 0) return;
    const aVector2 scale(scaleX, scaleY);
    graph->DrawImageAtIntPoint(mImage.get(), static_cast<int16_t>(x), static_cast<int16_t>(y), &piece, color, &scale,
                               0.0f, nullptr, 0);
}

void SetWidgetStyle(const PropertyRecord& record, Style*& held)
{
    if (!record.isSet) return;
    const Server* server = Server::GetSingletonPtr();
    held = server ? server->GetStyle(record.value) : nullptr;
}

void DrawWidgetStyle(const Style* style, const aShortRect& rect, float alpha)
{
    // The shift binds tighter than the OR: alpha byte 0x80 gives 0x80FFFFFF, white at about half
    // opacity.
    if (style) style->Draw(rect.x, rect.y, rect.width, rect.height, AlphaByte(alpha) << 24 | 0xFFFFFF);
}

} // namespace Qorv::GUI
