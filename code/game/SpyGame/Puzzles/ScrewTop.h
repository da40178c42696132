#pragma once
// CScrewTop ("ScrewTop"): two screws turned out with the screwdriver. A press with the tool on a screw or
// its cap centres the turning there; circling counter-clockwise winds the screw out along its direction,
// the other way winds it back in. A screw that comes out hides with its cap, shows its falling item and
// runs "Screw1Fall" / "Screw2Fall". Screws whose items are missing or not advanced animations are skipped
// with a log line. Main thread only.
#include "game/SpyGame/Puzzles/FadeArrows.h"
#include "game/SpyGame/Puzzles/PuzzleFrame.h"
#include "game/SpyGame/Rooms/Puzzles/Rotator.h"
#include "game/SpyGame/Rooms/RoomBase.h"

#include <cstdint>
#include <string>

namespace Qorv {
class aAdvAnim;
}

struct ScrewRecord {
    CSpyItem* screw = nullptr;
    CSpyItem* cap = nullptr;
    Qorv::aVector2 offset;
    float depth = 0.0f;
    float fullDepth = 0.0f;
    Qorv::aVector2 direction;
    // The turn's animations are bound when the screw is grabbed. They are looked up in the items at each
    // use: freeing the room's media deletes them.
    bool animsBound = false;
    float framesPerDegree = 0.0f;
    CRotator rotator;
    float angle = 0.0f;
    bool grabbed = false;
    Qorv::aSound* turnSound = nullptr;
    CHoldSound hold;
    bool idle = true;

    // Both items are bound: the screw can turn.
    bool IsUsable() const { return screw && cap; }
    // The bound animations as the items hold them now (null when unbound or the media are not loaded).
    Qorv::aAdvAnim* ScrewAnim() const;
    Qorv::aAdvAnim* CapAnim() const;
    void Serialize(Qorv::aSerialize::aSerializeUnit& unit);
    static void SerializeChild(Qorv::aSerialize::aSerializeUnit& unit, ScrewRecord& record);
};

namespace Qorv::aSerialize {
// One presence byte, then the play state when set; a load without an animation reads into a scratch one.
void SerializeAdvAnimPtr(aSerializeUnit& unit, aAdvAnim* anim);
} // namespace Qorv::aSerialize

// The items of one screw and where it starts: screw, cap, the falling screw shown when it comes out, and
// the start offset.
struct ScrewItemNames {
    const wchar_t* screw;
    const wchar_t* cap;
    const wchar_t* fall;
    float dx;
    float dy;
};

class CScrewTop : public CRoomBase {
public:
    static constexpr float kDegPerRad = 57.29578f;

    CScrewTop();
    ~CScrewTop() override;

    static std::wstring GetClassStaticName() { return L"ScrewTop"; }
    std::wstring GetClassName() const override { return GetClassStaticName(); }
    void Serialize(Qorv::aSerialize::aSerializeUnit& unit, std::uint8_t version) override;
    void Reset(bool full) override;
    RoomState Update(float dt, bool busy) override;
    void SkipPuzzle() override;
    void ProcessMouseWithItem(float dt) override;
    void StopSounds() override;

    const ScrewRecord& GetScrew(int index) const { return index == 0 ? mFirst : mSecond; }
    const std::wstring& GetToolName() const { return mToolName; }
    const CFadeArrows& GetArrow(int index) const { return index == 0 ? mFirstArrow : mSecondArrow; }

protected:
    // Both screws from their names, the tool name from the settings and the arrows: the screws' part of
    // a reset.
    void SetUpScrews(const ScrewItemNames& first, const ScrewItemNames& second);
    // Binds the named screw and cap; a missing item or one whose main object is not an advanced
    // animation leaves the screw unusable and is logged.
    void SetupScrew(ScrewRecord& record, const wchar_t* screwName, const wchar_t* capName, float dx, float dy);
    void GrabScrew(ScrewRecord& record, std::int32_t x, std::int32_t y);
    // One frame of turning; true when the screw has come out.
    bool TurnScrew(ScrewRecord& record, std::int32_t x, std::int32_t y, CSpyItem* fallingItem, float dt);
    void PlaceScrew(ScrewRecord& record);
    // Press handling for the screws; true when one was grabbed.
    bool GrabWithTool();
    void UpdateScrews(float dt, bool busy);
    // Placement of both screws and their hold sounds (also while busy).
    void PlaceScrews(float dt);
    // The arrows fade in while their screw is grabbed and the room is not busy.
    void UpdateArrows(float dt, bool busy);

    ScrewRecord mFirst;
    CFadeArrows mFirstArrow;
    ScrewRecord mSecond;
    CFadeArrows mSecondArrow;
    std::wstring mToolName;
    std::wstring mFirstFall;
    std::wstring mSecondFall;
};
