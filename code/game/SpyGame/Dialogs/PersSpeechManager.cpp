#include "game/SpyGame/Dialogs/PersSpeechManager.h"

#include "game/SpyGame/Pending.h"

CPersSpeechManager::CPersSpeechManager() = default;

CPersSpeechManager::~CPersSpeechManager() = default;

void CPersSpeechManager::Init()
{
    SPY_PENDING();
}

void CPersSpeechManager::AddSpeech(const std::wstring&, const std::wstring&, int)
{
    SPY_PENDING();
}

bool CPersSpeechManager::IsIdle() const
{
    SPY_PENDING();
    return true;
}

bool CPersSpeechManager::IsBusy() const
{
    SPY_PENDING();
    return false;
}

void CPersSpeechManager::Clear()
{
    SPY_PENDING();
}

void CPersSpeechManager::Update(float)
{
    SPY_PENDING();
}

void CPersSpeechManager::Draw()
{
    SPY_PENDING();
}
