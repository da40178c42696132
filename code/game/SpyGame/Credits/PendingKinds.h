#pragma once
// Credits kinds the presentation names but this game does not have yet: the search element
// ("SearchMod") and the camera ("Camera"). Each logs once that it is missing; the element is empty and
// draws nothing, the trajectory ends at once and lets the next entry start. Main thread only.
#include "game/SpyGame/Credits/ElementBase.h"
#include "game/SpyGame/Credits/TrajectoryBase.h"

namespace UC {

class ElementSearchMod : public ElementBase {
public:
    void Load(const std::wstring& value, const Properties& properties) override;
    Qorv::aVector2 GetBaseSize() const override { return {1.0f, 1.0f}; }
    float GetWidth() const override { return 1.0f; }
    float GetHeight() const override { return 1.0f; }
    void Draw(const Qorv::aVector2&) override {}
    void Update(float) override {}
};

class TrPending : public TrajectoryBase {
public:
    void SetParameter(const std::wstring&, const std::wstring&) override {}
    void Start() override {}
    void GetPosition(float& x, float& y) override;
    int Update(float) override { return NextMayStart | Ended; }
};

class TrCamera : public TrPending {
public:
    std::unique_ptr<TrajectoryBase> Clone(bool forEntry) const override;
    void Load(Qorv::aFileSystem::aOptionsFile& file) override;
};

} // namespace UC
