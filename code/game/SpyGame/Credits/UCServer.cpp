#include "game/SpyGame/Credits/UCServer.h"

#include "qorv/log/a_log.h"
#include "qorv/resources_manager/a_res_manager.h"

// The credits player is not part of the game yet. What its users rely on holds: the load task queued
// before it (the credits music) is loaded at once, and the presentation is over as soon as it starts.
UCServer::UCServer(const std::wstring& scriptPath, UC::Camera*)
{
    Qorv::Log::LogError(L"UCServer::UCServer(). The credits presentation \"" + scriptPath +
                        L"\" cannot be shown: the credits player is missing.");
    if (Qorv::aResManager* resources = Qorv::aResManager::GetSingletonPtr(); resources && resources->GetTaskCount() > 0)
        resources->LoadTasks(Qorv::aResManager::LoadAtOnce);
}

UCServer::~UCServer() = default;

void UCServer::Restart() {}

bool UCServer::Update(float)
{
    return true;
}

void UCServer::Draw(const Qorv::aVector2&) {}
