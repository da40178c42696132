/*
 * Puts a layer of dust in front of the screw-top's turning: the screws take presses and turn only
 * once the dust reports itself cleared. Setting up, grabbing, turning and placing the screws is
 * CScrewTop's work, called piece by piece so that the dust's steps fit in between. Drawing and
 * saving add the dust after the room's own part.
 */
#include "game/SpyGame/Puzzles/ScrewDown.h"

#include "game/SpyGame/Items/SpyItem.h"
#include "game/SpyGame/Rooms/RoomClassRegistry.h"
#include "qorv/serialize/a_serialize_helpers.h"

#include <array>

SPY_REGISTER_ROOM_CLASS(CScrewDown);

namespace {

constexpr wchar_t kScrewDownSection[] = L"SETUP";
// The two numbers are the start offset, and its length is the depth to wind out: 16 and -16 give
// about 22.6.
constexpr ScrewItemNames kLeft{L"SCREWDOWNLEFT", L"SCREWDOWNLEFTCAP", L"SCREWDOWNLEFTFALL", 16.0f, -16.0f};
constexpr ScrewItemNames kRight{L"SCREWDOWNRIGHT", L"SCREWDOWNRIGHTCAP", L"SCREWDOWNRIGHTFALL", -1.0f, -22.0f};

} // namespace

CScrewDown::CScrewDown() : mDust(1) {}
CScrewDown::~CScrewDown() = default;

void CScrewDown::AfterLoadInit(CRoomBase* inventoryRoom)
{
    CScrewTop::AfterLoadInit(inventoryRoom);
    mDust.Bind(*this, L"bipb_erase", true);
}

void CScrewDown::Reset(bool full)
{
    // CScrewTop::Reset is passed over because it would bind the screw-top's own item names;
    // SetUpScrews gets this room's names instead.
    CRoomBase::Reset(full);
    mDust.ClearBrushFlag();
    SetUpScrews(kLeft, kRight);
    mDust.ReadResetSettings(*this, kScrewDownSection);
    mDust.BindEffect(*this);
}

void CScrewDown::InitAfterResources()
{
    CRoomBase::InitAfterResources();
    mDust.Prepare(*this, kScrewDownSection);
}

void CScrewDown::Leave()
{
    if (mDust.IsCleared()) mDust.HideEffect();
    CRoomBase::Leave();
}

void CScrewDown::ProcessMouseWithItem(float dt)
{
    const PuzzleMouse mouse = ReadPuzzleMouse();
    const CSpyItem* held = GetHeldItem();
    if (mouse.leftPressed) {
        if (mDust.IsCleared() && GrabWithTool()) return;
        if (held && held->GetName() == DustBrushing::kBrushItem) {
            mDust.Start(mouse);
            return;
        }
    }
    CRoomBase::ProcessMouseWithItem(dt);
}

RoomState CScrewDown::Update(float dt, bool busy)
{
    if (IsActive()) {
        if (!busy) {
            if (mDust.Frame(*this, dt, false)) RunUserFunction(L"CommentScraped");
            // Tested after the dust's frame, so the screws can already turn in the frame that
            // clears it.
            if (mDust.IsCleared()) UpdateScrews(dt, false);
        }
        // Placement goes on while the room is busy or still dusty, so the screws keep following
        // its zoom and position.
        PlaceScrews(dt);
    }
    UpdateArrows(dt, busy);
    return CRoomBase::Update(dt, busy);
}

void CScrewDown::SetHeldItem(CSpyItem* item)
{
    mDust.OnHeldItemDropped(*this, item);
    CRoomBase::SetHeldItem(item);
}

void CScrewDown::SkipPuzzle()
{
    SkipWithBase(*this);
}

// The falling screws and the dust effect lie above the dust's working copy.
void CScrewDown::Draw()
{
    const std::array<CSpyItem*, 3> above{HasItem(kRight.fall) ? GetItem(kRight.fall) : nullptr,
                                         HasItem(kLeft.fall) ? GetItem(kLeft.fall) : nullptr, mDust.GetEffect()};
    // Remembers which items were visible, so that they are hidden from the base drawing, drawn
    // once after the dust and left as they were. The effect comes last in the list and so lies
    // above both screws.
    std::array<bool, 3> shown{};
    for (std::size_t i = 0; i < above.size(); ++i) {
        shown[i] = above[i] && above[i]->IsVisible();
        if (shown[i]) above[i]->SetVisible(false);
    }
    CRoomBase::Draw();
    mDust.DrawDust(*this);
    for (std::size_t i = 0; i < above.size(); ++i) {
        if (!shown[i]) continue;
        above[i]->SetVisible(true);
        above[i]->Draw(false);
    }
}

void CScrewDown::StopSounds()
{
    CScrewTop::StopSounds();
    mDust.StopSound();
}

void CScrewDown::SerializeScrewTopUnit(Qorv::aSerialize::aSerializeUnit& unit)
{
    Qorv::aSerialize::SerializeInUnnamedChild(unit, [this](Qorv::aSerialize::aSerializeUnit& child) {
        CScrewTop::Serialize(child, 0);
    });
}

void CScrewDown::Serialize(Qorv::aSerialize::aSerializeUnit& unit, std::uint8_t)
{
    // The order is the save's layout: the screw-top's child unit first, then the dust.
    SerializeScrewTopUnit(unit);
    mDust.Serialize(unit, false, false);
}
