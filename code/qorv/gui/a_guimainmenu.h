#pragma once
// A main menu ("mainmenu"): a plain widget kind that layouts may declare. Main thread only.
#include "qorv/gui/a_guimenubase.h"

namespace Qorv::GUI {

class MainMenu : public MenuBase {
public:
    using MenuBase::MenuBase;

    const wchar_t* GetTypeName() const override { return L"MainMenu"; }
    bool IsA(const std::wstring& typeWord) const override { return typeWord == L"MainMenu" || MenuBase::IsA(typeWord); }
};

} // namespace Qorv::GUI
