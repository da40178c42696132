#pragma once
// Small helpers the in-game dialogs share to find and switch the widgets of their windows. Main thread only.
#include "qorv/gui/a_guiwidget.h"

#include <string>

namespace DialogWidgets {

// The child of that name anywhere below the parent; null without a parent or child.
inline Qorv::GUI::Widget* Find(const Qorv::GUI::Widget* parent, const std::wstring& name)
{
    return parent ? parent->FindChild(name, true) : nullptr;
}

inline void SetVisible(Qorv::GUI::Widget* widget, bool visible)
{
    if (widget)
        widget->SetVisible(visible);
}

inline bool IsVisible(const Qorv::GUI::Widget* widget)
{
    return widget && widget->IsVisible(true);
}

} // namespace DialogWidgets
