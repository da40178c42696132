#include "game/SpyGame/Events/OperationContext.h"

#include "game/SpyGame/Pending.h"

OperationContext::OperationContext() = default;
OperationContext::~OperationContext() = default;

std::wstring OperationContext::GetParam(std::size_t, const std::wstring&) const
{
    SPY_PENDING();
    return {};
}
std::wstring OperationContext::GetParamOrRoomName(std::size_t) const
{
    SPY_PENDING();
    return {};
}
CRoomBase* OperationContext::GetRoomParam(std::size_t) const
{
    SPY_PENDING();
    return nullptr;
}
Qorv::aSound* OperationContext::GetSoundParam(std::size_t, bool) const
{
    SPY_PENDING();
    return nullptr;
}
std::int32_t OperationContext::GetArgInt(std::size_t, std::int32_t) const
{
    SPY_PENDING();
    return 0;
}
float OperationContext::GetArgFloat(std::size_t, float) const
{
    SPY_PENDING();
    return 0.0f;
}
bool OperationContext::GetArgBool(std::size_t, bool) const
{
    SPY_PENDING();
    return false;
}
CSpyItem* OperationContext::GetArgItem(std::size_t) const
{
    SPY_PENDING();
    return nullptr;
}
std::wstring OperationContext::GetPersonage(std::size_t) const
{
    SPY_PENDING();
    return {};
}
EXFUNC* OperationContext::GetArgItemBlock() const
{
    SPY_PENDING();
    return nullptr;
}
SUBJ* OperationContext::GetSubject() const
{
    SPY_PENDING();
    return nullptr;
}
