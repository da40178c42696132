#pragma once
// The container of tooltip texts ("tooltip"): a plain widget with its own type. Main thread only.
#include "qorv/gui/a_guiwidget.h"

namespace Qorv::GUI {

class Tooltip : public Widget {
public:
    using Widget::Widget;

    const wchar_t* GetTypeName() const override { return L"Tooltip"; }
    bool IsA(const std::wstring& typeWord) const override { return typeWord == L"Tooltip"; }
};

} // namespace Qorv::GUI
