#pragma once
// The credits kind the presentation names but this game does not have yet: the search element
// ("SearchMod"). It logs once that it is missing, is empty and draws nothing. Main thread only.
#include "game/SpyGame/Credits/ElementBase.h"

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

} // namespace UC
