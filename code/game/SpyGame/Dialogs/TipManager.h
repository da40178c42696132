#pragma once
// CTipManager: the tips of "tips.ini" with their per-investigation counters, and the tip balloon
// ("ToolTip") with its fades, close and don't-show handlers. One instance (singleton), saved as the entity
// "<TipManager>". Main thread only.
#include "qorv/serialize/a_serialize_entity.h"
#include "qorv_base/templates/a_singleton.h"

#include <cstdint>
#include <string>

class CTipManager : public Qorv::aSerialize::aSerializeEntity, public Qorv::Templates::aSingleton<CTipManager> {
public:
    CTipManager();
    virtual ~CTipManager();
    CTipManager(const CTipManager&) = delete;
    CTipManager& operator=(const CTipManager&) = delete;

    // Finds the balloon widgets, binds their handlers and reads the tips file ("gamedata:tips.ini").
    void Load(const std::wstring& path);
    bool IsTipShown() const;
    void HideTip();
    void Update(float dt);
    // Times left back to times per level; with all also levels left and enabled.
    void ResetTips(bool all);
    // Hides the balloon; tips used in this investigation lose one level.
    void Reset();
    virtual void Serialize(Qorv::aSerialize::aSerializeUnit& unit, std::uint8_t version);
};
