#pragma once
// CDialogOK: an in-game message box with one "btn_Ok" button (command 3) on a window named at Init
// ("DialogOkRED", "FindAllIntro", "FindAllFoundItem"). Main thread only.
#include "game/SpyGame/Shell/DialogBase.h"

#include <string>

class CDialogOK : public CDialogBase {
public:
    enum Command : int32_t { CMD_OK = 3 };

    CDialogOK();
    ~CDialogOK() override;

    // Finds the window and its "text" child and binds the commands; nothing unless the state is 0.
    virtual void Init(const std::wstring& windowName);
    // Puts the text into "text" and lays it out at once.
    virtual void SetText(const std::wstring& text);
    // Shown, with "btn_Ok" to click.
    bool CanBeAnswered() const override;

private:
    Qorv::GUI::Widget* mText = nullptr; // "text"
    Qorv::GUI::Widget* mOk = nullptr;   // "btn_Ok"
};
