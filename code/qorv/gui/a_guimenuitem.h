#pragma once
// A menu entry ("menuitem"): a plain widget kind that layouts may declare. Main thread only.
#include "qorv/gui/a_guiwidget.h"

namespace Qorv::GUI {

class MenuItem : public Widget {
public:
    using Widget::Widget;

    const wchar_t* GetTypeName() const override { return L"MenuItem"; }
    bool IsA(const std::wstring& typeWord) const override { return typeWord == L"MenuItem"; }
};

} // namespace Qorv::GUI
