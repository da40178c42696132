#include "game/SpyGame/Items/Objects/SpyObjManager.h"

#include "game/SpyGame/Items/Objects/SpyObject.h"
#include "game/SpyGame/Pending.h"

bool RegisterObjectType(const std::wstring& word, ObjectTypeRegistry::Creator creator)
{
    return ObjectTypeRegistry::Register(word, std::move(creator));
}

CSpyObjManager::CSpyObjManager() = default;
CSpyObjManager::~CSpyObjManager() = default;

void CSpyObjManager::Serialize(Qorv::aSerialize::aSerializeUnit&, std::uint8_t) { SPY_PENDING(); }

void CSpyObjManager::CreateObjects(const std::wstring&, const std::wstring&) { SPY_PENDING(); }

CSpyObject* CSpyObjManager::GetObject(const std::wstring&, bool) const
{
    SPY_PENDING();
    return nullptr;
}

CSpyObject* CSpyObjManager::CloneObject(const std::wstring&, const std::wstring&, const Qorv::aVector2*,
                                        const Qorv::aVector2*, const std::uint32_t*)
{
    SPY_PENDING();
    return nullptr;
}

CSpyObjManager::ObjectPtr CSpyObjManager::CreateByType(const std::wstring&) const
{
    SPY_PENDING();
    return nullptr;
}

void CSpyObjManager::AddObject(const ObjectPtr&) { SPY_PENDING(); }
