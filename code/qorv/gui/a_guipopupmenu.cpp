/*
 * Ties the layout word "popupmenu" to PopupMenu in the widget factory.
 */
#include "qorv/gui/a_guipopupmenu.h"

#include "qorv/gui/a_guiwidgetfactory.h"

namespace Qorv::GUI {

QORV_GUI_REGISTER_WIDGET(L"popupmenu", PopupMenu);

} // namespace Qorv::GUI
