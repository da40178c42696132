/*
 * Checks the input server's static calculations with fixed numbers, so no window, device or server
 * object is needed. The first test steps the four-value key state poll by poll; the others decide
 * whether a point lies on the logical screen and convert a mouse position from window to screen
 * coordinates. The mapping and the inside test belong together: a mapped point may fall outside
 * the screen, and the inside test then rejects it.
 */
#include "qorv/input/a_input_server.h"

#include <gtest/gtest.h>

using Qorv::aInputServer;

TEST(InputServer, TransitionTableGivesEdgesAndHolds)
{
    struct Case {
        int32_t previous;
        bool down;
        int32_t next;
    };
    // In every row the next state is 2 when the key is down, plus half of the previous state
    // rounded down. From 3 with the key up that gives 0 + 1 = 1; from 1 with the key down, 2 + 0 =
    // 2.
    const Case cases[] = {
        {0, false, 0}, {0, true, 2}, {1, false, 0}, {1, true, 2},
        {2, false, 1}, {2, true, 3}, {3, false, 1}, {3, true, 3},
    };
    for (const Case& c : cases)
        EXPECT_EQ(aInputServer::NextState(c.previous, c.down), c.next) << c.previous << " " << c.down;

    // Down in two polls: 2, then 3; released: 1, then 0.
    int32_t s = 0;
    std::vector<int32_t> seen;
    // The inner assignment feeds each result back as the next previous state.
    for (bool down : {true, true, false, false}) seen.push_back(s = aInputServer::NextState(s, down));
    EXPECT_EQ(seen, (std::vector<int32_t>{2, 3, 1, 0}));
}

TEST(InputServer, InsideTestUsesSigned16BitCoordinatesAndOpenEdges)
{
    EXPECT_TRUE(aInputServer::IsInsideScreen(0, 0, 1024, 768));
    EXPECT_TRUE(aInputServer::IsInsideScreen(1023, 767, 1024, 768));
    // The right and bottom edges are exclusive: with width 1024 the last column is 1023.
    EXPECT_FALSE(aInputServer::IsInsideScreen(1024, 10, 1024, 768));
    EXPECT_FALSE(aInputServer::IsInsideScreen(10, 768, 1024, 768));
    EXPECT_FALSE(aInputServer::IsInsideScreen(-1, 10, 1024, 768));
    // 65536 + 5 is 5 as a 16-bit value.
    EXPECT_TRUE(aInputServer::IsInsideScreen(65541, 5, 1024, 768));
}

TEST(InputServer, MouseMappingScalesWindowAndUndoesLetterbox)
{
    aInputServer::MouseMapping window;
    window.screenWidth = 1024;
    window.screenHeight = 768;
    window.windowWidth = 512;
    window.windowHeight = 384;
    // The window is half the screen's size on both axes, so positions double: 100 * 1024 / 512 =
    // 200 and 51 * 768 / 384 = 102.
    const auto p = aInputServer::MapClientToScreen(100, 51, window);
    EXPECT_EQ(p.x, 200);
    EXPECT_EQ(p.y, 102);

    aInputServer::MouseMapping wide;
    wide.fullscreenWide = true;
    wide.letterboxOffsetX = 171;
    wide.screenWidth = 1024;
    wide.screenHeight = 768;
    EXPECT_EQ(aInputServer::MapClientToScreen(171, 10, wide).x, 0);
    // -0.5 truncates toward zero.
    EXPECT_EQ(aInputServer::MapClientToScreen(170, 10, wide).x, 0);
    EXPECT_EQ(aInputServer::MapClientToScreen(170, 10, wide).y, 10);
    // Deep in the left bar the position is negative: outside the logical screen.
    const auto bar = aInputServer::MapClientToScreen(20, 10, wide);
    EXPECT_EQ(bar.x, -150);
    EXPECT_FALSE(aInputServer::IsInsideScreen(bar.x, bar.y, 1024, 768));

    aInputServer::MouseMapping scaled = wide;
    scaled.letterboxOffsetX = 0;
    scaled.letterboxOffsetY = 24;
    scaled.letterboxScaleX = scaled.letterboxScaleY = 1.5f;
    // The offset is taken off before the scale is divided out: (174 - 24) / 1.5 = 100. Dividing
    // first would give 92.
    const auto q = aInputServer::MapClientToScreen(300, 174, scaled);
    EXPECT_EQ(q.x, 200);
    EXPECT_EQ(q.y, 100);
}
