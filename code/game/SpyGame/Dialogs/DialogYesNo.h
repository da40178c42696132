#pragma once
// CDialogYesNo: an in-game yes/no question ("Yes" command 3, "No" command 4) on a window named at Init
// ("DialogYesNo", "FindAllUnlocked"); its text is a string resource. Main thread only.
#include "game/SpyGame/Shell/DialogBase.h"

#include <string>

class CDialogYesNo : public CDialogBase {
public:
    enum Command : int32_t { CMD_YES = 3, CMD_NO = 4 };

    CDialogYesNo();
    ~CDialogYesNo() override;

    virtual void Init(const std::wstring& windowName);
    // The string resource of that id in the group goes into "Caption" ("String '<id>' not found!" when
    // missing or empty).
    void SetText(const std::wstring& stringId, const std::wstring& resourceGroup);
    // SetText, then Show.
    void Open(const std::wstring& stringId, const std::wstring& resourceGroup);
    // Shown, with "Yes" or "No" to click.
    bool CanBeAnswered() const override;

private:
    Qorv::GUI::Widget* mCaption = nullptr; // "Caption"
    Qorv::GUI::Widget* mYes = nullptr;     // "Yes"
    Qorv::GUI::Widget* mNo = nullptr;      // "No"
};
