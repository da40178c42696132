#include "game/SpyGame/Items/Objects/SpyObjEdit.h"

#include "game/SpyGame/Items/Objects/SpyObjManager.h"

namespace {
[[maybe_unused]] const bool registeredEdit = RegisterObjectType<CSpyObjEdit>(L"edit");
}

CSpyObjEdit::CSpyObjEdit() = default;
CSpyObjEdit::~CSpyObjEdit() = default;

const std::wstring& CSpyObjEdit::GetTypeName() const
{
    static const std::wstring typeName = L"edit";
    return typeName;
}

void CSpyObjEdit::SetEditText(const std::wstring& text)
{
    SetText(text, true);
}
