/*
 * Sets up and hides the four find-all dialogs as one group, and announces the unlocking once per
 * profile, using a flag kept in that profile.
 */
#include "game/SpyGame/Dialogs/FindAllDialogs.h"

#include "game/SpyGame/Shell/Profile.h"

FindAllDialogs::FindAllDialogs() = default;

FindAllDialogs::~FindAllDialogs() = default;

void FindAllDialogs::Init()
{
    mIntro.Init(L"FindAllIntro");
    mFoundItem.Init(L"FindAllFoundItem");
    mUnlocked.Init(L"FindAllUnlocked");
    mModeChoice.Init(L"DialogChangeMode");
}

void FindAllDialogs::HideAll()
{
    mIntro.Hide();
    mFoundItem.Hide();
    mUnlocked.Hide();
    mModeChoice.Hide();
}

bool FindAllDialogs::ShowUnlockedOnce()
{
    Profile& profile = Profile::GetCurrent();
    if (!profile.IsFindAllUnlocked() || profile.IsFindAllMenuNoticeShown())
        return false;
    // With the flag set, later calls for this profile return false at the check above.
    profile.SetFindAllMenuNoticeShown(true);
    mUnlocked.Show();
    return true;
}
