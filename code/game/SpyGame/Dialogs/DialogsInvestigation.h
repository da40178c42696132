#pragma once
// What the in-game dialog set asks of the running investigation: its find-all dialogs, which the set sets up
// and hides together with its own. The investigation implements it; deriving registers it for the
// investigation's lifetime, so the set finds the running one. Main thread only.
#include "qorv_base/templates/a_singleton.h"

class FindAllDialogs;

class DialogsInvestigation : public Qorv::Templates::aSingleton<DialogsInvestigation> {
public:
    virtual FindAllDialogs& GetFindAllDialogs() = 0;

protected:
    DialogsInvestigation() = default;
    ~DialogsInvestigation() = default;
};
