#pragma once
// CPersonagesManager: the characters of the running investigation (created from "_investigation.ini"),
// the one the player plays, the active ones he may select, and the hidden-object pools of the rooms.
// Embedded in the gameplay controller; saved as the entity "<PersonagesManager>". Main thread only.
#include "game/SpyGame/Personages/ItemsTask.h"
#include "qorv/serialize/a_serialize_entity.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Qorv::aFileSystem {
class aOptionsFile;
}

class CPersonage;
class InventoryPanel;
class PersonageRooms;

// One room's hidden-object candidates by tier, the difficulty level (a group's rounded mean); drawing takes
// only tiers 0 to 2. Every candidate is a pick task with its replace flag.
using ISpyPool = std::map<std::int32_t, GroupItemsTaskList>;

class CPersonagesManager : public Qorv::aSerialize::aSerializeEntity {
public:
    CPersonagesManager();
    virtual ~CPersonagesManager();
    CPersonagesManager(const CPersonagesManager&) = delete;
    CPersonagesManager& operator=(const CPersonagesManager&) = delete;

    // Creates the personages of "PersonagesList" ("Personages" section) and initialises their inventories.
    // False, after logging, when the file names no personage or no usable start personage: the
    // investigation cannot be played (start names that are not personages are dropped with a log line).
    bool CreatePersonages(const Qorv::aFileSystem::aOptionsFile& investigationFile, InventoryPanel* panel,
                          PersonageRooms* rooms);
    // Every personage of the list reads its script file of the folder for the room.
    void LoadRoomAiForAll(const std::wstring& folder, const std::wstring& room);
    // The room and investigation script files of every personage.
    void LoadInvestigationAi(const std::wstring& folder, const std::wstring& investigationName);
    // Start of a game: active list from "StartPersonages", personages reset, pools built; returns the
    // current personage.
    CPersonage* Begin(bool keepPools);
    // The first personage of that exact name, or null.
    CPersonage* FindPersonage(const std::wstring& name) const;
    // Makes the named active personage current (its strip laid out again); false in either case (callers
    // read the current personage instead).
    bool SelectPersonage(const std::wstring& name);
    // Drops every personage and the name lists; the pools stay.
    void Clear();
    // Asks the game panel to hold its dynamic part open.
    void HoldGamePanel();

    // Hidden-object pools.
    ISpyPool* GetISpyPool(const std::wstring& room);
    void RegenerateISpyPool(const std::wstring& room);
    void InitISpyPools(bool full);

    virtual void Serialize(Qorv::aSerialize::aSerializeUnit& unit, std::uint8_t version);

    CPersonage* GetCurrentPersonage() const { return mCurrentPersonage; }
    const std::vector<std::shared_ptr<CPersonage>>& GetPersonages() const { return mPersonages; }
    const std::vector<std::wstring>& GetPersonagesList() const { return mPersonagesList; }
    const std::vector<std::wstring>& GetStartPersonages() const { return mStartPersonages; }
    const std::vector<std::wstring>& GetActivePersonages() const { return mActivePersonages; }
    PersonageRooms* GetRooms() const { return mRooms; }

private:
    PersonageRooms* mRooms = nullptr;
    InventoryPanel* mPanel = nullptr;
    std::vector<std::shared_ptr<CPersonage>> mPersonages;
    std::vector<std::wstring> mPersonagesList;
    std::vector<std::wstring> mStartPersonages;
    std::vector<std::wstring> mActivePersonages;
    CPersonage* mCurrentPersonage = nullptr;
    std::map<std::wstring, ISpyPool> mPools;
};
