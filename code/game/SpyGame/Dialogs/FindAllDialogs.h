#pragma once
// FindAllDialogs: the investigation's find-all group: an intro message, a found-item message, the
// "unlocked" question and the mode choice. Main thread only.
#include "game/SpyGame/Dialogs/DialogFindAll.h"
#include "game/SpyGame/Dialogs/DialogOK.h"
#include "game/SpyGame/Dialogs/DialogYesNo.h"

class FindAllDialogs {
public:
    FindAllDialogs();
    ~FindAllDialogs();
    FindAllDialogs(const FindAllDialogs&) = delete;
    FindAllDialogs& operator=(const FindAllDialogs&) = delete;

    // Sets up "FindAllIntro", "FindAllFoundItem", "FindAllUnlocked" and "DialogChangeMode".
    void Init();
    void HideAll();
    // When find-all is unlocked in the current profile and its notice was not shown yet: marks it shown,
    // shows the "unlocked" question and returns true; else false.
    bool ShowUnlockedOnce();

    CDialogOK& GetIntro() { return mIntro; }
    CDialogOK& GetFoundItem() { return mFoundItem; }
    CDialogYesNo& GetUnlocked() { return mUnlocked; }
    CDialogFindAll& GetModeChoice() { return mModeChoice; }

private:
    CDialogOK mIntro;
    CDialogOK mFoundItem;
    CDialogYesNo mUnlocked;
    CDialogFindAll mModeChoice;
};
