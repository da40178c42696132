#include "game/SpyGame/Dialogs/GamePanel/GameTasks.h"

#include "game/SpyGame/Pending.h"

CGameTasks::CGameTasks() = default;

CGameTasks::~CGameTasks() = default;

void CGameTasks::Show()
{
    SPY_PENDING();
}

void CGameTasks::Hide()
{
    SPY_PENDING();
}

void CGameTasks::Init(Qorv::GUI::Widget*)
{
    SPY_PENDING();
}

bool CGameTasks::AddTask(const std::wstring&)
{
    SPY_PENDING();
    return false;
}

bool CGameTasks::DelTask(const std::wstring&)
{
    SPY_PENDING();
    return false;
}

bool CGameTasks::TaskExists(const std::wstring&) const
{
    SPY_PENDING();
    return false;
}

bool CGameTasks::IsTaskComplete(const std::wstring&) const
{
    SPY_PENDING();
    return false;
}

void CGameTasks::ClearAllTasks()
{
    SPY_PENDING();
}

bool CGameTasks::HasNewTasks() const
{
    SPY_PENDING();
    return false;
}

void CGameTasks::ShowTasks(bool, bool)
{
    SPY_PENDING();
}

void CGameTasks::ToggleHelp()
{
    SPY_PENDING();
}

bool CGameTasks::IsTaskAnimating() const
{
    SPY_PENDING();
    return false;
}

void CGameTasks::Update(float)
{
    SPY_PENDING();
}

bool CGameTasks::HitTest(int, int) const
{
    SPY_PENDING();
    return false;
}

void CGameTasks::Serialize(Qorv::aSerialize::aSerializeUnit&, std::uint8_t)
{
    SPY_PENDING();
}
