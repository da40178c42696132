/*
 * Turns an inventory wire dropped near its place into a lit connection. Reset resolves the ini's
 * name pairs to item pointers and hides the terminals. From then on ProcessMouseWithItem offers a
 * press with a held wire to PlaceHeldWire, which shows the room's item of the same name and the
 * terminals paired with it. Progress has no counter: LitCount reads it back from the terminals'
 * visibility. Sounds and sparks are optional extras, fetched in AfterLoadInit and
 * InitAfterResources.
 */
#include "game/SpyGame/Puzzles/WiringCover.h"

#include "game/SpyGame/Items/SpyItem.h"
#include "game/SpyGame/Puzzles/PuzzleFrame.h"
#include "game/SpyGame/Rooms/RoomClassRegistry.h"
#include "game/SpyGame/Rooms/RoomEffects.h"
#include "qorv/gfx/a_particles_group.h"
#include "qorv/resources_manager/a_res_manager.h"
#include "qorv/util/a_random.h"

SPY_REGISTER_ROOM_CLASS(CWiringCover);

namespace {

constexpr wchar_t kWire[] = L"WIRE";

bool IsWireName(const std::wstring& name)
{
    return name.find(kWire) != std::wstring::npos;
}

// The pieces of the text between any of the delimiters, empty pieces skipped.
std::vector<std::wstring> Split(const std::wstring& text, const wchar_t* delimiters)
{
    std::vector<std::wstring> pieces;
    std::size_t start = 0;
    // "A:B, C:D" split at comma and space gives "A:B", then an empty piece between the two
    // delimiters that is dropped, then "C:D". After a trailing delimiter start equals the text
    // size, and the loop ends without adding a piece.
    while (start <= text.size()) {
        const std::size_t end = text.find_first_of(delimiters, start);
        const std::size_t stop = end == std::wstring::npos ? text.size() : end;
        if (stop > start) pieces.push_back(text.substr(start, stop - start));
        if (end == std::wstring::npos) break;
        start = end + 1;
    }
    return pieces;
}

} // namespace

CWiringCover::CWiringCover() = default;
CWiringCover::~CWiringCover() = default;

std::vector<std::pair<std::wstring, std::wstring>> CWiringCover::SplitConnections(const std::wstring& value)
{
    std::vector<std::pair<std::wstring, std::wstring>> pairs;
    // "T1:WIRE1, T2:WIRE2" gives (T1, WIRE1) and (T2, WIRE2). Spaces around a colon break a pair
    // up: "T1 : WIRE1" is three tokens and so three empty pairs.
    for (const std::wstring& token : Split(value, L", ")) {
        const std::vector<std::wstring> names = Split(token, L": ");
        pairs.emplace_back(names.size() == 2 ? std::make_pair(names[0], names[1]) : std::make_pair(L"", L""));
    }
    return pairs;
}

bool CWiringCover::IsCloseEnough(const Qorv::aVector2& target, const Qorv::aVector2& held)
{
    // For a target at (100, 100) the held corner must have x between 55 and 115 and y between 85
    // and 115, the bounds themselves excluded.
    return target.x - kSnapLeft < held.x && held.x < target.x + kSnapRight && target.y - kSnapVertical < held.y &&
           held.y < target.y + kSnapVertical;
}

// ---- Set-up -----------------------------------------------------------------------------------------------

void CWiringCover::AfterLoadInit(CRoomBase* inventoryRoom)
{
    CRoomBase::AfterLoadInit(inventoryRoom);
    mSparkSounds.clear();
    // The sounds are numbered from 1 without gaps: the first missing number ends the list, so with
    // 1, 2 and 4 present two are loaded.
    for (int n = 1;; ++n) {
        Qorv::aSound* sound = GetSound(L"whwc_wire_spark" + std::to_wstring(n));
        if (!sound) break;
        mSparkSounds.push_back(sound);
    }
}

void CWiringCover::Reset(bool full)
{
    mConnections.clear();
    ReadConnections();
    CRoomBase::Reset(full);
    // The terminals are hidden after the base Reset, so this has the last word on their
    // visibility.
    for (const WirePair& pair : mConnections)
        if (pair.terminal) pair.terminal->SetVisible(false);
}

void CWiringCover::ReadConnections()
{
    Qorv::aFileSystem::aOptionsFile& ext = GetRoomExtIni();
    if (ext.SetCurrentSection(L"SETUP")) {
        for (const auto& [terminal, wire] : SplitConnections(ext.GetValue(L"Connect"))) {
            WirePair pair;
            // An empty pair keeps null pointers, which is why the loops over mConnections test the
            // terminal before using it.
            if (!terminal.empty()) {
                pair.terminal = GetItem(terminal);
                pair.wire = GetItem(wire);
            }
            mConnections.push_back(pair);
        }
    }
}

void CWiringCover::InitAfterResources()
{
    CRoomBase::InitAfterResources();
    Qorv::aResManager* resources = GetResManager();
    // A missing resource, or one of another type, leaves mSparks null, and the puzzle then runs
    // without particles.
    mSparks = resources ? dynamic_cast<Qorv::aParticlesGroup*>(resources->GetResource(
                              L"spark", GetRoomName(), Qorv::ResKind::ParticlesGroup, false))
                        : nullptr;
}

// The sparks belong to the room's resources: they go with them.
void CWiringCover::FreeResources()
{
    mSparks = nullptr;
    CRoomBase::FreeResources();
}

// ---- Frames and mouse ---------------------------------------------------------------------------------------

RoomState CWiringCover::Update(float dt, bool busy)
{
    if (IsActive() && mSparks) mSparks->Update(dt);
    return CRoomBase::Update(dt, busy);
}

void CWiringCover::Draw()
{
    CRoomBase::Draw();
    if (mSparks) mSparks->Render();
}

void CWiringCover::ProcessMouse(float dt)
{
    const CSpyItem* under = GetItemUnderCursor();
    // A press on an item whose name contains WIRE stops here and does not reach the base handling.
    // Mere hovering still does.
    if (under && ReadPuzzleMouse().leftPressed && IsWireName(under->GetName())) return;
    CRoomBase::ProcessMouse(dt);
}

void CWiringCover::ProcessMouseWithItem(float dt)
{
    if (!PlaceHeldWire()) CRoomBase::ProcessMouseWithItem(dt);
}

bool CWiringCover::PlaceHeldWire()
{
    const CSpyItem* held = GetHeldItem();
    if (!held || !ReadPuzzleMouse().leftPressed || !IsWireName(held->GetName())) return false;
    // The name is copied because Spark needs it after the held item has been let go.
    const std::wstring wireName = held->GetName();
    CSpyItem* target = GetItem(wireName);
    // The place is stored relative to the room, so the room's position is added before it is
    // compared with the held item's position.
    if (!target || !IsCloseEnough(target->GetOrigPos() + GetPosition(), held->GetPos())) return false;

    SetHeldItem(nullptr);
    target->SetVisible(true);
    Spark(wireName);
    // No break here: one wire may light several terminals.
    for (const WirePair& pair : mConnections)
        if (pair.wire == target && pair.terminal) pair.terminal->SetVisible(true);
    // Every placement after which all terminals are lit reports it (without pairs, the first one).
    if (LitCount() == mConnections.size()) RunUserFunctionIfExist(L"FullConnect");
    return true;
}

void CWiringCover::Spark(const std::wstring& wireName)
{
    // The check for an empty list also keeps the modulo from dividing by zero.
    if (!mSparkSounds.empty())
        PlaySoundOnce(mSparkSounds[static_cast<std::size_t>(Qorv::Rand()) % mSparkSounds.size()]);
    // The sparks start at a marker item named after the wire: WIRE1 uses WIRE1P. Without the
    // marker there is sound but no particles.
    const std::wstring pointName = wireName + L"P";
    if (!mSparks || !HasItem(pointName)) return;
    mSparks->Reset();
    mSparks->StartAt(GetItem(pointName)->GetPos(), false);
}

std::size_t CWiringCover::LitCount() const
{
    // Counts pairs, not distinct terminals, so that the result can be compared with
    // mConnections.size() even when two pairs share a terminal.
    std::size_t lit = 0;
    for (const WirePair& pair : mConnections)
        if (pair.terminal && pair.terminal->IsVisible()) ++lit;
    return lit;
}

// ---- Skip and saving ----------------------------------------------------------------------------------------

void CWiringCover::SkipPuzzle()
{
    SkipWithBase(*this);
}

void CWiringCover::Serialize(Qorv::aSerialize::aSerializeUnit& unit, std::uint8_t)
{
    CRoomBase::SerializeBaseUnit(unit, *this);
}
