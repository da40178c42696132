#pragma once
// CRoomPhysicsManager: lets chosen scene items drift, fall and spin under gravity, friction and gusts of
// wind inside a rectangle of the room ("Physics" of room.ini). Rebuilt at room reset, advanced by the room
// frame, saved with the room (winds and objects only). Positions are room units (the item's screen
// position through its screen adapter). Main thread only.

#include "qorv/util/a_vector2.h"

#include <cstdint>
#include <map>
#include <vector>

namespace Qorv {
namespace aFileSystem {
class aOptionsFile;
}
namespace aSerialize {
class aSerializeUnit;
}
} // namespace Qorv

class CSpyItem;
class CSpyItemManager;

// Friction laws of a simulated object ("Friction" key).
enum class RoomFrictionLaw : std::int32_t {
    Line = 0,
    Sqr = 1,
    Triple = 2,
    Quad = 3,
    Exp = 4,
};

// One simulated item; the defaults are those of an object without a section of its own.
struct RoomPhysicsObject {
    std::uint8_t locked = 1;
    std::int32_t frictionLaw = static_cast<std::int32_t>(RoomFrictionLaw::Line);
    float frictionFactor = 1e-8f;
    float mass = 1.0f;
    Qorv::aVector2 velocity{0.0f, 0.0f};
};

// A gust generator: calm phases and changing phases, each of a random length.
struct RoomWind {
    float phaseTime = 0.0f;
    Qorv::aVector2 changeRate{0.0f, 0.0f};
    std::uint8_t idle = 0;
    float phaseLength = 0.0f;
    Qorv::aVector2 maxSpeed{20.0f, 0.0f};
    Qorv::aVector2 minSpeed{-20.0f, 0.0f};
    float maxChangingTime = 2.0f;
    float maxIdleTime = 0.5f;
};

// The calculation rectangle ("CalcRect"): x, y, width, height in room units.
struct RoomPhysicsRect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
};

class CRoomPhysicsManager {
public:
    // The shortest changing phase of a wind, in seconds: a drawn length of 0 would divide the change by 0.
    static constexpr float kMinChangingTime = 0.01f;

    CRoomPhysicsManager();
    ~CRoomPhysicsManager();

    // Rebuilds winds and objects from room.ini (room reset).
    void Load(Qorv::aFileSystem::aOptionsFile& roomIni, CSpyItemManager& items);
    void Update(float dt);
    // An item without a physics record logs "CRoomPhysicsManager::SetLockItemPhysics - Item '%s' not find!".
    void SetLockItemPhysics(CSpyItem* item, bool locked);
    void Serialize(Qorv::aSerialize::aSerializeUnit& unit);

    // The friction force at relative speed s for the law and factor k; an unknown law gives s.
    static float FrictionForce(std::int32_t law, float k, float s);

    const std::vector<RoomWind>& GetWinds() const { return mWinds; }
    const std::map<CSpyItem*, RoomPhysicsObject>& GetObjects() const { return mObjects; }
    const Qorv::aVector2& GetWindSpeed() const { return mWindSpeed; }
    float GetGravity() const { return mGravity; }
    float GetTimeScale() const { return mTimeScale; }
    const RoomPhysicsRect& GetCalcRect() const { return mCalcRect; }

private:
    void LoadObject(Qorv::aFileSystem::aOptionsFile& roomIni, CSpyItem* item);
    void UpdateWind(RoomWind& wind, float dt);
    void MoveObject(CSpyItem* item, RoomPhysicsObject& object, float h);
    bool IsInside(const Qorv::aVector2& position) const;

    std::vector<RoomWind> mWinds;
    std::map<CSpyItem*, RoomPhysicsObject> mObjects;
    Qorv::aVector2 mWindSpeed{10.0f, 0.0f};
    float mGravity = 9.81f;
    float mTimeScale = 1.0f;
    RoomPhysicsRect mCalcRect;
};
