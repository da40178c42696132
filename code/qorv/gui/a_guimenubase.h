#pragma once
// The base kind of the menus: a plain widget with its own type. Main thread only.
#include "qorv/gui/a_guiwidget.h"

namespace Qorv::GUI {

class MenuBase : public Widget {
public:
    using Widget::Widget;

    const wchar_t* GetTypeName() const override { return L"MenuBase"; }
    bool IsA(const std::wstring& typeWord) const override { return typeWord == L"MenuBase"; }
};

} // namespace Qorv::GUI
