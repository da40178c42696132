// Fuzz entry point that builds a room of any registered class from fuzzed room files and plays it. The
// world is made once per process: a copy of the demo's game data in "temp:qorv_roomplay_fuzz_<pid>/"
// (its pictures, animations and sounds are the fixed media), an offscreen window whose frames are drawn
// but not rasterized, and an input server whose state the input's script sets each frame.
//
// The input is cut at lines "--8<--" into, in order: a head, the room's "room.ini" (its "Class" picks the
// class), "layouts.list", "items_ext.ini" and "room_ext.ini" (a missing piece leaves its file out). The
// head's first line names the demo room of case "02" whose media, events and place the room takes; the
// further lines are the script of at most kMostFrames frames, one command a line:
//   click|rclick|press|move <target>   release   drag <target> <target>   wait <frames>
//   hold [<item>] (the room's or the inventory's item onto the cursor)   call <user function>   skip
// where a target is an item's name (its centre) or "<x> <y>". The room and the case's "Inventory" are
// loaded, reset, entered and played as the investigation does, its script stepped every frame.
// Main thread.
#include "game/SpyGame/Events/DialogEvents.h"
#include "game/SpyGame/Items/SpyItem.h"
#include "game/SpyGame/Rooms/RoomBase.h"
#include "game/SpyGame/Rooms/RoomsManager.h"
#include "platform/display/message_box.h"
#include "platform/testing/display_hooks.h"
#include "qorv/graphics/a_graph_server.h"
#include "qorv/input/a_input_server.h"
#include "qorv/kernel/a_application.h"
#include "qorv/resources_manager/a_res_manager.h"
#include "qorv/util/a_text_utils.h"
#include "support/fuzz_input.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <csignal>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

#ifndef QORV_DEMO_HOME
#error "QORV_DEMO_HOME names the demo game data's folder form (set by fuzz/CMakeLists.txt)"
#endif

using Qorv::aFileSystem::aPath;

namespace {

constexpr int kMostFrames = 300;
constexpr int kMostScriptSteps = 32;
constexpr float kFrameTime = 1.0f / 60.0f;
const std::wstring kCase = L"02";

// The window, the servers and the copy of the demo data, made once; the copy is removed at exit.
class World {
public:
    World() : mRoot(L"temp:qorv_roomplay_fuzz_" + std::to_wstring(getpid()) + L"/")
    {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        setenv("LP_NUM_THREADS", "0", 0);
        setenv("QORV_HEADLESS", "1", 1);
        Qorv::Platform::SetHeadless(true);
        QorvTest::EnsureFuzzServices();
        mNative = QorvTest::NativeInputPath(aPath(mRoot));
        RemoveStaleCopies();
        std::error_code error;
        std::filesystem::remove_all(mNative, error);
        std::filesystem::copy(QORV_DEMO_HOME "/GameData", mNative, std::filesystem::copy_options::recursive, error);
        if (error) std::abort(); // no media: the target would test nothing
        std::atexit([] { std::filesystem::remove_all(Get().mNative); });
        Qorv::aFileSystem::aFSCore::GetInstance()->SetAssign(L"gamedata", aPath(mRoot));
        mApp = std::make_unique<Qorv::aApplication>();
        mGraph = std::make_unique<Qorv::aGraphServer>(1024, 768, false, true, L"roomplay", 101, false, true);
        mInput = std::make_unique<Qorv::aInputServer>();
        Qorv::Platform::Test::SkipScreenRaster(true);
    }

    // Made on first use and kept to the end of the process (the window outlives every input).
    static World& Get()
    {
        static World* world = new World;
        return *world;
    }

    // A demo room of the case: a plain name whose location and data folders both exist.
    bool IsCaseRoom(const std::string& name) const
    {
        if (name.empty() || name.size() > 64) return false;
        for (const char c : name)
            if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') return false;
        return std::filesystem::is_directory(mNative + "/_Locations/Puzzles/" + name) &&
               std::filesystem::is_directory(mNative + "/_Investigations/02/" + name);
    }

    void Put(const std::wstring& relative, const std::string* bytes) const
    {
        QorvTest::PutInputFile(aPath(mRoot + relative), bytes);
    }

    Qorv::aGraphServer& Graph() { return *mGraph; }
    Qorv::aInputServer& Input() { return *mInput; }

private:
    // Copies left by processes that ended without their exit handlers (a crash, a kill).
    void RemoveStaleCopies() const
    {
        std::string folder = mNative;
        while (!folder.empty() && folder.back() == '/')
            folder.pop_back();
        const std::string prefix = "qorv_roomplay_fuzz_";
        std::error_code error;
        const std::filesystem::path parent = std::filesystem::path(folder).parent_path();
        for (const auto& entry : std::filesystem::directory_iterator(parent, error)) {
            const std::string name = entry.path().filename().string();
            if (name.rfind(prefix, 0) != 0) continue;
            const long pid = std::strtol(name.c_str() + prefix.size(), nullptr, 10);
            if (pid > 0 && kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH)
                std::filesystem::remove_all(entry.path(), error);
        }
    }

    std::wstring mRoot;
    std::string mNative;
    std::unique_ptr<Qorv::aApplication> mApp;
    std::unique_ptr<Qorv::aGraphServer> mGraph;
    std::unique_ptr<Qorv::aInputServer> mInput;
};

// The input's script, turned into the pointer's state frame by frame.
class Player {
public:
    Player(CRoomBase& room, CRoomBase* inventory) : mRoom(room), mInventory(inventory), mInput(World::Get().Input())
    {
    }

    void Run(std::istringstream& script)
    {
        std::string line;
        for (int commands = 0; mFrames < kMostFrames && commands < kMostFrames && std::getline(script, line);
             ++commands)
            Command(line);
        Frames(10);
    }

private:
    void Command(const std::string& line)
    {
        std::istringstream words(line);
        std::string verb;
        words >> verb;
        if (verb == "click" || verb == "rclick") {
            const int button = verb == "click" ? 0 : 1;
            if (!Target(words)) return;
            mDown[button] = true;
            Frames(1);
            mDown[button] = false;
            Frames(1);
        } else if (verb == "press") {
            if (!Target(words)) return;
            mDown[0] = true;
            Frames(1);
        } else if (verb == "release") {
            mDown[0] = false;
            Frames(1);
        } else if (verb == "move") {
            MoveTo(words, 4);
        } else if (verb == "drag") {
            if (!Target(words)) return;
            mDown[0] = true;
            Frames(1);
            MoveTo(words, 6);
            mDown[0] = false;
            Frames(1);
        } else if (verb == "wait") {
            int frames = 0;
            words >> frames;
            Frames(std::clamp(frames, 0, kMostFrames));
        } else if (verb == "hold") {
            std::string name;
            words >> name;
            mRoom.SetHeldItem(FindItem(name));
        } else if (verb == "call") {
            std::string name;
            words >> name;
            mRoom.RunUserFuncFromCode(Qorv::Text::ToWide(name));
        } else if (verb == "skip") {
            mRoom.SkipPuzzle();
        }
    }

    CSpyItem* FindItem(const std::string& name) const
    {
        const std::wstring wide = Qorv::Text::ToWide(name);
        if (!wide.empty() && mRoom.HasItem(wide)) return mRoom.GetItem(wide);
        if (!wide.empty() && mInventory && mInventory->HasItem(wide)) return mInventory->GetItem(wide);
        return nullptr;
    }

    // The point a target names; the pointer jumps there. False when it names none.
    bool Target(std::istringstream& words)
    {
        std::optional<Qorv::aVector2> point = ReadPoint(words);
        if (!point) return false;
        Jump(static_cast<int>(point->x), static_cast<int>(point->y));
        return true;
    }

    std::optional<Qorv::aVector2> ReadPoint(std::istringstream& words) const
    {
        std::string first;
        if (!(words >> first)) return std::nullopt;
        char* end = nullptr;
        const long x = std::strtol(first.c_str(), &end, 10);
        if (end != first.c_str() && *end == '\0') {
            long y = 0;
            if (!(words >> y)) return std::nullopt;
            return Qorv::aVector2(static_cast<float>(std::clamp(x, -2000L, 3000L)),
                                  static_cast<float>(std::clamp(y, -2000L, 3000L)));
        }
        const CSpyItem* item = FindItem(first);
        if (!item) return std::nullopt;
        const Qorv::aVector2 centre = item->GetCenter();
        if (!(centre.x > -2000.0f && centre.x < 3000.0f && centre.y > -2000.0f && centre.y < 3000.0f))
            return Qorv::aVector2(0.0f, 0.0f);
        return centre;
    }

    void Jump(int x, int y)
    {
        mMotionX += x - mInput.mMouseX;
        mMotionY += y - mInput.mMouseY;
        mInput.mMouseX = x;
        mInput.mMouseY = y;
    }

    // The pointer glides to the target over the frames.
    void MoveTo(std::istringstream& words, int frames)
    {
        const std::optional<Qorv::aVector2> point = ReadPoint(words);
        if (!point) return;
        const int fromX = mInput.mMouseX;
        const int fromY = mInput.mMouseY;
        for (int i = 1; i <= frames && mFrames < kMostFrames; ++i) {
            Jump(fromX + static_cast<int>((point->x - fromX) * i / frames),
                 fromY + static_cast<int>((point->y - fromY) * i / frames));
            Frames(1);
        }
    }

    void Frames(int count)
    {
        for (int i = 0; i < count && mFrames < kMostFrames; ++i, ++mFrames)
            Frame();
    }

    void Frame()
    {
        for (int button = 0; button < 2; ++button)
            mInput.mButtonStates[button] = Qorv::aInputServer::NextState(mInput.mButtonStates[button], mDown[button]);
        mInput.mRawMouse.lX = mMotionX;
        mInput.mRawMouse.lY = mMotionY;
        mMotionX = mMotionY = 0;
        Qorv::aResManager::GetSingletonPtr()->LoadTasks(Qorv::aResManager::LoadAtOnce);
        mRoom.Update(kFrameTime, false);
        StepScript();
        mRoom.TakeJumpTarget();
        mRoom.TakeZoomTarget();
        Qorv::aGraphServer& graph = World::Get().Graph();
        if (graph.beginScene()) {
            mRoom.Render();
            mRoom.DrawItemFlights();
            mRoom.DrawHeldItem();
            mRoom.DrawClickMarkers();
            graph.endScene();
        }
    }

    // The room's script runs as the conversation steps it, up to its next line or wait.
    void StepScript()
    {
        cDialogEvents& events = mRoom.GetEvents();
        for (int step = 0; step < kMostScriptSteps && !events.IsIdle(); ++step) {
            ConversationScript::Line line;
            if (!events.StepConversation(step == 0 ? kFrameTime : 0.0f, false, line)) break;
        }
    }

    CRoomBase& mRoom;
    CRoomBase* mInventory;
    Qorv::aInputServer& mInput;
    bool mDown[2] = {false, false};
    int mMotionX = 0;
    int mMotionY = 0;
    int mFrames = 0;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    World& world = World::Get();
    const std::vector<std::string> pieces = QorvTest::CutPieces(data, size, 5);
    std::istringstream head(pieces[0]);
    std::string roomName;
    std::getline(head, roomName);
    if (!roomName.empty() && roomName.back() == '\r') roomName.pop_back();
    if (!world.IsCaseRoom(roomName)) return 0;
    const std::wstring room = Qorv::Text::ToWide(roomName);

    std::vector<std::string> files;
    for (std::size_t i = 1; i < pieces.size(); ++i)
        files.push_back(pieces[i]);
    const auto piece = [&](std::size_t i) { return i - 1 < files.size() ? &files[i - 1] : nullptr; };
    world.Put(L"_Locations/Puzzles/" + room + L"/room.ini", piece(1));
    world.Put(L"_Locations/Puzzles/" + room + L"/layouts.list", piece(2));
    world.Put(L"_Investigations/02/" + room + L"/items_ext.ini", piece(3));
    world.Put(L"_Investigations/02/" + room + L"/room_ext.ini", piece(4));
    const std::string list = roomName == "Inventory" ? "Inventory\r\n" : roomName + "\r\nInventory\r\n";
    world.Put(L"_Investigations/02/_rooms.list", &list);

    Qorv::aResManager& resources = *Qorv::aResManager::GetSingletonPtr();
    const aPath folder(L"gamedata:_Investigations/02/");
    {
        CRoomsManager rooms;
        rooms.Create(nullptr, nullptr);
        rooms.Init(folder, kCase, {room, L"Inventory"});
        while (rooms.UpdateLoading()) {
        }
        resources.LoadTasks(Qorv::aResManager::LoadAtOnce);
        CRoomBase* inventory = rooms.IsRoomExist(L"Inventory") ? rooms.GetRoom(L"Inventory") : nullptr;
        if (rooms.HasRooms(folder))
            while (rooms.AfterLoadInitRooms(inventory)) {
            }
        rooms.ResetRooms(folder, true);
        if (rooms.IsRoomExist(room)) {
            CRoomBase& played = *rooms.GetRoom(room);
            rooms.ActivateRoom(&played);
            resources.LoadTasks(Qorv::aResManager::LoadAtOnce);
            Qorv::aVector2 position;
            Qorv::aShortRect rect{};
            played.CalcDefaultPosition(position, rect);
            played.SetPosition(position, &rect);
            played.Enter(played.GetEntryItem());
            Player(played, inventory).Run(head);
            played.SetHeldItem(nullptr);
            played.Leave();
        }
        rooms.RemoveRooms(folder);
        rooms.ClearRooms();
    }
    resources.ClearTasks();
    return 0;
}
