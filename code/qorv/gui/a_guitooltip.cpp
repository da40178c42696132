/*
 * Registers the tooltip container class under the type word "tooltip".
 */
#include "qorv/gui/a_guitooltip.h"

#include "qorv/gui/a_guiwidgetfactory.h"

namespace Qorv::GUI {

QORV_GUI_REGISTER_WIDGET(L"tooltip", Tooltip);

} // namespace Qorv::GUI
