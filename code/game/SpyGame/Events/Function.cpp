#include "game/SpyGame/Events/Function.h"

#include "game/SpyGame/Events/Operation.h"
#include "game/SpyGame/Pending.h"

namespace {
const std::wstring emptyText;
}

cFunction::cFunction(std::wstring) {}
cFunction::~cFunction() = default;

void cFunction::AddOperation(std::unique_ptr<cOperation>) { SPY_PENDING(); }
void cFunction::SetNext(cOperation*) { SPY_PENDING(); }
void cFunction::SetNextForLastOp(cOperation*) { SPY_PENDING(); }
void cFunction::ClearOperations() { SPY_PENDING(); }

cOperation* cFunction::GetFirstOperation() const
{
    SPY_PENDING();
    return nullptr;
}
cOperation* cFunction::GetLastOperation() const
{
    SPY_PENDING();
    return nullptr;
}
bool cFunction::HasOperations() const
{
    SPY_PENDING();
    return false;
}
const std::wstring& cFunction::GetName() const
{
    SPY_PENDING();
    return emptyText;
}
void cFunction::SetName(const std::wstring&) { SPY_PENDING(); }

FUNCT::FUNCT() = default;
FUNCT::~FUNCT() = default;
void FUNCT::Serialize(Qorv::aSerialize::aSerializeUnit&, std::uint8_t) { SPY_PENDING(); }

SUBJ::SUBJ() = default;
SUBJ::~SUBJ() = default;
void SUBJ::Serialize(Qorv::aSerialize::aSerializeUnit&, std::uint8_t) { SPY_PENDING(); }

EXFUNC::EXFUNC() = default;
EXFUNC::~EXFUNC() = default;
void EXFUNC::Serialize(Qorv::aSerialize::aSerializeUnit&, std::uint8_t) { SPY_PENDING(); }
FUNCT* EXFUNC::GetFunction(const std::wstring&)
{
    SPY_PENDING();
    return nullptr;
}
