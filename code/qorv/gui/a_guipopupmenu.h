#pragma once
// A pop-up menu ("popupmenu"): a plain widget kind that layouts may declare. Main thread only.
#include "qorv/gui/a_guimenubase.h"

namespace Qorv::GUI {

class PopupMenu : public MenuBase {
public:
    using MenuBase::MenuBase;

    const wchar_t* GetTypeName() const override { return L"PopupMenu"; }
    bool IsA(const std::wstring& typeWord) const override { return typeWord == L"PopupMenu" || MenuBase::IsA(typeWord); }
};

} // namespace Qorv::GUI
