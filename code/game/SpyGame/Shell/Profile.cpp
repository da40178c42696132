#include "game/SpyGame/Shell/Profile.h"

#include "game/SpyGame/Pending.h"

Profile::Profile(const std::wstring& name, const Profile* templateProfile) : mName(name)
{
    if (templateProfile) {
        mVSync = templateProfile->mVSync;
        mFullscreen = templateProfile->mFullscreen;
    }
}

Profile& Profile::GetCurrent()
{
    static Profile current;
    return current;
}

std::wstring Profile::GetSavePath(const std::wstring&)
{
    SPY_PENDING();
    return {};
}

void Profile::DeleteSaves()
{
    SPY_PENDING();
}

void Profile::Serialize(Qorv::aSerialize::aSerializeUnit&)
{
    SPY_PENDING();
}
