// The photo editor: the selection lines and dashes, the settings read at reset, the skip that only closes
// the editor and the saved state.
#include "game/SpyGame/Items/SpyItem.h"
#include "game/SpyGame/Items/SpyItemManager.h"
#include "game/SpyGame/Puzzles/TurinoPhoto.h"
#include "game/SpyGame/Rooms/RoomClassRegistry.h"
#include "puzzle_room_env.h"
#include "rooms_test_env.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

using RoomsTest::Env;
using RoomsTest::LinesFrom;

namespace {

using Points = std::vector<std::pair<int, int>>;

Points Line(int x0, int y0, int x1, int y1)
{
    std::vector<Qorv::aVector2> path;
    CTurinoPhoto::AppendLine(x0, y0, x1, y1, path);
    Points points;
    for (const Qorv::aVector2& p : path)
        points.emplace_back(static_cast<int>(p.x), static_cast<int>(p.y));
    return points;
}

constexpr char kNames[] = "EDITOR T0 T1 T2 PIC_TURINO D1 D2 D3 PIC_LAMONTE LAMONTE_DRAG PIC_DEIDRA DEIDRA_DRAG_TEXT "
                          "SRC0 SRC1 SRC2 DEST0 DEST1 G1 G2 G3 PIC_FINAL PIC_FINAL_TEXT LCD EDITOR_RECT RECT_MAX";

struct PhotoWorld {
    explicit PhotoWorld(const std::string& images = "ImagesCount = 3\nImage0 = PIC_TURINO, D1, D2, D3\n"
                                                    "Image1 = PIC_LAMONTE, LAMONTE_DRAG\n"
                                                    "Image2 = PIC_DEIDRA, DEIDRA_DRAG_TEXT\n")
    {
        env.Room("House", "Photo", "TurinoPhoto",
                 "[PicEd]\nBaseItem = EDITOR\nTools = T0, T1, T2, NO_TOOL\n" + images +
                     "[DragItems]\nSrc = SRC0, SRC1, SRC2\nDest = DEST0, DEST1\n"
                     "[Deidra]\nSPY_TEXT = G1, G2, G3\nDEIDRA_TEXT = D1, D2, D3\n");
        std::string layouts;
        std::string items;
        std::istringstream names(kNames);
        for (std::string name; names >> name;) {
            std::string object = name;
            std::transform(object.begin(), object.end(), object.begin(), [](char c) { return char(std::tolower(c)); });
            layouts += object + " {X=10, Y=10, Width=50, Height=40}\n";
            items += "[" + name + "]\nObject=" + object + "\n";
        }
        env.Write("_Locations/House/Photo/layouts.list", layouts);
        env.Write("_Locations/House/Photo/items.ini", items);
        env.Investigation("Case", "Photo\n");
        env.LoadInvestigation(L"Case");
        room = env.Get<CTurinoPhoto>(L"Photo");
        room->Reset(true);
    }
    CSpyItem* Item(const wchar_t* name) { return room->GetItem(name); }

    Env env;
    CTurinoPhoto* room = nullptr;
};

} // namespace

// Every integer point of the segment, both ends included, in any direction.
TEST(TurinoPhoto, AppendLinePutsEveryPointOfTheSegment)
{
    const struct {
        int x0, y0, x1, y1;
        Points points;
    } cases[] = {
        {2, 3, 2, 3, {{2, 3}}},
        {0, 0, 3, 0, {{0, 0}, {1, 0}, {2, 0}, {3, 0}}},
        {0, 0, 0, -2, {{0, 0}, {0, -1}, {0, -2}}},
        {0, 0, 2, 2, {{0, 0}, {1, 1}, {2, 2}}},
        {0, 0, 4, 1, {{0, 0}, {1, 0}, {2, 0}, {3, 1}, {4, 1}}},
        {4, 1, 0, 0, {{4, 1}, {3, 1}, {2, 1}, {1, 0}, {0, 0}}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Line(c.x0, c.y0, c.x1, c.y1), c.points) << c.x0 << "," << c.y0 << " to " << c.x1 << "," << c.y1;
}

// A finished selection's dashes span six steps and start eleven points apart, shifted by the phase; a dash
// cut by the path's end is closed by a last line.
TEST(TurinoPhoto, DashesSpanSixStepsElevenPointsApart)
{
    using Segments = std::vector<std::pair<std::size_t, std::size_t>>;
    EXPECT_EQ(CTurinoPhoto::DashSegments(22, 0), (Segments{{0, 6}, {11, 17}}));
    EXPECT_EQ(CTurinoPhoto::DashSegments(22, 5), (Segments{{5, 11}, {16, 0}}));
    EXPECT_EQ(CTurinoPhoto::DashSegments(14, 0), (Segments{{0, 6}, {11, 2}}));
    EXPECT_EQ(CTurinoPhoto::DashSegments(3, 0), (Segments{{0, 2}}));
    EXPECT_TRUE(CTurinoPhoto::DashSegments(0, 0).empty());
}

// The reset reads the editor, drag and text lists (an unknown name is logged and left out), hides the
// editor, selects tool 2 and hides the cut-out, text and final pictures.
TEST(TurinoPhoto, TheResetReadsTheListsAndSelectsTheSelectionTool)
{
    QorvTest::CaptureLog log;
    PhotoWorld world;
    ASSERT_NE(world.room, nullptr);
    EXPECT_FALSE(IsRoomClassNotBuilt(L"TurinoPhoto"));
    const CPhotoEditor& editor = world.room->GetEditor();
    ASSERT_EQ(editor.images.size(), 3u);
    EXPECT_EQ(editor.tools.size(), 3u);
    EXPECT_EQ(editor.images[0].items.size(), 4u);
    EXPECT_EQ(editor.selectedTool, CTurinoPhoto::kSelectTool);
    EXPECT_EQ(editor.currentImage, CPhotoEditor::kNone);
    EXPECT_FALSE(editor.IsVisible());
    EXPECT_FALSE(world.Item(L"T0")->IsVisible());
    EXPECT_FALSE(world.Item(L"T2")->IsUnlocked());
    EXPECT_TRUE(world.Item(L"T1")->IsUnlocked());
    EXPECT_FALSE(world.Item(L"D1")->IsUnlocked());
    for (const wchar_t* name : {L"LAMONTE_DRAG", L"PIC_FINAL", L"PIC_FINAL_TEXT", L"DEIDRA_DRAG_TEXT", L"G1", L"D3"})
        EXPECT_EQ(world.Item(name)->GetAlpha(), 0.0f) << name;
    EXPECT_FALSE(LinesFrom(log, L"CTurinoPhoto::Reset").empty());
    EXPECT_TRUE(log.HasError(L"Tools names \"NO_TOOL\""));

    world.room->RunUserFuncFromCode(L"ShowHideEditor");
    EXPECT_TRUE(editor.IsVisible());
    EXPECT_TRUE(world.Item(L"T0")->IsVisible());
    EXPECT_FALSE(world.Item(L"PIC_TURINO")->IsVisible()) << "images not added stay hidden";
    world.room->RunUserFuncFromCode(L"ShowHideEditor");
    EXPECT_FALSE(editor.IsVisible());
}

// An editor without three images is logged and left empty; the room then takes commands and the skip
// without touching an image.
TEST(TurinoPhoto, AnEditorWithoutThreeImagesStaysEmpty)
{
    QorvTest::CaptureLog log;
    PhotoWorld world("ImagesCount = 2\nImage0 = PIC_TURINO\nImage1 = PIC_LAMONTE\n");
    EXPECT_TRUE(world.room->GetEditor().images.empty());
    EXPECT_TRUE(log.HasError(L"three images"));
    world.room->RunUserFuncFromCode(L"ShowHideEditor");
    world.room->RunUserFuncFromCode(L"HideLine1");
    world.room->SkipPuzzle();
    EXPECT_FALSE(world.room->IsPictureComplete());
}

// The skip closes the editor and clears the solve-button flag; the puzzle's own state is left as it is and
// "OnPictureComplete" does not run (the room's script decides what the skip shows).
TEST(TurinoPhoto, TheSkipOnlyClosesTheEditor)
{
    PhotoWorld world;
    world.room->RunUserFuncFromCode(L"ShowHideEditor");
    world.room->GetFlags().solveButton = true;
    world.room->SkipPuzzle();
    EXPECT_FALSE(world.room->GetFlags().solveButton);
    EXPECT_FALSE(world.room->GetEditor().IsVisible());
    EXPECT_FALSE(world.room->IsCutOutPlaced());
    EXPECT_FALSE(world.room->IsTextPlaced());
    EXPECT_FALSE(world.room->AreLinesReplaced());
    EXPECT_FALSE(world.room->IsPictureComplete());
    EXPECT_EQ(world.Item(L"PIC_FINAL")->GetAlpha(), 0.0f);
    EXPECT_TRUE(world.Item(L"SRC0")->IsVisible());
    EXPECT_EQ(world.room->GetEditor().images[0].items.size(), 4u);
    for (const EditorImage& image : world.room->GetEditor().images)
        EXPECT_FALSE(image.added);
}

// The editor's lists and the flags come back from a save (a save made half-way is played in
// "photo_editor_save.play").
TEST(TurinoPhoto, TheSavedEditorAndFlagsComeBack)
{
    PhotoWorld world;
    const std::vector<std::uint8_t> saved = world.env.Save();
    world.env.Restore(saved);
    EXPECT_FALSE(world.room->IsPictureComplete());
    EXPECT_FALSE(world.room->IsTextPlaced());
    ASSERT_EQ(world.room->GetEditor().images.size(), 3u);
    EXPECT_EQ(world.room->GetEditor().images[0].items.size(), 4u);
    EXPECT_EQ(world.room->GetEditor().images[1].items.size(), 2u);
    EXPECT_FALSE(world.room->GetEditor().images[2].added);
    EXPECT_EQ(world.room->GetEditor().tools.size(), 3u);
    EXPECT_EQ(world.room->GetEditor().selectedTool, CTurinoPhoto::kSelectTool);
}

// Shown, the current image is drawn on top and the one listed before it second: current 0 (or none) gives
// 2, 1, 0; current 1 gives 2, 0, 1; current 2 gives 0, 1, 2. Images not added stay hidden.
TEST(TurinoPhoto, TheCurrentImageIsDrawnOnTop)
{
    PhotoWorld world;
    CPhotoEditor editor;
    editor.baseItems = {world.Item(L"EDITOR")};
    editor.images.resize(3);
    editor.images[0].items = {world.Item(L"PIC_TURINO")};
    editor.images[1].items = {world.Item(L"PIC_LAMONTE")};
    editor.images[2].items = {world.Item(L"PIC_DEIDRA")};
    CSpyItemManager& items = world.room->GetItems();
    const auto order = [&] {
        std::vector<int> seen;
        for (const CSpyItem* item : items.GetDrawOrder())
            for (int i = 0; i < 3; ++i)
                if (item == editor.images[static_cast<std::size_t>(i)].items.front()) seen.push_back(i);
        return seen;
    };
    editor.images[0].added = editor.images[1].added = true;
    editor.currentImage = CPhotoEditor::kNone;
    editor.Show(true, items);
    EXPECT_FALSE(world.Item(L"PIC_DEIDRA")->IsVisible()) << "not added";
    editor.images[2].added = true;
    const struct {
        std::int32_t current;
        std::vector<int> order;
    } cases[] = {{0, {2, 1, 0}}, {1, {2, 0, 1}}, {2, {0, 1, 2}}, {CPhotoEditor::kNone, {2, 1, 0}}};
    for (const auto& c : cases) {
        editor.currentImage = c.current;
        editor.Show(true, items);
        EXPECT_EQ(order(), c.order) << "current " << c.current;
        EXPECT_TRUE(world.Item(L"PIC_DEIDRA")->IsVisible());
    }
    editor.Show(false, items);
    EXPECT_FALSE(world.Item(L"PIC_TURINO")->IsVisible());
    EXPECT_FALSE(editor.IsVisible());
}

namespace {

class PhotoDrag : public PuzzleTest::PuzzleRoomTest {};

} // namespace

// A loose photograph is grabbed wherever its place is: at an ordinary place, far off screen (3e9, -3e9) or
// not a number, turned half round about a centre that brings its picture under the pointer. Its place
// becomes whole pixels by checked conversion (within the room's short coordinates, NaN as 0), so the grab
// is defined, and the drag that follows keeps the photograph inside the drop area.
TEST_F(PhotoDrag, APhotographFarOffScreenOrNotANumberIsGrabbedAndDraggedIntoTheArea)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const struct {
        float x, y;
        bool turned;
        float draggedX, draggedY; // the photograph's place after the pointer moved by (10, 5)
    } cases[] = {
        {40.0f, 340.0f, false, 50.0f, 280.0f},     // ordinary: the grip is kept across, the area's bottom holds
        {3.0e9f, 3.0e9f, true, 330.0f, 280.0f},    // pushed to the area's right and bottom edges
        {-3.0e9f, -3.0e9f, true, 20.0f, 20.0f},    // to its left and top edges
        {3.0e9f, -3.0e9f, true, 330.0f, 20.0f},
        {nan, nan, true, 20.0f, 20.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << ", " << c.y);
        TearDown();
        SetUp();
        CTurinoPhoto& room = Open<CTurinoPhoto>(
            "TurinoPhoto", {{"SRC0", 40, 340, 50, 40}, {"LCD", 20, 20, 360, 300}, {"DEST0", 440, 20}}, "",
            "[DragItems]\nSrc = SRC0\nDest = DEST0\n");
        CSpyItem* photo = room.GetItem(L"SRC0");
        const Qorv::aShortRect area = room.GetItem(L"LCD")->GetRect();
        const Qorv::aVector2 offset(static_cast<float>(area.x - 20), static_cast<float>(area.y - 20));
        // The pointer on the photograph's own place (below the area) when it is there, else below the area.
        const Qorv::aShortRect own = photo->GetRect();
        int mouseX = own.x + 10;
        int mouseY = own.y + 10;
        if (c.turned) {
            photo->SetPos({c.x, c.y}, false);
            const Qorv::aShortRect far = photo->GetRect();
            mouseX = area.x + 100;
            mouseY = area.y + area.height + 10;
            // Turned half round, the pointer's point lands on the middle of the picture where it now is.
            const float middleX = static_cast<float>(far.x) + static_cast<float>(far.width) / 2.0f;
            const float middleY = static_cast<float>(far.y) + static_cast<float>(far.height) / 2.0f;
            photo->SetPivot({(middleX + static_cast<float>(mouseX)) / 2.0f - static_cast<float>(far.x),
                             (middleY + static_cast<float>(mouseY)) / 2.0f - static_cast<float>(far.y)},
                            false);
            photo->SetAngle(3.14159265f, false);
        }
        ASSERT_TRUE(photo->HitTest(mouseX, mouseY));
        MoveMouse(mouseX, mouseY);
        input->mButtonStates[0] = Qorv::aInputServer::STATE_PRESSED;
        room.Update(0.02f, false);
        ASSERT_EQ(room.GetDragged(), photo);
        MoveMouse(mouseX + 10, mouseY + 5);
        input->mButtonStates[0] = Qorv::aInputServer::STATE_HELD;
        room.Update(0.02f, false);
        EXPECT_EQ(photo->GetPos().x, c.draggedX + offset.x);
        EXPECT_EQ(photo->GetPos().y, c.draggedY + offset.y);
        input->mButtonStates[0] = Qorv::aInputServer::STATE_UP;
    }
}
