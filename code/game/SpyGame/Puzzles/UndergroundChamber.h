#pragma once
// CUndergroundChamber ("UndergroundChamber"): the underground chamber's location room. Its script starts
// a run of rats ("RatsRun"), after which (or after "RunRatsRun") single rats run across in random groups
// at random times; with the sledgehammer on the cursor, "strike1"-"strike3" show a spark on one of three
// lines at the mouse's x. Rat settings come from section [Rats] of "room.ini". Main thread only.
#include "game/SpyGame/Rooms/RoomBase.h"

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class CUndergroundChamber : public CRoomBase {
public:
    struct RatRecord {
        enum State : std::int32_t { Idle = 0, Waiting = 1, Running = 2 };
        CSpyItem* item = nullptr;
        std::int32_t state = Idle;
        float delay = 0.0f;
        // Taken out of play for good (rat "R10" after the first strike); keeps its place in the list.
        bool retired = false;
    };
    // Rats beyond this count are not looked up: the count comes from data.
    static constexpr std::uint32_t kMaxRats = 1000;

    CUndergroundChamber();
    ~CUndergroundChamber() override;

    static std::wstring GetClassStaticName() { return L"UndergroundChamber"; }
    std::wstring GetClassName() const override { return GetClassStaticName(); }
    // The base unit, then the random-rats-on and run-group-playing flags.
    void Serialize(Qorv::aSerialize::aSerializeUnit& unit, std::uint8_t version) override;
    void AfterLoadInit(CRoomBase* inventoryRoom) override;
    void Reset(bool full) override;
    RoomState Update(float dt, bool busy) override;
    void SkipPuzzle() override;
    void RunUserFuncFromCode(const std::wstring& functionName) override;

    // The name of rat i from a "RatsFormat" pattern: one integer conversion at most (a pattern without one
    // is the name as it stands, "%%" a percent sign); none for a pattern that would read another argument,
    // so data never reaches the formatter with other conversions.
    static std::optional<std::wstring> FormatRatName(const std::wstring& pattern, std::uint32_t i);

    bool AreRandomRatsOn() const { return mRandomRatsOn; }
    bool IsRunGroupPlaying() const { return mRunGroupPlaying; }
    const std::vector<RatRecord>& GetRats() const { return mRats; }
    const std::vector<std::uint32_t>& GetRunningList() const { return mRunning; }
    const std::vector<std::pair<std::int32_t, std::int32_t>>& GetConflicts() const { return mConflicts; }
    const std::vector<CSpyItem*>& GetRunGroup() const { return mRunGroup; }
    float GetGroupTimer() const { return mGroupTimer; }

protected:
    void UpdateRats(float dt);

private:
    struct StrikeLine {
        CSpyItem* sparkle = nullptr;
        const wchar_t* start = L"";
        Qorv::aVector2 direction;
        float factor = 0.0f;
    };

    void LoadRats(Qorv::aFileSystem::aOptionsFile& file);
    void ReadConflicts(Qorv::aFileSystem::aOptionsFile& file);
    void SetUpLine(StrikeLine& line);
    void WatchRunGroup();
    void StartGroup();
    // One frame of a rat; true once its run has finished.
    bool UpdateRat(RatRecord& rat, float dt);
    void Strike(StrikeLine& line);
    void RemoveRatR10();

    bool mRandomRatsOn = false;
    bool mRunGroupPlaying = false;
    std::vector<std::pair<std::int32_t, std::int32_t>> mConflicts;
    Qorv::aVector2 mGroupPause{1.0f, 5.0f};
    Qorv::aVector2 mRatDelay{1.0f, 5.0f};
    std::int32_t mGroupSizeMin = 1;
    std::int32_t mGroupSizeMax = 1;
    float mGroupTimer = 0.0f;
    std::vector<RatRecord> mRats;
    std::vector<std::uint32_t> mRunning;
    std::vector<CSpyItem*> mRunGroup;
    StrikeLine mLines[3];
};
