/*
 * Registers MainMenu with the widget factory under the layout word "mainmenu".
 */
#include "qorv/gui/a_guimainmenu.h"

#include "qorv/gui/a_guiwidgetfactory.h"

namespace Qorv::GUI {

QORV_GUI_REGISTER_WIDGET(L"mainmenu", MainMenu);

} // namespace Qorv::GUI
