/*
 * Registers MenuItem with the widget factory under the layout word "menuitem".
 */
#include "qorv/gui/a_guimenuitem.h"

#include "qorv/gui/a_guiwidgetfactory.h"

namespace Qorv::GUI {

QORV_GUI_REGISTER_WIDGET(L"menuitem", MenuItem);

} // namespace Qorv::GUI
