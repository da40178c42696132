#pragma once
// CDialogFindAll: the find-all mode choice ("DialogChangeMode"): two check boxes "story" and "findall"
// that exclude each other, and "Yes" (command 3). Main thread only.
#include "game/SpyGame/Shell/DialogBase.h"

#include <string>

namespace Qorv::GUI {
class Checkbox;
}

class CDialogFindAll : public CDialogBase {
public:
    enum Command : int32_t { CMD_YES = 3 };

    CDialogFindAll();
    ~CDialogFindAll() override;

    virtual void Init(const std::wstring& windowName);
    // Whether the "findall" check box is checked.
    bool IsFindAllChecked() const;

private:
    bool OnCheckChanged(const Qorv::GUI::EventArgs& args);

    Qorv::GUI::Checkbox* mStory = nullptr;   // "story"
    Qorv::GUI::Checkbox* mFindAll = nullptr; // "findall"
};
