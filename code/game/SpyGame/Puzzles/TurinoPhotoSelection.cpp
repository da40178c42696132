// The photo editor's selections: the lasso round the figure of image 1, the rectangle round the text of
// image 2, their acceptance tests, the figure's traced outline and the drawing with moving dashes.
#include "game/SpyGame/Items/SpyItem.h"
#include "game/SpyGame/Puzzles/PuzzleFrame.h"
#include "game/SpyGame/Puzzles/TurinoPhoto.h"
#include "qorv/gfx/a_draw_helper.h"
#include "qorv/gfx/a_image.h"
#include "qorv/input/a_input_server.h"
#include "qorv/resources_manager/a_res_manager.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kSelectionTwoPi = 6.2831855f;

// Both down states count, because a drag has to go on whichever of the two the input server
// reports; STATE_RELEASED is handled separately by the callers as the end of the selection.
bool IsSelectionDown(std::int32_t state)
{
    return state == Qorv::aInputServer::STATE_PRESSED || state == Qorv::aInputServer::STATE_HELD;
}

// Into [low, low + length]: below becomes low, above low + length becomes its last pixel.
std::int32_t ClampAxis(std::int32_t value, std::int32_t low, std::int32_t length)
{
    if (value < low) return low;
    if (value > low + length) return low + length - 1;
    return value;
}

// Exact float comparison works here because the paths and the traced points hold whole numbers
// stored as floats.
bool HasPoint(const std::vector<Qorv::aVector2>& path, float x, float y)
{
    return std::any_of(path.begin(), path.end(), [&](const Qorv::aVector2& p) { return p.x == x && p.y == y; });
}

// One point inside is enough, and an empty path gives false. The test relies on paths without
// gaps: AppendLine fills in the pixels between two cursor positions, so a fast stroke cannot jump
// over a small rectangle.
bool AnyPointIn(const std::vector<Qorv::aVector2>& path, const Qorv::aShortRect& rect)
{
    return std::any_of(path.begin(), path.end(), [&](const Qorv::aVector2& p) {
        return Qorv::RectContainsPoint(rect, static_cast<std::int32_t>(p.x), static_cast<std::int32_t>(p.y));
    });
}

// The border of the box with corners (x0, y0) and (x1, y1): along y0 to x1, along x1 to y1, back along y1
// to x0 and along x0 to the start.
void AppendBox(std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1, std::vector<Qorv::aVector2>& path)
{
    // Each line includes both its ends, so every corner is stored twice in a row and the last
    // point equals the first.
    CTurinoPhoto::AppendLine(x0, y0, x1, y0, path);
    CTurinoPhoto::AppendLine(x1, y0, x1, y1, path);
    CTurinoPhoto::AppendLine(x1, y1, x0, y1, path);
    CTurinoPhoto::AppendLine(x0, y1, x0, y0, path);
}

// A line from the path's last point back to its first.
void ClosePath(std::vector<Qorv::aVector2>& path)
{
    // The coordinates are converted to integers before the call, so AppendLine may reallocate the
    // path it appends to. The first point ends up stored again at the end; a path of one point
    // therefore grows to two.
    if (path.empty()) return;
    CTurinoPhoto::AppendLine(static_cast<std::int32_t>(path.back().x), static_cast<std::int32_t>(path.back().y),
                             static_cast<std::int32_t>(path.front().x), static_cast<std::int32_t>(path.front().y), path);
}

} // namespace

void CTurinoPhoto::AppendLine(std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1,
                              std::vector<Qorv::aVector2>& path)
{
    const std::int32_t dx = std::abs(x1 - x0);
    const std::int32_t dy = std::abs(y1 - y0);
    const std::int32_t sx = x0 < x1 ? 1 : -1;
    const std::int32_t sy = y0 < y1 ? 1 : -1;
    // The error term is kept doubled to stay in integers. From (0,0) to (3,1) it starts at 4 and
    // runs 4, 2, 6, 4, which gives the points (0,0), (1,0), (2,1), (3,1).
    std::int32_t err = 2 * dx - 2 * dy;
    for (;;) {
        path.emplace_back(static_cast<float>(x0), static_cast<float>(y0));
        if (x0 == x1 && y0 == y1) return;
        // Both step tests must see the error as it was at the start of the round, so the x step's
        // change goes into e and err is overwritten only after the y test. A diagonal move takes
        // both steps in one round.
        std::int32_t e = err;
        if (err > -dy) {
            x0 += sx;
            e = err - 2 * dy;
        }
        if (err < dx) {
            y0 += sy;
            err = e + 2 * dx;
        } else {
            err = e;
        }
    }
}

Qorv::aShortRect CTurinoPhoto::ImageArea(std::int32_t index, std::int16_t inset)
{
    const EditorImage* image = mEditor.Image(index);
    if (!image || image->items.empty()) return {};
    // The union starts from a real item rectangle, since starting from an empty one at the origin
    // could stretch the area to (0,0).
    Qorv::aShortRect area = RectOf(image->items.front());
    for (const CSpyItem* item : image->items)
        area = Qorv::RectUnion(area, RectOf(item));
    area.x = static_cast<std::int16_t>(area.x + inset);
    area.y = static_cast<std::int16_t>(area.y + inset);
    // The size is held at zero before the cast, because a negative value would wrap to a huge
    // unsigned width. A width of 100 with an inset of 4 gives 92; a width of 6 gives 0.
    area.width = static_cast<std::uint16_t>(std::max(0, area.width - 2 * inset));
    area.height = static_cast<std::uint16_t>(std::max(0, area.height - 2 * inset));
    return area;
}

// A small state machine run on each call: a press starts the path, a held button extends it, and a
// release closes and judges it. The result is true when the lasso used the mouse in this call.
bool CTurinoPhoto::UpdateLasso()
{
    // After acceptance mLassoPath holds the figure's outline, which a new stroke would clear.
    if (mFigureSelected || mEditor.selectedTool != kSelectTool) return false;
    // Leaving the image or losing the item under the cursor abandons the stroke: it is neither
    // closed nor judged, and the next press clears what is left of it.
    if (mEditor.currentImage != 1 || !GetItemUnderCursor()) {
        mLassoDrawing = false;
        return false;
    }
    // For an image 100 wide at x 100, the inset gives a start of 104 and a length of 92, so a
    // cursor at x 250 is drawn at 195.
    const Qorv::aShortRect area = ImageArea(1, 4);
    const PuzzleMouse mouse = ReadPuzzleMouse();
    if (mLassoDrawing) {
        if (IsSelectionDown(mouse.leftState)) {
            const std::int32_t x = ClampAxis(mouse.x, area.x, area.width);
            const std::int32_t y = ClampAxis(mouse.y, area.y, area.height);
            if (mLassoPath.empty())
                mLassoPath.emplace_back(static_cast<float>(x), static_cast<float>(y));
            else if (!HasPoint(mLassoPath, static_cast<float>(x), static_cast<float>(y)))
                AppendLine(static_cast<std::int32_t>(mLassoPath.back().x), static_cast<std::int32_t>(mLassoPath.back().y), x, y, mLassoPath);
            return true;
        }
        if (mouse.leftState == Qorv::aInputServer::STATE_RELEASED) {
            // The path is closed before it is judged, so the closing line has to pass the same
            // tests as the drawn part.
            ClosePath(mLassoPath);
            mLassoDrawing = false;
            CheckLamonteSelection();
            return true;
        }
        mLassoDrawing = false;
        return false;
    }
    if (!mouse.leftPressed) return false;
    mLassoDrawing = true;
    mLassoPhase = 0;
    mLassoPath.clear();
    mLassoPath.emplace_back(static_cast<float>(mouse.x), static_cast<float>(mouse.y));
    return true;
}

// Works like UpdateLasso, but keeps only the start corner and rebuilds the whole box from it while
// the button is held.
bool CTurinoPhoto::UpdateRectSelection()
{
    if (mEditor.selectedTool != kSelectTool || mTextSelected) return false;
    if (mEditor.currentImage != 2 || !GetItemUnderCursor()) {
        mRectDrawing = false;
        return false;
    }
    const Qorv::aShortRect area = ImageArea(2, 5);
    const PuzzleMouse mouse = ReadPuzzleMouse();
    if (mRectDrawing) {
        if (IsSelectionDown(mouse.leftState)) {
            // The cursor is clamped first and then taken relative to the start corner. A start at
            // (50,40) with the cursor at (80,60) gives 30 and 20, and a drag to the left or
            // upwards gives negative values, which AppendBox accepts.
            const std::int32_t dx = ClampAxis(mouse.x, area.x, area.width) - mRectStartX;
            const std::int32_t dy = ClampAxis(mouse.y, area.y, area.height) - mRectStartY;
            if (dx == 0 && dy == 0) return true;
            mRectPath.clear();
            AppendBox(mRectStartX, mRectStartY, mRectStartX + dx, mRectStartY + dy, mRectPath);
            return true;
        }
        if (mouse.leftState == Qorv::aInputServer::STATE_RELEASED) {
            ClosePath(mRectPath);
            mRectDrawing = false;
            CheckTextSelection();
            return true;
        }
        mRectDrawing = false;
        return false;
    }
    if (!mouse.leftPressed) return false;
    mRectDrawing = true;
    mRectPhase = 0;
    mRectStartX = mouse.x;
    mRectStartY = mouse.y;
    mRectPath.clear();
    return true;
}

// Accepted when every point lies on the figure's mask and every control point's rectangle holds a point;
// the lasso then snaps to the figure's outline.
bool CTurinoPhoto::CheckLamonteSelection()
{
    // A click without movement leaves its point and ClosePath's copy of it, two in all. It is
    // dropped quietly, without running the script's failure function.
    if (mLassoPath.size() < 3) {
        mLassoPath.clear();
        return false;
    }
    if (!HasItem(L"#M_LAMONTE"))
        return false;
    CSpyItem* mask = GetItem(L"#M_LAMONTE");
    mask->SetVisible(false);
    const bool onMask = std::all_of(mLassoPath.begin(), mLassoPath.end(), [&](const Qorv::aVector2& p) {
        return mask->HitTest(static_cast<std::int32_t>(p.x), static_cast<std::int32_t>(p.y));
    });
    // With no control points configured this holds for any path, and the mask alone decides.
    const bool throughPoints = std::all_of(mControlPoints.begin(), mControlPoints.end(),
                                           [&](const CSpyItem* point) { return AnyPointIn(mLassoPath, RectOf(point)); });
    if (onMask && throughPoints) {
        // The drawn stroke is replaced, so the accepted selection looks the same however roughly
        // it was made. A refused stroke stays in mLassoPath until the next press.
        mLassoPath = mOutline;
        mFigureSelected = true;
        RunUserFunctionIfExist(L"SelectLamonteDone");
        return true;
    }
    RunUserFunctionIfExist(L"SelectLamonteFailed");
    return false;
}

// Accepted when the rectangle keeps off the text, stays inside "RECT_MAX" and crosses the four
// "ANNO_R" rectangles; it then becomes the text's rectangle grown by 2. A missing rectangle item refuses it.
bool CTurinoPhoto::CheckTextSelection()
{
    if (mRectPath.size() < 3) {
        mRectPath.clear();
        return false;
    }
    bool accepted = mTextArea && mRectMax;
    if (accepted) {
        const Qorv::aShortRect text = RectOf(mTextArea);
        // The forbidden zone is the text's rectangle shrunk by 2 on each side, so the selection
        // may cut slightly into its edge. A text of 100 by 40 at (10,20) forbids 96 by 36 at
        // (12,22).
        const Qorv::aShortRect inner{static_cast<std::int16_t>(text.x + 2), static_cast<std::int16_t>(text.y + 2),
                                     static_cast<std::uint16_t>(std::max(0, text.width - 4)),
                                     static_cast<std::uint16_t>(std::max(0, text.height - 4))};
        const Qorv::aShortRect outer = RectOf(mRectMax);
        accepted = std::all_of(mRectPath.begin(), mRectPath.end(), [&](const Qorv::aVector2& p) {
            const auto x = static_cast<std::int32_t>(p.x);
            const auto y = static_cast<std::int32_t>(p.y);
            return !Qorv::RectContainsPoint(inner, x, y) && Qorv::RectContainsPoint(outer, x, y);
        });
    }
    // The loop stops at the first rectangle that is missing or not crossed, and does not start if
    // the path was already refused.
    for (int n = 0; n <= 3 && accepted; ++n) {
        const std::wstring name = L"ANNO_R" + std::to_wstring(n);
        if (!HasItem(name))
            LogPuzzleError(*this, L"CTurinoPhoto::CheckTextSelection", L"has no item \"" + name + L"\"; the selection is refused");
        accepted = HasItem(name) && AnyPointIn(mRectPath, RectOf(GetItem(name)));
    }
    if (!accepted) {
        if (!mTextArea || !mRectMax)
            LogPuzzleError(*this, L"CTurinoPhoto::CheckTextSelection",
                           L"needs the items \"DEIDRA_DRAG_TEXT\" and \"RECT_MAX\"; the selection is refused");
        RunUserFunctionIfExist(L"SelectTextFailed");
        return false;
    }
    const Qorv::aShortRect text = RectOf(mTextArea);
    mRectPath.clear();
    // The text of 100 by 40 at (10,20) gets a box from (8,18) to (112,62).
    AppendBox(text.x - 2, text.y - 2, text.x + text.width + 2, text.y + text.height + 2, mRectPath);
    // The script function runs while mTextSelected is still false, whereas CheckLamonteSelection
    // sets its flag first.
    RunUserFunctionIfExist(L"SelectTextDone");
    mTextSelected = true;
    return true;
}

// Rays from the image's centre, one a degree, each walked inwards from the corner distance; the first
// opaque pixel of each is a point of the outline, and the points are joined into a closed path.
void CTurinoPhoto::TraceOutline(const CSpyItem* item, float scale, std::vector<Qorv::aVector2>& path)
{
    Qorv::aResManager* resources = Qorv::aResManager::GetSingletonPtr();
    const auto* image = item && resources
                            ? dynamic_cast<const Qorv::aImage*>(resources->GetResource(item->GetName(), GetRoomName(), Qorv::ResKind::Image, false))
                            : nullptr;
    // Without an image the caller's path stays untouched; an image with no opaque pixel replaces
    // it with an empty one.
    if (!image) return;
    const auto width = static_cast<float>(image->GetWidth());
    const auto height = static_cast<float>(image->GetHeight());
    // Half the diagonal reaches the corners from the centre: an image of 60 by 80 gives 50.
    const float radius = std::sqrt(0.25f * width * width + 0.25f * height * height);
    std::vector<Qorv::aVector2> points;
    for (float a = 0.0f; a <= kSelectionTwoPi; a += kSelectionTwoPi / 360.0f) {
        // Half-pixel steps keep the walk from skipping pixels. Since only the outermost opaque
        // pixel on a ray counts, holes and hollows behind it do not show in the outline.
        for (float d = radius; d > 0.0f; d -= 0.5f) {
            const auto px = static_cast<std::int32_t>(width * 0.5f + d * std::cos(a) + 0.5f);
            const auto py = static_cast<std::int32_t>(d * std::sin(a) + height * 0.5f + 0.5f);
            if (px < 0 || px >= static_cast<std::int32_t>(width) || py < 0 || py >= static_cast<std::int32_t>(height)) continue;
            if ((image->GetPixel(px, py, 0) >> 24) == 0) continue;
            const float x = std::ceil(scale * d * std::cos(a) + 0.5f);
            const float y = std::ceil(scale * d * std::sin(a) + 0.5f);
            // Neighbouring rays often meet the same pixel, above all in small images, and the last
            // ray can fall on the first again; repeats are left out.
            if (!HasPoint(points, x, y)) points.emplace_back(x, y);
            break;
        }
    }
    std::vector<Qorv::aVector2> closed;
    for (std::size_t i = 0; i < points.size(); ++i) {
        const Qorv::aVector2& from = points[i];
        // The modulo joins the last point to the first, which closes the outline.
        const Qorv::aVector2& to = points[(i + 1) % points.size()];
        AppendLine(static_cast<std::int32_t>(from.x), static_cast<std::int32_t>(from.y), static_cast<std::int32_t>(to.x),
                   static_cast<std::int32_t>(to.y), closed);
    }
    path = std::move(closed);
}

// The counter k runs from 0 to 10, so the pattern repeats every 11 points: a dash spans 6 steps
// and the gap 5. For 22 points at phase 0 the pairs are (0,6) and (11,17); phase 1 moves them to
// (1,7) and (12,18).
std::vector<std::pair<std::size_t, std::size_t>> CTurinoPhoto::DashSegments(std::size_t count, std::int32_t phase)
{
    std::vector<std::pair<std::size_t, std::size_t>> segments;
    if (count == 0) return segments;
    const auto n = static_cast<std::int64_t>(count);
    std::int64_t k = 0;
    std::size_t start = 0;
    for (std::int64_t i = 0; i < n; ++i) {
        // The remainder also accepts a phase equal to or above the count. The phase must not be
        // negative, as the result becomes an unsigned index.
        const auto j = static_cast<std::size_t>((i + phase) % n);
        if (k == 0) start = j;
        if (k == 6) segments.emplace_back(start, j);
        if (k > 9) k = -1;
        ++k;
    }
    // A dash cut short by the end of the path is finished across its start, 5 points after it
    // began. With 14 points at phase 0, k ends at 3 and the pair is (11,2).
    if (k >= 1 && k <= 5) segments.emplace_back(start, static_cast<std::size_t>(((n - k + phase + 5) % n + n) % n));
    return segments;
}

void CTurinoPhoto::DrawPath(bool drawing, const std::vector<Qorv::aVector2>& path,
                            const std::optional<Qorv::aVector2>& offset, std::int32_t phase, float alpha) const
{
    Qorv::aDrawHelper* helper = Qorv::aDrawHelper::GetSingletonPtr();
    if (!helper || path.size() < 2 || !mEditor.IsVisible()) return;
    Qorv::aGDI& gdi = helper->GetGDI();
    const std::size_t n = path.size();
    if (drawing) {
        gdi.mColor = Qorv::MultiplyColorAlpha(0xFF000000u, alpha);
        // While the user is still drawing, a path of more than two points is shown open, without a
        // line from its last point to its first.
        const std::size_t last = n > 2 ? n - 1 : n;
        for (std::size_t i = 0; i < last; ++i)
            gdi.DrawLine(path[i].x, path[i].y, path[(i + 1) % n].x, path[(i + 1) % n].y);
        return;
    }
    gdi.mColor = Qorv::MultiplyColorAlpha(0xFFFF0000u, alpha);
    // The shift places a path held relative to a centre, as TraceOutline produces it. Without an
    // offset the path is drawn at its own coordinates.
    const Qorv::aVector2 shift = offset.value_or(Qorv::aVector2(0.0f, 0.0f));
    for (const auto& [from, to] : DashSegments(n, phase))
        gdi.DrawLine(path[from].x + shift.x, path[from].y + shift.y, path[to].x + shift.x, path[to].y + shift.y);
}

void CTurinoPhoto::AdvanceDashes(float dt)
{
    mDashTimer += dt;
    if (mDashTimer < kDashStep) return;
    // The remainder is kept so that the pace does not depend on the frame rate: three frames of
    // 0.04 s make one step and leave 0.02 s. A call makes one step at most, so a long frame is
    // caught up over the following calls.
    mDashTimer -= kDashStep;
    // Comparing with the current size also brings the phase back to 0 when the path has become
    // shorter or empty.
    if (++mLassoPhase >= static_cast<std::int32_t>(mLassoPath.size())) mLassoPhase = 0;
    if (++mRectPhase > static_cast<std::int32_t>(mRectPath.size())) mRectPhase = 0;
}
