/*
 * Registers the type word "goback" for a class that overrides only its type name, so its behaviour
 * is the base object's.
 */
#include "game/SpyGame/Items/Objects/SpyObjGoBack.h"

#include "game/SpyGame/Items/Objects/SpyObjManager.h"

namespace {
[[maybe_unused]] const bool registeredGoBack = RegisterObjectType<CSpyObjGoBack>(L"goback");
}

CSpyObjGoBack::CSpyObjGoBack() = default;
CSpyObjGoBack::~CSpyObjGoBack() = default;

const std::wstring& CSpyObjGoBack::GetTypeName() const
{
    static const std::wstring typeName = L"goback";
    return typeName;
}
