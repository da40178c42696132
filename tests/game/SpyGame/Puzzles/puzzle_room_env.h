#pragma once
// A puzzle room of its own for the puzzle tests: a room folder with one flat square picture per item, the
// room's "room_ext.ini", loaded, reset, entered and placed as the investigation does, and clicks fed
// through the input server. Main thread only.
#include "game/SpyGame/Items/SpyItem.h"
#include "qorv/input/a_input_server.h"
#include "rooms_test_env.h"
#include "support/engine/audio_engine.h"
#include "support/engine/headless_engine.h"
#include "support/picture_files.h"

#include <cctype>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace PuzzleTest {

// An item: its name, place and size; its picture is opaque grey unless a colour is given.
struct ItemSpec {
    std::string name;
    int x = 0;
    int y = 0;
    int width = 20;
    int height = 20;
    std::uint32_t colour = 0xFF808080u;
};

class PuzzleRoomTest : public QorvTest::HeadlessEngine {
protected:
    void SetUp() override
    {
        Qorv::Platform::Audio::Test::ForceOutput(Qorv::Platform::Audio::OutputType::kNoSound);
        HeadlessEngine::SetUp();
        MakeServers(1024, 768);
        env = std::make_unique<RoomsTest::Env>();
    }
    void TearDown() override
    {
        env.reset();
        HeadlessEngine::TearDown();
    }

    static std::string Lower(std::string text)
    {
        for (char& c : text)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return text;
    }

    // The room "Puzzle" of the class with its items, "room_ext.ini" and more "room.ini" text, active.
    template <class Room>
    Room& Open(const std::string& className, const std::vector<ItemSpec>& items, const std::string& roomExt,
               const std::string& roomIni = "")
    {
        return Enter(Build<Room>(className, items, roomExt, roomIni));
    }

    // A built room made active, its media loaded, entered and placed as the investigation does.
    template <class Room>
    Room& Enter(Room& room)
    {
        env->rooms->ActivateRoom(&room);
        env->resources->LoadTasks(Qorv::aResManager::LoadAtOnce);
        room.Enter(nullptr);
        Qorv::aVector2 position;
        Qorv::aShortRect rect;
        room.CalcDefaultPosition(position, rect);
        room.SetPosition(position, &rect);
        return room;
    }

    // The same room loaded and reset, never entered: its media are not loaded.
    template <class Room>
    Room& Build(const std::string& className, const std::vector<ItemSpec>& items, const std::string& roomExt,
                const std::string& roomIni = "")
    {
        env->Room("Lab", "Puzzle", className, "RoomSize = 500 400\n" + roomIni);
        std::string layout, itemsIni;
        for (const ItemSpec& item : items) {
            std::string object = Lower(item.name);
            std::erase(object, '#'); // a layout line opening with '#' is a comment
            layout += object + " {X=" + std::to_string(item.x) + ", Y=" + std::to_string(item.y) + "}\n";
            itemsIni += "[" + item.name + "]\nObject=" + object + "\n" + itemKeys[item.name] + "\n";
            const std::size_t pixels = static_cast<std::size_t>(item.width) * static_cast<std::size_t>(item.height);
            env->Write("_Locations/Lab/Puzzle/Images/" + object + ".png",
                       QorvTest::MakePng(static_cast<std::uint32_t>(item.width), static_cast<std::uint32_t>(item.height),
                                         std::vector<std::uint32_t>(pixels, item.colour)));
        }
        env->Write("_Locations/Lab/Puzzle/layouts.list", layout);
        env->Write("_Investigations/Case/Puzzle/items_ext.ini", itemsIni);
        if (!roomExt.empty()) env->Write("_Investigations/Case/Puzzle/room_ext.ini", roomExt);
        env->Investigation("Case", "Puzzle\n");
        env->LoadInvestigation(L"Case");
        env->rooms->ResetRooms(RoomsTest::Env::Folder(L"Case"), true);
        return *env->Get<Room>(L"Puzzle");
    }

    void MoveMouse(int x, int y)
    {
        input->mMouseX = x;
        input->mMouseY = y;
    }

    // A frame with the left button going down on the item's centre, then one with it up.
    void Click(CRoomBase& room, const wchar_t* item, float dt = 0.02f)
    {
        const Qorv::aVector2 centre = room.GetItem(item)->GetCenter();
        MoveMouse(static_cast<int>(centre.x), static_cast<int>(centre.y));
        input->mButtonStates[0] = Qorv::aInputServer::STATE_PRESSED;
        room.Update(dt, false);
        input->mButtonStates[0] = Qorv::aInputServer::STATE_UP;
        room.Update(dt, false);
    }

    std::unique_ptr<RoomsTest::Env> env;
    // More keys of an item's "items_ext.ini" section, by item name ("Group=Leaves\n").
    std::map<std::string, std::string> itemKeys;
};

} // namespace PuzzleTest
