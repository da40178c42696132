// The screw-top's turning animations are looked up in the screw items at each use: a screw grabbed before
// the room's media were freed (as a restore frees them for a room saved without them) is saved and read
// back without touching the deleted animations.
#include "game/SpyGame/Puzzles/ScrewTop.h"
#include "qorv/gfx/a_advanim.h"
#include "qorv/serialize/a_serialize_unit.h"
#include "puzzle_room_env.h"
#include "support/capture_log.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

class ScrewTopTest : public PuzzleTest::PuzzleRoomTest {
protected:
    // The room "Puzzle" with both screws and caps as four-frame animations and the screwdriver, entered.
    CScrewTop& OpenScrews()
    {
        env->Room("Lab", "Puzzle", "ScrewTop", "RoomSize = 500 400\n");
        const std::string anim = "[_General_]\nWidth = 48\nHeight = 48\nAutoStart = 0\nNLoops = 0\n[Turn]\n"
                                 "Texture = screw_strip\nFrame = (Rect=0 0 48 48)\nFrame = (Rect=48 0 48 48)\n"
                                 "Frame = (Rect=96 0 48 48)\nFrame = (Rect=144 0 48 48)\n[_Play_]\nTurn = (Fps=8)\n";
        std::string layout = "tool {X=400, Y=300}\n";
        std::string items = "[OTVERTKA]\nObject=tool\n";
        const struct {
            const char* item;
            const char* object;
            int x;
        } screws[] = {{"SCREWTOPLEFT", "left_screw", 100}, {"SCREWTOPLEFTCAP", "left_cap", 100},
                      {"SCREWTOPRIGHT", "right_screw", 250}, {"SCREWTOPRIGHTCAP", "right_cap", 250}};
        for (const auto& screw : screws) {
            layout += std::string("@") + screw.object + " {Class=adv_animation, X=" + std::to_string(screw.x) +
                      ", Y=100}\n";
            items += std::string("[") + screw.item + "]\nObject=" + screw.object + "\n";
            env->Write(std::string("_Locations/Lab/Puzzle/AdvAnims/") + screw.object + ".anim", anim);
        }
        env->Write("_Locations/Lab/Puzzle/Images/screw_strip.png",
                   QorvTest::MakePng(192, 48, std::vector<std::uint32_t>(192 * 48, 0xFF808080u)));
        env->Write("_Locations/Lab/Puzzle/Images/tool.png",
                   QorvTest::MakePng(20, 20, std::vector<std::uint32_t>(400, 0xFF808080u)));
        env->Write("_Locations/Lab/Puzzle/layouts.list", layout);
        env->Write("_Investigations/Case/Puzzle/items_ext.ini", items);
        env->Investigation("Case", "Puzzle\n");
        env->LoadInvestigation(L"Case");
        env->rooms->ResetRooms(RoomsTest::Env::Folder(L"Case"), true);
        return Enter(*env->Get<CScrewTop>(L"Puzzle"));
    }

    // The screwdriver on the cursor, pressed on the left screw.
    void GrabLeftScrew(CScrewTop& room)
    {
        room.SetHeldItem(room.GetItem(L"OTVERTKA"));
        const Qorv::aVector2 centre = room.GetItem(L"SCREWTOPLEFT")->GetCenter();
        MoveMouse(static_cast<int>(centre.x), static_cast<int>(centre.y));
        input->mButtonStates[0] = Qorv::aInputServer::STATE_PRESSED;
        room.Update(0.02f, false);
        input->mButtonStates[0] = Qorv::aInputServer::STATE_HELD;
    }

    static void Save(CRoomBase& room, Qorv::aSerialize::aSerializeUnit& unit)
    {
        unit.StartWrite();
        room.Serialize(unit, 0);
        unit.Finish();
    }

    static void Restore(CRoomBase& room, Qorv::aSerialize::aSerializeUnit& unit)
    {
        unit.StartRead();
        room.Serialize(unit, 0);
        unit.Finish();
    }
};

TEST_F(ScrewTopTest, AScrewGrabbedBeforeTheMediaWereFreedIsSavedAndRestoredSafely)
{
    QorvTest::CaptureLog log;
    CScrewTop& room = OpenScrews();
    GrabLeftScrew(room);
    ASSERT_TRUE(room.GetScrew(0).grabbed);
    ASSERT_NE(room.GetScrew(0).ScrewAnim(), nullptr);
    ASSERT_NE(room.GetScrew(0).CapAnim(), nullptr);
    Qorv::aSerialize::aSerializeUnit grabbed;
    Save(room, grabbed);

    // The media let go: the animations are gone with them, and a save holds none.
    room.Leave();
    room.FreeResources();
    EXPECT_EQ(room.GetScrew(0).ScrewAnim(), nullptr);
    Qorv::aSerialize::aSerializeUnit freed;
    Save(room, freed);

    // The save of the grabbed screw brings the media back and reads the turn into the new animations.
    Restore(room, grabbed);
    EXPECT_TRUE(room.GetScrew(0).grabbed);
    ASSERT_NE(room.GetScrew(0).ScrewAnim(), nullptr);
    EXPECT_EQ(room.GetScrew(0).ScrewAnim()->GetTotalFrames(), 4u);
    EXPECT_FALSE(room.GetScrew(1).grabbed);
}

} // namespace
