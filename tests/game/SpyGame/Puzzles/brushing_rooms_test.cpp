// The brushing and spraying rooms at a room zoom other than 1: their mask pictures are drawn at the room's
// zoom, so a stroke works on the picture's pixels under the pointer, at "RoomZoom" and while the room
// zooms in.
#include "game/SpyGame/Puzzles/Footprint.h"
#include "game/SpyGame/Puzzles/Manhole.h"
#include "qorv/gfx/a_image.h"
#include "puzzle_room_env.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class BrushingRoom : public PuzzleTest::PuzzleRoomTest {
protected:
    // Reset again with its pictures ready (so the reset applies "RoomZoom"), entered and placed.
    void ResetAndEnter(CRoomBase& room)
    {
        room.Reset(true);
        room.Enter(nullptr);
        Qorv::aVector2 position;
        Qorv::aShortRect rect;
        room.CalcDefaultPosition(position, rect);
        room.SetPosition(position, &rect);
    }
    // One frame with the left button in that state and the pointer at the picture item's top-left corner
    // plus (dx, dy) screen pixels.
    void Frame(CRoomBase& room, const wchar_t* picture, int dx, int dy, int state)
    {
        const Qorv::aShortRect rect = room.GetItem(picture)->GetRect();
        MoveMouse(rect.x + dx, rect.y + dy);
        input->mButtonStates[0] = state;
        room.Update(0.02f, false);
    }
    static std::uint32_t AlphaAt(const MaskBrush& brush, int x, int y)
    {
        return brush.GetWorkingImage()->GetPixel(x, y) >> 24;
    }
};

struct ZoomCase {
    float zoom;  // the room's zoom when the stroke is made
    int screen;  // the pointer's offset from the picture's corner, screen pixels
    int picture; // the picture pixel under it
};

// "RoomZoom" 2, then half-way into a zoom (0.5).
const std::vector<ZoomCase> kZoomCases = {{2.0f, 30, 15}, {0.5f, 10, 20}};

} // namespace

// The dust (40 x 40) at "RoomZoom" 2 and at 0.5: the square brush clears the pixels under the pointer, not
// those at the pointer's screen offset.
TEST_F(BrushingRoom, FootprintDustIsBrushedUnderThePointerAtTheRoomsZoom)
{
    CFootprint& room = Open<CFootprint>("Footprint",
                                        {{"DUST", 100, 50, 40, 40}, {"MASK", 300, 150, 4, 4}, {"SHETKA", 400, 150}},
                                        "[INV3]\nStepAlpha = 255\nOffsetMask = 2 2\n", "RoomZoom = 2 2\n");
    ResetAndEnter(room);
    ASSERT_FLOAT_EQ(room.GetZoom().x, 2.0f);
    room.SetHeldItem(room.GetItem(L"SHETKA"));
    const MaskBrush& brush = room.GetDust().GetBrush();
    ASSERT_NE(brush.GetWorkingImage(), nullptr);
    for (const ZoomCase& c : kZoomCases) {
        room.SetZoom(Qorv::aVector2(c.zoom, c.zoom), false);
        ASSERT_EQ(room.GetItem(L"DUST")->GetRect().width, static_cast<int>(40 * c.zoom));
        Frame(room, L"DUST", c.screen, c.screen, Qorv::aInputServer::STATE_PRESSED);
        Frame(room, L"DUST", c.screen, c.screen, Qorv::aInputServer::STATE_HELD);
        Frame(room, L"DUST", c.screen, c.screen, Qorv::aInputServer::STATE_RELEASED);
        EXPECT_EQ(AlphaAt(brush, c.picture, c.picture), 0u) << c.zoom;
        EXPECT_EQ(AlphaAt(brush, c.screen, c.screen), 255u) << c.zoom;
    }
}

// The manhole's outer trace (40 x 40, revealed by the spray) the same way.
TEST_F(BrushingRoom, ManholeTraceIsRevealedUnderThePointerAtTheRoomsZoom)
{
    CManhole& room = Open<CManhole>("Manhole",
                                    {{"BACKGROUND", 0, 0, 500, 400, 0xFF204020u},
                                     {"#N_SPRAY2", 100, 50, 40, 40},
                                     {"SPRAY_MASK", 300, 150, 4, 4},
                                     {"SPRAY", 300, 200},
                                     {"SPRAY_CENTER", 120, 70},
                                     {"MANHOLE", 300, 250},
                                     {"SILICON_SPRAY", 400, 150}},
                                    "[SPRAY]\nStepAlpha = 255\nMaskOffset = 2 2\n", "RoomZoom = 2 2\n");
    ResetAndEnter(room);
    ASSERT_FLOAT_EQ(room.GetZoom().x, 2.0f);
    room.SetHeldItem(room.GetItem(L"SILICON_SPRAY"));
    const MaskBrush& brush = room.GetBrush(0);
    ASSERT_NE(brush.GetWorkingImage(), nullptr);
    ASSERT_EQ(AlphaAt(brush, 15, 15), 0u) << "the trace starts hidden";
    for (const ZoomCase& c : kZoomCases) {
        room.SetZoom(Qorv::aVector2(c.zoom, c.zoom), false);
        Frame(room, L"#N_SPRAY2", c.screen, c.screen, Qorv::aInputServer::STATE_PRESSED);
        Frame(room, L"#N_SPRAY2", c.screen, c.screen, Qorv::aInputServer::STATE_RELEASED);
        EXPECT_GT(AlphaAt(brush, c.picture, c.picture), 0u) << c.zoom;
        EXPECT_EQ(AlphaAt(brush, c.screen, c.screen), 0u) << c.zoom;
    }
}
