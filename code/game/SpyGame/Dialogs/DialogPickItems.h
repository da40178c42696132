#pragma once
// CDialogPickItems: the key-items window "PickItems": a row of cells showing the items a room collected,
// and "Continue" (command 3). Main thread only.
#include "game/SpyGame/Shell/DialogBase.h"

namespace Qorv {
class aImage;
}

class CDialogPickItems : public CDialogBase {
public:
    enum Command : int32_t { CMD_CONTINUE = 3 };

    CDialogPickItems();
    // Gives the window and the panel back their areas and destroys the remaining cells.
    ~CDialogPickItems() override;

    void OneTimeInit() override;
    // Lays the row out, shows the window and hides the "inv_cell" template.
    void Show() override;
    // Destroys every cell, then hides the window.
    void Hide() override;
    // Adds a cell with the image of a collected item.
    void AddItem(Qorv::aImage* image);
};
