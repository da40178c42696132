#pragma once
// CDialogPickItems: the key-items window "PickItems": a row of cells showing the items a room collected,
// and "Continue" (command 3). Main thread only.
#include "game/SpyGame/Shell/DialogBase.h"

#include <cstdint>
#include <vector>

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
    // Shown, with "Continue" to click.
    bool CanBeAnswered() const override;

private:
    // One slot of the row: the cell picture, the item picture, and the place AddItem gave it.
    struct Cell {
        Qorv::GUI::Widget* cell = nullptr; // "<n>_cell", made by AddItem under "panel"
        Qorv::GUI::Widget* item = nullptr; // "<n>"
        int16_t x = 0;
        int16_t y = 0;
        int16_t width = 0;
        int16_t height = 0;
    };

    void LayOut();
    void DestroyCells();

    Qorv::GUI::Widget* mPanel = nullptr;        // "panel"
    Qorv::GUI::Widget* mContinue = nullptr;     // "Continue"
    Qorv::GUI::Widget* mCellTemplate = nullptr; // "inv_cell"
    std::vector<Cell> mCells;
    uint16_t mTotalWidth = 0;
    uint16_t mMaxHeight = 0;
    Qorv::aShortRect mWindowArea; // as found at set-up
    Qorv::aShortRect mPanelArea;
};
