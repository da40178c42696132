#include "game/SpyGame/Dialogs/GamePanel/RoomButtons.h"

#include "game/SpyGame/Pending.h"

cRoomButtons::cRoomButtons() = default;

cRoomButtons::~cRoomButtons() = default;

void cRoomButtons::Init(CDialogBase*, Qorv::GUI::Widget*, int32_t, int32_t, CPersSpeechManager*)
{
    SPY_PENDING();
}

void cRoomButtons::Show(bool, float)
{
    SPY_PENDING();
}

void cRoomButtons::SetAlpha(float)
{
    SPY_PENDING();
}

void cRoomButtons::EnableHelp(bool)
{
    SPY_PENDING();
}

void cRoomButtons::Update(float, float*, bool, bool)
{
    SPY_PENDING();
}

bool cRoomButtons::HitTest(int, int) const
{
    SPY_PENDING();
    return false;
}

void cRoomButtons::Serialize(Qorv::aSerialize::aSerializeUnit&)
{
    SPY_PENDING();
}

void cRoomButtons::SerializeWidget(Qorv::aSerialize::aSerializeUnit&, Qorv::GUI::Widget*)
{
    SPY_PENDING();
}
