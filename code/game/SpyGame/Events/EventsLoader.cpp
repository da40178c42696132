#include "game/SpyGame/Events/EventsLoader.h"

#include "game/SpyGame/Pending.h"

cEventsLoader::cEventsLoader() = default;
cEventsLoader::~cEventsLoader() = default;

void cEventsLoader::Load(cGlobalEventsMan*, const std::wstring&, CInvestigation*) { SPY_PENDING(); }
void cEventsLoader::Reload() { SPY_PENDING(); }

void cEventsLoader::OnBeginParse(const Qorv::aFileSystem::aPath&) { SPY_PENDING(); }
void cEventsLoader::OnEndParse(const Qorv::aFileSystem::aPath&) { SPY_PENDING(); }

cEventsLoader::BlockHandle cEventsLoader::OnBlockBegin(BlockHandle, const Tokens&)
{
    SPY_PENDING();
    return nullptr;
}
void cEventsLoader::OnBlockEnd(BlockHandle) { SPY_PENDING(); }
void cEventsLoader::OnLine(BlockHandle, const Tokens&) { SPY_PENDING(); }
