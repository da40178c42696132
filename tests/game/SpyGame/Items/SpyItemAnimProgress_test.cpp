// What a wait on an item's animation reads (CSpyItem::GetAnimProgress) in each of the item's looks: it
// advances exactly when the frames the game gives the item in that look step its main animation.
#include "game/SpyGame/Items/ItemRoomView.h"
#include "qorv/gfx/a_advanim.h"
#include "qorv/util/a_text_utils.h"
#include "support/capture_log.h"
#include "support/mem_file.h"

#include "items_test_env.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// The rooms as the item sees them: its room played or not, the item carried (held by the room being played
// or in the current strip) or not.
class Rooms final : public ItemRoomView {
public:
    bool GetRoomView(const std::wstring&, Qorv::aVector2*& position, Qorv::aVector2*& zoom) override
    {
        position = &mPosition;
        zoom = &mZoom;
        return true;
    }
    bool IsRoomRunning(const std::wstring&) const override { return running; }
    bool IsItemCarried(const CSpyItem&) const override { return carried; }

    bool running = true;
    bool carried = false;

private:
    Qorv::aVector2 mPosition;
    Qorv::aVector2 mZoom{1.0f, 1.0f};
};

class ItemAnimProgress : public SpyTest::ItemsEngine {
protected:
    // "THING": a 10 x 10 animation of ten frames at 10 a second, played once, at (50, 40), with a picture for
    // each state suffix given ("_hover", "_disabled", ...).
    CSpyItem& Thing(const std::vector<std::string>& suffixes)
    {
        if (!manager->GetResource(L"thing", SpyTest::kRoom, Qorv::ResKind::AdvAnim, false)) {
            std::string frames;
            for (int i = 0; i < 10; ++i) frames += "Frame=(Rect=" + std::to_string(i * 10) + " 0 10 10)\n";
            auto anim = std::make_shared<Qorv::aAdvAnim>();
            auto file = QorvTest::MemFileOf("[_General_]\nWidth=10\nHeight=10\nAutoStart=1\nNLoops=1\n[A]\n" +
                                            frames + "[_Play_]\nA=(Fps=10)\n");
            QorvTest::CaptureLog quiet;
            EXPECT_TRUE(anim->Load(file, SpyTest::kRoom, nullptr, nullptr));
            EXPECT_TRUE(manager->AddResource(L"thing", SpyTest::kRoom, anim));
        }
        std::string layouts = "@thing {Class=adv_animation, X=50, Y=40}\n";
        for (const std::string& suffix : suffixes) {
            const std::wstring name = L"thing" + Qorv::StringToWString(suffix);
            if (!manager->GetResource(name, SpyTest::kRoom, Qorv::ResKind::Image, false))
                AddImage(name, 10, 10, [](int, int) { return 0xFFFFFFFFu; });
            layouts += "thing" + suffix + " {X=50, Y=40}\n";
        }
        std::filesystem::remove_all(temp.Path() / "room");
        std::filesystem::create_directories(temp.Path() / "room");
        WriteRoom(layouts, "", "", "[THING]\nObject=thing\n");
        items = std::make_unique<CSpyItemManager>();
        items->CreateItems(&rooms, SpyTest::kRoom, folder, folder);
        items->InitResources(true);
        items->Reset();
        return Item(L"THING");
    }

    Rooms rooms;
};

enum class Frames { Room, Hovered, Carried };

TEST_F(ItemAnimProgress, AdvancesWhenTheFramesOfItsLookStepItsMainAnimation)
{
    struct Case {
        const char* what;
        std::vector<std::string> suffixes;
        std::function<void(CSpyItem&)> look;
        bool running;
        bool carried;
        Frames frames; // what steps the item in this look
        bool advancing;
    };
    const auto none = [](CSpyItem&) {};
    const auto hidden = [](CSpyItem& i) { i.SetVisible(false); };
    const auto locked = [](CSpyItem& i) { i.SetLocked(true); };
    // The look a hover gives (the animation without a texture is never hit under the pointer).
    const auto hovered = [](CSpyItem& i) { i.SetState(ITEM_STATE_HOVER); };
    const auto pushed = [](CSpyItem& i) { i.SetState(ITEM_STATE_PUSHED); };
    const auto cursor = [](CSpyItem& i) { i.SetCursorState(); };
    const auto cursorIcon = [](CSpyItem& i) { i.SetCursorIconState(); };
    const auto strip = [](CSpyItem& i) { i.PutToInventory(); };
    const auto usedUp = [](CSpyItem& i) { i.SetState(ITEM_STATE_USED_UP); };
    const Case cases[] = {
        {"shown in its room", {}, none, true, false, Frames::Room, true},
        {"shown in a room not being played", {}, none, false, false, Frames::Room, false},
        {"hidden", {}, hidden, true, false, Frames::Room, false},
        {"locked, without a \"_disabled\" object", {"_hover"}, locked, true, false, Frames::Room, true},
        {"locked, showing its \"_disabled\" object", {"_disabled"}, locked, true, false, Frames::Room, false},
        {"hovered, without a \"_hover\" object", {"_disabled"}, hovered, true, false, Frames::Hovered, true},
        {"hovered, showing its \"_hover\" object", {"_hover"}, hovered, true, false, Frames::Hovered, true},
        {"pushed, showing its \"_pushed\" object", {"_pushed"}, pushed, true, false, Frames::Hovered, true},
        {"pushed, without a \"_pushed\" object", {"_hover"}, pushed, true, false, Frames::Hovered, true},
        {"held on the cursor, showing its animation", {"_hover"}, cursor, true, true, Frames::Carried, true},
        {"held on the cursor, showing its \"_cursor\" object", {"_cursor"}, cursor, true, true, Frames::Carried,
         false},
        {"held as a cursor icon, showing its \"_cursori\" object", {"_cursori"}, cursorIcon, true, true,
         Frames::Carried, false},
        {"held outside the view, showing its animation", {}, cursorIcon, true, true, Frames::Carried, true},
        {"held, but not by the room being played", {}, cursor, true, false, Frames::Carried, false},
        {"in the strip, showing its animation", {}, strip, true, true, Frames::Carried, true},
        {"in the strip, showing its \"_icon\" object", {"_icon"}, strip, true, true, Frames::Carried, false},
        {"in an inventory that is not shown", {}, strip, true, false, Frames::Carried, false},
        {"used up", {}, usedUp, true, true, Frames::Room, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        rooms.running = c.running;
        rooms.carried = c.carried;
        CSpyItem& item = Thing(c.suffixes);
        c.look(item);
        ASSERT_TRUE(item.IsAnimPlaying());
        const Qorv::aPlayProgress progress = item.GetAnimProgress();
        EXPECT_TRUE(progress.playing);
        EXPECT_EQ(progress.advancing, c.advancing);
        EXPECT_FALSE(progress.inputOnly);
        EXPECT_TRUE(item.GetMainAnimProgress().advancing) << "the animation as it plays by itself";

        // Two seconds of the game's frames in that look: the room's item update while the room is played,
        // the holder's or the strip's while the item is carried; a hover or push lasts the first half second
        // (the pointer rests on the item, then leaves). They run the animation out exactly when the wait
        // reads it as advancing.
        for (int frame = 0; frame < 20; ++frame) {
            if (c.frames == Frames::Carried) {
                if (c.carried) item.UpdateCurrentObject(0.1f);
                continue;
            }
            if (!c.running) continue;
            if (c.frames == Frames::Hovered && frame < 5) c.look(item);
            item.Update(0.1f);
        }
        EXPECT_EQ(item.IsAnimPlaying(), !c.advancing);
    }
}

// A room that steps the item by the player's input alone marks it so: both readings say so, and the mark
// leaves whether it advances to the look.
TEST_F(ItemAnimProgress, AnItemMovedOnlyByInputSaysSo)
{
    rooms.carried = true;
    CSpyItem& item = Thing({"_cursor"});
    item.SetMovedOnlyByInput(true);
    EXPECT_TRUE(item.GetMainAnimProgress().inputOnly);
    EXPECT_TRUE(item.GetAnimProgress().inputOnly);
    EXPECT_TRUE(item.GetAnimProgress().advancing);
    item.SetCursorState();
    EXPECT_TRUE(item.GetAnimProgress().inputOnly);
    EXPECT_FALSE(item.GetAnimProgress().advancing);
    item.SetMovedOnlyByInput(false);
    EXPECT_FALSE(item.GetMainAnimProgress().inputOnly);
}

} // namespace
