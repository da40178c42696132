/*
 * Runs a dust-brushing room whose mode is fixed when the room loads, by whether its settings
 * section is found. In brush mode each stage passes work to the DustBrushing member: settings at
 * reset, preparation once resources are in, a stroke on a press, progress and the win call per
 * frame. Otherwise those steps fall through to CRoomBase.
 */
#include "game/SpyGame/Puzzles/Footprint.h"

#include "game/SpyGame/Items/SpyItem.h"
#include "game/SpyGame/Rooms/RoomClassRegistry.h"
#include "qorv/serialize/a_serialize_unit.h"

SPY_REGISTER_ROOM_CLASS(CFootprint);

namespace {

constexpr wchar_t kSection[] = L"INV3";

void HideIfExists(CRoomBase& room, const wchar_t* name)
{
    if (room.HasItem(name)) room.GetItem(name)->SetVisible(false);
}

} // namespace

CFootprint::CFootprint() : mDust(20) {}
CFootprint::~CFootprint() = default;

void CFootprint::AfterLoadInit(CRoomBase* inventoryRoom)
{
    CRoomBase::AfterLoadInit(inventoryRoom);
    mBrushMode = GetRoomExtIni().SetCurrentSection(kSection);
    mDust.Bind(*this, L"lcsf_erase", mBrushMode);
}

void CFootprint::Reset(bool full)
{
    CRoomBase::Reset(full);
    if (!mBrushMode) {
        HideIfExists(*this, L"BOTTLE");
        HideIfExists(*this, L"MASK");
        return;
    }
    mDust.BindEffect(*this);
    mDust.ReadResetSettings(*this, kSection);
    HideIfExists(*this, L"SLED");
}

void CFootprint::InitAfterResources()
{
    CRoomBase::InitAfterResources();
    if (mBrushMode) mDust.Prepare(*this, kSection);
}

void CFootprint::Leave()
{
    if (mBrushMode) mDust.HideEffect();
    CRoomBase::Leave();
}

void CFootprint::ProcessMouseWithItem(float dt)
{
    const CSpyItem* held = GetHeldItem();
    // A press with the brush returns early, so the base class doesn't handle it as an ordinary use
    // of an item.
    if (mBrushMode && ReadPuzzleMouse().leftPressed && held && held->GetName() == DustBrushing::kBrushItem) {
        mDust.Start(ReadPuzzleMouse());
        return;
    }
    CRoomBase::ProcessMouseWithItem(dt);
}

RoomState CFootprint::Update(float dt, bool busy)
{
    if (IsActive() && mBrushMode && mDust.Frame(*this, dt, true)) {
        if (mDust.GetDust()) mDust.GetDust()->SetAlphaClick(255);
        RunUserFunction(L"WinPuzzle");
    }
    return CRoomBase::Update(dt, busy);
}

// The dust effect lies above the dust's working copy.
void CFootprint::Draw()
{
    // The effect is hidden while the base draws, or it would end up under the dust, and then drawn
    // last.
    CSpyItem* effect = mDust.GetEffect();
    const bool shown = effect && effect->IsVisible();
    if (shown) effect->SetVisible(false);
    CRoomBase::Draw();
    if (mBrushMode) mDust.DrawDust(*this);
    if (!shown) return;
    effect->SetVisible(true);
    effect->Draw(false);
}

void CFootprint::SkipPuzzle()
{
    SkipWithBase(*this);
}

void CFootprint::StopSounds()
{
    CRoomBase::StopSounds();
    mDust.StopSound();
}

// The saved mode byte governs what follows, so that a save stays readable when the settings changed.
void CFootprint::Serialize(Qorv::aSerialize::aSerializeUnit& unit, std::uint8_t)
{
    CRoomBase::SerializeBaseUnit(unit, *this);
    // A local copy takes the flag from the save, so reading never changes the mode chosen by the
    // settings.
    bool brushMode = mBrushMode;
    SerializePuzzleFlag(unit, brushMode);
    if (brushMode) mDust.Serialize(unit, true, true);
}
