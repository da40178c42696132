#pragma once
// A nine-piece frame: four corners, four edges and an interior cut from one image and drawn over any
// rectangle, each edge and the interior stretched, tiled or left out. Styles are defined by "style"
// blocks of a layout and owned by the GUI server; the style button and the window draw them.
// Main thread only.
#include "qorv/gui/a_guipropertyset.h"
#include "qorv/util/a_short_rect.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Qorv {
class aImage;
}

namespace Qorv::GUI {

class Style : public PropertySet {
public:
    enum FillType : int32_t { FillNone = 1, FillStretch = 2, FillTile = 3 };
    // The nine source rectangles, indexes of GetPiece.
    enum Piece : int { TopLeft, TopRight, BottomLeft, BottomRight, Left, Top, Right, Bottom, Interior, PieceCount };

    Style();
    ~Style() override;

    // Closes a style block: MakeFromScript.
    void EndFillProperties() override;
    // Reads the image, the fill and edge types and the nine rectangles from the properties; without the
    // image the style keeps its pieces and draws nothing (logged).
    void MakeFromScript();
    // The framed image over the rectangle, tinted; nothing without image or with alpha byte 0. An edge
    // with no length left between its corners is left out; a stretched interior is drawn also then
    // (mirrored where the rectangle is smaller than its edges).
    void Draw(int16_t x, int16_t y, uint16_t width, uint16_t height, uint32_t color) const;

    const aImage* GetImage() const { return mImage.get(); }
    const aShortRect& GetPiece(Piece piece) const { return mPieces[piece]; }
    int32_t GetFillType() const { return mFillType; }
    // Left, top, right, bottom.
    int32_t GetEdgeType(int edge) const { return mEdgeTypes[edge]; }

private:
    enum Edge : int { EdgeLeft, EdgeTop, EdgeRight, EdgeBottom };
    void ReadEdgeTypes();
    void ReadFillType();
    void AutoSlice(const std::wstring& value);
    void ReadPieces();
    void DrawInterior(int x, int y, int w, int h, uint32_t color) const;
    void DrawEdges(int x, int y, int w, int h, uint32_t color) const;
    void DrawPiece(const aShortRect& piece, int x, int y, float scaleX, float scaleY, uint32_t color) const;
    void DrawStretchedOrTiled(int32_t type, const aShortRect& piece, int x, int y, int w, int h, uint32_t color) const;

    // A copy sharing the resource's texture, so the style stays drawable if the resource goes.
    std::unique_ptr<aImage> mImage;
    aShortRect mPieces[PieceCount];
    int32_t mFillType = FillNone;
    int32_t mEdgeTypes[4] = {FillNone, FillNone, FillNone, FillNone};

    struct Properties {
        PropertyRecord Image, AutoSlice, EdgeGlobal, FillType, TopLeft, TopRight, BottomLeft, BottomRight, Left,
            Top, Right, Bottom, Interior, EdgeLeft, EdgeTop, EdgeRight, EdgeBottom;
    } mProps;
};

// A widget's style property: when it is set, the GUI server's style of that name (null when there is
// none or no server); an unset property leaves the held style.
void SetWidgetStyle(const PropertyRecord& record, Style*& held);
// The style over the widget's screen rectangle in white with the widget's alpha; nothing without one.
void DrawWidgetStyle(const Style* style, const aShortRect& rect, float alpha);

} // namespace Qorv::GUI
