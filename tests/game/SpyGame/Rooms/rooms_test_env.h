#pragma once
// The rooms tests' world: a game-data folder written at test time (mounted as "gamedata:"), a resource
// manager and a rooms manager, plus a room class that lets the tests read a room's whole state.
#include "game/SpyGame/Rooms/RoomBase.h"
#include "game/SpyGame/Rooms/RoomsManager.h"
#include "platform/system/native_path.h"
#include "qorv/resources_manager/a_res_manager.h"
#include "qorv/serialize/a_serialize_archive.h"
#include "qorv/serialize/a_serialize_helpers.h"
#include "support/capture_log.h"
#include "support/engine/game_data.h"

#include <cstdint>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace RoomsTest {

// A room whose whole state the tests can read and set (class "ProbeRoom").
class ProbeRoom : public CRoomBase {
public:
    static std::wstring GetClassStaticName() { return L"ProbeRoom"; }
    std::wstring GetClassName() const override { return GetClassStaticName(); }

    // Every field the saved state holds, one "name=value" line each.
    std::wstring Describe() const;
    // Gives the saved fields values that no reset or restore would produce by chance.
    void Scribble(int seed);

    const std::vector<std::wstring>& ShuffleGroups() const { return mShuffleGroups; }
    const std::map<std::wstring, std::vector<std::wstring>>& AutoPicks() const { return mAutoPickItems; }
    const std::optional<Qorv::aVector2>& PhoneZoom() const { return mPhoneZoom; }
    const RoomFlags& DefaultFlags() const { return mDefaultFlags; }
    bool Recentre() const { return mRecentre; }
    Qorv::aSound* EntrySound() const { return mEntrySound; }
    Qorv::aSound* BadClickSound() const { return mBadClickSound; }
    void SetRoomState(RoomState state) { mRoomState = state; }
};

// The rooms of these tests run without an investigation: with its hints on, a room logs this line on every
// entry, having no current personage.
inline constexpr wchar_t kNoPersonageLine[] = L"CRoomBase::GenItemsListForHints(). Current personage not define!";

// Lines of the log that the named code wrote ("CRoomBase::", "CRoomsManager::"), but for kNoPersonageLine.
std::vector<std::wstring> LinesFrom(const QorvTest::CaptureLog& log, const std::wstring& prefix);

class Env {
public:
    Env() : resources(std::make_unique<Qorv::aResManager>()), rooms(std::make_unique<CRoomsManager>()) {}
    ~Env()
    {
        rooms.reset();
        resources.reset();
        Qorv::Platform::ClearPathCaseCache();
    }
    Env(const Env&) = delete;
    Env& operator=(const Env&) = delete;

    // Writes a file below the game data; relative uses '/'.
    void Write(const std::string& relative, const std::string& bytes) const { data.Folder().Write(relative, bytes); }
    void Write(const std::string& relative, const std::vector<std::uint8_t>& bytes) const
    {
        Write(relative, std::string(bytes.begin(), bytes.end()));
    }
    // A room folder "_Locations/<group>/<room>/" with its "room.ini" naming the class.
    void Room(const std::string& group, const std::string& room, const std::string& className,
              const std::string& moreRoomKeys = "") const
    {
        Write("_Locations/" + group + "/" + room + "/room.ini", "[Room]\nClass = " + className + "\n" + moreRoomKeys);
    }
    // The investigation's folder with its two list files ("" leaves a file out).
    void Investigation(const std::string& name, const std::string& roomsList, const std::string& loadGroups = "") const
    {
        Write("_Investigations/" + name + "/_rooms.list", roomsList);
        if (!loadGroups.empty()) Write("_Investigations/" + name + "/_rooms_load_groups.list", loadGroups);
    }
    static Qorv::aFileSystem::aPath Folder(const std::wstring& investigation)
    {
        return Qorv::aFileSystem::aPath(L"gamedata:_Investigations/" + investigation + L"/");
    }

    // Creates the manager's rooms the way the investigation loads them: plan, one room per frame, then
    // one after-load initialisation per frame. Answers the frames each pass took.
    std::pair<int, int> LoadInvestigation(const std::wstring& name, const std::vector<std::wstring>& atOnce = {})
    {
        rooms->Create(nullptr, nullptr);
        rooms->Init(Folder(name), name, atOnce);
        int created = 1;
        while (rooms->UpdateLoading())
            ++created;
        int inited = 0;
        if (rooms->HasRooms(Folder(name))) {
            inited = 1;
            while (rooms->AfterLoadInitRooms(nullptr))
                ++inited;
        }
        return {created, inited};
    }

    // The manager saved as the investigation saves it: a child named by its entity, version byte first.
    std::vector<std::uint8_t> Save()
    {
        std::vector<std::uint8_t> bytes;
        Qorv::aSerialize::aSerializeArchive archive;
        archive.StartWriteToBuffer(bytes);
        Qorv::aSerialize::SerializeNamedEntity(archive, *rooms);
        archive.Close();
        return bytes;
    }
    void Restore(std::vector<std::uint8_t> bytes)
    {
        Qorv::aSerialize::aSerializeArchive archive;
        archive.LoadFromBuffer(bytes);
        try {
            Qorv::aSerialize::SerializeNamedEntity(archive, *rooms);
            archive.Close();
        } catch (...) {
            archive.CancelOperation();
            throw;
        }
    }

    template <class Room = CRoomBase>
    Room* Get(const std::wstring& name) const
    {
        return dynamic_cast<Room*>(rooms->GetRoom(name));
    }

    QorvTest::GameData data;
    std::unique_ptr<Qorv::aResManager> resources;
    std::unique_ptr<CRoomsManager> rooms;
};

} // namespace RoomsTest
