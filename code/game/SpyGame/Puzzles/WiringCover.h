#pragma once
// CWiringCover ("WiringCover"): wires from the inventory put onto their places behind a wiring cover. A
// held wire let go near its place shows the room's copy, sparks and lights the terminals that room_ext.ini
// [SETUP] "Connect" (terminal:wire pairs) links to it; the placement that lights the last terminal runs
// "FullConnect". The progress is the items' visibility; the room saves nothing of its own. Main thread only.
#include "game/SpyGame/Rooms/RoomBase.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Qorv {
class aParticlesGroup;
}

// A terminal shown when its wire is in place.
struct WirePair {
    CSpyItem* terminal = nullptr;
    CSpyItem* wire = nullptr;
};

class CWiringCover : public CRoomBase {
public:
    // A wire snaps when its top-left corner lies strictly within these offsets of its place.
    static constexpr float kSnapLeft = 45.0f;
    static constexpr float kSnapRight = 15.0f;
    static constexpr float kSnapVertical = 15.0f;

    CWiringCover();
    ~CWiringCover() override;

    static std::wstring GetClassStaticName() { return L"WiringCover"; }
    std::wstring GetClassName() const override { return GetClassStaticName(); }
    void Serialize(Qorv::aSerialize::aSerializeUnit& unit, std::uint8_t version) override;
    void AfterLoadInit(CRoomBase* inventoryRoom) override;
    void Reset(bool full) override;
    void InitAfterResources() override;
    void FreeResources() override;
    RoomState Update(float dt, bool busy) override;
    void SkipPuzzle() override;
    void ProcessMouseWithItem(float dt) override;
    void ProcessMouse(float dt) override;
    void Draw() override;

    // The top-left corner at that point puts the wire onto its place at the target point.
    static bool IsCloseEnough(const Qorv::aVector2& target, const Qorv::aVector2& held);
    // Terminal:wire pairs of a "Connect" value: tokens between commas and spaces, each split at colons and
    // spaces; a token of other than two names gives an empty pair.
    static std::vector<std::pair<std::wstring, std::wstring>> SplitConnections(const std::wstring& value);

    const std::vector<WirePair>& GetConnections() const { return mConnections; }
    std::size_t GetSparkSoundCount() const { return mSparkSounds.size(); }
    bool HasSparks() const { return mSparks != nullptr; }

private:
    void ReadConnections();
    // True when a held wire was placed (the base handling is not to run).
    bool PlaceHeldWire();
    void Spark(const std::wstring& wireName);
    std::size_t LitCount() const;

    std::vector<WirePair> mConnections;
    std::vector<Qorv::aSound*> mSparkSounds;
    Qorv::aParticlesGroup* mSparks = nullptr;
};
