#pragma once
// CComicsPicture: one picture of a comics page: waits for its start time on the comics clock, then fades
// in and stays shown. Main thread only.
#include "game/SpyGame/Comics/ComicsContent.h"

#include <cstdint>

class CComicsPicture : public CComicsContent {
public:
    enum State : int32_t { STATE_WAITING = 0, STATE_SHOWN = 1, STATE_HIDDEN = 2, STATE_FADING_IN = 3 };

    CComicsPicture();
    ~CComicsPicture() override;

    std::wstring GetTypeName() const override;
    bool Load(const std::wstring& folder, const std::wstring& line) override;
    bool ReadSettings(const Qorv::aFileSystem::aOptionsFile& playlist) override;
    bool IsName(const std::wstring& name) const override;
    void Draw(const Qorv::aVector2& position) override;
    void Update(float dt, float clock) override;
    bool IsShown() const override;
    float GetStartTime() const override;
    void Hide() override;
    void ShowNow() override;
    void Reset() override;
};
